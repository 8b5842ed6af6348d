// The point, area and curve-point dialogs driven headless: values in the user's units (x and y
// or radius and angle), OK writing the target only when every edit converted, the status-bar
// warning on the first bad edit, and the curve point's rotation edits.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <cmath>
#include <memory>
#include <numbers>
#include <string>

#include "shared/Convert.h"
#include "shared/Sound.h"
#include "shared/qt/DialogStatus.h"
#include "synthesis/app/AreaDlg.h"
#include "synthesis/app/CurvePointDlg.h"
#include "synthesis/app/LineDlg.h"
#include "synthesis/app/PointDlg.h"
#include "synthesis/engine/AppOptions.h"
#include "synthesis/engine/Area.h"
#include "synthesis/engine/ComplexLine.h"
#include "synthesis/engine/Joint.h"
#include "synthesis/engine/Spline.h"
#include "tests/support/DialogSupport.h"

namespace vesk {
namespace {

constexpr double kPi = std::numbers::pi;
// Tolerance for values in metres after they are converted from typed millimetres. It is far below
// one typed digit, yet it leaves room for the rounding of the mm-to-m division.
constexpr double kTol = 1e-12;
// Expected text of the angle unit labels. It is built from UTF-8 bytes so the comparison does not
// depend on the source file's encoding.
const QString kDegree = QString::fromUtf8("\xC2\xB0");

class PointDialogsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Freeing the converter first and creating it again gives every test the default units,
    // whatever an earlier test left behind.
    shared::FreeConvert();
    shared::CreateConvert();  // Metric Engineering: millimetres and degrees
    // Routes the dialogs' beeps into the counter, so a test can check that a refused OK beeps
    // exactly once.
    shared::SetSound(&beeps);
    // Puts IsPolar and Search back to their defaults, since tests set them on the global options.
    ResetAppOptions();
  }
  void TearDown() override {
    // Unhooks the counter before the fixture member that holds it is destroyed. The global options
    // are then reset for the next suite.
    shared::SetSound(nullptr);
    ResetAppOptions();
  }

  // Counts every beep from the dialogs. Tests zero it after show() so that only the beep of the OK
  // press is counted.
  test_support::TCountingSound beeps;
};

// ---- point dialog

TEST_F(PointDialogsTest, PolarRadiusAndAngleSetThePoint) {
  AppOptions.IsPolar = true;
  TJointList joints;
  joints.Add(std::make_unique<TJoint>(0.0, 0.0));
  // Being selected makes this the joint the dialog edits. Its number 2 appears as the letter B in
  // the title, as in the area's joint drop-down.
  joints.Add(std::make_unique<TJoint>(0.03, 0.04));  // selected on adding
  TComplexPointDialog dlg;
  dlg.SetTarget(&joints);
  dlg.show();

  EXPECT_EQ(dlg.windowTitle(), "Point");
  EXPECT_EQ(dlg.GroupBox1->title(), "Number B");
  EXPECT_EQ(dlg.XLabel->text(), "R");
  EXPECT_EQ(dlg.YLabel->text(), "Angle");
  EXPECT_EQ(dlg.XUnitLabel->text(), "mm");
  EXPECT_EQ(dlg.YUnitLabel->text(), kDegree);
  // A 3-4-5 triangle: 50 mm long at atan(4/3).
  EXPECT_NEAR(dlg.XEdit->text().toDouble(), 50.0, 1e-3);
  // The angle is atan2(4, 3), about 53.13 degrees.
  EXPECT_NEAR(dlg.YEdit->text().toDouble(), std::atan2(4.0, 3.0) * 180 / kPi, 1e-3);
  EXPECT_EQ(dlg.focusWidget(), dlg.XEdit);

  // R 100 mm at 90 degrees lands at x = 0 and y = 0.1 m.
  dlg.XEdit->setText("100");
  dlg.YEdit->setText("90");
  dlg.OKBtn->click();
  EXPECT_FALSE(dlg.isVisible());
  EXPECT_NEAR(joints.GetJoint(2)->X, 0.0, kTol);
  EXPECT_NEAR(joints.GetJoint(2)->Y, 0.1, kTol);
  // The unselected joint is compared exactly, because nothing may have touched it.
  EXPECT_EQ(joints.GetJoint(1)->Y, 0.0);
  // Closing forgets the target: the next show without one has nothing to edit.
  EXPECT_EQ(dlg.Target(), nullptr);
  dlg.show();
  // With no target after OK, the edits are disabled on the next show.
  EXPECT_FALSE(dlg.XEdit->isEnabled());
  // Closes the dialog without reading anything, so the test ends with no window shown.
  dlg.reject();
}

