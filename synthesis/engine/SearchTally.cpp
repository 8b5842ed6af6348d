// The tally of a generation run's candidates and the reason a run that listed nothing gives.
#include "synthesis/engine/SearchTally.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "shared/Convert.h"

namespace vesk {

namespace {

// Why a candidate that ran was refused, as the reason lists it.
const char* BoundText(TRefusal refusal) {
  switch (refusal) {
    case TRefusal::InputTurn:
      return "an input turning more than once";
    case TRefusal::Length:
      return "a path too long for the curve";
    case TRefusal::ControlPoints:
      return "passing a control point too far from it";
    case TRefusal::Stray:
      return "straying from the curve between its points";
    case TRefusal::ClosedArea:
      return "not running round the closed curve its way";
    case TRefusal::Loop:
      return "not running a loop of the curve";
    case TRefusal::Lobe:
      return "running a lobe of the curve the wrong way round";
    case TRefusal::TransmissionAngle:
      return "a transmission angle below the minimum";
    default:
      return "";
  }
}

// "a", "a and b", "a, b and c".
std::string Listed(const std::vector<std::string>& items) {
  std::string text;
  for (size_t i = 0; i < items.size(); ++i) {
    if (i > 0) text += i + 1 == items.size() ? " and " : ", ";
    text += items[i];
  }
  return text;
}

}  // namespace

void TSearchTally::Count(const TMechanism& candidate) {
  ++fMade;
  if (candidate.Error.Valid)
    ++fValid;
  else
    ++fRefused[size_t(candidate.Refusal)];
}

uint64_t TSearchTally::Ran() const {
  uint64_t ran = 0;
  for (size_t i = size_t(TRefusal::PrecisionPoints); i < kRefusals; ++i) ran += fRefused[i];
  return ran;
}

uint64_t TSearchTally::Near() const { return Ran() - Refused(TRefusal::PrecisionPoints); }

std::string TSearchTally::EmptyReason(const std::string& typeName) const {
  if (fValid > 0 || fMade == 0) return "";
  std::string text = "No " + typeName + " was listed. Of " + std::to_string(fMade) +
                     (fMade == 1 ? " candidate made, " : " candidates made, ");
  std::vector<std::string> stages;
  auto stage = [&](uint64_t count, const char* what) {
    if (count > 0) stages.push_back(std::to_string(count) + " " + what);
  };
  const uint64_t options = Refused(TRefusal::LinkOrArea);
  stage(Refused(TRefusal::NotBuilt), "could not be built through the nine precision positions");
  stage(options, options == 1 ? "was refused by the pivot areas or the link options"
                              : "were refused by the pivot areas or the link options");
  stage(Refused(TRefusal::PathNotRun), "jammed or broke off before the input had turned its whole range");
  const uint64_t ran = Ran();
  stage(ran, "ran the whole range");
  text += Listed(stages) + ".";
  const uint64_t near = Near();
  // The bounds that refused the near ones, the most frequent first.
  std::vector<std::pair<uint64_t, TRefusal>> bounds;
  for (size_t i = size_t(TRefusal::PrecisionPoints) + 1; i < kRefusals; ++i)
    if (fRefused[i] > 0) bounds.emplace_back(fRefused[i], TRefusal(i));
  std::stable_sort(bounds.begin(), bounds.end(),
                   [](const auto& a, const auto& b) { return a.first > b.first; });
  if (near > 0) {
    std::vector<std::string> why;
    for (const auto& [count, refusal] : bounds)
      why.push_back(std::string(BoundText(refusal)) + " (" + std::to_string(count) + ")");
    text += std::string(ran == 1 ? " It came" : " " + std::to_string(near) + " of these came") +
            " near the curve, passing its nine precision points within a tenth of its length, and " +
            (near == 1 ? "was" : "were") + " refused for " + Listed(why) + ".";
  } else if (ran > 0) {
    text += ran == 1 ? " It did not pass the nine precision points within a tenth of the curve's length."
                     : " None of these passed the nine precision points within a tenth of the curve's length.";
  }
  // What to try follows from what the counts show: the bound that stopped the candidates that
  // came farthest, or the options that refused candidates that were built. Candidates that were
  // built and jammed say nothing of the curve itself: another draw of rotations (another seed, a
  // longer search) runs where these did not.
  const char* more = "Try a Thorough Search, which makes more candidates, or another mechanism type.";
  std::string hint;
  if (near > 0) {
    hint = bounds.front().second == TRefusal::TransmissionAngle
               ? "Try a lower Minimum Transmission Angle in the synthesis options, a Thorough Search or another "
                 "mechanism type."
               : more;
  } else if (options > 0 && options >= Refused(TRefusal::PathNotRun) + ran) {
    // Most candidates fail to be built at random rotations in any search; those the options
    // refused had been built and would have run.
    hint =
        "Try larger pivot areas, more room in \"Allow solutions outside area\", a longer \"Restrict link "
        "length to\" or no \"Full Input Link Rotation Required\" in the synthesis options.";
  } else if (ran > 0 || Refused(TRefusal::PathNotRun) > 0) {
    hint = more;
  } else {
    // None built says little of the curve after a few draws, and of the points after many.
    hint =
        "Try a Thorough Search, which makes more candidates, another mechanism type, or control points "
        "spread more evenly along the curve.";
  }
  return text + " " + hint;
}

std::string TSearchTally::UnrankedReason(const std::string& typeName, int32_t count, double lastTotal) const {
  if (fListed > 0 || fValid == 0) return "";
  const std::string valid = std::to_string(fValid);
  return "No new " + typeName + " was listed. Of " + std::to_string(fMade) + " candidates made, " + valid +
         (fValid == 1 ? " meets" : " meet") +
         " the curve, the pivot areas and the synthesis options, but " + (fValid == 1 ? "it is no" : "none is") +
         " better than the last of the " + std::to_string(count) + " solutions listed, whose total is " +
         shared::Convert().FormatSI(shared::cuNone, lastTotal) +
         ". The list keeps the best it has found: delete the solutions you do not need, or Clear All, to make "
         "room; or try a Thorough Search or another mechanism type.";
}

}  // namespace vesk
