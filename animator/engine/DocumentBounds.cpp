// The bounds of a mechanism document's values and the warnings that name what lay beyond them.
#include "animator/engine/DocumentBounds.h"

#include "animator/engine/StdOut.h"
#include "shared/RealText.h"

namespace quillon {

namespace {

// Records named in one warning; the rest are counted. A document may hold thousands of them.
constexpr size_t kNamedRecords = 5;

std::string Counted(int32_t count, const char* one, const char* many) {
  return std::to_string(count) + " " + (count == 1 ? one : many);
}

// A value is judged as a save writes it (15 digits), so that a value kept is kept again when the
// save is read back; a value no save can write back is no number here.
bool WithinAsWritten(const TValueBound& bound, double value) {
  char text[shared::kRealTextSize];
  double written = 0;
  return shared::ParseReal(shared::FormatReal(value, text), written) && Within(bound, written);
}

}  // namespace

std::string DocumentName(const shared::TTabLines& lines) {
  return lines.FileName.empty() ? std::string("the document") : "\"" + lines.FileName + "\"";
}

bool IsBlankRecord(const shared::TTabLines& lines) {
  for (int32_t i = 0; i < lines.FieldCount; ++i)
    for (const char c : lines.Fields[static_cast<size_t>(lines.FirstField + i)])
      if (static_cast<unsigned char>(c) > ' ') return false;
  return true;
}

TRefusals::TRefusals(const shared::TTabLines& lines) : Lines(lines) {}

double TRefusals::Value(double value, const TValueBound& bound, const std::string& what) {
  if (WithinAsWritten(bound, value)) return value;
  Note(false, bound.Text, what);
  return 0;
}

bool TRefusals::Record(double value, const TValueBound& bound, const std::string& what) {
  if (WithinAsWritten(bound, value)) return true;
  Note(true, bound.Text, what);
  return false;
}

void TRefusals::Blank() { ++Blanks; }

void TRefusals::Duplicate(const std::string& what) { Note(true, nullptr, what); }

void TRefusals::Note(bool dropped, const char* bound, const std::string& what) {
  TGroup* group = nullptr;
  for (TGroup& g : Groups)
    if (g.Dropped == dropped && g.Bound == bound) group = &g;
  if (!group) {
    group = &Groups.emplace_back();
    group->Dropped = dropped;
    group->Bound = bound;
  }
  ++group->Count;
  // ReadPosition stands after the record read, which makes it the record's line from 1.
  if (group->Names.size() < kNamedRecords)
    group->Names.push_back(what + " (line " + std::to_string(Lines.ReadPosition) + ")");
}

bool TRefusals::Report(const std::string& section) {
  const std::string document = DocumentName(Lines);
  if (Blanks > 0)
    StdOut().Warning(Counted(Blanks, "blank record of ", "blank records of ") + section + " in " + document +
                     (Blanks == 1 ? " was" : " were") + " dropped.");
  for (const TGroup& group : Groups) {
    std::string text = Counted(group.Count, group.Dropped ? "record of " : "value of ",
                               group.Dropped ? "records of " : "values of ") +
                       document;
    const char* verb = group.Count == 1 ? " was " : " were ";
    if (!group.Bound)
      text += std::string(verb) + "dropped for a later one of the same name";
    else
      text += " outside " + std::string(group.Bound) + verb + (group.Dropped ? "dropped" : "taken as 0");
    text += ": ";
    for (size_t i = 0; i < group.Names.size(); ++i) text += (i == 0 ? "" : ", ") + group.Names[i];
    if (group.Count > static_cast<int32_t>(group.Names.size()))
      text += " and " + std::to_string(group.Count - static_cast<int32_t>(group.Names.size())) + " more";
    StdOut().Warning(text + ".");
  }
  const bool whole = Blanks == 0 && Groups.empty();
  Blanks = 0;
  Groups.clear();
  return whole;
}

}  // namespace quillon