TEST_F(PointDialogsTest, CartesianModeShowsXAndYWhateverTheOption) {
  // The same expectations hold in both modes, because Cartesian overrides the polar option.
  for (bool polar : {false, true}) {
    AppOptions.IsPolar = polar;
    // 0.025 m and -0.5 m show as exactly 25 and -500 mm.
    TComplexPoint origin(0.025, -0.5);
    TComplexPointDialog dlg;
    dlg.Cartesian = true;
    dlg.setWindowTitle("Output Link Origin");
    dlg.SetTarget(&origin);
    dlg.show();
    EXPECT_EQ(dlg.XLabel->text(), "X") << polar;
    EXPECT_EQ(dlg.YUnitLabel->text(), "mm") << polar;
    EXPECT_EQ(dlg.XEdit->text().toDouble(), 25.0) << polar;
    EXPECT_EQ(dlg.YEdit->text().toDouble(), -500.0) << polar;
    dlg.XEdit->setText("-12.5");
    // The spaces around the number are accepted, and 7 mm is stored as 0.007 m.
    dlg.YEdit->setText(" 7 ");
    dlg.OKBtn->click();
    // A title set by the caller survives show() and OK.
    EXPECT_EQ(dlg.windowTitle(), "Output Link Origin");
    EXPECT_NEAR(origin.X, -0.0125, kTol) << polar;
    EXPECT_NEAR(origin.Y, 0.007, kTol) << polar;
    // Writing the new position marks the point as modified.
    EXPECT_TRUE(origin.Modified);
  }
}

// Text that does not convert, or a coordinate beyond what a position can be (1E300 would take
// the point out of every view): the point is kept, the failing edit has the focus and the status
// bar says why.
TEST_F(PointDialogsTest, ABadEditKeepsThePointAndFocusesTheEdit) {
  // Expected range messages for Cartesian lengths, polar radii and angles. The radius range starts
  // at 0 because a negative radius is refused.
  const std::string length = "Value should be between -1E9 and 1E9 mm";
  const std::string radius = "Value should be between 0 and 1E9 mm";
  const std::string angle = "Value should be between -360 and 360 \xC2\xB0";
  const struct {
    bool polar;
    const char* x;
    const char* y;
    bool failsAtX;
    std::string message;  // empty: the conversion's own
  } cases[] = {
      {false, "1x", "2", true, ""},              {false, "", "2", true, ""},
      {false, "1", "y", false, ""},              {false, "1", "1e999", false, ""},
      {false, "1E300", "2", true, length},       {false, "1", "-1E300", false, length},
      {false, "-1000000001", "2", true, length}, {true, "-5", "30", true, radius},
      {true, "1E300", "30", true, radius},       {true, "5", "400", false, angle},
      {true, "5", "-1E9", false, angle},
  };
  for (const auto& c : cases) {
    // Names the failing case in the output, since the loop runs every case under one test.
    SCOPED_TRACE(std::string(c.x) + " " + c.y + (c.polar ? " polar" : ""));
    AppOptions.IsPolar = c.polar;
    TComplexPoint point(0.001, 0.002);
    TComplexPointDialog dlg;
    dlg.SetTarget(&point);
    dlg.show();
    // Zeroed after show(), so that only a beep from the OK press counts.
    beeps.Beeps = 0;
    // Cases with an empty message only check that some text appears. The others check the exact
    // range message.
    dlg.XEdit->setText(c.x);
    dlg.YEdit->setText(c.y);
    dlg.OKBtn->click();
    EXPECT_TRUE(dlg.isVisible());
    // When X converts and Y does not, focus lands on the Y edit. The failing edit always gets the
    // focus.
    EXPECT_EQ(dlg.focusWidget(), c.failsAtX ? dlg.XEdit : dlg.YEdit);
    // Exact comparisons: a refused OK must leave the stored coordinates untouched.
    EXPECT_EQ(point.X, 0.001);
    EXPECT_EQ(point.Y, 0.002);
    EXPECT_FALSE(point.Modified);
    EXPECT_FALSE(dlg.Status->Text().isEmpty());
    if (!c.message.empty()) {
      EXPECT_EQ(dlg.Status->Text().toStdString(), c.message);
    }
    EXPECT_TRUE(dlg.Status->IsHighlighted());
    EXPECT_TRUE(dlg.Status->Timer1->isActive());
    // The warning stays highlighted for one second.
    EXPECT_EQ(dlg.Status->Timer1->interval(), 1000);
    EXPECT_EQ(beeps.Beeps, 1);
    // The timer's end takes the colour off; showing again clears the text too.
    dlg.Status->Timer1Timer();
    EXPECT_FALSE(dlg.Status->IsHighlighted());
    // Hiding and showing again is what clears the message text. The timer only removes the colour.
    dlg.hide();
    dlg.show();
    EXPECT_TRUE(dlg.Status->Text().isEmpty());
    dlg.reject();
  }
}

