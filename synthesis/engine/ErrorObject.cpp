// The error object: reset, total, the area and link checks, and its record.
#include "synthesis/engine/ErrorObject.h"

#include <algorithm>
#include <array>

#include "synthesis/engine/Area.h"
#include "synthesis/engine/Link.h"
#include "synthesis/engine/ProjectText.h"

namespace vesk {

// The multiplicative terms start at 1.0 so they leave CalcTotal's product unchanged; Area starts
// at 0, so the total stays 0 until Area is set.
void TErrorObject::Reset() {
  Total = 0;
  Area = 0;
  Link = 1.0;
  MinDistGround = 1.0;
  MinDistCoupler = 1.0;
  OutRot = 1.0;
  InRot = 1.0;
  Dyad = 1.0;
  PP = 0;
  Valid = true;
}

double TErrorObject::CalcTotal() {
  // Example: Area 0.02 with Link 1.5 and the other factors at 1.0 gives a total of 0.03.
  Total = Area * MinDistGround * MinDistCoupler * Link * OutRot * InRot;
  return Total;
}

void TErrorObject::AreaDistances(const TLink* link, const TAreaList* areas, const TCheckOptions& options) {
  // An early return leaves both area factors and Valid as they were.
  if (!Valid || !areas || !link) return;
  if (link->Type() == kGroundLink) {
    MinDistGround = areas->LinkFactor(*link);
    // Example: with MaxDistToArea 1.2, a factor of 1.25 invalidates the candidate and a factor of
    // 1.1 passes.
    Valid = MinDistGround <= options.MaxDistToArea;
  } else if (link->Type() == kOutputLink) {
    MinDistCoupler = areas->LinkFactor(*link);
    Valid = MinDistCoupler <= options.MaxDistToArea;
  }
}

void TErrorObject::LinkChecks(const TLinkList& links, const TCheckOptions& options) {
  if (Valid && options.FullInRotation) {
    // Links 1..4: ground, input and the two that close the loop with them.
    if (links.Count() < 4) {
      Valid = false;
    } else {
      std::array<double, 4> l{};
      // Each length is the distance between the link's first two joints.
      for (int32_t i = 0; i < 4; ++i) l[size_t(i)] = links.GetLink(i + 1)->JointDistance(1, 2, true);
      // The input (l[1]) must be strictly shorter than the ground and no longer than the other two
      // links.
      const bool inputShortest = l[1] < l[0] && l[1] <= l[2] && l[1] <= l[3];
      auto sorted = l;
      std::sort(sorted.begin(), sorted.end());
      // Grashof: shortest + longest < the other two, strictly.
      Valid = inputShortest && sorted[0] + sorted[3] < sorted[1] + sorted[2];
    }
  }
  if (Valid && options.MaxLinkLengthOn) Valid = links.MaxLinkLength() <= options.MaxLinkLength;
  // A reference length that is not positive (a project file may hold one) gives no penalty.
  if (Valid && options.LinkLengthPenaltyOn && links.RefLength > 0) {
    // Example: a longest link of 0.6 over a reference of 0.4 gives Link 1.5; a ratio below 1
    // leaves Link at 1.0.
    const double a = links.MaxLinkLength() / links.RefLength;
    if (a >= 1) {
      Link = a;
      return;
    }
  }
  // This line is reached whenever no penalty applies, including for an invalid candidate.
  Link = 1.0;
}

std::string TErrorObject::FailedCheck(const TLinkList& links, const TAreaList* groundAreas,
                                      const TAreaList* couplerAreas, const TCheckOptions& options) {
  // Each check runs on a fresh object, so no check sees another's result and this candidate's own
  // error is untouched.
  const auto fails = [&](auto check) {
    TErrorObject error;
    check(error);
    return !error.Valid;
  };
  if (fails([&](TErrorObject& e) { e.AreaDistances(links.GroundLink, groundAreas, options); }))
    return "Its ground pivots lie outside the ground pivot areas.";
  if (fails([&](TErrorObject& e) { e.AreaDistances(links.OutputLink, couplerAreas, options); }))
    return "Its pivots on the output link lie outside the output link's pivot areas.";
  // Turning the length limit off isolates the full-rotation test; the next check turns it back on,
  // so it can then fail only by the longest link.
  TCheckOptions one = options;
  one.MaxLinkLengthOn = false;
  if (fails([&](TErrorObject& e) { e.LinkChecks(links, one); }))
    return "Its input link does not turn fully, as \"Full Input Link Rotation Required\" asks.";
  if (fails([&](TErrorObject& e) { e.LinkChecks(links, options); }))
    return "A link is longer than \"Restrict link length to\" allows.";
  return "";
}

// Read and Write share one field order; Self is const when writing.
template <class Io, class Self>
void TErrorObject::Fields(Io& io, Self& self) {
  io.Value(self.Area, " Area");
  io.Value(self.Link, " Link");
  io.Value(self.MinDistGround, " MinDist");
  io.Value(self.MinDistCoupler, " MinDist");
  io.Value(self.OutRot, " OutRot");
  io.Value(self.InRot, " InRot");
  io.Value(self.Dyad, " Dyad");
  io.Value(self.PP, " PP");
  io.Value(self.Total, " Total");
  io.Value(self.Valid, " OK");
}

void TErrorObject::Read(std::istream& in) {
  // The reader names the class for its error message, and the section and version lines are read
  // before the fields.
  TProjectReader r(in, "TErrorObject");
  r.Section("[Error]");
  r.Version();
  Fields(r, *this);
}

void TErrorObject::Write(std::ostream& out) const {
  TProjectWriter w(out);
  w.Line("[Error]");
  w.Version();
  Fields(w, *this);
}

// Copies every field, Valid included.
void TErrorObject::Assign(const TErrorObject& source) {
  Total = source.Total;
  Area = source.Area;
  Link = source.Link;
  MinDistGround = source.MinDistGround;
  MinDistCoupler = source.MinDistCoupler;
  OutRot = source.OutRot;
  InRot = source.InRot;
  Dyad = source.Dyad;
  PP = source.PP;
  Valid = source.Valid;
}

}  // namespace vesk
