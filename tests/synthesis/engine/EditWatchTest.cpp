// The watch over what a dialog may change: parts left as they were get their modified state back,
// changed ones are marked and their Changed runs, also where parts share one state.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "synthesis/engine/EditWatch.h"

namespace {

using vesk::TEditWatch;

// A part whose writer clears its modified state, as the project's records do.
struct TFakePart {
  std::string Value;
  bool* Flag;
  int Changes = 0;
  TEditWatch::TPart Part() {
    return {[this](std::ostream& out) {
              out << Value;
              *Flag = false;
            },
            [this] { return *Flag; }, [this](bool on) { *Flag = on; }, [this] { ++Changes; }};
  }
};

TEST(EditWatchTest, UnchangedPartsGetTheirStateBackAndChangedOnesAreMarked) {
  struct TCase {
    const char* what;
    bool modifiedBefore;
    bool changeA, changeB;
    bool modifiedAfter;
    bool any;
  };
  const TCase cases[] = {
      {"nothing changed, nothing to save", false, false, false, false, false},
      {"nothing changed, unsaved before", true, false, false, true, false},
      {"one part of a shared state changed", false, true, false, true, true},
      {"the other part changed", false, false, true, true, true},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.what);
    bool flag = c.modifiedBefore;
    TFakePart a{"a", &flag}, b{"b", &flag};
    TEditWatch watch({a.Part(), b.Part()});
    // What a dialog does: a copy written back sets the state whether or not it changed anything.
    flag = true;
    if (c.changeA) a.Value = "a2";
    if (c.changeB) b.Value = "b2";
    EXPECT_EQ(watch.Finish(), c.any);
    EXPECT_EQ(flag, c.modifiedAfter);
    EXPECT_EQ(a.Changes, c.changeA ? 1 : 0);
    EXPECT_EQ(b.Changes, c.changeB ? 1 : 0);
  }
}

}  // namespace