// The ends of the ranges a position can be are taken.
TEST_F(PointDialogsTest, TheEndsOfThePositionRangesAreTaken) {
  for (const bool polar : {false, true}) {
    AppOptions.IsPolar = polar;
    TComplexPoint point;
    TComplexPointDialog dlg;
    dlg.SetTarget(&point);
    dlg.show();
    // 1E9 mm is the top of the range and is stored as 1e6 m.
    dlg.XEdit->setText("1000000000");
    // In polar mode -360 degrees is the lowest angle allowed. With R 1E9 mm the point lands at x =
    // 1e6 m, and the y from sin(-2π) is well within the 1e-3 tolerance.
    dlg.YEdit->setText(polar ? "-360" : "-1000000000");
    dlg.OKBtn->click();
    // If the OK was refused, the status text is printed to explain why.
    EXPECT_FALSE(dlg.isVisible()) << dlg.Status->Text().toStdString();
    EXPECT_NEAR(point.X, 1e6, 1e-3);
    EXPECT_NEAR(point.Y, polar ? 0 : -1e6, 1e-3);
  }
}

TEST_F(PointDialogsTest, WithoutATargetOrReadOnlyOKJustCloses) {
  TJointList empty;
  TComplexPointDialog dlg;
  // An empty joint list has no selected joint, so the dialog has nothing to edit.
  dlg.SetTarget(&empty);
  dlg.show();
  EXPECT_FALSE(dlg.XEdit->isEnabled());
  EXPECT_FALSE(dlg.YEdit->isEnabled());
  dlg.OKBtn->click();
  EXPECT_FALSE(dlg.isVisible());
  // OK still accepts, and it does so without a beep.
  EXPECT_EQ(dlg.result(), QDialog::Accepted);
  EXPECT_EQ(beeps.Beeps, 0);

  // A read-only point is shown, not read: even text that would not convert closes the dialog.
  TComplexPoint path(0.1, 0.2);
  // The same dialog is reused with a new target, which also shows that SetTarget replaces the
  // previous one.
  dlg.SetTarget(&path);
  dlg.SetReadOnly(true);
  dlg.show();
  EXPECT_TRUE(dlg.IsReadOnly());
  dlg.XEdit->setText("junk");
  dlg.OKBtn->click();
  EXPECT_FALSE(dlg.isVisible());
  EXPECT_EQ(path.X, 0.1);
  EXPECT_FALSE(path.Modified);
}

// Cancel reads no edit, so the typed 5 never reaches the point.
TEST_F(PointDialogsTest, CancelKeepsThePoint) {
  TComplexPoint point(0.1, 0.2);
  TComplexPointDialog dlg;
  dlg.SetTarget(&point);
  dlg.show();
  dlg.XEdit->setText("5");
  dlg.CancelBtn->click();
  EXPECT_FALSE(dlg.isVisible());
  EXPECT_EQ(point.X, 0.1);
  EXPECT_FALSE(point.Modified);
}

// ---- area dialog

