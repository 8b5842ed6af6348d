// A mechanism's export as sections of the animator's document and as a SAM input deck; written
// from the base data by MechanismType, so every chain type exports without its own override.
#include <charconv>
#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

#include "shared/Convert.h"
#include "shared/FilePath.h"
#include "shared/ProgramInfo.h"
#include "shared/TabLine.h"
#include "synthesis/engine/Mechanism.h"
#include "synthesis/engine/ProgramInfo.h"

namespace vesk {

using shared::TComplex;

namespace {

// One line of the animator's Joints section: the letter, the point, then the six flags, which
// ExportToAnimator writes in the order they are declared here.
struct TJointRecord {
  std::string Letter;
  TComplex Point;
  bool Trace = false;
  bool Vectors = false;
  bool Analyse = false;
  bool Locked = false;
  bool HasInput = false;
  bool Tracer = false;
};

// One line of the Links section: the link's name, its kind string and two flags.
struct TLinkRecord {
  std::string Name;
  std::string Kind;
  bool Flag1 = false;
  bool Flag2 = false;
};

// The trace, vector, analyse, lock and tracer flags are set only for a TJoint whose IsOut is set.
// Any other point fails the dynamic_cast and leaves them all false. HasInput is set here for joint
// 1 alone; the five-bar case sets it again for joints 1 and 4.
TJointRecord JointRecord(const TComplexPoint& joint, int32_t index) {
  const auto* j = dynamic_cast<const TJoint*>(&joint);
  const bool out = j && j->IsOut;
  return {joint.GetName(), TComplex(joint.X, joint.Y), out, out, out, out, index == 1, out};
}

TLinkRecord LinkRecord(const TLink& link) {
  // Both flags are set only for the output link, and both take the same value.
  const bool body = link.Type() == kOutputLink;
  return {link.GetName(), link.KindString(), body, body};
}

// An input section always holds one line: 0, the time, then the total rotation.
void WriteInput(shared::TTabLines& lines, const std::string& section, double tmax, double xmax) {
  lines.BeginSection(section);
  lines.ClearFields();
  lines.AddInt(0);
  lines.AddFloat(tmax);
  lines.AddFloat(xmax);
  lines.WriteLine();
  lines.EndSection();
}

// w:d notation: d decimals right-aligned in w characters, independent of the process locale.
std::string Fixed(double value, int width, int decimals) {
  // Fixed(1.5, 12, 8) gives "1.50000000", which is 10 characters, padded with two spaces to 12. A
  // result wider than the width is returned whole, never cut.
  char text[400];
  const auto result = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, decimals);
  std::string s(text, result.ptr);
  if (int(s.size()) < width) s.insert(0, size_t(width - int(s.size())), ' ');
  return s;
}

// Padded(7, 6) gives five spaces and "7". Longer numbers are returned unpadded.
std::string Padded(int64_t value, int width) {
  std::string s = std::to_string(value);
  if (int(s.size()) < width) s.insert(0, size_t(width - int(s.size())), ' ');
  return s;
}

// What the animator's document holds of a mechanism, as its chain type lays it out.
struct TAnimatorRecords {
  std::vector<TJointRecord> Joints;
  std::vector<TLinkRecord> Links;
  std::vector<std::pair<std::string, std::string>> Dyads;
  double Tmax = 0;
  double Xmax = 0;
  // The second wheel's total rotation, five-bar only.
  double XmaxD = 0;
};


// Both HandsOver and ExportToAnimator build from this one function, so the bounds are checked
// against exactly what would be written. Types with no case of their own, the four-bar among them,
// take the default layout.
TAnimatorRecords AnimatorRecords(const TMechanism& m) {
  TAnimatorRecords r;
  std::vector<TJointRecord>& joints = r.Joints;
  std::vector<TLinkRecord>& links = r.Links;
  std::vector<std::pair<std::string, std::string>>& dyads = r.Dyads;
  double tmax = m.InputFunction.Tmax();
  double xmax = m.InputFunction.Xmax();
  const int32_t n = m.Joints.Count();
  auto joint = [&m](int32_t i) -> const TComplexPoint& { return *m.Joints.Items(i); };
  // Joint i and link i are taken for every i from 1 to Count, with no null check.
  auto link = [&m](int32_t i) -> const TLink& { return *m.Links.GetLink(i); };

  auto allJoints = [&] {
    for (int32_t i = 1; i <= n; ++i) joints.push_back(JointRecord(joint(i), i));
  };
  auto allLinks = [&] {
    for (int32_t i = 1; i <= m.Links.Count(); ++i) links.push_back(LinkRecord(link(i)));
  };

  switch (m.MechanismType) {
    case kWatt1Type:
      allJoints();
      allLinks();
      // Each dyad pairs two link names, spelled in joint letters as they appear in the Links
      // section.
      dyads = {{"BCE", "CDF"}, {"FG", "EGH"}};
      break;
    case kWatt2Type:
      allJoints();
      allLinks();
      dyads = {{"BC", "CDE"}, {"EFH", "FG"}};
      // The input loop built for a half turn runs through both halves of its cycle; one solved
      // for prescribed input rotations runs as synthesised, as it may not turn further, and one
      // run round a closed curve's loop has turned its whole cycle already.
      if (!m.PrecisionPoints.In && !m.PrecisionPoints.Closed) {
        // Both the time and the rotation are doubled, so a Tmax of 1 and an Xmax of 3 are written
        // as 2 and 6.
        tmax *= 2;
        xmax *= 2;
      }
      break;
    case kStephenson1Type:
      allJoints();
      allLinks();
      dyads = {{"BE", "DEF"}, {"CG", "FGH"}};
      break;
    case kStephenson3Type:
      allJoints();
      allLinks();
      dyads = {{"BDE", "DC"}, {"EGH", "FG"}};
      break;
    case kEightbarType: {
      allJoints();
      // The animator closes the parallelograms through a joint of its own at J3.
      TJointRecord k;
      k.Letter = "K";
      if (n >= 3) k.Point = TComplex(joint(3).X, joint(3).Y);
      joints.push_back(k);
      for (int32_t i = 1; i <= m.Links.Count(); ++i) {
        TLinkRecord record = LinkRecord(link(i));
        // Links 4 and 5 are written as the two links through K. A chain with fewer than five links
        // keeps its own records.
        if (i == 4) record = {"CDK", "PPP", false, false};
        if (i == 5) record = {"GHK", "PPP", false, false};
        links.push_back(record);
      }
      dyads = {{"BCE", "CDK"}, {"GHK", "HI"}, {"EFJ", "FG"}};
      break;
    }
    case kSliderType: {
      // The long rocker becomes a slider: joint 3 stands a short way from J4 towards the guide.
      static const char* const kLetters[] = {"A", "B", "D", "C", "E"};
      for (int32_t i = 1; i <= n && i <= 5; ++i) {
        TJointRecord record = JointRecord(joint(i), i);
        record.Letter = kLetters[i - 1];
        // Joint 4 is traced whether or not it is an output joint.
        if (i == 4) record.Trace = true;
        joints.push_back(record);
      }
      if (n >= 4) {
        const TComplex j2(joint(2).X, joint(2).Y), j3(joint(3).X, joint(3).Y), j4(joint(4).X, joint(4).Y);
        TComplex toward, reach;
        toward.Sub(j3, j4);
        reach.Sub(j2, j4);
        // Coincident joints leave joint 3 where it is rather than write no number.
        if (toward.Abs() > 0) {
          // Joint 3 ends up one tenth of |J2 − J4| from J4, in the direction of J3. For example,
          // with J4 at (0,0), J3 at (10,0) and J2 at (0,5), the scale is 0.1·5/10 = 0.05 and joint
          // 3 is written at (0.5,0).
          const double scale = 0.1 * reach.Abs() / toward.Abs();
          joints[2].Point = TComplex(j4.X + scale * toward.X, j4.Y + scale * toward.Y);
        }
      }
      // The mechanism's own link list is not used here: the slider always writes these four links.
      links = {{"AD", "PS", false, true}, {"AB", "PP", false, false}, {"BCE", "PPP", true, true}, {"CD", "PS", false, false}};
      dyads = {{"BCE", "CD"}};
      break;
    }
    case kFiveBarType:
      for (int32_t i = 1; i <= n; ++i) {
        // Because two joints are skipped, the record order no longer matches the joint numbers.
        if (i == 2 || i == 5) continue;  // the belt's tangent points
        TJointRecord record = JointRecord(joint(i), i);
        record.HasInput = i == 1 || i == 4;
        joints.push_back(record);
      }
      for (int32_t i = 1; i <= m.Links.Count(); ++i) {
        // Links 2 and 4 are renamed around the skipped joints; every other link keeps its own
        // record.
        if (i == 3) continue;  // the belt
        TLinkRecord record = LinkRecord(link(i));
        if (i == 2) record = {"AC", "PP", false, false};
        if (i == 4) record = {"DF", "PP", false, false};
        links.push_back(record);
      }
      dyads = {{"CG", "FGH"}};
      break;
    default:
      allJoints();
      allLinks();
      dyads = {{"BDE", "CD"}};
      break;
  }

  r.Tmax = tmax;
  r.Xmax = xmax;
  // For example, an xmax of 6 with a Ratio of 0.5 gives 3. Other types write 0, which always
  // passes the travel bound.
  r.XmaxD = m.MechanismType == kFiveBarType ? xmax * m.Links.Ratio : 0;
  return r;
}

}  // namespace

