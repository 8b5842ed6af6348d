// Reading and writing the lines of the synthesis engine's project-text records.
#include "synthesis/engine/ProjectText.h"

#include "shared/RealText.h"
#include "shared/TextLine.h"

namespace vesk {

namespace {

// Only space and tab separate fields; any other character, a carriage return included, counts as
// part of a field.
bool IsBlank(char c) { return c == ' ' || c == '\t'; }

}  // namespace

std::string ReadErrorText(std::string_view className) {
  return "File read error in " + std::string(className) + "!";
}

TProjectReader::TProjectReader(std::istream& in, std::string className)
    : fIn(in), fErrorText(ReadErrorText(className)) {}

// Every refusal of a record throws the same text built from the class name. The framing relies on
// its "File read error in " prefix to name the record and the line where it failed.
void TProjectReader::Fail() const { throw EFileReadError(fErrorText); }

std::string TProjectReader::NextLine() {
  std::string line;
  if (!shared::ReadTextLine(fIn, line)) Fail();
  return line;
}

// The line is kept in fLine so that the returned view stays valid until the next read. Leading
// blanks are skipped and the field ends at the next blank, so "  12 SelectOnAdd" gives "12" and
// the key is never parsed.
std::string_view TProjectReader::FirstField() {
  fLine = NextLine();
  std::string_view rest(fLine);
  size_t begin = 0;
  while (begin < rest.size() && IsBlank(rest[begin])) ++begin;
  size_t end = begin;
  while (end < rest.size() && !IsBlank(rest[end])) ++end;
  return rest.substr(begin, end - begin);
}

// The whole line is compared, blanks included, so a section line with a trailing blank is refused.
void TProjectReader::Section(std::string_view section) {
  if (NextLine() != section) Fail();
}

int32_t TProjectReader::Version() { return Int(); }

int32_t TProjectReader::Int() { return IntOf(FirstField()); }

// The range is checked after parsing, so "300" read by Byte as Int(0, 255) raises the record's
// error instead of wrapping to a byte.
int32_t TProjectReader::Int(int32_t lo, int32_t hi) {
  const int32_t value = Int();
  if (value < lo || value > hi) Fail();
  return value;
}

double TProjectReader::Real() { return RealOf(FirstField()); }

bool TProjectReader::Bool() { return Int() != 0; }

uint8_t TProjectReader::Byte() { return uint8_t(Int(0, 255)); }

std::string TProjectReader::Line() { return NextLine(); }

void TProjectReader::Skip(int64_t n) {
  for (int64_t i = 0; i < n; ++i) NextLine();
}

// Runs of blanks give no empty fields. A blank or empty line yields an empty vector rather than a
// refusal, so callers must check the count before indexing.
std::vector<std::string> TProjectReader::Fields() {
  const std::string line = NextLine();
  std::vector<std::string> fields;
  size_t at = 0;
  while (at < line.size()) {
    while (at < line.size() && IsBlank(line[at])) ++at;
    const size_t begin = at;
    while (at < line.size() && !IsBlank(line[at])) ++at;
    if (at > begin) fields.emplace_back(line, begin, at - begin);
  }
  return fields;
}

int32_t TProjectReader::IntOf(std::string_view field) const {
  int32_t value = 0;
  if (!shared::ParseInt(field, value)) Fail();
  return value;
}

double TProjectReader::RealOf(std::string_view field) const {
  double value = 0;
  if (!shared::ParseReal(field, value)) Fail();
  return value;
}

void TProjectWriter::Line(std::string_view text) {
  std::string line(text);
  for (char& c : line)
    if (c == '\r' || c == '\n') c = ' ';
  fOut << line << shared::kLineEnd;
}

void TProjectWriter::Int(int32_t value, std::string_view key) {
  fOut << std::to_string(value) << key << shared::kLineEnd;
}

void TProjectWriter::Real(double value, std::string_view key) {
  fOut << shared::FormatRecordReal(value) << key << shared::kLineEnd;
}

}  // namespace vesk