TEST_F(PointDialogsTest, AreaShowsAndTakesBothCornersAndTheJoint) {
  TAreaList areas;
  // Corners of 10, 20 and 30, 40 mm. The area becomes index 1 in the list.
  areas.Add(std::make_unique<TArea>(0.01, 0.02, 0.03, 0.04));
  TArea& area = *areas.GetArea(1);
  // Joint 2 shows as the drop-down's B entry.
  area.Joint = 2;
  TAreaDialog dlg;
  dlg.SetTarget(&area);
  dlg.show();

  EXPECT_EQ(dlg.windowTitle(), "Area");
  // The title carries the list index 1 and then the letter for joint 2.
  EXPECT_EQ(dlg.GroupBox1->title(), "Area 1 B");
  const QLabel* labels[] = {dlg.X1Label, dlg.Y1Label, dlg.X2Label, dlg.Y2Label};
  const char* cartesian[] = {"X 1", "Y 1", "X 2", "Y 2"};
  for (int i = 0; i < 4; ++i) EXPECT_EQ(labels[i]->text(), cartesian[i]);
  EXPECT_EQ(dlg.X1Edit->text().toDouble(), 10.0);
  EXPECT_EQ(dlg.Y1Edit->text().toDouble(), 20.0);
  EXPECT_EQ(dlg.X2Edit->text().toDouble(), 30.0);
  EXPECT_EQ(dlg.Y2Edit->text().toDouble(), 40.0);
  EXPECT_EQ(dlg.JointLabel->text(), "Joints allowed inside this area");
  // Index 0 is All, so the combo index equals the stored Joint value; choosing index 0 below
  // stores 0.
  ASSERT_EQ(dlg.JointComboBox->count(), 11);
  EXPECT_EQ(dlg.JointComboBox->itemText(0), "All");
  EXPECT_EQ(dlg.JointComboBox->itemText(10), "J");
  EXPECT_EQ(dlg.JointComboBox->currentText(), "B");
  // Tab order X 1, Y 1, X 2, Y 2, then the drop-down.
  EXPECT_EQ(test_support::NextTabStop(dlg.X1Edit), dlg.Y1Edit);
  EXPECT_EQ(test_support::NextTabStop(dlg.Y1Edit), dlg.X2Edit);
  EXPECT_EQ(test_support::NextTabStop(dlg.X2Edit), dlg.Y2Edit);
  EXPECT_EQ(test_support::NextTabStop(dlg.Y2Edit), dlg.JointComboBox);

  // -5, 6, 70 and 80 mm are stored as -0.005, 0.006, 0.07 and 0.08 m.
  dlg.X1Edit->setText("-5");
  dlg.Y1Edit->setText("6");
  dlg.X2Edit->setText("70");
  dlg.Y2Edit->setText("80");
  dlg.JointComboBox->setCurrentIndex(0);
  dlg.OKBtn->click();
  EXPECT_FALSE(dlg.isVisible());
  EXPECT_NEAR(area.X, -0.005, kTol);
  EXPECT_NEAR(area.Y, 0.006, kTol);
  EXPECT_NEAR(area.Corner2.X, 0.07, kTol);
  EXPECT_NEAR(area.Corner2.Y, 0.08, kTol);
  EXPECT_EQ(area.Joint, 0);
  // Writing the corners does not move the area within its list.
  EXPECT_EQ(area.Index(), 1);
}

TEST_F(PointDialogsTest, PolarAreaCorners) {
  AppOptions.IsPolar = true;
  // Corner 1 at (0, 0.2) m shows as R 200 mm at 90 degrees. Corner 2 at (-0.3, 0) m shows as R 300
  // mm at 180 degrees.
  TArea area(0.0, 0.2, -0.3, 0.0);
  TAreaDialog dlg;
  dlg.SetTarget(&area);
  dlg.show();
  EXPECT_EQ(dlg.X1Label->text(), "R 1");
  EXPECT_EQ(dlg.Y1Label->text(), "Angle 1");
  EXPECT_EQ(dlg.X2Label->text(), "R 2");
  EXPECT_EQ(dlg.Y2Label->text(), "Angle 2");
  EXPECT_EQ(dlg.X2Unit->text(), "mm");
  EXPECT_EQ(dlg.Y2Unit->text(), kDegree);
  EXPECT_NEAR(dlg.X1Edit->text().toDouble(), 200.0, 1e-3);
  EXPECT_NEAR(dlg.Y1Edit->text().toDouble(), 90.0, 1e-3);
  EXPECT_NEAR(dlg.X2Edit->text().toDouble(), 300.0, 1e-3);
  EXPECT_NEAR(dlg.Y2Edit->text().toDouble(), 180.0, 1e-3);
  dlg.X1Edit->setText("100");
  // 100 mm at -45 degrees gives x = 0.1·sqrt(0.5) m and y = -0.1·sqrt(0.5) m.
  dlg.Y1Edit->setText("-45");
  dlg.OKBtn->click();
  EXPECT_NEAR(area.X, 0.1 * std::sqrt(0.5), kTol);
  EXPECT_NEAR(area.Y, -0.1 * std::sqrt(0.5), kTol);
  // Corner 2 was not retyped, but it goes back through its shown text and the polar conversion. A
  // wider tolerance covers that round trip.
  EXPECT_NEAR(area.Corner2.X, -0.3, 1e-9);
  EXPECT_NEAR(area.Corner2.Y, 0.0, 1e-9);
}

