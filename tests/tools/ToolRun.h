// Running a host program as a user runs it, through the shell: its exit status and what it
// printed to stdout and stderr.
#pragma once

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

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

// A copy of the program in a folder of its own that every user may enter: the build tree may lie
// where a user without rights cannot reach it (a checkout in a private folder). Removed with the
// object.
class TProgramCopy {
 public:
  explicit TProgramCopy(const std::filesystem::path& program) {
    std::string pattern = (std::filesystem::temp_directory_path() / "tool-XXXXXX").string();
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    if (!::mkdtemp(name.data())) return;
    fFolder = name.data();
    ::chmod(fFolder.c_str(), 0755);
    Path = fFolder / program.filename();
    std::error_code error;
    std::filesystem::copy_file(program, Path, error);
  }
  ~TProgramCopy() {
    std::error_code error;
    if (!fFolder.empty()) std::filesystem::remove_all(fFolder, error);
  }
  TProgramCopy(const TProgramCopy&) = delete;
  TProgramCopy& operator=(const TProgramCopy&) = delete;

  std::filesystem::path Path;

 private:
  std::filesystem::path fFolder;
};

// args is passed to the shell as it stands; paths in it are single-quoted by Quote. The output is
// caught in files in folder and removed again, so folder holds only what the program wrote.
// Unprivileged: a copy of the program run by a user who may not write root's files (folder must
// let that user write the output there).
inline TToolRun RunTool(const std::filesystem::path& program, const std::string& args,
                        const std::filesystem::path& folder, bool unprivileged = false) {
  const std::filesystem::path out = folder / "stdout.txt";
  const std::filesystem::path err = folder / "stderr.txt";
  const auto command = [&](const std::filesystem::path& run) {
    return Quote(run) + " " + args + " >" + Quote(out) + " 2>" + Quote(err);
  };
  int status = -1;
  if (unprivileged) {
    const TProgramCopy copy(program);
    status = shared::test::RunAsUnprivileged(command(copy.Path));
  } else {
    const int raw = std::system(command(program).c_str());
    status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  }
  TToolRun run{status, shared::test::ReadBytes(out), shared::test::ReadBytes(err)};
  std::filesystem::remove(out);
  std::filesystem::remove(err);
  return run;
}

}  // namespace tools_test