bool TMechanism::HandsOver() const {
  const TAnimatorRecords r = AnimatorRecords(*this);
  // A NaN value fails both bounds, since a comparison with NaN is false. A design with a NaN
  // coordinate, time or rotation therefore never hands over.
  auto length = [](double v) { return std::fabs(v) <= shared::kMaxLength; };
  auto travel = [](double v) { return std::fabs(v) <= shared::kMaxTravel; };
  for (const TJointRecord& j : r.Joints)
    if (!length(j.Point.X) || !length(j.Point.Y)) return false;
  // The time must lie within [kMinTime, kMaxTime]. Both rotations, the first wheel's and the
  // second's, are held to kMaxTravel in absolute value.
  return r.Tmax >= shared::kMinTime && r.Tmax <= shared::kMaxTime && travel(r.Xmax) && travel(r.XmaxD);
}

void TMechanism::ExportToAnimator() {
  // The check comes before anything is written to the shared store, so a refused design appends
  // nothing at all.
  if (!HandsOver()) throw std::runtime_error(kBeyondDocument);
  shared::TTabLines& lines = shared::TabLines();
  const TAnimatorRecords r = AnimatorRecords(*this);

  lines.BeginSection(shared::kProductWord);
  lines.ClearFields();
  lines.AddInt(0);
  lines.AddString("Vesk");
  lines.WriteLine();
  lines.EndSection();

  lines.BeginSection("Joints");
  for (const TJointRecord& j : r.Joints) {
    lines.ClearFields();
    lines.AddString(j.Letter);
    lines.AddFloat(j.Point.X);
    lines.AddFloat(j.Point.Y);
    // The flags are written in this order, matching the field order of TJointRecord.
    for (bool flag : {j.Trace, j.Vectors, j.Analyse, j.Locked, j.HasInput, j.Tracer}) lines.AddBool(flag);
    lines.WriteLine();
  }
  lines.EndSection();

  lines.BeginSection("Links");
  for (const TLinkRecord& l : r.Links) {
    lines.ClearFields();
    lines.AddString(l.Name);
    lines.AddString(l.Kind);
    lines.AddBool(l.Flag1);
    lines.AddBool(l.Flag2);
    lines.WriteLine();
  }
  lines.EndSection();

  lines.BeginSection("Dyads");
  for (const auto& [first, second] : r.Dyads) {
    lines.ClearFields();
    lines.AddString(first);
    lines.AddString(second);
    lines.WriteLine();
  }
  lines.EndSection();

  // Every type writes Input A. Input D, the second wheel's input, is written for the five-bar
  // only.
  WriteInput(lines, "Input A", r.Tmax, r.Xmax);
  // The second wheel turns Ratio times as far as the first.
  if (MechanismType == kFiveBarType) WriteInput(lines, "Input D", r.Tmax, r.XmaxD);
}