TEST_F(PointDialogsTest, ALetterInY2KeepsTheWholeArea) {
  TArea area(0.01, 0.02, 0.03, 0.04);
  area.Joint = 4;
  TAreaDialog dlg;
  dlg.SetTarget(&area);
  dlg.show();
  // A valid edit next to a bad one is still discarded: the area is written all at once or not at
  // all.
  dlg.X1Edit->setText("1");  // converts, and still must not reach the area
  dlg.Y2Edit->setText("q");
  // The drop-down change is discarded with the rest.
  dlg.JointComboBox->setCurrentIndex(1);
  dlg.OKBtn->click();
  EXPECT_TRUE(dlg.isVisible());
  EXPECT_EQ(dlg.focusWidget(), dlg.Y2Edit);
  EXPECT_TRUE(dlg.Status->IsHighlighted());
  EXPECT_EQ(beeps.Beeps, 1);
  EXPECT_EQ(area.X, 0.01);
  EXPECT_EQ(area.Corner2.Y, 0.04);
  EXPECT_EQ(area.Joint, 4);
  EXPECT_FALSE(area.Modified);
  dlg.reject();
}

TEST_F(PointDialogsTest, AnAreaCornerBeyondTheRangeKeepsTheWholeArea) {
  // Pointers to members let one loop make each of the four edits the bad one in turn.
  QLineEdit* TAreaDialog::*edits[] = {&TAreaDialog::X1Edit, &TAreaDialog::Y1Edit, &TAreaDialog::X2Edit,
                                      &TAreaDialog::Y2Edit};
  for (QLineEdit* TAreaDialog::*edit : edits) {
    TArea area(0.01, 0.02, 0.03, 0.04);
    TAreaDialog dlg;
    dlg.SetTarget(&area);
    dlg.show();
    // Four 7s alone would give an area with no width. Every case still expects the range message,
    // so each edit's range check runs before the corners are compared.
    for (QLineEdit* e : {dlg.X1Edit, dlg.Y1Edit, dlg.X2Edit, dlg.Y2Edit}) e->setText("7");
    QLineEdit* bad = dlg.*edit;
    bad->setText("1E300");
    dlg.OKBtn->click();
    // Names the edit being tested in any failure output.
    SCOPED_TRACE(bad->objectName().toStdString());
    EXPECT_TRUE(dlg.isVisible());
    EXPECT_EQ(dlg.focusWidget(), bad);
    EXPECT_EQ(dlg.Status->Text().toStdString(), "Value should be between -1E9 and 1E9 mm");
    EXPECT_EQ(area.X, 0.01);
    EXPECT_EQ(area.Y, 0.02);
    EXPECT_EQ(area.Corner2.X, 0.03);
    EXPECT_EQ(area.Corner2.Y, 0.04);
    EXPECT_FALSE(area.Modified);
    dlg.reject();
  }
}

// Corners that give the area no width or no height are refused: such an area restricts nothing.
TEST_F(PointDialogsTest, AnAreaWithoutWidthOrHeightIsRefused) {
  const struct {
    bool polar;
    const char *x1, *y1, *x2, *y2;
    std::string message;
    // The edit expected to get the focus, as a pointer to member that is applied to each new
    // dialog.
    QLineEdit* TAreaDialog::*focused;
  } cases[] = {
      {false, "5", "6", "5", "80", "The area has no width: its corners must differ in x", &TAreaDialog::X2Edit},
      {false, "5", "6", "70", "6", "The area has no height: its corners must differ in y", &TAreaDialog::Y2Edit},
      {false, "5", "6", "5", "6", "The area has no width: its corners must differ in x", &TAreaDialog::X2Edit},
      {true, "100", "0", "200", "0", "The area has no height: its corners must differ in y", &TAreaDialog::X2Edit},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.message + (c.polar ? " polar" : ""));
    AppOptions.IsPolar = c.polar;
    TArea area(0.01, 0.02, 0.03, 0.04);
    TAreaDialog dlg;
    dlg.SetTarget(&area);
    dlg.show();
    // Zeroed after show(), so that only the refusal's beep counts.
    beeps.Beeps = 0;
    dlg.X1Edit->setText(c.x1);
    dlg.Y1Edit->setText(c.y1);
    dlg.X2Edit->setText(c.x2);
    dlg.Y2Edit->setText(c.y2);
    dlg.OKBtn->click();
    EXPECT_TRUE(dlg.isVisible());
    EXPECT_EQ(dlg.Status->Text().toStdString(), c.message);
    EXPECT_EQ(dlg.focusWidget(), dlg.*c.focused);
    EXPECT_EQ(beeps.Beeps, 1);
    EXPECT_EQ(area.X, 0.01);
    EXPECT_EQ(area.Corner2.Y, 0.04);
    EXPECT_FALSE(area.Modified);
    dlg.reject();
  }
}

