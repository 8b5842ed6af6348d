// File helpers of the suite: folder names written with their trailing delimiter, full
// normalised paths, files replaced only whole, and the program file with its date.
#pragma once

#include <cstddef>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace shared {

// A regular file of that name is there (not a folder or device); an empty name or a name that
// cannot be looked at gives false.
bool IsFile(const std::string& path);

// The file a name finally stands for: symbolic links are followed, each relative to the folder of
// the link; a name that is no link stands for itself. A loop of links or one that cannot be read
// raises std::runtime_error with failurePrefix and the reason.
std::filesystem::path FinalTarget(const std::filesystem::path& name, const std::string& failurePrefix);

// The folder's name ending in one "/"; the root and an empty name give "/".
std::string DirectoryWithDelimiter(const std::filesystem::path& folder);

// The path made absolute against the working folder, "." and ".." resolved; the path itself,
// normalised, when no working folder can be had.
std::filesystem::path FullNormal(const std::filesystem::path& path);

// A file that takes the place of target only when it is whole. It is written without a name in
// the target's folder where the file system allows (else under a fresh name made there
// exclusively, target + temporarySuffix + six random characters, never through a link or over a
// file already there), synced to disk, and renamed onto target by Commit. Whatever fails, and
// also when the process dies on the way, target stays as it was and no file is left beside it
// (short of a death in the instant between naming the whole file and the rename). A symbolic
// link at target is followed and its target written; a replaced file keeps its permission bits;
// a file the user may not write, or may not replace (another user's file in a folder with the
// sticky bit), is refused. Failures raise std::runtime_error: failurePrefix followed by the
// reason ("the folder does not exist.", "the file is write-protected.", "the disk is
// read-only.", "there is no space left on the disk.", ...).
class TReplacingFile {
 public:
  TReplacingFile(const std::string& target, const std::string& temporarySuffix, const std::string& failurePrefix);
  ~TReplacingFile();
  TReplacingFile(const TReplacingFile&) = delete;
  TReplacingFile& operator=(const TReplacingFile&) = delete;

  // False with errno set when the bytes could not all be written.
  bool Write(const char* data, size_t size);
  bool Write(const std::string& bytes) { return Write(bytes.data(), bytes.size()); }
  // A name under which a library that writes by name can open the file, truncating it.
  std::string WritableName();
  // Syncs the file to disk, still without a name where it has none, and gives it the target's
  // permission bits. Raises as above.
  void Sync();
  // Syncs the file when that is not done yet, names it beside the target and closes it: all but
  // the rename, which cannot run out of space. Raises as above.
  void Prepare();
  // Prepares the file when that is not done yet and renames it onto the target; raises as above.
  void Commit();
  // failurePrefix followed by the reason for the error number.
  std::string Failure(int error, const char* doing) const;

  // For a set of files that replace theirs together: Swap puts the file in the target's place
  // and keeps the file it replaced under the temporary name, so that Undo can put that back;
  // DropReplaced removes it once every file of the set stands. Swap raises as Commit does and
  // leaves the target as it was then.
  void Swap();
  void Undo();
  void DropReplaced();
  const std::filesystem::path& Folder() const { return fFolder; }
  const std::filesystem::path& Target() const { return fFinal; }

 private:
  void CreateNamed();
  void NameTheUnnamed();
  void KeepOwnerAndMode();
  std::string FreshName() const;
  std::filesystem::path fFinal, fFolder;
  std::string fSuffix, fPrefix;
  int fFd = -1;
  // Empty while the file has no name; after Swap the name of the file it replaced, if any.
  std::string fName;
  bool fExists = false;
  bool fSynced = false;
  bool fSwapped = false;
  unsigned fMode = 0, fUid = 0, fGid = 0;
};

// Files that take their places together, all or none, as the page and pictures of a report: each
// is written whole as a TReplacingFile, and none replaces its target before every one is written
// and synced. Each then takes its place in turn, named just before (so no more than one new file
// ever stands under a temporary name), and the file it replaced is kept until the last one stands:
// a failure on the way puts back every file already replaced. A process that dies in the middle
// may leave targets of both writes and the replaced files under temporary names
// (target + temporarySuffix + six characters); the next set written to one of those targets
// removes them. A set holds a lock on each of its folders while it stands, so that it never
// removes the temporary files of a set still being written; a folder another set holds at the
// moment is not waited for, and not cleared.
class TReplacingFiles {
 public:
  TReplacingFiles() = default;
  ~TReplacingFiles();
  TReplacingFiles(const TReplacingFiles&) = delete;
  TReplacingFiles& operator=(const TReplacingFiles&) = delete;

  // Writes the bytes for target; raises at once, as TReplacingFile does, when they cannot be.
  void Add(const std::string& target, const std::string& bytes, const std::string& temporarySuffix,
           const std::string& failurePrefix);
  // Syncs every file, then puts each in its target's place in the order they were added; a
  // failure puts the replaced ones back and raises as TReplacingFile does.
  void Commit();

 private:
  void LockAndClear(const TReplacingFile& file, const std::string& temporarySuffix);
  std::vector<std::unique_ptr<TReplacingFile>> fFiles;
  // The folders locked, and their descriptors.
  std::vector<std::pair<std::filesystem::path, int>> fFolders;
};

// A private folder for work files (a film's frames) in the system's temporary folder ($TMPDIR,
// else /tmp), named prefix + "-" + six random characters and removed, with what it holds, when
// the object goes. Its process holds a lock on it while it stands, so that a folder of the prefix
// that nobody holds is one whose process died (a film killed while recording); making a folder
// first removes those of the user's. Raises std::runtime_error with failurePrefix and the reason
// when the folder cannot be made.
class TWorkFolder {
 public:
  TWorkFolder(const std::string& prefix, const std::string& failurePrefix);
  ~TWorkFolder();
  TWorkFolder(const TWorkFolder&) = delete;
  TWorkFolder& operator=(const TWorkFolder&) = delete;

  const std::string& Path() const { return fPath; }

 private:
  std::string fPath;
  int fLock = -1;
};

// Writes the bytes to target through a TReplacingFile.
void WriteFileReplacing(const std::string& target, const std::string& bytes,
                        const std::string& temporarySuffix, const std::string& failurePrefix);

// A write beyond the process's limit on file size then fails with EFBIG, which every save
// reports, instead of ending the process with SIGXFSZ in the middle of a save. Both programs and
// the host tools call it first thing.
void IgnoreFileSizeSignal();

// The running program's file; empty when it cannot be found.
std::filesystem::path ProgramFile();

// The file's modification date in the short form of the user's locale (LC_TIME), as the About
// box shows it; "" when the file has no date.
std::string ShortFileDate(const std::filesystem::path& file);

// For tests: the next replacement fails at the stage with the error number, as the system would
// report it (a full disk, no free inode), and takes the same way out as a real failure. Unnamed
// and Link fail only the unnamed file's creation or naming, which the replacement then works
// around (a named file, a copy under a fresh name); Exchange only the swap of a file of a set,
// which then moves the replaced file aside and renames.
enum class TReplaceStage { None, Unnamed, Create, Write, Sync, Link, Rename, Exchange };
void FailNextReplacement(TReplaceStage stage, int error);

}  // namespace shared