bool TMechanism::CanExportSam() const {
  return MechanismType != kSliderType && MechanismType != kFiveBarType;
}

// The whole deck is built in memory with CRLF line endings and then written in one call. A refused
// type returns before any file is touched.
bool TMechanism::ExportSam(const std::string& fileName) const {
  if (!CanExportSam()) return false;
  std::string text;
  auto line = [&text](const std::string& s) { text += s + "\r\n"; };

  line("TITLE Vesk " + ProgramInfo().Version + " to SAM");
  for (int32_t i = 1; i <= Joints.Count(); ++i)
    line("NODE  " + Padded(i, 6) + " " + Fixed(JointAt(i).X, 12, 8) + " " + Fixed(JointAt(i).Y, 12, 8));

  // Beams of every moving link: first joint to each other, then consecutive ones from the second.
  std::vector<std::pair<int32_t, int32_t>> beams;
  // Link 1 gets no beams, because its joints are fixed below. A link with m joints gives m − 1
  // beams from its first joint, then m − 2 between neighbours from the second. A three-joint link
  // ABC therefore gives A–B, A–C and B–C.
  for (int32_t l = 2; l <= Links.Count(); ++l) {
    const TLink& link = LinkAt(l);
    const int32_t m = link.JointCount();
    // A missing joint is numbered 0.
    auto index = [&link](int32_t k) { return link.Joint(k) ? link.Joint(k)->Index() : 0; };
    for (int32_t k = 2; k <= m; ++k) beams.emplace_back(index(1), index(k));
    if (m > 2)
      for (int32_t k = 2; k < m; ++k) beams.emplace_back(index(k), index(k + 1));
  }
  // Beam b is given the ANGLE numbers 1000 + 2b − 1 and 1000 + 2b, so beam 1 takes 1001 and 1002.
  // The counter is reset to 1000 before the BEAM loop, so each beam names the pair declared for
  // it.
  int32_t k = 1000;
  for (size_t b = 0; b < beams.size(); ++b, k += 2) {
    line("ANGLE " + Padded(k + 1, 6));
    line("ANGLE " + Padded(k + 2, 6));
  }
  k = 1000;
  const std::string zero = Fixed(0, 12, 8);
  for (size_t b = 0; b < beams.size(); ++b, k += 2)
    line("BEAM " + std::to_string(b + 1) + " " + std::to_string(beams[b].first) + " " + std::to_string(k + 1) + " " +
         std::to_string(beams[b].second) + " " + std::to_string(k + 2) + " " + zero + " " + zero + " " + zero);

  if (const TLink* ground = Links.GetLink(1))
    for (int32_t j = 1; j <= ground->JointCount(); ++j) {
      const int32_t i = ground->Joint(j) ? ground->Joint(j)->Index() : 0;
      // Each joint of link 1 is fixed in directions 1 and 2.
      line("FIX " + Padded(i, 3) + " 1");
      line("FIX " + Padded(i, 3) + " 2");
    }
  // 1001 is the first ANGLE number declared: the first joint's angle on the first beam of the
  // first link after link 1.
  line("XINPUT 1001 1");
  // The LINEAR line takes the total rotation, the time and the step count, in that order, from the
  // input function.
  line(" LINEAR " + Fixed(InputFunction.Xmax(), 12, 8) + " " + Fixed(InputFunction.Tmax(), 12, 8) + " " +
       std::to_string(InputFunction.Steps()));
  line("ENDBLOC");
  line("FILE");
  line(" XALL");
  line("ENDBLOC");
  // The deck is written through a temporary name with the ".~saving" suffix. A failed write
  // reports with the "Cannot write" prefix, and true is returned only after the write has been
  // made.
  shared::WriteFileReplacing(fileName, text, ".~saving", "Cannot write " + fileName + ": ");
  return true;
}

}  // namespace vesk
