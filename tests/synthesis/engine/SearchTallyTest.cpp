// The tally of a run's candidates by the first check each failed, and the reason a run that
// listed nothing gives: the counts, the bounds that refused those that came near, what to try.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "shared/Convert.h"
#include "synthesis/engine/Fourbar.h"
#include "synthesis/engine/SearchTally.h"
#include "tests/synthesis/engine/KnownFourbar.h"

namespace {

using namespace vesk;

class SearchTallyTest : public vesktest::TMechanismTest {};

// The tally of candidates that failed as given, count times each.
TSearchTally Tally(const std::vector<std::pair<TRefusal, int>>& refused) {
  TSearchTally tally;
  TFourbar candidate;
  // Marked invalid, so each candidate is counted only by the Refusal set on it.
  candidate.Error.Valid = false;
  for (const auto& [refusal, count] : refused) {
    candidate.Refusal = refusal;
    for (int i = 0; i < count; ++i) tally.Count(candidate);
  }
  return tally;
}

TEST_F(SearchTallyTest, CountsEachCandidateByTheFirstCheckItFailed) {
  // Made is 4+3+2+5+1 refused plus one valid, 16. Ran counts the refused ones that reached
  // PrecisionPoints or a later check, 2+5+1 = 8, and leaves out the valid one. Near counts those
  // refused after PrecisionPoints, Lobe 5 + TransmissionAngle 1 = 6.
  TSearchTally tally = Tally({{TRefusal::NotBuilt, 4},
                              {TRefusal::PathNotRun, 3},
                              {TRefusal::PrecisionPoints, 2},
                              {TRefusal::Lobe, 5},
                              {TRefusal::TransmissionAngle, 1}});
  TFourbar valid;
  valid.Refusal = TRefusal::None;
  tally.Count(valid);
  EXPECT_EQ(tally.Made(), 16u);
  EXPECT_EQ(tally.Valid(), 1u);
  EXPECT_EQ(tally.Refused(TRefusal::NotBuilt), 4u);
  EXPECT_EQ(tally.Refused(TRefusal::Lobe), 5u);
  EXPECT_EQ(tally.Ran(), 8u);
  EXPECT_EQ(tally.Near(), 6u);
  // A run that listed something needs no reason.
  EXPECT_EQ(tally.EmptyReason("Fourbar"), "");
  // Clear resets every count, leaving a tally that made nothing.
  tally.Clear();
  EXPECT_EQ(tally.Made(), 0u);
  // Nor does one that made nothing (the curve's own refusal says why).
  EXPECT_EQ(tally.EmptyReason("Fourbar"), "");
}

TEST_F(SearchTallyTest, AnEmptyRunSaysHowFarItsCandidatesCameAndWhatToTry) {
  // Each case gives refusals with counts and the whole reason expected for a Fourbar run that
  // listed nothing. In the first case, "30 ran" is 20+3+7 and "10 came near" is 3+7. The near
  // refusals are named by count, so lobe (7) comes before control point (3). Singular forms appear
  // when the count is one, as in "1 candidate" and "It came near".
  const struct {
    const char* what;
    std::vector<std::pair<TRefusal, int>> refused;
    std::string reason;
  } cases[] = {
      {"near ones refused by the curve's bounds, the most frequent first",
       {{TRefusal::NotBuilt, 50},
        {TRefusal::PathNotRun, 20},
        {TRefusal::PrecisionPoints, 20},
        {TRefusal::ControlPoints, 3},
        {TRefusal::Lobe, 7}},
       "No Fourbar was listed. Of 100 candidates made, 50 could not be built through the nine precision "
       "positions, 20 jammed or broke off before the input had turned its whole range and 30 ran the whole "
       "range. 10 of these came near the curve, passing its nine precision points within a tenth of its "
       "length, and were refused for running a lobe of the curve the wrong way round (7) and passing a "
       "control point too far from it (3). Try a Thorough Search, which makes more candidates, or another "
       "mechanism type."},
      {"one near one, below the transmission angle",
       {{TRefusal::NotBuilt, 9}, {TRefusal::TransmissionAngle, 1}},
       "No Fourbar was listed. Of 10 candidates made, 9 could not be built through the nine precision "
       "positions and 1 ran the whole range. It came near the curve, passing its nine precision "
       "points within a tenth of its length, and was refused for a transmission angle below the minimum (1). "
       "Try a lower Minimum Transmission Angle in the synthesis options, a Thorough Search or another "
       "mechanism type."},
      {"none near",
       {{TRefusal::PathNotRun, 2}, {TRefusal::PrecisionPoints, 5}},
       "No Fourbar was listed. Of 7 candidates made, 2 jammed or broke off before the input had turned its "
       "whole range and 5 ran the whole range. None of these passed the nine precision points within a tenth "
       "of the curve's length. Try a Thorough Search, which makes more candidates, or another mechanism "
       "type."},
      {"the options refused most",
       {{TRefusal::NotBuilt, 1}, {TRefusal::LinkOrArea, 6}},
       "No Fourbar was listed. Of 7 candidates made, 1 could not be built through the nine precision "
       "positions and 6 were refused by the pivot areas or the link options. Try larger pivot areas, more "
       "room in \"Allow solutions outside area\", a longer \"Restrict link length to\" or no \"Full Input "
       "Link Rotation Required\" in the synthesis options."},
      {"jammed most",
       {{TRefusal::NotBuilt, 1}, {TRefusal::PathNotRun, 6}},
       "No Fourbar was listed. Of 7 candidates made, 1 could not be built through the nine precision "
       "positions and 6 jammed or broke off before the input had turned its whole range. Try a Thorough "
       "Search, which makes more candidates, or another mechanism type."},
      // One candidate (a budget of 0): the counts in the singular.
      {"one made, refused by the options",
       {{TRefusal::LinkOrArea, 1}},
       "No Fourbar was listed. Of 1 candidate made, 1 was refused by the pivot areas or the link options. Try "
       "larger pivot areas, more room in \"Allow solutions outside area\", a longer \"Restrict link length "
       "to\" or no \"Full Input Link Rotation Required\" in the synthesis options."},
      {"one made, ran and not near",
       {{TRefusal::PrecisionPoints, 1}},
       "No Fourbar was listed. Of 1 candidate made, 1 ran the whole range. It did not pass the nine "
       "precision points within a tenth of the curve's length. Try a Thorough Search, which makes more "
       "candidates, or another mechanism type."},
      {"none built",
       {{TRefusal::NotBuilt, 3}},
       "No Fourbar was listed. Of 3 candidates made, 3 could not be built through the nine precision "
       "positions. Try a Thorough Search, which makes more candidates, another mechanism type, or control "
       "points spread more evenly along the curve."},
  };
  // The advice changes with the counts. A transmission-angle refusal adds the minimum-angle
  // option. A LinkOrArea group larger than the rest points to pivot areas and link options. When
  // nothing could be built, it suggests control points spread more evenly. The what text names the
  // failing case.
  for (const auto& c : cases) EXPECT_EQ(Tally(c.refused).EmptyReason("Fourbar"), c.reason) << c.what;
}

// A run whose valid candidates were none better than the last of a full list says so, with the
// counts and that total; one that listed a candidate, or found none valid, needs no such word.
TEST_F(SearchTallyTest, ARunThatRankedNoneSaysHowManyItFoundAndWhatTheLastListedHas) {
  // The shared converter is created before any reason is asked for and freed at the end of the
  // test.
  shared::CreateConvert();
  // With ten candidates made and none valid, no valid one was ranked out, so the reason is empty.
  TSearchTally tally = Tally({{TRefusal::NotBuilt, 10}});
  EXPECT_EQ(tally.UnrankedReason("Five Bar", 50, 0.00125), "");
  TFourbar valid;
  valid.Refusal = TRefusal::None;
  // One valid candidate of 11 made gives the singular "meets" and "it is no better". The message
  // repeats the list size 50 and the total 0.00125 passed in.
  tally.Count(valid);
  EXPECT_EQ(tally.UnrankedReason("Five Bar", 50, 0.00125),
            "No new Five Bar was listed. Of 11 candidates made, 1 meets the curve, the pivot areas and the "
            "synthesis options, but it is no better than the last of the 50 solutions listed, whose total is "
            "0.00125. The list keeps the best it has found: delete the solutions you do not need, or Clear All, "
            "to make room; or try a Thorough Search or another mechanism type.");
  tally.Count(valid);
  // A second valid candidate turns the text plural, "2 meet" and "none is better". The comparison
  // stops before ", whose", so the written form of 2e-5 is not checked.
  const std::string two = tally.UnrankedReason("Watt 1", 50, 2e-5);
  EXPECT_EQ(two.substr(0, two.find(", whose")),
            "No new Watt 1 was listed. Of 12 candidates made, 2 meet the curve, the pivot areas and the synthesis "
            "options, but none is better than the last of the 50 solutions listed");
  // After CountListed the run has listed a candidate, so it needs no such reason.
  tally.CountListed();
  EXPECT_EQ(tally.UnrankedReason("Watt 1", 50, 2e-5), "");
  shared::FreeConvert();
}

}  // namespace
