// Running synthtool as a user runs it, from a fresh folder per test: its exit status and output
// lines, the curve files it reads, and a design handed over to Quillon as mechtool solves it.
#pragma once

#include <gtest/gtest.h>

#include <complex>
#include <filesystem>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "shared/ProjectInfo.h"
#include "synthesis/engine/Mechanism.h"
#include "synthesis/engine/MechanismFactory.h"
#include "synthesis/engine/MechanismList.h"
#include "synthesis/engine/Random.h"
#include "synthesis/engine/SolutionExport.h"
#include "synthesis/engine/Spline.h"
#include "tests/shared/FileSystemFaults.h"
#include "tests/shared/TestFiles.h"
#include "tests/tools/ToolRun.h"

namespace synthtool_test {

namespace fs = std::filesystem;
using shared::test::ReadBytes;
using shared::test::WriteBytes;
using tools_test::Quote;

// 13 points of the coupler path of a crank-rocker (ground 1, crank 0.3, coupler 0.9, rocker 0.8).
inline const char* kCurve =
    "0.863768221 0.005722727\n0.845262319 0.010239643\n0.821343882 0.014989800\n0.792727415 0.019956131\n"
    "0.760172590 0.024885999\n0.724433964 0.029370520\n0.686238478 0.032924822\n0.646281243 0.035054604\n"
    "0.605230085 0.035304690\n0.563732185 0.033291115\n0.522419187 0.028720371\n0.481909334 0.021399548\n"
    "0.442806413 0.011240277\n";

// A seeded Quick Search (80 000 candidates and one) of the chain type on the points, as synthtool
// generate fills its list, without the files: the curve and the list filled, the number of valid
// candidates given. The total input rotation in radians is prescribed unless it is 0.
inline int SeededQuickSearch(vesk::TSpline& curve, vesk::TMechanismList& list,
                             const std::vector<std::complex<double>>& points, uint8_t type, uint32_t seed,
                             double totalIn = 0) {
  curve.Clear();
  list.Clear();
  // Seeded before the curve, whose identifier is the first draw.
  vesk::SeedRandom(seed);
  for (const std::complex<double>& p : points) curve.Add(std::make_unique<vesk::TPrePoint>(p.real(), p.imag()));
  if (totalIn != 0) {
    curve.InTotal = true;
    curve.TotalIn = totalIn;
  }
  curve.Recalc();
  int valid = 0;
  const std::unique_ptr<vesk::TMechanism> candidate = vesk::NewMechanism(type);
  for (int made = 0; made <= 80000; ++made) {
    candidate->Generate(curve, nullptr, nullptr);
    if (!candidate->Error.Valid) continue;
    ++valid;
    list.AddCandidate(candidate->Clone());
  }
  return valid;
}

// Every other point of kCurve.
inline const char* kShortCurve =
    "0.863768221 0.005722727\n0.821343882 0.014989800\n0.760172590 0.024885999\n0.686238478 0.032924822\n"
    "0.605230085 0.035304690\n0.522419187 0.028720371\n0.442806413 0.011240277\n";

// The tab-separated fields of a line.
inline std::vector<std::string> Fields(const std::string& line) {
  std::vector<std::string> fields;
  std::istringstream in(line);
  for (std::string field; std::getline(in, field, '\t');) fields.push_back(field);
  return fields;
}

// What Quillon solved of a document: its tracer's path over the solved steps, and how far the
// document turns the input.
struct TSolved {
  std::vector<std::complex<double>> Path;
  double InputTurn = 0;
  // Steps at which some joint could not be placed.
  int Jammed = 0;
};

struct TRun : tools_test::TToolRun {
  std::vector<std::string> Lines() const {
    std::vector<std::string> lines;
    std::istringstream in(out);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }
};

class TSynthtoolFixture : public shared::test::TTempFolderTest {
 protected:
  explicit TSynthtoolFixture(std::string prefix) : TTempFolderTest(std::move(prefix)) {}

  // synthtool, or another program, run on args as tools_test::RunTool runs it, its output caught
  // in dir.
  TRun Run(const std::string& args, bool unprivileged = false) {
    return RunProgram(SYNTHTOOL_PATH, args, unprivileged);
  }

  TRun RunProgram(const std::string& program, const std::string& args, bool unprivileged = false) {
    return {tools_test::RunTool(program, args, dir, unprivileged)};
  }

  // The design exported as Vesk hands it to Quillon, to the named file in dir, then solved by
  // mechtool over the steps.
  TSolved SolveExport(vesk::TMechanism& design, const vesk::TSpline& curve, const std::string& name,
                      int steps) {
    const fs::path mech = dir / name;
    vesk::ExportAnimatorDocument(design, curve, shared::TProjectInfo(), mech.string());
    TSolved result;
    std::string tracer, section;
    std::istringstream document(ReadBytes(mech));
    for (std::string line; std::getline(document, line);) {
      if (!line.empty() && line.back() == '\r') line.pop_back();
      if (line.size() > 2 && line.front() == '[' && line.back() == '>')
        section = line.substr(1, line.size() - 2);
      const auto f = Fields(line);
      if (section == "Joints" && f.size() == 9 && f[8] == "1") tracer = f[0];
      if (section == "Input A" && f.size() == 3) result.InputTurn = std::stod(f[2]);
    }
    EXPECT_FALSE(tracer.empty());
    const TRun solved =
        RunProgram(MECHTOOL_PATH, "solve " + Quote(mech) + " --steps " + std::to_string(steps));
    EXPECT_EQ(solved.status, 0) << solved.err;
    int length = 0;
    for (const std::string& line : solved.Lines()) {
      const auto f = Fields(line);
      if (f.size() == 2 && f[0] == "LEN") length = std::stoi(f[1]);
      if (f.size() == 10 && f[0] == "P" && f[2] == tracer && std::stoi(f[1]) <= length) {
        result.Path.emplace_back(std::stod(f[3]), std::stod(f[4]));
        if (f[9] != "0") ++result.Jammed;
      }
    }
    return result;
  }

  // The text as a file in dir; its quoted path.
  std::string File(const std::string& name, const std::string& text) {
    WriteBytes(dir / name, text);
    return Quote(dir / name);
  }
};

}  // namespace synthtool_test