TEST_F(PointDialogsTest, AreaWithoutTargetDisablesItsControls) {
  TAreaDialog dlg;
  // Shown without SetTarget: the controls are disabled and OK just closes.
  dlg.show();
  for (QWidget* w : {static_cast<QWidget*>(dlg.X1Edit), static_cast<QWidget*>(dlg.Y2Edit),
                     static_cast<QWidget*>(dlg.JointComboBox)})
    EXPECT_FALSE(w->isEnabled());
  dlg.OKBtn->click();
  EXPECT_FALSE(dlg.isVisible());
}

// A refusal of a long typed text leaves a message far wider than any of these dialogs: the
// bar keeps one line and no field moves, in each of them.
TEST_F(PointDialogsTest, ALongMessageMovesNoFieldOfAnyPointDialog) {
  // 300 characters make the conversion message far wider than any of these dialogs.
  const QString typed = QString(300, QLatin1Char('x'));
  TJointList joints;
  // Adding the joint selects it, so the point dialog's edits are enabled and the typed text is
  // read.
  joints.Add(std::make_unique<TJoint>(0.03, 0.04));
  TComplexPointDialog point;
  point.SetTarget(&joints);
  // Each lambda makes one OK fail on the long text.
  test_support::ExpectLongMessageMovesNothing(point, *point.Status, [&] {
    point.XEdit->setText(typed);
    point.OKBtn->click();
  });
  TArea area(0.01, 0.02, 0.03, 0.04);
  TAreaDialog areaDialog;
  areaDialog.SetTarget(&area);
  test_support::ExpectLongMessageMovesNothing(areaDialog, *areaDialog.Status, [&] {
    areaDialog.X1Edit->setText(typed);
    areaDialog.OKBtn->click();
  });
  TSpline curve;
  curve.Add(std::make_unique<TPrePoint>(0.1, 0.05));
  // A selected point is needed, or the curve-point edits stay disabled and OK just closes.
  curve.Select(1);
  TPrePointDialog curvePoint;
  curvePoint.SetCurve(&curve);
  test_support::ExpectLongMessageMovesNothing(curvePoint, *curvePoint.Status, [&] {
    curvePoint.XEdit->setText(typed);
    curvePoint.OKBtn->click();
  });
  TComplexLine line(0.01, 0.02, 0.03, 0.04);
  TLineDialog lineDialog;
  // The line dialog takes its target through a public field, not through SetTarget.
  lineDialog.TargetLine = &line;
  test_support::ExpectLongMessageMovesNothing(lineDialog, *lineDialog.Status, [&] {
    lineDialog.XminEdit->setText(typed);
    lineDialog.OKBtn->click();
  });
}

// ---- curve-point dialog

class CurvePointDialogTest : public PointDialogsTest {
 protected:
  void SetUp() override {
    PointDialogsTest::SetUp();
    // Three points at x = 0, 0.1 and 0.2 m, all at y = 0.05 m, numbered 1 to 3.
    for (int i = 0; i < 3; ++i) curve.Add(std::make_unique<TPrePoint>(0.1 * i, 0.05));
    // Point 2 holds 30 degrees of output rotation and -90 degrees of input rotation. Later tests
    // compare these exact radians to prove a refusal wrote nothing.
    curve.GetPoint(2)->Out = kPi / 6;
    curve.GetPoint(2)->In = -kPi / 2;
    // All four curve flags start set, so tests can see which ones OK clears and which it keeps.
    curve.Out = true;
    curve.In = true;
    curve.OutTotal = true;
    curve.InTotal = true;
    // The curve is attached before any selection; each test selects its own point before show().
    dlg.SetCurve(&curve);
  }

  TSpline curve;
  TPrePointDialog dlg;
};

TEST_F(CurvePointDialogTest, TheFirstPointKeepsBothRotationEditsDisabled) {
  // On point 1 the edits stay disabled even though both boxes are checked.
  curve.Select(1);
  dlg.show();
  EXPECT_EQ(dlg.GroupBox1->title(), "Number 1");
  EXPECT_TRUE(dlg.OutBox->isChecked());
  EXPECT_TRUE(dlg.InBox->isChecked());
  EXPECT_FALSE(dlg.OutEdit->isEnabled());
  EXPECT_FALSE(dlg.InEdit->isEnabled());
  // Ticking the boxes again opens nothing either.
  dlg.OutBox->setChecked(false);
  dlg.OutBox->setChecked(true);
  EXPECT_FALSE(dlg.OutEdit->isEnabled());
  // Only the rotation edits are locked on point 1; the position edit still works.
  EXPECT_TRUE(dlg.XEdit->isEnabled());
  dlg.reject();
}

