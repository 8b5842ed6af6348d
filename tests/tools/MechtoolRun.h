// Running mechtool as a user runs it, from a fresh folder per test: its exit status and what it
// printed, and reading and writing the files it works on, documents as the animator saves them.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "animator/engine/AniMechanism.h"
#include "shared/TabLine.h"
#include "tests/shared/FileSystemFaults.h"
#include "tests/shared/TestFiles.h"
#include "tests/tools/ToolRun.h"

namespace mechtool_test {

namespace fs = std::filesystem;
using shared::test::ReadBytes;
using shared::test::WriteBytes;
using tools_test::Quote;

inline std::vector<std::string> Split(const std::string& line, char separator) {
  std::vector<std::string> fields;
  std::string field;
  std::istringstream in(line);
  while (std::getline(in, field, separator)) fields.push_back(field);
  return fields;
}

struct TRun : tools_test::TToolRun {
  // Tab-separated lines of stdout grouped by their first field.
  std::map<std::string, std::vector<std::vector<std::string>>> Lines() const {
    std::map<std::string, std::vector<std::vector<std::string>>> lines;
    for (const std::string& line : Split(out, '\n')) {
      const auto fields = Split(line, '\t');
      if (!fields.empty()) lines[fields[0]].push_back(fields);
    }
    return lines;
  }
};

struct TRefusal {
  std::string args;
  int status;
};

class TMechtoolFixture : public shared::test::TTempFolderTest {
 protected:
  explicit TMechtoolFixture(std::string prefix) : TTempFolderTest(std::move(prefix)) {}

  // mechtool run on args as tools_test::RunTool runs it, its output caught in dir.
  TRun Run(const std::string& args, bool unprivileged = false) {
    return {tools_test::RunTool(MECHTOOL_PATH, args, dir, unprivileged)};
  }

  // Each run is refused with its status and a message and prints nothing; after each, wroteNothing
  // checks that it left no file.
  void ExpectRefusals(const std::vector<TRefusal>& refusals, const std::function<void()>& wroteNothing) {
    for (const TRefusal& c : refusals) {
      SCOPED_TRACE(c.args);
      const TRun run = Run(c.args);
      EXPECT_EQ(run.status, c.status);
      EXPECT_EQ(run.out, "");
      EXPECT_NE(run.err, "");
      wroteNothing();
    }
  }

  // Writes the mechanism in dir as the animator saves it.
  fs::path Save(const quillon::TAniMechanism& mechanism, const std::string& name) {
    const fs::path path = dir / name;
    shared::TTabLines lines;
    lines.SetFileName(path.string());
    mechanism.SaveToTabLines(lines);
    lines.SaveToFile();
    return path;
  }
};

}  // namespace mechtool_test
