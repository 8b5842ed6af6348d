// One whole seeded search of each chain type, as the Generate button runs it on one core: Quick
// (80 000 candidates) and Thorough (600 000), on an open arc, a closed curve and a closed curve
// that crosses itself, each drawn through the coupler curve of a crank-rocker, and on an open
// curve of 14 points that bends round two lobes (where most draws are refined, the slowest).
// Reports the seconds per search and how many candidates came out valid. Run with a filter, e.g.
// --benchmark_filter=level:0.
#include <benchmark/benchmark.h>

#include <cmath>
#include <complex>
#include <memory>
#include <numbers>
#include <vector>

#include "synthesis/engine/AppOptions.h"
#include "synthesis/engine/CMatrix.h"
#include "synthesis/engine/InputFunction.h"
#include "synthesis/engine/MechanismFactory.h"
#include "synthesis/engine/MechanismList.h"
#include "synthesis/engine/Random.h"
#include "synthesis/engine/Spline.h"

namespace {

using Cx = std::complex<double>;

// The coupler point of a crank-rocker with ground (0, 0)-(1, 0), at crank angle theta.
Cx CouplerPoint(double crank, double coupler, double rocker, Cx point, double theta) {
  const Cx j2 = std::polar(crank, theta);
  const Cx d = Cx(1, 0) - j2;
  const double l = std::abs(d);
  const double x = (coupler * coupler - rocker * rocker + l * l) / (2 * l);
  const Cx j4 = j2 + d / l * Cx(x, std::sqrt(coupler * coupler - x * x));
  return j2 + (j4 - j2) / std::abs(j4 - j2) * point;
}

// Open, without crossing itself, turning round one lobe and then round another the other way.
constexpr double kTwoLobes[14][2] = {
    {0.574221, 0.571914}, {0.686715, 0.646144}, {0.766481, 0.622400}, {0.799539, 0.516600}, {0.780094, 0.399671},
    {0.711554, 0.350002}, {0.605933, 0.400891}, {0.481744, 0.518222}, {0.360755, 0.623337}, {0.264173, 0.645767},
    {0.208926, 0.570476}, {0.204699, 0.447938}, {0.252232, 0.360302}, {0.343194, 0.366319}};

// 13 points: a third of a turn of the crank (open), or a whole turn with the last on the first;
// shape 3 is the two lobes.
void FillCurve(vesk::TSpline& curve, int shape) {
  if (shape == 3) {
    for (const auto& [x, y] : kTwoLobes) curve.Add(std::make_unique<vesk::TPrePoint>(x, y));
    curve.Recalc();
    return;
  }
  const bool crossing = shape == 2;
  const double crank = crossing ? 0.287 : 0.3, coupler = crossing ? 0.901 : 0.9, rocker = crossing ? 0.931 : 0.8;
  const Cx point = crossing ? Cx(0.559, -0.681) : Cx(0.3, -0.5);
  const double turn = shape == 0 ? 2 * std::numbers::pi / 3 : 2 * std::numbers::pi;
  for (int k = 0; k <= 12; ++k) {
    const Cx p = CouplerPoint(crank, coupler, rocker, point, k == 12 && shape > 0 ? 0 : turn * k / 12);
    curve.Add(std::make_unique<vesk::TPrePoint>(p.real(), p.imag()));
  }
  curve.Recalc();
}

// Arguments: chain type, search level (0 Quick, 2 Thorough), curve (0 open, 1 closed, 2 crossing,
// 3 two lobes).
void BM_Search(benchmark::State& state) {
  vesk::CreateCMatrix();
  vesk::CreateDefaultInputFunction();
  const auto type = uint8_t(state.range(0));
  const int32_t budget = vesk::AppOptions.SearchBudgets[size_t(state.range(1))];
  long long listed = 0, valid = 0;
  for (auto _ : state) {
    vesk::SeedRandom(1);
    vesk::TSpline curve;
    FillCurve(curve, int(state.range(2)));
    vesk::TMechanismList list;
    const std::unique_ptr<vesk::TMechanism> candidate = vesk::NewMechanism(type);
    for (int32_t made = 0; made <= budget; ++made) {
      candidate->Generate(curve, nullptr, nullptr);
      if (!candidate->Error.Valid) continue;
      ++valid;
      list.AddCandidate(candidate->Clone());
    }
    listed += list.Count();
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["valid"] = static_cast<double>(valid) / n;
  state.counters["listed"] = static_cast<double>(listed) / n;
}

void SearchArgs(benchmark::internal::Benchmark* b) {
  b->ArgNames({"type", "level", "curve"});
  for (int level : {0, 2})
    for (int curve : {0, 1, 2, 3})
      for (int type : {0, 1, 2, 3, 5, 6, 7, 8}) b->Args({type, level, curve});
}
BENCHMARK(BM_Search)->Apply(SearchArgs)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