TEST_F(CurvePointDialogTest, LaterPointsOpenTheEditsOfTheirCheckedBoxes) {
  curve.Select(2);
  dlg.show();
  EXPECT_EQ(dlg.GroupBox1->title(), "Number 2");
  EXPECT_EQ(dlg.OutBox->text(), "Output link rotation");
  EXPECT_EQ(dlg.InBox->text(), "Input link rotation");
  EXPECT_EQ(dlg.OutUnitLabel->text(), kDegree);
  // π/6 and -π/2 radians show as 30 and -90 degrees.
  EXPECT_NEAR(dlg.OutEdit->text().toDouble(), 30.0, 1e-3);
  EXPECT_NEAR(dlg.InEdit->text().toDouble(), -90.0, 1e-3);
  EXPECT_TRUE(dlg.OutEdit->isEnabled());
  EXPECT_TRUE(dlg.InEdit->isEnabled());
  // Each box enables only its own edit.
  dlg.InBox->setChecked(false);
  EXPECT_FALSE(dlg.InEdit->isEnabled());
  EXPECT_TRUE(dlg.OutEdit->isEnabled());
  dlg.InBox->setChecked(true);
  EXPECT_TRUE(dlg.InEdit->isEnabled());
  dlg.reject();

  // Where input rotations are not allowed the box cannot be changed.
  dlg.SetInRotationAllowed(false);
  dlg.show();
  EXPECT_FALSE(dlg.InBox->isEnabled());
  EXPECT_TRUE(dlg.OutBox->isEnabled());
  dlg.reject();
  dlg.SetInRotationAllowed(true);
  dlg.show();
  EXPECT_TRUE(dlg.InBox->isEnabled());
  dlg.reject();
}

TEST_F(CurvePointDialogTest, OKWritesThePointAndTheCurvesRotationChoice) {
  // Point 3 has no rotations of its own, so its In starts at 0.
  curve.Select(3);
  dlg.show();
  // 250 mm, -20 mm and 45 degrees are stored as 0.25 m, -0.02 m and π/4.
  dlg.XEdit->setText("250");
  dlg.YEdit->setText("-20");
  dlg.OutEdit->setText("45");
  dlg.InEdit->setText("120");
  dlg.InBox->setChecked(false);  // the input edit closes and its text is not read
  dlg.OKBtn->click();
  EXPECT_FALSE(dlg.isVisible());
  const TPrePoint& p = *curve.GetPoint(3);
  EXPECT_NEAR(p.X, 0.25, kTol);
  EXPECT_NEAR(p.Y, -0.02, kTol);
  EXPECT_NEAR(p.Out, kPi / 4, kTol);
  // The unchecked input box leaves In at exactly 0, whatever the edit held.
  EXPECT_EQ(p.In, 0.0);
  EXPECT_TRUE(curve.Out);
  EXPECT_FALSE(curve.OutTotal);  // rotations at the points replace a total
  EXPECT_FALSE(curve.In);
  EXPECT_TRUE(curve.InTotal);  // kept: no point rotations were chosen
  // Only the selected point is written; point 2 keeps its exact value.
  EXPECT_EQ(curve.GetPoint(2)->Out, kPi / 6);
}

TEST_F(CurvePointDialogTest, AZeroInputRotationIsRefused) {
  // A value as small as 1e-7 degrees counts as zero, and so does a negative zero.
  const char* texts[] = {"0", "0.0000001", "-0"};
  for (const char* text : texts) {
    curve.Select(2);
    // Set again on every pass, so each pass checks that a refusal keeps the input total.
    curve.InTotal = true;
    dlg.show();
    beeps.Beeps = 0;
    // A valid position that must still not be written, because the input rotation is refused.
    dlg.XEdit->setText("999");
    dlg.InEdit->setText(text);
    dlg.OKBtn->click();
    EXPECT_TRUE(dlg.isVisible()) << text;
    EXPECT_EQ(dlg.Status->Text(), "Value should not be equal to 0") << text;
    EXPECT_EQ(dlg.focusWidget(), dlg.InEdit) << text;
    EXPECT_EQ(beeps.Beeps, 1);
    EXPECT_EQ(curve.GetPoint(2)->X, 0.1);
    EXPECT_EQ(curve.GetPoint(2)->In, -kPi / 2);
    EXPECT_TRUE(curve.InTotal);
    dlg.reject();
  }
  // A bad output rotation stops before the input one.
  curve.Select(2);
  dlg.show();
  dlg.OutEdit->setText("x");
  dlg.InEdit->setText("0");
  dlg.OKBtn->click();
  EXPECT_EQ(dlg.focusWidget(), dlg.OutEdit);
  EXPECT_NE(dlg.Status->Text(), "Value should not be equal to 0");
  dlg.reject();
}

