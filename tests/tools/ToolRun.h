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
#include <set>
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
// let that user write the output there). A prefix (InjectAt) runs the program through another.
inline TToolRun RunTool(const std::filesystem::path& program, const std::string& args,
                        const std::filesystem::path& folder, bool unprivileged = false,
                        const std::string& prefix = "") {
  const std::filesystem::path out = folder / "stdout.txt";
  const std::filesystem::path err = folder / "stderr.txt";
  const auto command = [&](const std::filesystem::path& run) {
    return prefix + Quote(run) + " " + args + " >" + Quote(out) + " 2>" + Quote(err);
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

// Each fault made on a report written before (run(unprivileged, other) writes it again, as the
// fault's user when asked, of another linkage when other): the write of the other report fails,
// naming the fault, and leaves folder as it was; then the disk is made writable again and the
// folder emptied for the next fault.
template <class TRunReport>
void ExpectFailedReportsKeepTheFolder(const std::vector<shared::test::TWriteFault>& faults,
                                      shared::test::TSmallDisk& disk, const std::filesystem::path& folder,
                                      TRunReport run) {
  for (const shared::test::TWriteFault& c : faults) {
    SCOPED_TRACE(c.what);
    ASSERT_EQ(run(false, false).status, 0);
    c.fault();
    const std::map<std::string, std::string> before = shared::test::FolderContents(folder);
    ASSERT_EQ(before.count("rep.html"), 1u);
    const auto failed = run(c.unprivileged, true);
    EXPECT_EQ(failed.status, 1);
    EXPECT_EQ(failed.out, "");
    EXPECT_NE(failed.err.find(c.message), std::string::npos) << failed.err;
    EXPECT_EQ(shared::test::FolderContents(folder), before);
    ASSERT_TRUE(disk.MakeReadOnly(false));
    for (const auto& [name, bytes] : before) std::filesystem::remove_all(folder / name);
  }
}

// strace in front of a program: the system calls named (one kind, as "rename,renameat,renameat2")
// take the action given ("error=EIO", "signal=KILL") at their k-th call in the process.
inline std::string InjectAt(const std::string& calls, const std::string& action, int k) {
  return "strace -f -qq -o /dev/null -e trace=" + calls + " -e inject=" + calls + ":" + action +
         ":when=" + std::to_string(k) + " ";
}

inline const char* const kRenameCalls = "rename,renameat,renameat2";

// run(prefix, other) writes the report in folder through the prefix, of another linkage when
// other. The report of one linkage written, each rename that the other's write makes fails in
// turn with an I/O error: the write fails, saying so, and leaves the earlier report as it was,
// byte for byte, with nothing beside it. The first rename after them is not hit, and the write
// succeeds.
template <class TRunReport>
void ExpectFailedRenamesKeepTheEarlierReport(const std::filesystem::path& folder, TRunReport run) {
  ASSERT_EQ(run("", false).status, 0);
  const std::map<std::string, std::string> before = shared::test::FolderContents(folder);
  int failed = 0;
  for (int k = 1;; ++k) {
    ASSERT_LE(k, 12);
    SCOPED_TRACE("rename " + std::to_string(k));
    const TToolRun written = run(InjectAt(kRenameCalls, "error=EIO", k), true);
    if (written.status == 0) break;
    ++failed;
    EXPECT_EQ(written.status, 1);
    EXPECT_NE(written.err.find("replacing the file failed: Input/output error."), std::string::npos)
        << written.err;
    EXPECT_EQ(shared::test::FolderContents(folder), before);
  }
  // The page and two pictures at least.
  EXPECT_GE(failed, 3);
  EXPECT_NE(shared::test::FolderContents(folder), before);
}

// run as above. A write of the other report killed at each sync, naming and rename of its
// files in turn leaves each file of the report whole, the earlier one or the other's (the page
// ends as a page does), and the next write of the report leaves just its files (names): nothing
// the killed one left stands beside them.
template <class TRunReport>
void ExpectKilledReportsLeaveNothingAfterTheNext(const std::filesystem::path& folder,
                                                 const std::set<std::string>& names, TRunReport run) {
  ASSERT_EQ(run("", true).status, 0);
  const std::map<std::string, std::string> other = shared::test::FolderContents(folder);
  ASSERT_EQ(run("", false).status, 0);
  const std::map<std::string, std::string> earlier = shared::test::FolderContents(folder);
  const auto listed = [&] {
    std::set<std::string> found;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
      found.insert(entry.path().filename().string());
    return found;
  };
  for (const char* calls : {"fsync", "link,linkat", kRenameCalls}) {
    for (int k = 1;; ++k) {
      ASSERT_LE(k, 12);
      SCOPED_TRACE(std::string(calls) + " " + std::to_string(k));
      const TToolRun killed = run(InjectAt(calls, "signal=KILL", k), true);
      for (const auto& [name, bytes] : shared::test::FolderContents(folder)) {
        if (!names.count(name)) continue;
        if (name.ends_with(".html"))
          EXPECT_TRUE(bytes.ends_with("</html>\r\n")) << name;
        else
          EXPECT_TRUE(bytes == earlier.at(name) || bytes == other.at(name)) << name;
      }
      ASSERT_EQ(run("", false).status, 0);
      EXPECT_EQ(listed(), names);
      if (killed.status == 0) break;
    }
  }
}

}  // namespace tools_test
