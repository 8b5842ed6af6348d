// TTabLines: records of tab-separated fields in named sections, the keyed CRC-16 line, file,
// clipboard and undo-history transfer, and the process-wide instance.
#include "shared/TabLine.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "shared/FilePath.h"
#include "shared/ProcessWide.h"
#include "shared/RealText.h"
#include "shared/TextLine.h"

namespace shared {

namespace fs = std::filesystem;

namespace {

bool SameTextIgnoringCase(const std::string& a, const std::string& b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           // ASCII folding only: section names are plain words.
           const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
           return lower(x) == lower(y);
         });
}

// Names written on Windows: "C:..." or "\\server\..." (either delimiter). No drive or server
// maps to this file system. Only a letter, a colon and a delimiter make a drive: "a:b.dxf" is a
// file name with a colon in it.
bool HasForeignRoot(const std::string& name) {
  const bool drive = name.size() >= 3 && name[1] == ':' && (name[2] == '/' || name[2] == '\\') &&
                     ((name[0] >= 'A' && name[0] <= 'Z') || (name[0] >= 'a' && name[0] <= 'z'));
  return drive || name.rfind("//", 0) == 0 || name.rfind("\\\\", 0) == 0;
}

std::vector<std::string> PartsOf(const fs::path& path) {
  std::vector<std::string> parts;
  for (const auto& part : path.relative_path()) {
    if (!part.empty()) parts.push_back(part.string());
  }
  return parts;
}

}  // namespace

TTabLines::TTabLines() { ResetCrc(); }

void TTabLines::Clear() {
  ClearFields();
  Lines.clear();
  ReadPosition = -1;
  FileName.clear();
  BaseDirectory.clear();
}

void TTabLines::ClearFields() {
  for (int i = 0; i < FirstField + FieldCount; ++i) Fields[i].clear();
  FieldCount = 0;
  FirstField = 0;
}

void TTabLines::SetFileName(const std::string& name) {
  FileName = name;
  BaseDirectory.clear();
  if (name.empty()) return;
  BaseDirectory = DirectoryWithDelimiter(FullNormal(name).parent_path());
}

// Fields are assigned, not replaced, so a record reuses the buffers of the one before it.
void TTabLines::AddField(std::string_view text) {
  // With every field taken, the record is empty: it starts again at Fields[0].
  if (FieldCount == 0) FirstField = 0;
  if (FirstField + FieldCount >= kMaxFields) return;
  Fields[FirstField + FieldCount++].assign(text);
}

void TTabLines::AddBool(bool value) { AddField(value ? "1" : "0"); }

void TTabLines::AddInt(int32_t value) { AddField(std::to_string(value)); }

void TTabLines::AddFloat(double value) {
  char text[kRealTextSize];
  AddField(FormatReal(value, text));
}

// A TAB, CR or LF inside a field would shift every later field of the record, or split it.
void TTabLines::AddString(const std::string& value) { AddField(OneLineField(value)); }

void TTabLines::AddFileName(const std::string& path) {
  const std::string safe = OneLineField(path);
  // A name on another drive is stored unchanged: no relative form leads there.
  if (BaseDirectory.empty() || safe.empty() || HasForeignRoot(safe)) {
    AddField(safe);
    return;
  }
  if (PartedBase != BaseDirectory) {
    BaseParts = PartsOf(fs::path(BaseDirectory).lexically_normal());
    PartedBase = BaseDirectory;
  }
  const std::vector<std::string>& base = BaseParts;
  const std::vector<std::string> target = PartsOf(FullNormal(safe));
  if (target.empty()) {  // the root itself
    AddField(safe);
    return;
  }
  // Directories are compared exactly: this file system tells letter case apart.
  const size_t targetDirs = target.size() - 1;
  size_t shared = 0;
  while (shared < base.size() && shared < targetDirs && base[shared] == target[shared]) ++shared;
  std::string relative;
  for (size_t i = shared; i < base.size(); ++i) relative += "../";
  for (size_t i = shared; i < target.size(); ++i) {
    relative += target[i];
    if (i + 1 < target.size()) relative += '/';
  }
  // A folder named like a drive ("c:") would read back as that drive.
  if (HasForeignRoot(relative)) relative = "./" + relative;
  AddField(relative);
}