// A rotation from the first point lies within one turn of the input.
TEST_F(CurvePointDialogTest, RotationsBeyondATurnAndFarPositionsAreRefused) {
  // Message for rotations outside one turn either way.
  const std::string turn = "Value should be between -360 and 360 \xC2\xB0";
  const struct {
    const char* x;
    const char* out;
    const char* in;
    int field;  // 0 x, 1 output, 2 input
    std::string message;
  } cases[] = {
      {"1E300", "45", "120", 0, "Value should be between -1E9 and 1E9 mm"},
      {"250", "400", "120", 1, turn},
      {"250", "-1E300", "120", 1, turn},
      {"250", "45", "1E9", 2, turn},
      {"250", "45", "-360.01", 2, turn},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.x + std::string(" ") + c.out + " " + c.in);
    curve.Select(2);
    dlg.show();
    dlg.XEdit->setText(c.x);
    dlg.OutEdit->setText(c.out);
    dlg.InEdit->setText(c.in);
    dlg.OKBtn->click();
    EXPECT_TRUE(dlg.isVisible());
    QLineEdit* fields[] = {dlg.XEdit, dlg.OutEdit, dlg.InEdit};
    EXPECT_EQ(dlg.focusWidget(), fields[c.field]);
    EXPECT_EQ(dlg.Status->Text().toStdString(), c.message);
    EXPECT_EQ(curve.GetPoint(2)->X, 0.1);
    EXPECT_EQ(curve.GetPoint(2)->Out, kPi / 6);
    EXPECT_EQ(curve.GetPoint(2)->In, -kPi / 2);
    dlg.reject();
  }
  curve.Select(2);
  dlg.show();
  // Exactly -360 and 360 degrees are accepted and stored as -2π and 2π.
  dlg.OutEdit->setText("-360");
  dlg.InEdit->setText("360");
  dlg.OKBtn->click();
  EXPECT_FALSE(dlg.isVisible()) << dlg.Status->Text().toStdString();
  EXPECT_NEAR(curve.GetPoint(2)->Out, -2 * kPi, 1e-12);
  EXPECT_NEAR(curve.GetPoint(2)->In, 2 * kPi, 1e-12);
}

TEST_F(CurvePointDialogTest, WithoutASelectedPointOKJustClosesAndHelpNamesItsTopic) {
  // With no selected point, the position and rotation edits are disabled.
  curve.Deselect();
  std::string topic;
  // The handler records the help topic instead of opening help.
  dlg.SetHelpHandler([&](const std::string& t) { topic = t; });
  dlg.show();
  EXPECT_FALSE(dlg.XEdit->isEnabled());
  EXPECT_FALSE(dlg.OutEdit->isEnabled());
  dlg.HelpBtn->click();
  EXPECT_EQ(topic, "IDH_CurvePoint");
  dlg.OKBtn->click();
  EXPECT_FALSE(dlg.isVisible());
  // OK without a point leaves the curve's total flags as they were.
  EXPECT_TRUE(curve.OutTotal);
  EXPECT_TRUE(curve.InTotal);
}

TEST_F(CurvePointDialogTest, PolarPosition) {
  AppOptions.IsPolar = true;
  curve.Select(2);
  dlg.show();
  EXPECT_EQ(dlg.XLabel->text(), "R");
  // Point 2 at (100, 50) mm shows R = hypot(100, 50), about 111.8 mm.
  EXPECT_NEAR(dlg.XEdit->text().toDouble(), std::hypot(100.0, 50.0), 1e-3);
  dlg.XEdit->setText("100");
  // R 100 mm at 90 degrees gives x = 0 and y = 0.1 m.
  dlg.YEdit->setText("90");
  dlg.OKBtn->click();
  EXPECT_NEAR(curve.GetPoint(2)->X, 0.0, kTol);
  EXPECT_NEAR(curve.GetPoint(2)->Y, 0.1, kTol);
}

}  // namespace
}  // namespace vesk
