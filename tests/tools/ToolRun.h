// Running a host program as a user runs it, through the shell: its exit status and what it
// printed to stdout and stderr.
#pragma once

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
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

// Each fault made on a report written before (run writes it again, as the fault's user when
// asked): the write fails, naming the fault, and leaves folder as it was; then the disk is made
// writable again and the folder emptied for the next fault.
template <class TRunReport>
void ExpectFailedReportsKeepTheFolder(const std::vector<shared::test::TWriteFault>& faults,
                                      shared::test::TSmallDisk& disk, const std::filesystem::path& folder,
                                      TRunReport run) {
  for (const shared::test::TWriteFault& c : faults) {
    SCOPED_TRACE(c.what);
    ASSERT_EQ(run(false).status, 0);
    c.fault();
    const std::map<std::string, std::string> before = shared::test::FolderContents(folder);
    ASSERT_EQ(before.count("rep.html"), 1u);
    const auto failed = run(c.unprivileged);
    EXPECT_EQ(failed.status, 1);
    EXPECT_EQ(failed.out, "");
    EXPECT_NE(failed.err.find(c.message), std::string::npos) << failed.err;
    EXPECT_EQ(shared::test::FolderContents(folder), before);
    ASSERT_TRUE(disk.MakeReadOnly(false));
    for (const auto& [name, bytes] : before) std::filesystem::remove_all(folder / name);
  }
}

}  // namespace tools_test