void TTabLines::WriteLine() {
  const auto fields = std::span(Fields).subspan(FirstField, FieldCount);
  size_t size = fields.empty() ? 0 : fields.size() - 1;
  for (const auto& field : fields) size += field.size();
  // The line is made at its length, TABs throughout, and the fields copied in between them.
  std::string line(size, '\t');
  char* at = line.data();
  for (size_t i = 0; i < fields.size(); ++i) {
    if (i > 0) ++at;  // over the TAB
    std::memcpy(at, fields[i].data(), fields[i].size());
    at += fields[i].size();
  }
  // A record that reads as a section's start or end ("[Joints>", "<Info]", a comment typed so)
  // would open or close a section: a TAB after it keeps it a record. Readers take the same
  // fields from it, since an empty field at the end of a line is dropped.
  if (line.size() >= 2 && ((line.front() == '[' && line.back() == '>') || (line.front() == '<' && line.back() == ']')))
    line += '\t';
  Lines.push_back(std::move(line));
}

void TTabLines::BeginSection(const std::string& name) {
  Lines.push_back("[" + name + ">");
  EndMarker = "<" + name + "]";
}

void TTabLines::EndSection() { Lines.push_back(EndMarker); }

bool TTabLines::FindSection(const std::string& name) {
  EndMarker = "<" + name + "]";
  const std::string start = "[" + name + ">";
  for (size_t i = 0; i < Lines.size(); ++i) {
    if (SameTextIgnoringCase(Lines[i], start)) {
      ReadPosition = static_cast<int32_t>(i) + 1;
      return true;
    }
  }
  ReadPosition = 0;
  return false;
}

bool TTabLines::ReadLine() {
  const bool atEnd = ReadPosition < 0 || static_cast<size_t>(ReadPosition) >= Lines.size();
  if (atEnd) {
    CurrentLine.clear();
  } else {
    CurrentLine = Lines[ReadPosition++];
  }
  // The fields are assigned over the last record's, and only those it had beyond this one's
  // are cleared afterwards.
  const int32_t used = FirstField + FieldCount;
  FieldCount = 0;
  FirstField = 0;
  // Empty fields between TABs survive; empty fields at the end of the line are lost; fields
  // beyond the 51st are dropped.
  size_t start = 0;
  while (start < CurrentLine.size() && FieldCount < kMaxFields) {
    const size_t tab = CurrentLine.find('\t', start);
    const std::string_view line(CurrentLine);
    if (tab == std::string::npos) {
      AddField(line.substr(start));
      break;
    }
    AddField(line.substr(start, tab - start));
    start = tab + 1;
  }
  for (int32_t i = FieldCount; i < used; ++i) Fields[i].clear();
  return !atEnd && !SameTextIgnoringCase(CurrentLine, EndMarker);
}

std::string TTabLines::TakeField() {
  std::string first = std::move(Fields[FirstField]);
  DropField();
  return first;
}

// The field stays where it is, with its buffer for the next record: a Get takes each field once.
void TTabLines::DropField() {
  Fields[FirstField++].clear();
  --FieldCount;
}

bool TTabLines::GetBool(bool fallback) { return GetInt(fallback ? 1 : 0) != 0; }

int32_t TTabLines::GetInt(int32_t fallback) {
  if (FieldCount == 0) return fallback;
  int32_t value = 0;
  if (!ParseInt(Fields[FirstField], value) && !Fields[FirstField].empty()) ++UnreadNumbers;
  DropField();
  return value;
}

double TTabLines::GetFloat(double fallback) {
  if (FieldCount == 0) return fallback;
  double value = 0;
  if (!ParseReal(Fields[FirstField], value) && !Fields[FirstField].empty()) ++UnreadNumbers;
  DropField();
  return value;
}

std::string TTabLines::GetString(const std::string& fallback) {
  if (FieldCount == 0) return fallback;
  return TakeField();
}

std::string TTabLines::GetFileName(const std::string& fallback) {
  if (FieldCount == 0) return fallback;
  std::string name = TakeField();
  if (BaseDirectory.empty() || name.empty()) return name;
  std::replace(name.begin(), name.end(), '\\', '/');
  if (HasForeignRoot(name)) return name;
  const fs::path path(name);
  const fs::path full = path.is_absolute() ? path : fs::path(BaseDirectory) / path;
  return full.lexically_normal().string();
}

void TTabLines::LoadFromFile(const std::string& path) {
  ReadPosition = 0;
  UnreadNumbers = 0;
  Lines.clear();
  std::error_code error;
  if (!fs::exists(path, error)) return;
  if (fs::is_directory(path, error)) {
    throw std::runtime_error("Cannot read \"" + path + "\": it is a folder.");
  }
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("Cannot read \"" + path + "\": the file cannot be opened.");
  LoadFromStream(in);
  if (in.bad()) {
    Lines.clear();
    throw std::runtime_error("Cannot read \"" + path + "\": reading failed.");
  }
  SetFileName(path);
}

