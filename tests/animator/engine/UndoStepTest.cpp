// Undo entries taken before an edit and recorded only for a change.
#include <gtest/gtest.h>

#include "animator/engine/AniMechanism.h"
#include "animator/engine/InputFunction.h"
#include "animator/engine/UndoStep.h"
#include "shared/TabLine.h"

namespace {

using quillon::TAniMechanism;
using quillon::TUndoStep;

class UndoStepTest : public ::testing::Test {
 protected:
  void SetUp() override {
    shared::CreateTabLines();
    Mechanism.NewMechanism(0);
  }
  void TearDown() override { shared::FreeTabLines(); }
  static shared::TTabLines& Store() { return shared::TabLines(); }
  // The document as an undo entry holds it, taken with the mechanism's own writer.
  std::vector<std::string> Entry() const {
    shared::TTabLines lines;
    Mechanism.PrepareUndoState(lines);
    return lines.Lines;
  }

  TAniMechanism Mechanism;
};

TEST_F(UndoStepTest, AChangeIsRecordedAsTheMechanismBeforeIt) {
  const std::vector<std::string> before = Entry();
  TUndoStep step(Mechanism);
  Mechanism.ResizeMoveRotate(2, 0.1, 0, 0);
  ASSERT_NE(Entry(), before);
  EXPECT_TRUE(step.Commit());
  EXPECT_FALSE(Store().History[0].empty());
  EXPECT_TRUE(Store().History[1].empty());
  // Used up: a second commit records nothing more.
  EXPECT_FALSE(step.Commit());
  EXPECT_TRUE(Store().History[1].empty());
  ASSERT_TRUE(Store().Undo());
  Mechanism.LoadFromTabLines(Store());
  EXPECT_EQ(Entry(), before);
}

// An edit that ends where it began (a value typed as it was, a drag back to its start) leaves
// the history as it was, so that Undo always reverses a change.
TEST_F(UndoStepTest, NoChangeRecordsNothing) {
  TUndoStep step(Mechanism);
  Mechanism.ResizeMoveRotate(1, 0, 0, 0);
  EXPECT_FALSE(step.Commit());
  EXPECT_TRUE(Store().History[0].empty());
}

// Between the step's start and its commit the store serves others (the clipboard watcher loads
// every clipboard change into it): the entry is still the mechanism at the start.
TEST_F(UndoStepTest, TheStoreMayServeOthersMeanwhile) {
  const std::vector<std::string> before = Entry();
  TUndoStep step(Mechanism);
  EXPECT_TRUE(Store().Lines.empty());
  Store().Lines = {"Text copied by another program"};
  Mechanism.ResizeMoveRotate(1, 0.25, -0.5, 0);
  EXPECT_TRUE(step.Commit());
  ASSERT_TRUE(Store().Undo());
  Mechanism.LoadFromTabLines(Store());
  EXPECT_EQ(Entry(), before);
}

}  // namespace

namespace {

// Numbers with more digits than a document keeps.
constexpr double kThird = 1.0 / 3;

TEST_F(UndoStepTest, TheDesignAsWrittenIsWhatAReaderGetsBack) {
  TAniMechanism& m = Mechanism;
  m.Joint(m.FindJoint('E')).Positions[0].X += 0.01 * kThird;
  for (int i = 0; i < 4; ++i) m.Curve.AddPoint(shared::TComplex(kThird * i, 0.1 + kThird / (i + 2)));
  m.Curve.Point(2).In = kThird;
  m.Curve.Point(2).Out = -kThird;
  m.Curve.OutWeight = kThird;
  m.Curve.Rebuild();
  m.Input(0).Section(0)->SetValues(m.Input(0).Section(0)->Law(), 1 + kThird, 2 * kThird);
  m.Input(0).Prepare();
  m.Areas.AddArea({-kThird, -kThird}, {kThird / 7, 1 + kThird});
  m.Calculate();
  shared::TTabLines written;
  m.SaveToTabLines(written);
  const std::vector<std::string> text = written.Lines;
  // The reader's numbers, from the text itself.
  TAniMechanism read;
  ASSERT_TRUE(read.LoadFromTabLines(written));
  ASSERT_NE(m.Joint(m.FindJoint('E')).Positions[0].X, read.Joint(read.FindJoint('E')).Positions[0].X)
      << "the design holds more digits than its text";

  quillon::TakeDesignAsWritten(m);
  shared::TTabLines again;
  m.SaveToTabLines(again);
  EXPECT_EQ(again.Lines, text) << "the text is as it was";
  for (int j = 0; j < m.JointCount(); ++j) {
    EXPECT_EQ(m.Joint(j).Positions[0].X, read.Joint(j).Positions[0].X) << j;
    EXPECT_EQ(m.Joint(j).Positions[0].Y, read.Joint(j).Positions[0].Y) << j;
  }
  ASSERT_EQ(m.Curve.PointCount(), read.Curve.PointCount());
  for (int i = 0; i < m.Curve.PointCount(); ++i) {
    const shared::TPrePoint& p = m.Curve.Point(i);
    const shared::TPrePoint& q = read.Curve.Point(i);
    EXPECT_EQ(p.X, q.X) << i;
    EXPECT_EQ(p.Y, q.Y) << i;
    EXPECT_EQ(p.In, q.In) << i;
    EXPECT_EQ(p.Out, q.Out) << i;
    EXPECT_EQ(p.Direction.X, q.Direction.X) << i;
    EXPECT_EQ(p.s, q.s) << i;
  }
  EXPECT_EQ(m.Curve.OutWeight, read.Curve.OutWeight);
  EXPECT_EQ(m.Curve.Length, read.Curve.Length);
  EXPECT_EQ(m.Input(0).Section(0)->Duration(), read.Input(0).Section(0)->Duration());
  EXPECT_EQ(m.Input(0).Section(0)->Displacement(), read.Input(0).Section(0)->Displacement());
  EXPECT_EQ(m.Areas.Item(0).MinCorner.X, read.Areas.Item(0).MinCorner.X);
  EXPECT_EQ(m.Areas.Item(0).MaxCorner.Y, read.Areas.Item(0).MaxCorner.Y);
  // And so the solution: the tracer's path as the reader's mechanism runs it.
  read.Calculate();
  ASSERT_EQ(m.Len, read.Len);
  const int e = m.FindJoint('E');
  for (int k = 0; k <= m.Len; ++k) {
    EXPECT_EQ(m.Joint(e).Positions[k].X, read.Joint(e).Positions[k].X) << k;
    EXPECT_EQ(m.Joint(e).Positions[k].Y, read.Joint(e).Positions[k].Y) << k;
  }
}

}  // namespace
