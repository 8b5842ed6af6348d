// The mechanism-file record of an input function: section "Input " + letter, one line of law,
// duration and displacement (SI) per motion section.
#include <string>

#include "animator/engine/DocumentBounds.h"
#include "animator/engine/InputFunction.h"
#include "animator/engine/StdOut.h"
#include "shared/TabLine.h"

namespace quillon {

void TInputFunction::WriteTabLines(shared::TTabLines& lines) const {
  lines.BeginSection(SectionName());
  for (int32_t i = 0; i < fCount; ++i) {
    const TFunctionSection& section = *fSections[i];
    lines.ClearFields();
    lines.AddInt(section.Law());
    lines.AddFloat(section.Duration());
    lines.AddFloat(section.Displacement());
    lines.WriteLine();
  }
  lines.EndSection();
}

// A missing field reads as 0; a blank line is dropped; a line whose duration or displacement is
// no number or lies beyond what can be typed, or that leaves no usable section, is dropped with a
// warning, and lines beyond the eleventh are refused.
bool TInputFunction::ReadTabLines(shared::TTabLines& lines) {
  const bool found = lines.FindSection(SectionName());
  Clear();
  if (!found) return true;
  const TValueBound& travel = UnitCategory == shared::cuLength ? kCoordinateBound : kTravelBound;
  TRefusals refusals(lines);
  // A law holds kMaxSections sections. Once it is full, or as many records were dropped, the
  // rest is passed over with one warning, so a long run of bad records cannot fill the log.
  int32_t dropped = 0;
  const int32_t over = ReadSection(
      lines, refusals, [&] { return fCount >= kMaxSections || dropped >= kMaxSections; },
      [&] {
        const TNumberFields numbers(lines);
        const int32_t unread = lines.UnreadNumbers;
        const int32_t law = lines.GetInt(0);
        const double duration = lines.GetFloat(0.0);
        const double displacement = lines.GetFloat(0.0);
        const std::string record = "section " + std::to_string(fCount + dropped) + " of " + SectionName();
        const bool typed = refusals.Record(duration, kDurationBound, record, numbers.Number(1)) &&
                           refusals.Record(displacement, travel, record, numbers.Number(2));
        // What the fields of a record refused held is told with the record.
        if (!typed) lines.UnreadNumbers = unread;
        if (!typed || !AddSection(law, duration, displacement)) ++dropped;
      });
  const bool clean = refusals.Report(SectionName());
  if (over > 0) {
    const std::string holder = SectionName() + " of " + DocumentName(lines);
    if (fCount >= kMaxSections)
      WarnOverBound(holder, kMaxSections, "sections", over);
    else
      StdOut().Warning(holder + " has more bad records than " + std::to_string(kMaxSections) +
                       " sections; the rest from line " + std::to_string(over) + " on was passed over.");
  }
  return clean && dropped == 0 && over == 0;
}

}  // namespace quillon