void TTabLines::LoadFromStream(std::istream& in) {
  ReadPosition = 0;
  UnreadNumbers = 0;
  Lines.clear();
  std::string line;
  while (ReadTextLine(in, line)) Lines.push_back(line);
}

void TTabLines::SaveToFile() {
  struct ClearOnExit {
    TTabLines& store;
    ~ClearOnExit() { store.Clear(); }
  } clearOnExit{*this};
  if (FileName.empty()) throw std::runtime_error("Cannot save: no file name was given.");
  AppendCrc();
  WriteFileReplacing(FileName, Text(), kSavingSuffix, "Cannot save \"" + FileName + "\": ");
}

std::string TTabLines::Text() const {
  const size_t lineEnd = std::char_traits<char>::length(kLineEnd);
  size_t size = 0;
  for (const auto& line : Lines) size += line.size() + lineEnd;
  std::string text;
  text.reserve(size);
  for (const auto& line : Lines) {
    text += line;
    text += kLineEnd;
  }
  return text;
}

void TTabLines::CopyToClipboard(TClipboard& clipboard) {
  AppendCrc();
  clipboard.SetText(Text());
  Clear();
}

bool TTabLines::LoadFromClipboard(const TClipboard& clipboard) {
  ReadPosition = 0;
  UnreadNumbers = 0;
  Lines.clear();
  if (clipboard.HasText()) Lines = SplitTextLines(clipboard.GetText());
  return !Lines.empty();
}

void TTabLines::PushHistory() {
  std::move_backward(History.begin(), History.end() - 1, History.end());
  AppendCrc();
  History[0] = Lines;
  Clear();
}

bool TTabLines::Undo() {
  ReadPosition = 0;
  UnreadNumbers = 0;
  Lines = std::move(History[0]);
  std::move(History.begin() + 1, History.end(), History.begin());
  History.back().clear();
  return !Lines.empty();
}

void TTabLines::ClearHistory() {
  for (auto& entry : History) entry.clear();
}

void TTabLines::ResetCrc() {
  Crc = CrcSeed * 257u;
  CrcPolynomial = CrcReflected ? 0x8408 : 0x1021;
  StatusText.clear();
  StatusCode = 0;
}

uint16_t TTabLines::ComputeCrc(const std::vector<std::string>& lines) const {
  return ComputeCrc(std::span<const std::string>(lines));
}

namespace {

// A byte's step of the bitwise CRC, worked out once for every byte value: a read checks the
// checksum of the whole document.
using TCrcTable = std::array<uint16_t, 256>;

constexpr TCrcTable MakeCrcTable(uint16_t polynomial, bool reflected) {
  TCrcTable table{};
  for (uint32_t byte = 0; byte < 256; ++byte) {
    uint32_t crc = reflected ? byte : byte << 8;
    for (int bit = 0; bit < 8; ++bit) {
      if (reflected)
        crc = (crc & 1) ? (crc >> 1) ^ polynomial : crc >> 1;
      else
        crc = (crc & 0x8000) ? (crc << 1) ^ polynomial : crc << 1;
    }
    table[byte] = static_cast<uint16_t>(crc);
  }
  return table;
}

constexpr TCrcTable kCrcTable = MakeCrcTable(0x1021, false);
constexpr TCrcTable kReflectedCrcTable = MakeCrcTable(0x8408, true);

}  // namespace

uint16_t TTabLines::ComputeCrc(std::span<const std::string> lines) const {
  const TCrcTable& table = CrcReflected ? kReflectedCrcTable : kCrcTable;
  uint32_t crc = (CrcSeed * 257u) & 0xFFFF;
  const auto feed = [&](const std::string& text) {
    for (const char c : text) {
      const uint32_t byte = static_cast<unsigned char>(c);
      if (CrcReflected)
        crc = (crc >> 8) ^ table[(crc ^ byte) & 0xFF];
      else
        crc = ((crc << 8) & 0xFFFF) ^ table[((crc >> 8) ^ byte) & 0xFF];
    }
  };
  feed(Key);
  for (const auto& line : lines) feed(line);
  return static_cast<uint16_t>(crc);
}

void TTabLines::AppendCrc() {
  ResetCrc();
  if (Lines.empty()) return;
  Crc = ComputeCrc(Lines);
  Lines.push_back(std::to_string(Crc));
  StatusCode = 0;
  StatusText = "OK";
}

void CreateTabLines() { TProcessWide<TTabLines>::Create(); }

void FreeTabLines() { TProcessWide<TTabLines>::Free(); }

TTabLines& TabLines() { return TProcessWide<TTabLines>::Get("The tab-line store"); }

}  // namespace shared
