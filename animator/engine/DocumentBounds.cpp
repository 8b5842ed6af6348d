// The bounds of a mechanism document's values and the warnings that name what lay beyond them.
#include "animator/engine/DocumentBounds.h"

#include <algorithm>
#include <numbers>

#include "animator/engine/StdOut.h"
#include "shared/RealText.h"

namespace quillon {

namespace {

// Records named in one warning; the rest are counted. A document may hold thousands of them.
constexpr size_t kNamedRecords = 5;

// (1, "value of", "values of") gives "1 value of"; a count of 3 gives "3 values of".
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

// "1E6", "-1E-6", "360": six digits at most, and an exponent without its "+" and leading zeros.
std::string BoundNumber(double value) {
  // For text such as "1e+06", the exponent "+06" loses its sign and then its leading zeros,
  // leaving "6" and "1E6". The min with size-1 keeps at least one digit, so "00" becomes "0".
  std::string text = shared::FormatGeneral(value, 6);
  const size_t e = text.find('e');
  if (e == std::string::npos) return text;
  std::string exponent = text.substr(e + 1);
  const bool negative = !exponent.empty() && exponent[0] == '-';
  if (!exponent.empty() && (exponent[0] == '-' || exponent[0] == '+')) exponent.erase(0, 1);
  exponent.erase(0, std::min(exponent.find_first_not_of('0'), exponent.size() - 1));
  return text.substr(0, e) + "E" + (negative ? "-" : "") + exponent;
}

}  // namespace

// Degree bounds are held in radians and scaled by 180/pi, so a High of pi shows as 180. Seconds
// breaks out to the text after the switch, which also serves any other unit value.
std::string BoundText(const TValueBound& bound) {
  switch (bound.Unit) {
    case TBoundUnit::Metres:
      return BoundNumber(bound.Low) + " m to " + BoundNumber(bound.High) + " m";
    case TBoundUnit::Degrees: {
      constexpr double kDegrees = 180 / std::numbers::pi;
      return BoundNumber(bound.Low * kDegrees) + " to " + BoundNumber(bound.High * kDegrees) + " degrees";
    }
    case TBoundUnit::Seconds:
      break;
  }
  return BoundNumber(bound.Low) + " s to " + BoundNumber(bound.High) + " s";
}

std::string DocumentName(const shared::TTabLines& lines, bool sentenceStart) {
  if (!lines.FileName.empty()) return "\"" + lines.FileName + "\"";
  return sentenceStart ? "The document" : "the document";
}

// Spaces and control characters count as blank; the unsigned char cast makes bytes of 128 and up
// count as content instead of comparing as negative.
bool IsBlankRecord(const shared::TTabLines& lines) {
  for (int32_t i = 0; i < lines.FieldCount; ++i)
    for (const char c : lines.Fields[static_cast<size_t>(lines.FirstField + i)])
      if (static_cast<unsigned char>(c) > ' ') return false;
  return true;
}

TNumberFields::TNumberFields(const shared::TTabLines& lines) {
  // Bit i is set when field i is non-empty and fails to parse, so an empty field counts as a
  // number. Only the first 64 fields fit the mask, and later ones never set a bit.
  for (int32_t i = 0; i < lines.FieldCount && i < 64; ++i) {
    const std::string& field = lines.Fields[static_cast<size_t>(lines.FirstField + i)];
    double value = 0;
    if (!field.empty() && !shared::ParseReal(field, value)) NoNumber |= uint64_t(1) << i;
  }
}

void WarnOverBound(const std::string& holder, int32_t bound, const std::string& what, int32_t line) {
  const std::string count = std::to_string(bound);
  StdOut().Warning(holder + " holds more than " + count + " " + what + "; only the first " + count +
                   " were read, the rest from line " + std::to_string(line) + " on was passed over.");
}

TRefusals::TRefusals(const shared::TTabLines& lines) : Lines(lines) {}

// An out-of-bound value is replaced by 0 and the record is kept. Record instead refuses the whole
// record, and it checks number first so a non-numeric field is noted as NoNumber rather than as
// out of bounds.
double TRefusals::Value(double value, const TValueBound& bound, const std::string& what) {
  if (WithinAsWritten(bound, value)) return value;
  Note(TKind::TakenAsZero, &bound, what);
  return 0;
}

bool TRefusals::Record(double value, const TValueBound& bound, const std::string& what, bool number) {
  if (!number) {
    Note(TKind::NoNumber, nullptr, what);
    return false;
  }
  if (WithinAsWritten(bound, value)) return true;
  Note(TKind::Dropped, &bound, what);
  return false;
}

// ReadPosition stands after the record read, which makes it the record's line from 1.
void TRefusals::Blank() {
  // Every blank is counted, but only the first kNamedRecords line numbers are kept.
  ++Blanks;
  if (BlankLines.size() < kNamedRecords) BlankLines.push_back(Lines.ReadPosition);
}

void TRefusals::Duplicate(const std::string& what) { Note(TKind::Duplicate, nullptr, what); }

void TRefusals::Short(const std::string& what) { Note(TKind::Short, nullptr, what); }

// Groups are keyed by kind and by the bound's address, so two distinct bound objects with equal
// limits form separate groups. Each group keeps only the first kNamedRecords names, each with its
// line.
void TRefusals::Note(TKind kind, const TValueBound* bound, const std::string& what) {
  TGroup* group = nullptr;
  for (TGroup& g : Groups)
    if (g.Kind == kind && g.Bound == bound) group = &g;
  if (!group) {
    group = &Groups.emplace_back();
    group->Kind = kind;
    group->Bound = bound;
  }
  ++group->Count;
  if (group->Names.size() < kNamedRecords)
    group->Names.push_back(what + " (line " + std::to_string(Lines.ReadPosition) + ")");
}

// Blanks give one warning, then each group gives one in order of first occurrence. All state is
// reset afterwards, so the same object can gather refusals for another section. The result is true
// only when nothing was refused.
bool TRefusals::Report(const std::string& section) {
  const std::string document = DocumentName(Lines);
  // ": a, b, c and 4 more."
  const auto list = [](const std::vector<std::string>& names, int32_t count) {
    std::string text = ": ";
    // Names a to e with a count of 9 give ": a, b, c, d, e and 4 more."
    for (size_t i = 0; i < names.size(); ++i) text += (i == 0 ? "" : ", ") + names[i];
    if (count > static_cast<int32_t>(names.size()))
      text += " and " + std::to_string(count - static_cast<int32_t>(names.size())) + " more";
    return text + ".";
  };
  if (Blanks > 0) {
    std::vector<std::string> lines;
    for (const int32_t line : BlankLines) lines.push_back(std::to_string(line));
    StdOut().Warning(Counted(Blanks, "blank record of ", "blank records of ") + section + " in " + document +
                     (Blanks == 1 ? " was dropped" : " were dropped") + (Blanks == 1 ? ": line" : ": lines") +
                     list(lines, Blanks).substr(1));
  }
  for (const TGroup& group : Groups) {
    const bool one = group.Count == 1;
    const bool values = group.Kind == TKind::TakenAsZero;
    std::string text = Counted(group.Count, values ? "value of " : "record of ", values ? "values of " : "records of ") +
                       document;
    const std::string was = one ? " was " : " were ";
    switch (group.Kind) {
      case TKind::TakenAsZero:
        text += " outside " + BoundText(*group.Bound) + was + "taken as 0";
        break;
      case TKind::Dropped:
        text += " outside " + BoundText(*group.Bound) + was + "dropped";
        break;
      case TKind::NoNumber:
        text += " with a value that is no number" + was + "dropped";
        break;
      case TKind::Duplicate:
        text += was + "dropped for a later one of the same name";
        break;
      case TKind::Short:
        // A short record was kept, so this wording uses is/are rather than was/were.
        text += (one ? " is" : " are") + std::string(" cut short; what is missing was taken as 0");
        break;
    }
    StdOut().Warning(text + list(group.Names, group.Count));
  }
  const bool whole = Blanks == 0 && Groups.empty();
  Blanks = 0;
  BlankLines.clear();
  Groups.clear();
  return whole;
}

}  // namespace quillon
