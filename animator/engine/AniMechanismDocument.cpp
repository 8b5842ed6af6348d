// The mechanism document content of TAniMechanism: header, joints, links, dyads, input functions,
// drawings, curve and areas, read through a scratch mechanism so a failed read changes nothing.
#include <array>
#include <cctype>
#include <charconv>
#include <span>

#include "animator/engine/AniMechanism.h"
#include "animator/engine/DocumentBounds.h"
#include "animator/engine/Letters.h"
#include "animator/engine/StdOut.h"
#include "shared/ProgramInfo.h"
#include "shared/TextLine.h"

namespace quillon {

namespace {

constexpr const char* kJointsSection = "Joints";
constexpr const char* kLinksSection = "Links";
constexpr const char* kDyadsSection = "Dyads";
constexpr const char* kDrawingsSection = "DXF";
// Only undo entries hold this section: what the mechanism was called and whether it had been
// fitted, which a file does not record.
constexpr const char* kUndoSection = "Undo";
// What a document read from a file or the clipboard is called: no preset any more.
constexpr const char* kCustomName = "Custom";
// Documents older than the kinds field hold pins only.
constexpr const char* kOldKinds = "PPPPPPPPP";
// The one old version whose link records carry the kind of the second joint after IC-link.
constexpr int32_t kSecondKindVersion = -96;

// Fields a record cannot do without: a joint's letter and position, a link's joint letters
// and (since the kinds field) their kinds. Hand-written documents leave off the flags after
// them, which read as off; a record without these is cut short.
constexpr int32_t kJointFields = 3;
constexpr int32_t kLinkFields = 2;
constexpr int32_t kOldLinkFields = 1;

// Reads the section's records up to the bound through read, then passes over the rest with
// one warning naming the document; true when all were read. Blank records, and those that skip
// answers true for, are neither read nor counted.
template <class ReadRecord, class SkipRecord>
bool ReadBounded(shared::TTabLines& lines, TRefusals& refusals, int32_t bound, const std::string& what,
                 ReadRecord read, SkipRecord skip) {
  int32_t count = 0;
  const int32_t over = ReadSection(
      lines, refusals, [&] { return count >= bound; },
      [&] {
        read();
        ++count;
      },
      skip);
  if (over > 0) WarnOverBound(DocumentName(lines, true), bound, what, over);
  return over == 0;
}

template <class ReadRecord>
bool ReadBounded(shared::TTabLines& lines, TRefusals& refusals, int32_t bound, const std::string& what,
                 ReadRecord read) {
  return ReadBounded(lines, refusals, bound, what, read, [] { return false; });
}

// The letter a joint record's first field names, as the joint takes it; a blank for none.
char JointLetter(const std::string& field) { return UpperLetter(field.empty() ? ' ' : field[0]); }

// How the warnings name a joint.
std::string JointName(char letter) {
  return letter == ' ' ? std::string("a joint without a letter") : std::string("joint ") + letter;
}

// The same for the record read, its field left to be taken.
char RecordLetter(const shared::TTabLines& lines) {
  return lines.FieldCount > 0 ? JointLetter(lines.Fields[static_cast<size_t>(lines.FirstField)]) : ' ';
}

// Of the joint records with one letter only the last is read: it is the one the links, the
// inputs and the solution find by that letter; the ones before it were joints of nothing.
// The line of each letter's last record.
std::array<int32_t, 256> LastJointRecords(shared::TTabLines& lines) {
  std::array<int32_t, 256> last;
  last.fill(-1);
  while (lines.ReadLine())
    if (!IsBlankRecord(lines)) last[static_cast<unsigned char>(RecordLetter(lines))] = lines.ReadPosition;
  return last;
}

bool SameText(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
  return true;
}

// A last line of digits alone is the checksum line the store appends on saving. Hand-written
// documents have none, which is no damage; one that does not match the text before it is.
bool ChecksumMismatch(const shared::TTabLines& lines) {
  if (lines.Lines.size() < 2) return false;
  const std::string& last = lines.Lines.back();
  if (last.empty() || last.size() > 5) return false;
  uint32_t stored = 0;
  const auto [end, error] = std::from_chars(last.data(), last.data() + last.size(), stored);
  if (error != std::errc() || end != last.data() + last.size() || stored > 0xFFFF) return false;
  return lines.ComputeCrc(std::span<const std::string>(lines.Lines).first(lines.Lines.size() - 1)) != stored;
}

// Names of sections opened by "[Name>" and not closed by "<Name]" before the next section
// opens or the text ends, in quotes with the line that opens them: what a document cut off in
// the middle leaves.
std::vector<std::string> UnendedSections(const shared::TTabLines& lines) {
  std::vector<std::string> unended;
  std::string open;
  size_t openLine = 0;
  bool inSection = false;
  const auto named = [&] { return "\"" + open + "\" (line " + std::to_string(openLine + 1) + ")"; };
  for (size_t i = 0; i < lines.Lines.size(); ++i) {
    const std::string& line = lines.Lines[i];
    const bool starts = line.size() >= 2 && line.front() == '[' && line.back() == '>';
    if (starts) {
      if (inSection) unended.push_back(named());
      open = line.substr(1, line.size() - 2);
      openLine = i;
      inSection = true;
    } else if (inSection && line.size() == open.size() + 2 && line.front() == '<' && line.back() == ']' &&
               SameText(line.substr(1, open.size()), open)) {
      // Checked for its shape first: most lines are records, and building the end mark to compare
      // with cost an allocation on each of them.
      inSection = false;
    }
  }
  if (inSection) unended.push_back(named());
  return unended;
}

}  // namespace

void TAniMechanism::SaveToTabLines(shared::TTabLines& lines) const {
  // A line for each record and two for each section (an undo entry's own among them), room made
  // once: an input function has at most kMaxSections records, the header and the curve one more.
  const size_t sections = 8 + Inputs.size();
  const size_t records = 2 + Joints.size() + 2 * Links.size() + Dyads.size() +
                         Inputs.size() * TInputFunction::kMaxSections + Curve.Points.size() +
                         static_cast<size_t>(Areas.Count());
  lines.Lines.reserve(lines.Lines.size() + 2 * sections + records);
  lines.BeginSection(shared::kProductWord);
  lines.ClearFields();
  lines.AddInt(kFileFormatVersion);
  lines.WriteLine();
  lines.EndSection();

  lines.BeginSection(kJointsSection);
  for (const auto& joint : Joints) {
    lines.ClearFields();
    lines.AddString(std::string(1, static_cast<char>(joint->Letter)));
    lines.AddFloat(joint->Positions[0].X);
    lines.AddFloat(joint->Positions[0].Y);
    lines.AddBool(joint->Trace);
    lines.AddBool(joint->ShowVectors);
    lines.AddBool(joint->Analyse);
    lines.AddBool(joint->Locked);
    lines.AddBool(joint->InputIndex >= 0);
    lines.AddBool(joint.get() == Tracer);
    lines.WriteLine();
  }
  lines.EndSection();

  lines.BeginSection(kLinksSection);
  for (const auto& link : Links) {
    lines.ClearFields();
    lines.AddString(link->Name);
    lines.AddString(link->KindsText());
    lines.AddBool(link->Kinematics);
    lines.AddBool(link->ICLink);
    lines.WriteLine();
  }
  lines.EndSection();

  lines.BeginSection(kDyadsSection);
  for (const auto& dyad : Dyads) {
    lines.ClearFields();
    lines.AddString(dyad->Link1 ? dyad->Link1->Name : "");
    lines.AddString(dyad->Link2 ? dyad->Link2->Name : "");
    lines.WriteLine();
  }
  lines.EndSection();

  for (const auto& input : Inputs) input->WriteTabLines(lines);

  lines.BeginSection(kDrawingsSection);
  for (const auto& link : Links) {
    lines.ClearFields();
    // An empty name means "no drawing" and stays empty.
    const shared::TDXFDrawing& drawing = *link->Drawing;
    lines.AddFileName(drawing.FileName);
    lines.AddString(link->AnchorField());
    lines.AddFloat(drawing.Transform.OffsetX);
    lines.AddFloat(drawing.Transform.OffsetY);
    lines.AddFloat(drawing.Transform.Angle);
    lines.WriteLine();
  }
  lines.EndSection();

  Curve.WriteTabLines(lines);
  Areas.WriteTabLines(lines);
}

bool TAniMechanism::ReadContent(shared::TTabLines& lines) {
  const int32_t version = ReadFormatVersion(lines);
  const int32_t unreadBefore = lines.UnreadNumbers;
  const std::string document = DocumentName(lines);
  bool whole = true;
  if (ChecksumMismatch(lines)) {
    StdOut().Warning("The checksum line of " + document + " does not match its content.");
    whole = false;
  }
  const std::vector<std::string> unended = UnendedSections(lines);
  if (!unended.empty()) {
    std::string list;
    for (const std::string& section : unended) list += (list.empty() ? "" : ", ") + section;
    StdOut().Warning(DocumentName(lines, true) + " is cut short: " + (unended.size() == 1 ? "the section " : "the sections ") +
                     list + (unended.size() == 1 ? " has" : " have") + " no end mark.");
    whole = false;
  }
  // Records that lack fields they cannot do without, told once for joints and links.
  TRefusals shortRecords(lines);

  Inputs.clear();
  Joints.clear();
  Tracer = nullptr;
  if (lines.FindSection(kJointsSection)) {
    const std::array<int32_t, 256> last = LastJointRecords(lines);
    lines.FindSection(kJointsSection);
    TRefusals refusals(lines);
    auto read = [&] {
      const bool cut = lines.FieldCount < kJointFields;
      const char c = JointLetter(lines.GetString(""));
      const std::string joint = JointName(c);
      if (cut) shortRecords.Short(joint);
      const double x = refusals.Value(lines.GetFloat(0), kCoordinateBound, "x of " + joint);
      const double y = refusals.Value(lines.GetFloat(0), kCoordinateBound, "y of " + joint);
      const bool trace = lines.GetBool(false);
      const bool showVectors = lines.GetBool(false);
      const bool analyse = lines.GetBool(false);
      const bool locked = lines.GetBool(false);
      const bool hasInput = lines.GetBool(false);
      const bool isTracer = lines.GetBool(false);
      AddJoint(c, trace, x, y, analyse, showVectors);
      Joints.back()->Locked = locked;
      if (hasInput) AddInput(c);
      if (isTracer) Tracer = Joints.back().get();
    };
    auto skip = [&] {
      const char c = RecordLetter(lines);
      if (last[static_cast<unsigned char>(c)] == lines.ReadPosition) return false;
      refusals.Duplicate(JointName(c));
      return true;
    };
    whole &= ReadBounded(lines, refusals, kMaxJoints, "joints", read, skip);
    whole &= refusals.Report("the joints");
  }

  Links.clear();
  if (lines.FindSection(kLinksSection)) {
    const int32_t fields = version == kFileFormatVersion ? kLinkFields : kOldLinkFields;
    TRefusals refusals(lines);
    whole &= ReadBounded(lines, refusals, kMaxLinks, "links", [&] {
      const bool cut = lines.FieldCount < fields;
      const std::string name = lines.GetString("");
      if (cut) shortRecords.Short("link " + name);
      const std::string kinds = version == kFileFormatVersion ? lines.GetString("") : kOldKinds;
      const bool kinematics = lines.GetBool(false);
      const bool icLink = lines.GetBool(false);
      AddLink(name, kinds, kinematics, icLink);
      if (version == kSecondKindVersion) {
        const int32_t kind = lines.GetInt(0);
        TAniLink& link = *Links.back();
        if (link.JointCount >= 2)
          link.Kind[1] = kind == TAniLink::kSlider ? TAniLink::kSlider : TAniLink::kPin;
      }
    });
    whole &= refusals.Report("the links");
  }

  Dyads.clear();
  if (lines.FindSection(kDyadsSection)) {
    // A dyad without its second link is written with an empty last field, which reads back as
    // no field: dyad records cannot tell a cut.
    TRefusals refusals(lines);
    whole &= ReadBounded(lines, refusals, kMaxDyads, "dyads", [&] {
      const std::string first = lines.GetString("");
      const std::string second = lines.GetString("");
      AddDyad(first, second);
    });
    whole &= refusals.Report("the dyads");
  }

  RebuildTopology();
  whole &= shortRecords.Report("the document");
  std::string dangling;
  for (const auto& link : Links) {
    for (int32_t k = 0; k < link->JointCount; ++k) {
      if (link->JointIndex[k] >= 0) continue;
      if (!dangling.empty()) dangling += ", ";
      dangling += std::string(1, link->Name[k]) + " in " + link->Name;
    }
  }
  if (!dangling.empty()) {
    StdOut().Warning("Letters of links in " + document + " name no joint: " + dangling + ".");
    whole = false;
  }
  for (auto& input : Inputs) whole &= input->ReadTabLines(lines);
  RetimeInputs();

  if (lines.FindSection(kDrawingsSection)) {
    TRefusals refusals(lines);
    for (int32_t l = 0; lines.ReadLine(); ++l) {
      if (l >= LinkCount()) continue;
      TAniLink& link = *Links[l];
      const std::string fileName = lines.GetFileName("");
      link.SetAnchorLetter(lines.GetString(""));
      const std::string drawing = " of the drawing of link " + link.Name;
      const double x = refusals.Value(lines.GetFloat(0), kCoordinateBound, "x offset" + drawing);
      const double y = refusals.Value(lines.GetFloat(0), kCoordinateBound, "y offset" + drawing);
      const double angle = refusals.Value(lines.GetFloat(0), kDirectionBound, "the angle" + drawing);
      // A file that is missing or cannot be read leaves the drawing empty and keeps its name, so
      // saving the document again loses nothing.
      if (!fileName.empty()) {
        const std::string problem = LoadDrawingFile(*link.Drawing, fileName);
        if (!problem.empty()) StdOut().Warning(problem);
      }
      link.Drawing->Transform.SetAll(x, y, angle, 1, 1);
    }
    whole &= refusals.Report("the drawings");
  }

  whole &= Curve.ReadTabLines(lines);
  whole &= Areas.ReadTabLines(lines);
  // "NAN", "INF", values beyond the double range and other text where a number belongs.
  const int32_t unread = lines.UnreadNumbers - unreadBefore;
  if (unread > 0) {
    StdOut().Warning(std::to_string(unread) + (unread == 1 ? " value of " : " values of ") + document +
                     (unread == 1 ? " could not be read as a number and was taken as 0."
                                  : " could not be read as numbers and were taken as 0."));
    whole = false;
  }
  ResetFrame();
  return whole;
}

void TAniMechanism::TakeContent(TAniMechanism& source) {
  Inputs = std::move(source.Inputs);
  Joints = std::move(source.Joints);
  Links = std::move(source.Links);
  Dyads = std::move(source.Dyads);
  Tracer = source.Tracer;
  source.Tracer = nullptr;
  // Views hold references to the curve and the areas: the objects stay, their content moves.
  Curve = std::move(source.Curve);
  Areas = std::move(source.Areas);
  // The read rebuilt the topology from these very objects; planning the centres again would
  // give the same plan.
  SharedJoint = std::move(source.SharedJoint);
  Centres = std::move(source.Centres);
  ResetFrame();
}

bool TAniMechanism::LoadFromTabLines(shared::TTabLines& lines) {
  TAniMechanism scratch{TBlank{}};
  scratch.SetPositionCount(N);
  const bool whole = scratch.ReadContent(lines);
  TakeContent(scratch);
  PresetName = kCustomName;
  Optimized = 0;
  if (lines.FindSection(kUndoSection) && lines.ReadLine()) {
    // As a record holds it: a hand-made entry's tab or line break inside the name is a blank.
    PresetName = shared::OneLineField(lines.GetString(kCustomName));
    Optimized = lines.GetBool(false);
  }
  return whole;
}

void TAniMechanism::SaveUndoState(shared::TTabLines& lines) const {
  PrepareUndoState(lines);
  lines.PushHistory();
}

void TAniMechanism::PrepareUndoState(shared::TTabLines& lines) const {
  lines.Clear();
  SaveToTabLines(lines);
  lines.BeginSection(kUndoSection);
  lines.ClearFields();
  lines.AddString(PresetName);
  lines.AddBool(Optimized);
  lines.WriteLine();
  lines.EndSection();
}

}  // namespace quillon
