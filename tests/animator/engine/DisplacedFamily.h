// Linkages whose exact fit is known: presets whose target curve runs through their own tracer's
// path, with one to three joints moved 5 to 150 mm away, some so far that the linkage jams early
// in its cycle.
#pragma once

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "animator/engine/AniMechanism.h"

namespace enginetest {

struct TMove {
  char Letter;
  double Dx, Dy;
};

struct TDisplaced {
  const char* Name;
  int32_t Type;
  std::vector<TMove> Moves;
  // Whether the integral fit run in process must bring every curve point within 5 mm of the path.
  bool Within5mm;
};

inline void PrintTo(const TDisplaced& c, std::ostream* out) { *out << c.Name; }

// The curve: the tracer's positions at steps 0, 6, ..., 78 of 90, fourteen points.
inline const std::vector<TDisplaced>& Family() {
  static const std::vector<TDisplaced> family = {
      {"FourBarE", 0, {{'E', 0.02, -0.015}}, true},
      {"FourBarBD", 0, {{'B', -0.02, 0.03}, {'D', 0.03, 0.03}}, true},
      {"FourBarC", 0, {{'C', 0.04, 0}}, true},
      {"FourBarDUp", 0, {{'D', -0.06, 0.08}}, true},
      {"FourBarDRight", 0, {{'D', 0.05, 0.05}}, true},
      {"FourBarAE", 0, {{'A', 0.01, 0.01}, {'E', -0.05, 0.03}}, true},
      // Jams at step 48 of 90 as it starts.
      {"FourBarBCE", 0, {{'B', 0.005, -0.005}, {'C', -0.03, 0.02}, {'E', 0.08, 0}}, true},
      {"FourBarEFar", 0, {{'E', 0, 0.15}}, true},
      {"FourBarDFar", 0, {{'D', 0.1, -0.05}}, true},
      {"FourBarAFar", 0, {{'A', -0.12, 0.08}}, true},
      {"FourBarCFar", 0, {{'C', 0.1, 0.1}}, true},
      {"FourBarBFar", 0, {{'B', 0, -0.15}}, true},
      // These three jam at steps 270, 327 and 38 of 720 as they start.
      {"FourBarADE", 0, {{'A', 0.05, 0}, {'D', 0, -0.1}, {'E', -0.1, 0.05}}, true},
      {"FourBarCDE", 0, {{'C', -0.08, -0.04}, {'D', 0.06, 0.1}, {'E', 0.1, -0.1}}, true},
      {"FourBarAB", 0, {{'A', 0.03, -0.06}, {'B', -0.09, 0.12}}, true},
      {"FourBarBE", 0, {{'B', 0.12, 0.02}, {'E', 0.04, 0.14}}, true},
      {"FourBarCE", 0, {{'C', -0.15, 0}, {'E', 0, -0.08}}, true},
      {"SliderE", 7, {{'E', 0.03, 0.02}}, true},
      {"SliderBE", 7, {{'B', 0.01, 0.01}, {'E', -0.02, 0.04}}, true},
      {"SliderCFar", 7, {{'C', 0.1, -0.06}}, true},
      {"WattOneH", 1, {{'H', 0.04, -0.03}}, true},
      {"WattOneFG", 1, {{'G', 0.04, 0.04}, {'F', -0.03, 0}}, true},
      {"WattTwoEH", 2, {{'E', 0.02, 0}, {'H', -0.03, 0.03}}, true},
      {"StephensonThreeH", 5, {{'H', 0.05, 0.05}}, true},
      {"EightBarKB", 6, {{'K', 0.03, -0.02}, {'B', 0, 0.02}}, false},
  };
  return family;
}

// scale: the whole linkage, its moves and so its curve that many times as large.
inline void Build(quillon::TAniMechanism& m, const TDisplaced& c, double scale = 1) {
  m.NewMechanism(c.Type);
  for (auto& joint : m.Joints) {
    joint->Positions[0].X *= scale;
    joint->Positions[0].Y *= scale;
  }
  m.Calculate();
  for (int32_t k = 0; k <= 78; k += 6) {
    const quillon::TPositionRecord& p = m.Tracer->Positions[k];
    m.Curve.Point(m.Curve.NewPoint()).SetXY(p.X, p.Y);
  }
  m.Curve.Rebuild();
  for (const TMove& move : c.Moves) {
    quillon::TPositionRecord& p = m.Joints[m.FindJoint(move.Letter)]->Positions[0];
    p.X += scale * move.Dx;
    p.Y += scale * move.Dy;
  }
  m.Calculate();
}

}  // namespace enginetest
