// Faults of the file system made for a test: a small file system, full or read-only, mounted on a
// folder where only this process and its children see it; commands run by a user who may not
// write what root wrote; and the faults that keep a report from being written.
#pragma once

#include <fcntl.h>
#include <grp.h>
#include <linux/capability.h>
#include <linux/securebits.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace shared::test {

namespace detail {

inline bool WriteProcFile(const char* name, const std::string& text) {
  std::ofstream out(name);
  out << text;
  out.flush();
  return bool(out);
}

// Mounts made after this are the process's own (and its children's): they never reach the rest
// of the machine and go with the process. Root makes a mount namespace; another user first a
// user namespace in which it is root. Gives "" or what failed.
inline std::string EnterPrivateMounts() {
  static const std::string result = [] {
    const uid_t uid = ::geteuid();
    const gid_t gid = ::getegid();
    if (::unshare(CLONE_NEWNS) != 0) {
      if (::unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0)
        return std::string("no mount namespace: ") + std::strerror(errno);
      if (!WriteProcFile("/proc/self/setgroups", "deny") ||
          !WriteProcFile("/proc/self/uid_map", "0 " + std::to_string(uid) + " 1") ||
          !WriteProcFile("/proc/self/gid_map", "0 " + std::to_string(gid) + " 1"))
        return std::string("no user namespace");
    }
    if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
      return std::string("mounts cannot be made private: ") + std::strerror(errno);
    return std::string();
  }();
  return result;
}

}  // namespace detail

// A file system of the given size (tmpfs) on the folder, which it hides while mounted.
class TSmallDisk {
 public:
  TSmallDisk(const std::filesystem::path& folder, int kilobytes) : fFolder(folder) {
    fError = detail::EnterPrivateMounts();
    if (!fError.empty()) return;
    std::filesystem::create_directories(folder);
    const std::string options = "size=" + std::to_string(kilobytes) + "k,mode=0777";
    if (::mount("tmpfs", folder.c_str(), "tmpfs", 0, options.c_str()) != 0)
      fError = "tmpfs cannot be mounted: " + std::string(std::strerror(errno));
    else
      fMounted = true;
  }
  ~TSmallDisk() {
    if (fMounted) ::umount2(fFolder.c_str(), MNT_DETACH);
  }
  TSmallDisk(const TSmallDisk&) = delete;
  TSmallDisk& operator=(const TSmallDisk&) = delete;

  // "" when the disk is there.
  const std::string& Error() const { return fError; }

  // Everything on it stays, nothing more can be written; and back.
  bool MakeReadOnly(bool readOnly = true) {
    return fMounted &&
           ::mount(nullptr, fFolder.c_str(), nullptr, MS_REMOUNT | (readOnly ? MS_RDONLY : 0), nullptr) == 0;
  }

  // Fills the disk but for about the bytes given, with a file named filler.
  void FillLeaving(long bytes) {
    const std::filesystem::path filler = fFolder / "filler";
    std::ofstream out(filler, std::ios::binary | std::ios::app);
    const std::string block(1024, 'x');
    while (Free() > bytes + long(block.size()) && out.write(block.data(), std::streamsize(block.size())))
      out.flush();
  }

  long Free() const {
    std::error_code error;
    const auto space = std::filesystem::space(fFolder, error);
    return error ? 0 : long(space.available);
  }

 private:
  std::filesystem::path fFolder;
  std::string fError;
  bool fMounted = false;
};

// Runs the command through /bin/sh as a user without rights on files that are not their own:
// nobody (65534) for root; a user who is root only in a user namespace of the test drops its
// privileges instead; any other user runs it as themselves. Gives the exit status, or -1.
inline int RunAsUnprivileged(const std::string& command) {
  const pid_t child = ::fork();
  if (child < 0) return -1;
  if (child == 0) {
    if (::geteuid() == 0) {
      ::setgroups(0, nullptr);
      if (::setgid(65534) != 0 || ::setuid(65534) != 0) {
        // Root of a user namespace, where nobody is not mapped: no capabilities, also after exec.
        if (::prctl(PR_SET_SECUREBITS, SECBIT_NOROOT | SECBIT_NOROOT_LOCKED | SECBIT_NO_SETUID_FIXUP |
                                           SECBIT_NO_SETUID_FIXUP_LOCKED) != 0)
          ::_exit(126);
        __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
        __user_cap_data_struct data[2] = {};
        if (::syscall(SYS_capset, &header, data) != 0) ::_exit(126);
      }
    }
    ::execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char*>(nullptr));
    ::_exit(127);
  }
  int status = 0;
  if (::waitpid(child, &status, 0) != child) return -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// A fault made on a written report that keeps it from being written again: what it is, how it is
// made, the words that tell it in the program's message, and whether the write is then run by a
// user without rights on root's files.
struct TWriteFault {
  const char* what;
  std::function<void()> fault;
  std::string message;
  bool unprivileged = false;
};

// The faults of a report page with two pictures beside it on the small disk (picture written
// before otherPicture): a folder in the first picture's place, a page the user may not write
// beside pictures they may, the disk full but for about the bytes given, and, last, the folder
// made sticky (mode 1777) with the user's own page and first picture and another user's second
// picture, which the user may write but not replace there.
inline std::vector<TWriteFault> ReportWriteFaults(TSmallDisk& disk, const std::filesystem::path& page,
                                                  const std::filesystem::path& picture,
                                                  const std::filesystem::path& otherPicture, long leftFree) {
  return {
      {"a folder in a picture's place",
       [picture] {
         std::filesystem::remove(picture);
         std::filesystem::create_directory(picture);
       },
       "Cannot write picture file \"" + picture.string() + "\": a folder of that name exists."},
      {"a page the user may not write",
       [page, picture, otherPicture] {
         ::chmod(page.c_str(), 0444);
         ::chmod(picture.c_str(), 0666);
         ::chmod(otherPicture.c_str(), 0666);
       },
       "Cannot write report file \"" + page.string() + "\": the file is write-protected.", true},
      {"a full disk", [&disk, leftFree] { disk.FillLeaving(leftFree); },
       "there is no space left on the disk."},
      {"another user's picture in a sticky folder",
       [page, picture, otherPicture] {
         ::chmod(page.parent_path().c_str(), 01777);
         for (const auto& own : {page, picture}) ::chown(own.c_str(), 65534, 65534);
         ::chown(otherPicture.c_str(), 12345, 12345);
         ::chmod(otherPicture.c_str(), 0666);
       },
       "Cannot write picture file \"" + otherPicture.string() +
           "\": the file belongs to another user, and the folder lets only its owner replace it.",
       true},
  };
}

}  // namespace shared::test
