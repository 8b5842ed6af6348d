// Running a host program as a user runs it, through the shell: its exit status and what it
// printed to stdout and stderr.
#pragma once

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "tests/shared/FileSystemFaults.h"
#include "tests/shared/TestFiles.h"

namespace tools_test {

struct TToolRun {
  int status;
  std::string out;
  std::string err;
};

// A path as one word of the shell.
inline std::string Quote(const std::filesystem::path& path) { return "'" + path.string() + "'"; }

// args is passed to the shell as it stands; paths in it are single-quoted by Quote. The output is
// caught in files in folder and removed again, so folder holds only what the program wrote.
// Unprivileged: run by a user who may not write root's files (folder must let that user write
// the output there).
inline TToolRun RunTool(const std::filesystem::path& program, const std::string& args,
                        const std::filesystem::path& folder, bool unprivileged = false) {
  const std::filesystem::path out = folder / "stdout.txt";
  const std::filesystem::path err = folder / "stderr.txt";
  const std::string command = Quote(program) + " " + args + " >" + Quote(out) + " 2>" + Quote(err);
  int status = -1;
  if (unprivileged) {
    status = shared::test::RunAsUnprivileged(command);
  } else {
    const int raw = std::system(command.c_str());
    status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  }
  TToolRun run{status, shared::test::ReadBytes(out), shared::test::ReadBytes(err)};
  std::filesystem::remove(out);
  std::filesystem::remove(err);
  return run;
}

}  // namespace tools_test
