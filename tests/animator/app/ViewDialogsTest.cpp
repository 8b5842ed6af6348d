// Tests of the view-options and move/rotate/resize dialogs, and of the commands of the view and
// the main window that show them, the input-function dialog and the editor frames.
#include <gtest/gtest.h>

#include <QAction>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <cmath>
#include <fstream>
#include <numbers>
#include <sstream>

#include "animator/app/AnimOptionsDlg.h"
#include "animator/app/AnimationFrm.h"
#include "animator/app/AreaEditFrm.h"
#include "animator/app/InputFunctionDlg.h"
#include "animator/app/LanguageFile.h"
#include "animator/app/MainForm.h"
#include "animator/app/MorphDlg.h"
#include "animator/app/SplineEditFrm.h"
#include "animator/engine/AniMechanism.h"
#include "shared/Canvas2D.h"
#include "shared/Settings.h"
#include "shared/ShellOpen.h"
#include "shared/qt/ConvertDlg.h"
#include "shared/qt/DialogStatus.h"
#include "tests/animator/app/AppTestSupport.h"
#include "tests/animator/app/DialogTestSupport.h"
#include "tests/support/DialogSupport.h"

namespace quillon {
namespace {

// Angles are compared in radians: 90° typed into a dialog is expected back as kPi / 2, and 180° as
// kPi.
constexpr double kPi = std::numbers::pi;

// The dialog is built after the base set-up and destroyed before the base tear-down, so each test
// gets a fresh dialog that lives only while what TDialogTest provides, such as Sound, exists.
class AnimOptionsDlgTest : public TDialogTest {
 protected:
  void SetUp() override {
    TDialogTest::SetUp();
    Dialog = std::make_unique<TAnimOptionsDlg>();
  }
  void TearDown() override {
    Dialog.reset();
    TDialogTest::TearDown();
  }
  std::unique_ptr<TAnimOptionsDlg> Dialog;
};

// The stored grid size is in metres and the edit shows millimetres with three decimals, so 0.1 m
// reads "100.000".
TEST_F(AnimOptionsDlgTest, ShowsItsValuesAndTakesThemBackOnOK) {
  EXPECT_EQ(Dialog->windowTitle(), QStringLiteral("View Options"));
  EXPECT_EQ(Dialog->GridSize, 0.1);
  EXPECT_EQ(Dialog->LinkColour, 0xFF0000u);
  EXPECT_EQ(Dialog->Background, shared::TGridStyle::Lines);
  QStringList pages;
  for (int i = 0; i < Dialog->PageControl1->count(); ++i) pages << Dialog->PageControl1->tabText(i);
  EXPECT_EQ(pages.join(QLatin1Char(' ')), QStringLiteral("General Background View Other"));
  EXPECT_EQ(Dialog->LinkColorBox->count(), TColorBox::kNamedColours);

  // The colours keep red in the low byte: 0x0000FF is shown as "Red" and 0xFF0000 as "Blue".
  Dialog->PathColour = 0x0000FF;
  Dialog->ShowVel = true;
  Dialog->show();
  EXPECT_EQ(Dialog->GridSizeEdit->text(), QStringLiteral("100.000"));
  EXPECT_EQ(Dialog->GridUnitLabel->text(), QStringLiteral("mm"));
  EXPECT_EQ(Dialog->LinkColorBox->currentText(), QStringLiteral("Blue"));
  EXPECT_EQ(Dialog->PathColorBox->currentText(), QStringLiteral("Red"));
  EXPECT_TRUE(Dialog->VelCheckBox->isChecked());
  EXPECT_TRUE(Dialog->GridButton->isChecked());

  // "25" typed in mm comes back as 0.025 m. Teal is stored as 0x808000 in the same byte order.
  // ShowVel, which was set before show(), passes through OK unchanged.
  Dialog->GridSizeEdit->setText(QStringLiteral("25"));
  Dialog->EdgeColorBox->setCurrentIndex(Dialog->EdgeColorBox->findText(QStringLiteral("Teal")));
  Dialog->ICCheckBox->setChecked(true);
  Dialog->OKBtn->click();
  EXPECT_EQ(Dialog->result(), QDialog::Accepted);
  EXPECT_NEAR(Dialog->GridSize, 0.025, 1e-15);
  EXPECT_EQ(Dialog->EdgeColour, 0x808000u);
  EXPECT_TRUE(Dialog->ShowIC);
  EXPECT_TRUE(Dialog->ShowVel);
}

// Each refused text leaves the dialog open and GridSize at its default. It also sets a highlighted
// message, one beep, focus on the edit and the page holding it.
TEST_F(AnimOptionsDlgTest, ABadGridSizeKeepsTheDialogOpen) {
  const std::pair<const char*, const char*> cases[] = {
      // One rule, whichever side of it the size lies.
      {"0", "Grid Size > 0 and at most 1E9 mm"},
      {"-1", "Grid Size > 0 and at most 1E9 mm"},
      {"abc", "'abc' is not a valid floating point value"},
      {"", "'' is not a valid floating point value"},
      {"nan", "'nan' is not a valid floating point value"},
      // The field's own rule, not the range of lengths that starts below zero.
      {"1E300", "Grid Size > 0 and at most 1E9 mm"},
      {"-1E300", "Grid Size > 0 and at most 1E9 mm"},
  };
  // open() rather than exec() keeps the dialog modal without blocking, so the loop can press OK
  // again and again.
  Dialog->open();
  for (const auto& [text, message] : cases) {
    SCOPED_TRACE(text);
    const int beeps = Sound.Beeps;
    // Starting each case on page 0 makes the turn to the grid size's page, index 1, observable
    // every time.
    Dialog->PageControl1->setCurrentIndex(0);
    Dialog->GridSizeEdit->setText(QString::fromUtf8(text));
    Dialog->OKBtn->click();
    EXPECT_TRUE(Dialog->isVisible());
    EXPECT_EQ(Dialog->GridSize, 0.1);
    EXPECT_EQ(Dialog->Status->Text(), QString::fromUtf8(message));
    EXPECT_TRUE(Dialog->Status->IsHighlighted());
    EXPECT_EQ(Sound.Beeps, beeps + 1);
    EXPECT_EQ(Dialog->focusWidget(), Dialog->GridSizeEdit);
    EXPECT_EQ(Dialog->PageControl1->currentIndex(), 1);
    // The timer's handler is called directly instead of waiting, and it is what clears the
    // highlight.
    Dialog->Timer1Timer();
    EXPECT_FALSE(Dialog->Status->IsHighlighted());
  }
  // Cancel after the refusals still leaves GridSize at 0.1, so no refused text leaked into it.
  Dialog->CancelBtn->click();
  EXPECT_EQ(Dialog->GridSize, 0.1);
}

// A refused grid size leaves its message only while the edit holds a size still refused; the
// largest size is taken.
TEST_F(AnimOptionsDlgTest, TheGridSizeMessageGoesOnceTheSizeIsMended) {
  // 1E300 mm is refused by the field's own upper bound. The refused texts that follow each keep a
  // message, and only the readable, in-range "1E9" clears it.
  Dialog->open();
  Dialog->GridSizeEdit->setText(QStringLiteral("1E300"));
  Dialog->OKBtn->click();
  ASSERT_EQ(Dialog->Status->Text(), QStringLiteral("Grid Size > 0 and at most 1E9 mm"));
  for (const char* still : {"-5", "abc", "0"}) {
    Dialog->GridSizeEdit->setText(QString::fromLatin1(still));
    EXPECT_FALSE(Dialog->Status->Text().isEmpty()) << still;
  }
  // 1E9 mm is the largest accepted size and is stored as 1E6 m, hence the expected 1e6.
  Dialog->GridSizeEdit->setText(QStringLiteral("1E9"));
  EXPECT_EQ(Dialog->Status->Text(), QString());
  EXPECT_FALSE(Dialog->Status->IsHighlighted());
  Dialog->OKBtn->click();
  EXPECT_EQ(Dialog->result(), QDialog::Accepted);
  EXPECT_NEAR(Dialog->GridSize, 1e6, 1e-3);
}

TEST_F(AnimOptionsDlgTest, ALongMessageMovesNoField) {
  // The page of the grid size, where a refusal of it turns.
  Dialog->show();
  Dialog->PageControl1->setCurrentWidget(Dialog->GridSizeEdit->parentWidget());
  // The lambda is the action whose message must not shift the layout. 300 letters make a message
  // far wider than the dialog.
  test_support::ExpectLongMessageMovesNothing(*Dialog, *Dialog->Status, [this] {
    Dialog->GridSizeEdit->setText(QString(300, QLatin1Char('x')));
    Dialog->OKBtn->click();
  });
}

// Each radio button sets Background and enables only its own edit: the grid size for Lines and the
// file name for Background. GridButton comes last, so re-enabling the grid edit after it was
// disabled is checked too.
TEST_F(AnimOptionsDlgTest, BackgroundButtonsEnableTheirEdits) {
  Dialog->show();
  const struct {
    QRadioButton* Button;
    shared::TGridStyle Background;
    bool Grid;
    bool DXF;
  } cases[] = {{Dialog->AxisButton, shared::TGridStyle::Axes, false, false},
               {Dialog->DXFButton, shared::TGridStyle::Background, false, true},
               {Dialog->NoneButton, shared::TGridStyle::None, false, false},
               {Dialog->GridButton, shared::TGridStyle::Lines, true, false}};
  for (const auto& c : cases) {
    c.Button->click();
    EXPECT_EQ(Dialog->Background, c.Background);
    EXPECT_EQ(Dialog->GridSizeEdit->isEnabled(), c.Grid);
    EXPECT_EQ(Dialog->DXFEdit->isEnabled(), c.DXF);
  }
}

// The bar holds tens of steps and drops the remainder: 125 / 10 = 12, read back as 120. The title
// follows both SetSteps and a direct move of the bar.
TEST_F(AnimOptionsDlgTest, StepsAreTensOfTheTrackBar) {
  Dialog->SetSteps(125);
  EXPECT_EQ(Dialog->StepsTrackBar->value(), 12);
  EXPECT_EQ(Dialog->GetSteps(), 120);
  EXPECT_EQ(Dialog->StepsGroupBox->title(), QStringLiteral("120 calculation steps"));
  Dialog->StepsTrackBar->setValue(36);
  EXPECT_EQ(Dialog->StepsGroupBox->title(), QStringLiteral("360 calculation steps"));
  // 20 steps would put the bar at 2, below its lowest position. The value comes back as 50, so the
  // bar stops at 5.
  Dialog->SetSteps(20);
  EXPECT_EQ(Dialog->GetSteps(), 50);
  Dialog->SetStick(true);
  EXPECT_TRUE(Dialog->GetStick());
}

// A colour with no name shows as "Custom" and is stored unchanged on OK. 0xC0C0C0 matches a named
// entry.
TEST_F(AnimOptionsDlgTest, AColourWithoutANameSurvivesOK) {
  Dialog->LinkColour = 0x123456;
  Dialog->GridColour = 0xC0C0C0;
  Dialog->show();
  EXPECT_EQ(Dialog->LinkColorBox->currentText(), QStringLiteral("Custom"));
  EXPECT_EQ(Dialog->GridColorBox->currentText(), QStringLiteral("Silver"));
  Dialog->OKBtn->click();
  EXPECT_EQ(Dialog->LinkColour, 0x123456u);
  EXPECT_EQ(Dialog->GridColour, 0xC0C0C0u);
  // A named colour afterwards drops nothing else: the list keeps one custom entry.
  Dialog->LinkColour = 0xFFFF00;
  Dialog->show();
  EXPECT_EQ(Dialog->LinkColorBox->currentText(), QStringLiteral("Aqua"));
  Dialog->LinkColour = 0x654321;
  Dialog->ShowValues();
  EXPECT_EQ(Dialog->LinkColorBox->count(), TColorBox::kNamedColours + 1);
  EXPECT_EQ(Dialog->LinkColorBox->Colour(), 0x654321u);
}

TEST_F(AnimOptionsDlgTest, BrowsePicksADXFFile) {
  TFileRequest asked;
  bool pick = true;
  // PickOpenFile stands in for the file dialog. It records the request it was given, writes a
  // chosen name into it and answers with pick.
  Dialog->PickOpenFile = [&](TFileRequest& request) {
    asked = request;
    request.FileName = QStringLiteral("/drawings/frame plate.dxf");
    return pick;
  };
  Dialog->DXFFile = "/old/back.dxf";
  Dialog->show();
  Dialog->BrowseButton->click();
  EXPECT_EQ(asked.Title, QStringLiteral("Open DXF file"));
  EXPECT_EQ(asked.Filter, QStringLiteral("DXF Files|*.dxf|All Files|*.*"));
  EXPECT_EQ(asked.FilterIndex, 1);
  EXPECT_EQ(asked.DefaultExt, QStringLiteral("dxf"));
  // The browse starts in the folder of the current DXFFile, "/old" from "/old/back.dxf".
  EXPECT_EQ(asked.InitialDir, QStringLiteral("/old"));
  // The edit shows only the file name, while DXFFile keeps the full path.
  EXPECT_EQ(Dialog->DXFEdit->text(), QStringLiteral("frame plate.dxf"));
  EXPECT_EQ(Dialog->DXFFile, "/drawings/frame plate.dxf");
  // A declined pick leaves DXFFile at the path chosen before.
  pick = false;
  Dialog->BrowseButton->click();
  EXPECT_EQ(Dialog->DXFFile, "/drawings/frame plate.dxf");
}

// The file only renames OK. The title changes to "Animation Options" all the same, so SetLanguage
// gives the title its own default, and the Cancel and Help buttons keep theirs.
TEST_F(AnimOptionsDlgTest, LanguageTextsWithTheirDefaults) {
  TLanguageFile texts;
  std::istringstream file("[AnimOptions]\nOK=Okay\n");
  texts.LoadFromStream(file);
  Dialog->SetLanguage(texts);
  EXPECT_EQ(Dialog->windowTitle(), QStringLiteral("Animation Options"));
  EXPECT_EQ(Dialog->OKBtn->text(), QStringLiteral("Okay"));
  EXPECT_EQ(Dialog->CancelBtn->text(), QStringLiteral("Cancel"));
  EXPECT_EQ(Dialog->HelpButton->text(), QStringLiteral("Help"));
}

// The fixture follows the same order as AnimOptionsDlgTest: the dialog lives strictly inside the
// base fixture's lifetime.
class MorphDlgTest : public TDialogTest {
 protected:
  void SetUp() override {
    TDialogTest::SetUp();
    Dialog = std::make_unique<TMorphDlg>();
  }
  void TearDown() override {
    Dialog.reset();
    TDialogTest::TearDown();
  }
  std::unique_ptr<TMorphDlg> Dialog;
};

// Two rounds check that a second show() starts again from the defaults ("1", "0.000") instead of
// the values accepted in the first round.
TEST_F(MorphDlgTest, OpensWithTheDefaultsEveryTime) {
  EXPECT_EQ(Dialog->windowTitle(), QStringLiteral("Resize, Move and Rotate"));
  for (int round = 0; round < 2; ++round) {
    Dialog->show();
    EXPECT_EQ(Dialog->ResizeEdit->text(), QStringLiteral("1"));
    EXPECT_EQ(Dialog->MoveXEdit->text(), QStringLiteral("0.000"));
    EXPECT_EQ(Dialog->MoveYEdit->text(), QStringLiteral("0.000"));
    EXPECT_EQ(Dialog->RotateEdit->text(), QStringLiteral("0.000"));
    EXPECT_EQ(Dialog->MoveXUnitLabel->text(), QStringLiteral("mm"));
    EXPECT_EQ(Dialog->RotateUnitLabel->text(), QStringLiteral("°"));
    Dialog->ResizeEdit->setText(QStringLiteral("-2"));
    Dialog->MoveXEdit->setText(QStringLiteral("10"));
    Dialog->MoveYEdit->setText(QStringLiteral("-5"));
    Dialog->RotateEdit->setText(QStringLiteral("90"));
    Dialog->OKBtn->click();
    EXPECT_EQ(Dialog->result(), QDialog::Accepted);
    // A negative factor mirrors the mechanism and is taken.
    EXPECT_EQ(Dialog->Resize, -2);
    // Moves are typed in mm and stored in metres: 10 → 0.01 and -5 → -0.005. 90° is stored as π/2
    // radians.
    EXPECT_NEAR(Dialog->MoveX, 0.01, 1e-15);
    EXPECT_NEAR(Dialog->MoveY, -0.005, 1e-15);
    EXPECT_NEAR(Dialog->Rotate, kPi / 2, 1e-15);
  }
}

// The case table holds the edit's object name, the text typed and the message expected.
TEST_F(MorphDlgTest, BadValuesNameTheirField) {
  const struct {
    const char* Edit;
    const char* Text;
    const char* Message;
  } cases[] = {
      {"ResizeEdit", "0", "Resize factor should not be equal to 0!"},
      {"ResizeEdit", "", "'' is not a valid floating point value"},
      {"MoveXEdit", "x", "'x' is not a valid floating point value"},
      {"MoveYEdit", "inf", "'inf' is not a valid floating point value"},
      {"RotateEdit", "nan", "'nan' is not a valid floating point value"},
      // Beyond what a real linkage is resized, moved or turned by.
      {"ResizeEdit", "1E308", "Value should be between -1000000 and 1000000"},
      {"ResizeEdit", "-1E-7", "Value should be between 1E-6 and 1000000, or between -1000000 and -1E-6"},
      {"MoveXEdit", "-1E10", "Value should be between -1E9 and 1E9 mm"},
      {"MoveYEdit", "1E300", "Value should be between -1E9 and 1E9 mm"},
      {"RotateEdit", "361", "Value should be between -360 and 360 \u00b0"},
  };
  // Each case reopens the dialog and cancels it at the end, so the fields start from the defaults
  // and only one field is bad at a time.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Text);
    Dialog->open();
    auto* edit = Dialog->findChild<QLineEdit*>(QString::fromLatin1(c.Edit));
    edit->setText(QString::fromUtf8(c.Text));
    const int beeps = Sound.Beeps;
    Dialog->OKBtn->click();
    EXPECT_TRUE(Dialog->isVisible());
    EXPECT_EQ(Dialog->Status->Text(), QString::fromUtf8(c.Message));
    EXPECT_TRUE(Dialog->Status->IsHighlighted());
    EXPECT_EQ(Sound.Beeps, beeps + 1);
    // Focus goes to the refused field, and Resize stays 1.0 because nothing is taken from a
    // refused dialog.
    EXPECT_EQ(Dialog->focusWidget(), edit);
    EXPECT_EQ(Dialog->Resize, 1.0);
    Dialog->CancelBtn->click();
  }
}

// A range message is read whole in the bar, its unit included, in metric and in inch units alike:
// the dialog is as wide as its range messages need.
TEST_F(MorphDlgTest, ARangeMessageKeepsItsUnitInTheBar) {
  const struct {
    const char* Edit;
    const char* Text;
  } cases[] = {{"MoveXEdit", "-1E300"}, {"RotateEdit", "361"}, {"ResizeEdit", "-1E-7"}, {"ResizeEdit", "1E308"}};
  // Convert() is shared program state, so the unit system is put back to metric after the loop for
  // the tests that follow.
  for (const int system : {shared::usMetric, shared::usUSCustomary}) {
    shared::Convert().SetSystem(system);
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(c.Edit) + " " + c.Text + " in system " + std::to_string(system));
      Dialog->show();
      // Events are processed after show() and after the click, so the layout and the bar's elided
      // text are up to date before they are compared.
      QCoreApplication::processEvents();
      Dialog->findChild<QLineEdit*>(QString::fromLatin1(c.Edit))->setText(QString::fromLatin1(c.Text));
      Dialog->OKBtn->click();
      QCoreApplication::processEvents();
      ASSERT_FALSE(Dialog->Status->Text().isEmpty());
      // Panel's text equals the full message only when the bar shows it whole rather than
      // shortened.
      EXPECT_EQ(Dialog->Status->Panel->text().toStdString(), Dialog->Status->Text().toStdString());
      Dialog->CancelBtn->click();
    }
  }
  shared::Convert().SetSystem(shared::usMetric);
}

// A message about one field goes once that field reads: a mended Move X leaves no message about
// it, while another field still refused keeps its own until it is mended as well.
TEST_F(MorphDlgTest, AMessageGoesWhenTheFieldItNamesIsMended) {
  // ResultFits replaces the dialog's check of the finished result. Here it accepts only when the
  // value passed as moveX is under 1. 2000 mm, which is 2 m, fails and 0.5 mm passes.
  Dialog->ResultFits = [](double, double moveX, double, double) { return moveX < 1; };
  Dialog->open();
  const struct {
    const char* Edit;
    const char* Text;
    const char* Message;  // after the edit; "" when the message has gone
  } steps[] = {
      {"MoveXEdit", "xyz", "'xyz' is not a valid floating point value"},
      {"MoveXEdit", "xy", "'xyz' is not a valid floating point value"},
      // Move Y read before the edit: its message holds until Move X reads.
      {"MoveYEdit", "abc", "'xyz' is not a valid floating point value"},
      {"MoveXEdit", "2000", ""},
      // The joints' range names every value that moves them.
      {"MoveYEdit", "1", "Joints should stay between -1E9 and 1E9 mm"},
      {"RotateEdit", "10", "Joints should stay between -1E9 and 1E9 mm"},
      {"MoveXEdit", "0.5", ""},
  };
  // clickOK is true on the first step and again after any step whose message is empty. Steps where
  // it is false only edit a field and let the edit's own handling decide whether the message
  // stays.
  bool clickOK = true;
  for (const auto& step : steps) {
    SCOPED_TRACE(std::string(step.Edit) + " " + step.Text);
    Dialog->findChild<QLineEdit*>(QString::fromLatin1(step.Edit))->setText(QString::fromLatin1(step.Text));
    // OK is pressed where a new message is asked for: at the start and after each mend.
    if (clickOK) Dialog->OKBtn->click();
    EXPECT_EQ(Dialog->Status->Text(), QString::fromUtf8(step.Message));
    // The message is highlighted only where OK was pressed and refused. Timer1Timer then clears
    // the highlight, so the next step starts unhighlighted.
    EXPECT_EQ(Dialog->Status->IsHighlighted(), clickOK && *step.Message != 0);
    clickOK = *step.Message == 0;
    Dialog->Timer1Timer();
  }
  EXPECT_TRUE(Dialog->isVisible());
  // The last step mends Move X to 0.5, all four fields read and ResultFits accepts, so OK closes
  // the dialog.
  Dialog->OKBtn->click();
  EXPECT_EQ(Dialog->result(), QDialog::Accepted);
}

// A message about a long text typed into Move X moves no row, so the next value typed still
// lands in Move X, where the focus is.
TEST_F(MorphDlgTest, ALongMessageMovesNoFieldAndTheFocusStays) {
  test_support::ExpectLongMessageMovesNothing(*Dialog, *Dialog->Status, [this] {
    // "1E99" followed by 200 nines makes a long text that Move X refuses, so the message carries
    // all of it.
    Dialog->MoveXEdit->setText(QStringLiteral("1E99") + QString(200, QLatin1Char('9')));
    Dialog->OKBtn->click();
  });
  Dialog->MoveXEdit->setText(QStringLiteral("1E99") + QString(200, QLatin1Char('9')));
  Dialog->OKBtn->click();
  ASSERT_EQ(Dialog->focusWidget(), Dialog->MoveXEdit);
  // The text is selected so the keystroke replaces it. Move Y still at "0.000" shows the "7" went
  // into Move X and nowhere else.
  Dialog->MoveXEdit->selectAll();
  QTest::keyClicks(Dialog->focusWidget(), QStringLiteral("7"));
  EXPECT_EQ(Dialog->MoveXEdit->text(), QStringLiteral("7"));
  EXPECT_EQ(Dialog->MoveYEdit->text(), QStringLiteral("0.000"));
  Dialog->CancelBtn->click();
}

// The view's commands with the program's dialogs.
class ViewDialogsTest : public TDialogTest {
 protected:
  void SetUp() override {
    TDialogTest::SetUp();
    // Settings go to an in-memory store that is emptied for each test. The three dialogs are
    // registered in AppDialogs, where the view's commands look for them.
    shared::SetSettingsFactory(OpenStoreSettings);
    SettingsStore().Values.clear();
    View = std::make_unique<TAnimationFrm>(Clipboard);
    Input = std::make_unique<TInputFunctionDlg>();
    Options = std::make_unique<TAnimOptionsDlg>();
    Morph = std::make_unique<TMorphDlg>();
    AppDialogs().InputFunctionDlg = Input.get();
    AppDialogs().AnimOptionsDlg = Options.get();
    AppDialogs().MorphDlg = Morph.get();
    // The view starts from mechanism 0. Later tests rely on it having an input joint and N = 90
    // steps.
    View->NewMechanism(0);
  }
  void TearDown() override {
    // The view is destroyed before the dialogs it was given, and the settings factory is reset so
    // later tests don't use this store.
    View.reset();
    Input.reset();
    Options.reset();
    Morph.reset();
    shared::SetSettingsFactory(nullptr);
    TDialogTest::TearDown();
  }

  TAniMechanism& M() { return View->Mechanism(); }
  // InputJoint returns the first joint with an input law (InputIndex ≥ 0), or -1 when there is
  // none.
  int InputJoint() {
    for (int j = 0; j < M().JointCount(); ++j)
      if (M().Joint(j).InputIndex >= 0) return j;
    return -1;
  }
  // At collects every joint's position at one step, in joint order, so results can be compared
  // joint by joint before and after a command.
  std::vector<shared::TComplex> At(int step) {
    std::vector<shared::TComplex> points;
    for (int j = 0; j < M().JointCount(); ++j)
      points.emplace_back(M().Joint(j).Positions[step].X, M().Joint(j).Positions[step].Y);
    return points;
  }

  TFakeClipboard Clipboard;
  std::unique_ptr<TAnimationFrm> View;
  std::unique_ptr<TInputFunctionDlg> Input;
  std::unique_ptr<TAnimOptionsDlg> Options;
  std::unique_ptr<TMorphDlg> Morph;
};

// The menu items' enabled state is worked out each time the menu pops up: removing MorphDlg from
// AppDialogs disables the move/rotate/resize item on the next popup.
TEST_F(ViewDialogsTest, PopUpItemsFollowTheDialogs) {
  // The input item shows with an input joint only.
  M().DeselectAll();
  M().Joint(InputJoint()).Selected = true;
  View->PopupMenu1Popup();
  EXPECT_TRUE(View->PopOptions->isEnabled());
  EXPECT_TRUE(View->PopMoveRotateResize->isEnabled());
  EXPECT_TRUE(View->PopEditInput->isEnabled());
  AppDialogs().MorphDlg = nullptr;
  View->PopupMenu1Popup();
  EXPECT_FALSE(View->PopMoveRotateResize->isEnabled());
}

// The crank's law edited to half a turn in the cycle: the solved end is the old law's middle.
TEST_F(ViewDialogsTest, AnEditedInputLawReachesTheMechanismAndIsSolved) {
  // An even N makes n / 2 a whole step. The positions there are the old law's half-way point,
  // which the edited law must reach at its end.
  const int n = M().N;
  ASSERT_EQ(n % 2, 0);
  ASSERT_EQ(M().Len, n);
  const std::vector<shared::TComplex> halfTurn = At(n / 2);
  const int j = InputJoint();
  ASSERT_GE(j, 0);
  M().DeselectAll();
  M().Joint(j).Selected = true;
  View->SetModified(false);
  // WhenModal gives the script to the next modal dialog: it clears the law, adds one section of
  // type 0 lasting 1 and turning 180°, then presses OK.
  WhenModal([](QDialog& dialog) {
    auto& input = static_cast<TInputFunctionDlg&>(dialog);
    EXPECT_TRUE(input.windowTitle().startsWith(QStringLiteral("Input Function ")));
    input.ClearButton->click();
    input.FunTypeBox->setCurrentIndex(0);
    input.TimeEdit->setText(QStringLiteral("1"));
    input.DispEdit->setText(QStringLiteral("180"));
    input.AddButton->click();
    input.OKBtn->click();
  });
  View->InputButtonClick();
  // After the command the dialog holds no target, so it keeps no pointer into the mechanism.
  EXPECT_EQ(Input->GetTarget(), nullptr);
  const TInputFunction& law = M().Input(M().Joint(j).InputIndex);
  ASSERT_EQ(law.Count(), 1);
  // 180° is stored as π. The Undo below restores 2π, the old law's full turn, whose middle is π,
  // matching the positions taken at n / 2.
  EXPECT_NEAR(law.Section(0)->Displacement(), kPi, 1e-12);
  EXPECT_TRUE(View->IsModified());
  ASSERT_EQ(M().Len, n);
  const std::vector<shared::TComplex> end = At(n);
  // Every joint at the new law's end step n must match its place at the old law's step n / 2,
  // within 1e-9 m.
  for (size_t i = 0; i < end.size(); ++i) {
    EXPECT_NEAR(end[i].X, halfTurn[i].X, 1e-9) << i;
    EXPECT_NEAR(end[i].Y, halfTurn[i].Y, 1e-9) << i;
  }
  // The edit can be undone.
  View->Undo();
  EXPECT_NEAR(M().Input(M().Joint(j).InputIndex).Section(0)->Displacement(), 2 * kPi, 1e-12);
}

TEST_F(ViewDialogsTest, CancelOrNoInputJointChangesNoLaw) {
  const int j = InputJoint();
  M().DeselectAll();
  M().Joint(j).Selected = true;
  WhenModal([](QDialog& dialog) {
    auto& input = static_cast<TInputFunctionDlg&>(dialog);
    input.ClearButton->click();
    input.CancelBtn->click();
  });
  View->InputButtonClick();
  // The Clear pressed before Cancel is not kept: the law still has its single section.
  EXPECT_EQ(M().Input(M().Joint(j).InputIndex).Count(), 1);

  M().DeselectAll();
  // With no joint selected the command logs one message and opens no dialog. The log is emptied
  // first so the count is exact.
  Log.Lines.clear();
  View->InputButtonClick();
  ASSERT_EQ(Log.Lines.size(), 1u);
  EXPECT_NE(Log.Lines[0].first.find("Select an input joint!"), std::string::npos);
}

// Scaled about the selected joint, moved, then turned about it where it now stands.
TEST_F(ViewDialogsTest, MoveRotateResizeAboutTheSelectedJoint) {
  const std::vector<shared::TComplex> before = At(0);
  // Joint 1 is the centre. Each joint's offset from it is doubled and turned a quarter turn, then
  // placed about the centre's new spot: old centre + (0.01, -0.02) m. An offset of (0.1, 0) m
  // becomes (0, 0.2) m from there.
  const int c = 1;
  M().DeselectAll();
  M().Joint(c).Selected = true;
  WhenModal([](QDialog& dialog) {
    auto& morph = static_cast<TMorphDlg&>(dialog);
    morph.ResizeEdit->setText(QStringLiteral("2"));
    morph.MoveXEdit->setText(QStringLiteral("10"));
    morph.MoveYEdit->setText(QStringLiteral("-20"));
    morph.RotateEdit->setText(QStringLiteral("90"));
    morph.OKBtn->click();
  });
  View->PopMoveRotateResizeClick();
  const std::vector<shared::TComplex> after = At(0);
  const double cx = before[c].X + 0.01, cy = before[c].Y - 0.02;
  for (size_t i = 0; i < before.size(); ++i) {
    // Offset doubled, then a quarter turn: (x, y) -> (-y, x).
    const double ox = 2 * (before[i].X - before[c].X), oy = 2 * (before[i].Y - before[c].Y);
    EXPECT_NEAR(after[i].X, cx - oy, 1e-12) << i;
    EXPECT_NEAR(after[i].Y, cy + ox, 1e-12) << i;
  }
  EXPECT_TRUE(View->IsModified());
  // Undo puts joint 0 back exactly, which shows the command saved an undo state first.
  View->Undo();
  EXPECT_NEAR(At(0)[0].X, before[0].X, 1e-15);

  // Cancel moves nothing.
  WhenModal([](QDialog& dialog) { static_cast<TMorphDlg&>(dialog).CancelBtn->click(); });
  View->PopMoveRotateResizeClick();
  EXPECT_NEAR(At(0)[0].X, before[0].X, 1e-15);
}

// A factor or a move that would take a joint beyond 1000 km is refused in the dialog, though each
// value is in its own range, and nothing is applied. The four-bar's joints lie within 0.7 m of B.
TEST_F(ViewDialogsTest, MoveRotateResizeKeepsEveryJointInRange) {
  // Field points to the edit that should get the focus when the case is refused, and is null when
  // the case is taken.
  struct TCase {
    const char* What;
    const char* Resize;
    const char* MoveX;
    const char* MoveY;
    bool Taken;
    QLineEdit* TMorphDlg::*Field;
  };
  // The cases build on one another, because accepted ones are kept. The million-fold scale puts
  // the joints up to about 700 km from B, so a further factor of 10 would pass 1000 km. The moves
  // of 999999000 mm (about 1000 km) are refused, and -600000000 mm brings them back.
  const TCase cases[] = {
      {"a million times about B", "1000000", "0", "0", true, nullptr},
      {"ten times that", "10", "0", "0", false, &TMorphDlg::ResizeEdit},
      {"a move over the edge", "1", "999999000", "0", false, &TMorphDlg::MoveXEdit},
      {"a move down over the edge", "1", "0", "-999999000", false, &TMorphDlg::MoveYEdit},
      {"a move back to the origin", "1", "-600000000", "0", true, nullptr},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.What);
    M().DeselectAll();
    M().Joint(1).Selected = true;
    const std::vector<shared::TComplex> before = At(0);
    QString message;
    bool focusedOnField = false;
    WhenModal([&](QDialog& dialog) {
      auto& morph = static_cast<TMorphDlg&>(dialog);
      morph.ResizeEdit->setText(QString::fromLatin1(c.Resize));
      morph.MoveXEdit->setText(QString::fromLatin1(c.MoveX));
      morph.MoveYEdit->setText(QString::fromLatin1(c.MoveY));
      morph.OKBtn->click();
      message = morph.Status->Text();
      // The status text and the focus are read inside the modal script, while the refused dialog
      // is still open.
      focusedOnField = c.Field && morph.focusWidget() == morph.*c.Field;
    });
    View->PopMoveRotateResizeClick();
    const std::vector<shared::TComplex> after = At(0);
    if (c.Taken) {
      EXPECT_EQ(message, QString());
      EXPECT_NE(after[0].X, before[0].X);
    } else {
      EXPECT_EQ(message, QStringLiteral("Joints should stay between -1E9 and 1E9 mm"));
      EXPECT_TRUE(focusedOnField);
      // A refused case must leave every joint exactly where it was, so the check is exact
      // equality, not tolerance.
      for (size_t j = 0; j < after.size(); ++j) {
        EXPECT_EQ(after[j].X, before[j].X) << j;
        EXPECT_EQ(after[j].Y, before[j].Y) << j;
      }
    }
    // Whatever the outcome, no joint lies beyond shared::kMaxLength in either coordinate.
    for (const shared::TComplex& p : after) {
      EXPECT_LE(std::fabs(p.X), shared::kMaxLength);
      EXPECT_LE(std::fabs(p.Y), shared::kMaxLength);
    }
  }
  // The dialog keeps no check of a view that may be gone.
  EXPECT_FALSE(Morph->ResultFits);
}

TEST_F(ViewDialogsTest, OptionsRoundTrip) {
  M().LinkColour = 0x123456;
  // N = 90 here is what the dialog shows as 90 steps.
  ASSERT_EQ(M().N, 90);
  WhenModal([](QDialog& dialog) {
    auto& options = static_cast<TAnimOptionsDlg&>(dialog);
    EXPECT_EQ(options.GetSteps(), 90);
    EXPECT_EQ(options.LinkColorBox->currentText(), QStringLiteral("Custom"));
    // Bar position 12 means 120 steps. Both N and Len take it, and the grid's "50" mm becomes a
    // GridStep of 0.05 m.
    options.StepsTrackBar->setValue(12);
    options.GridSizeEdit->setText(QStringLiteral("50"));
    options.AxisButton->click();
    options.StickCheckBox->setChecked(true);
    options.ICCheckBox->setChecked(true);
    options.OKBtn->click();
  });
  View->EditOptions();
  EXPECT_EQ(M().N, 120);
  EXPECT_EQ(M().Len, 120);
  // A colour the dialog shows as "Custom" is written back unchanged.
  EXPECT_EQ(M().LinkColour, 0x123456u);
  EXPECT_NEAR(View->Canvas().GridStep, 0.05, 1e-15);
  EXPECT_EQ(View->Canvas().GridStyle, shared::TGridStyle::Axes);
  EXPECT_EQ(M().Stick, 1);
  EXPECT_EQ(M().ShowCentres, 1);
  EXPECT_TRUE(View->IsModified());

  // A DXF background: the frame reads the chosen file and the view shows it behind the linkage.
  QTemporaryDir drawings;
  // A small DXF file is written into a temporary folder, and the injected picker answers with its
  // path.
  const std::string base = drawings.filePath(QStringLiteral("base.dxf")).toStdString();
  std::ofstream(base) << "0\nSECTION\n2\nENTITIES\n0\nLINE\n8\n0\n10\n0\n20\n0\n11\n100\n21\n0\n"
                         "0\nENDSEC\n0\nEOF\n";
  Options->PickOpenFile = [&](TFileRequest& request) {
    request.FileName = QString::fromStdString(base);
    return true;
  };
  WhenModal([](QDialog& dialog) {
    auto& options = static_cast<TAnimOptionsDlg&>(dialog);
    options.DXFButton->click();
    options.BrowseButton->click();
    options.OKBtn->click();
  });
  View->EditOptions();
  EXPECT_EQ(View->Canvas().GridStyle, shared::TGridStyle::Background);
  EXPECT_EQ(M().Link(0).Drawing->FileName, base);
  EXPECT_TRUE(M().HasFrameDrawing());

  // A file that cannot be read leaves the background as it was.
  Options->PickOpenFile = [&](TFileRequest& request) {
    request.FileName = QString::fromStdString(base + ".missing");
    return true;
  };
  WhenModal([](QDialog& dialog) {
    auto& options = static_cast<TAnimOptionsDlg&>(dialog);
    options.BrowseButton->click();
    options.OKBtn->click();
  });
  View->EditOptions();
  EXPECT_EQ(M().Link(0).Drawing->FileName, base);
  EXPECT_TRUE(M().HasFrameDrawing());

  // Cancel takes nothing back.
  WhenModal([](QDialog& dialog) {
    auto& options = static_cast<TAnimOptionsDlg&>(dialog);
    options.StepsTrackBar->setValue(30);
    options.CancelBtn->click();
  });
  // Cancel discards the bar moved to 30, so N stays 120.
  View->EditOptions();
  EXPECT_EQ(M().N, 120);
}

// Every Help button opens the program's help file.
TEST_F(ViewDialogsTest, HelpButtonsOpenTheHelpFile) {
  QTemporaryDir folder;
  const std::string help = folder.filePath(QStringLiteral("quillon.chm")).toStdString();
  std::ofstream(help) << "help";
  // HelpPath points at a file that exists, and SetShellOpen records each target instead of opening
  // it. The hook is removed before the check so no later test inherits it.
  shared::ProgramInfo().HelpPath = help;
  std::vector<std::string> opened;
  shared::SetShellOpen([&opened](const std::string& target) {
    opened.push_back(target);
    return true;
  });
  TSplineEditFrm curve;
  TAreaEditFrm areas;
  // The three dialogs of the fixture and two stand-alone editor frames each open the same path
  // once, five in all.
  for (QPushButton* button :
       {Input->HelpButton, Options->HelpButton, Morph->HelpButton, curve.HelpButton, areas.HelpButton})
    button->click();
  shared::SetShellOpen(nullptr);
  EXPECT_EQ(opened, std::vector<std::string>(5, help));
}

// Without a help file, or without a program for it, every Help button says so as Help > Contents
// does: the missing file is an error in the log, the file no program opens an information box.
TEST_F(ViewDialogsTest, HelpButtonsSayWhyThereIsNoHelp) {
  QTemporaryDir folder;
  const std::string help = folder.filePath(QStringLiteral("quillon.chm")).toStdString();
  // No file is written first, so every click logs the "does not exist" error and shows no
  // information box.
  shared::ProgramInfo().HelpPath = help;
  shared::SetShellOpen([](const std::string&) { return false; });
  TSplineEditFrm curve;
  TAreaEditFrm areas;
  const std::vector<QPushButton*> buttons = {Input->HelpButton, Options->HelpButton, Morph->HelpButton,
                                             curve.HelpButton, areas.HelpButton};
  for (QPushButton* button : buttons) button->click();
  ASSERT_EQ(Log.Lines.size(), buttons.size());
  for (const auto& [line, kind] : Log.Lines) {
    EXPECT_EQ(line, "[Error] The help file " + help + " does not exist!");
    EXPECT_EQ(kind, TMessageKind::Error);
  }
  EXPECT_TRUE(Informations.empty());

  Log.Lines.clear();
  // Once the file exists but the shell hook returns false, each click shows an information box
  // instead and logs nothing.
  std::ofstream(help) << "help";
  for (QPushButton* button : buttons) button->click();
  shared::SetShellOpen(nullptr);
  EXPECT_TRUE(Log.Lines.empty());
  EXPECT_EQ(Informations,
            std::vector<QString>(buttons.size(), QString::fromStdString("The help file " + help +
                                                                        " could not be opened: the desktop "
                                                                        "has no program for it")));
}

// A running curve fit or film walks the steps: no dialog may change them meanwhile.
TEST_F(ViewDialogsTest, NoDialogWhileALoopRuns) {
  M().DeselectAll();
  M().Joint(InputJoint()).Selected = true;
  // BeginLoop marks a loop as running, and each command must then return without showing its
  // dialog.
  ASSERT_TRUE(View->BeginLoop());
  bool opened = false;
  for (void (TAnimationFrm::*command)() : {&TAnimationFrm::EditOptions, &TAnimationFrm::InputButtonClick,
                                           &TAnimationFrm::PopMoveRotateResizeClick}) {
    // The zero-time single-shot guard fires inside any modal loop the command starts. It records
    // the dialog and rejects it, so a wrongly opened dialog cannot hang the test.
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, [&opened] {
      if (QWidget* modal = QApplication::activeModalWidget()) {
        opened = true;
        static_cast<QDialog*>(modal)->reject();
      }
    });
    guard.start(0);
    (View.get()->*command)();
    // Events are processed after each command so an unused guard fires before it is destroyed, not
    // during the next command.
    QCoreApplication::processEvents();
  }
  View->EndLoop();
  EXPECT_FALSE(opened);
  // N still 90 confirms the options command changed nothing while the loop ran.
  EXPECT_EQ(M().N, 90);
}

// The main window with the real view: the editor frames report to it and follow it.
class MainFormEditorsTest : public ViewDialogsTest {
 protected:
  void SetUp() override {
    ViewDialogsTest::SetUp();
    // IsPolar is shared state that the polar button sets, so it is cleared before and after each
    // test.
    IsPolar = false;
    // The form is given a second view made with new. The test keeps only a raw pointer to it,
    // FormView, and never deletes it. It is separate from the fixture's View.
    auto* view = new TAnimationFrm(Clipboard);
    Form = std::make_unique<TMainForm>(view, nullptr, Clipboard);
    FormView = view;
    Convert = std::make_unique<shared::TConvertDlg>(shared::Convert());
    // The units command finds its dialog through AppDialogs, so TConvertDlg is registered here and
    // destroyed after the form in TearDown.
    AppDialogs().ConvertDlg = Convert.get();
    Form->show();
  }
  void TearDown() override {
    Form.reset();
    Convert.reset();
    IsPolar = false;
    ViewDialogsTest::TearDown();
  }

  // Three curve points and one area, the last point and the area selected.
  void AddCurveAndArea() {
    // The points are in metres (0, 0.05), (0.02, 0.06) and (0.04, 0.05). The area spans ±0.01 m.
    // The two change calls let the editors pick up the new items.
    TAniMechanism& m = FormView->Mechanism();
    for (auto [x, y] : {std::pair{0.0, 0.05}, {0.02, 0.06}, {0.04, 0.05}})
      m.Curve.AddPoint(shared::TComplex(x, y));
    m.Areas.AddArea(shared::TComplex(-0.01, -0.01), shared::TComplex(0.01, 0.01));
    FormView->OnCurveChange();
    FormView->OnAreaChange();
  }

  std::unique_ptr<TMainForm> Form;
  std::unique_ptr<shared::TConvertDlg> Convert;
  TAnimationFrm* FormView = nullptr;
};

TEST_F(MainFormEditorsTest, EditorsAreTabsThatReportToTheView) {
  // The properties come first, then the curve and the areas.
  EXPECT_EQ(Form->PageControl1->count(), 3);
  // Tab 0 is the properties page, so the curve and area editors sit on tabs 1 and 2.
  EXPECT_EQ(Form->PageControl1->widget(1)->isAncestorOf(Form->SplineEditFrm1), true);
  EXPECT_EQ(Form->PageControl1->widget(2)->isAncestorOf(Form->AreaEditFrm1), true);
  EXPECT_TRUE(Form->AnimationInputFunctionItem->isEnabled());
  EXPECT_TRUE(Form->EditMoveRotateResize->isEnabled());
  EXPECT_TRUE(Form->ViewOptions->isEnabled());
  // The language file (or its defaults) names the options dialog.
  EXPECT_EQ(Options->windowTitle(), QStringLiteral("Animation Options"));

  AddCurveAndArea();
  ASSERT_TRUE(Form->SplineEditFrm1->Enabled());
  EXPECT_EQ(Form->SplineEditFrm1->Current(), 2);
  ASSERT_TRUE(Form->AreaEditFrm1->Enabled());
  FormView->SetModified(false);
  const double before = FormView->Mechanism().Curve.Length;
  // "80" is read in mm and moves point 2 up to 0.08 m. Its distance from the point at 0.06 m
  // grows, so the curve length grows.
  Form->SplineEditFrm1->yEdit->setText(QStringLiteral("80"));
  Form->SplineEditFrm1->ApplyButton->click();
  EXPECT_NEAR(FormView->Mechanism().Curve.Point(2).Y, 0.08, 1e-15);
  EXPECT_GT(FormView->Mechanism().Curve.Length, before);
  EXPECT_TRUE(FormView->IsModified());

  // A polar read-out relabels both editors.
  Form->PolarButton->trigger();
  EXPECT_TRUE(IsPolar);
  EXPECT_EQ(Form->SplineEditFrm1->xLabel->text(), QStringLiteral("R [mm]"));
  EXPECT_EQ(Form->AreaEditFrm1->y1Label->text(), QStringLiteral("Arg [°]"));
}

// An edit in either editor shows in the drawing at once: what the view shows is what a full
// repaint of the edited document draws.
TEST_F(MainFormEditorsTest, EditsOfTheEditorsRepaintTheDrawing) {
  AddCurveAndArea();
  FormView->Mechanism().Areas.AddArea(shared::TComplex(0.02, 0.02), shared::TComplex(0.03, 0.04));
  FormView->OnAreaChange();
  TSplineEditFrm& curve = *Form->SplineEditFrm1;
  TAreaEditFrm& areas = *Form->AreaEditFrm1;
  // setCurrentIndex does not emit activated in Qt, so the helper emits it to stand in for a user's
  // choice.
  const auto choose = [](QComboBox* box, int index) {
    box->setCurrentIndex(index);
    emit box->activated(index);
  };
  // Each edit must change the drawing. Current is the last point, so choosing index 0 changes the
  // selection, and each check box click is undone by the next.
  const std::pair<const char*, std::function<void()>> edits[] = {
      {"curve Apply",
       [&] {
         curve.yEdit->setText(QStringLiteral("80"));
         curve.ApplyButton->click();
       }},
      {"curve Nr:", [&] { choose(curve.NrComboBox, 0); }},
      {"curve hidden", [&] { curve.VisibleCheckBox->click(); }},
      {"curve shown", [&] { curve.VisibleCheckBox->click(); }},
      {"area Apply",
       [&] {
         areas.x1Edit->setText(QStringLiteral("-30"));
         areas.ApplyButton->click();
       }},
      {"area Nr:", [&] { choose(areas.NrComboBox, 0); }},
      {"areas hidden", [&] { areas.VisibleCheckBox->click(); }},
      {"areas shown", [&] { areas.VisibleCheckBox->click(); }},
  };
  QWidget* drawing = FormView->PaintBox1;
  QCoreApplication::processEvents();
  for (const auto& [name, edit] : edits) {
    SCOPED_TRACE(name);
    // The view is grabbed before the edit and after pending events run. A forced full repaint is
    // then grabbed as well.
    const QImage before = drawing->grab().toImage();
    edit();
    QCoreApplication::processEvents();
    const QImage shown = drawing->grab().toImage();
    FormView->PaintBox1Paint();
    const QImage repainted = drawing->grab().toImage();
    // The first check shows the edit has a visible effect. The second shows the partial update
    // after the edit drew the same as a full repaint.
    EXPECT_TRUE(repainted != before) << "the edit changes nothing in the drawing";
    EXPECT_TRUE(shown == repainted) << "the drawing keeps what stood before the edit";
  }
}

// Other units shown: the editors show and read in them, so an unchanged Apply moves nothing.
TEST_F(MainFormEditorsTest, NewUnitsRefreshTheEditors) {
  AddCurveAndArea();
  // Point 2's x of 0.04 m shows as 40.000 in the default mm.
  EXPECT_EQ(Form->SplineEditFrm1->xEdit->text(), QStringLiteral("40.000"));
  WhenModal([](QDialog& dialog) {
    // Radio button 0 of the units dialog picks metres, as the "x [m]" label afterwards shows.
    dialog.findChild<QRadioButton*>(QStringLiteral("UnitsRadioButton0"))->click();
    dialog.findChild<QPushButton*>(QStringLiteral("OkButton"))->click();
  });
  Form->ViewUnitsClick();
  EXPECT_EQ(Form->SplineEditFrm1->xLabel->text(), QStringLiteral("x [m]"));
  EXPECT_EQ(Form->SplineEditFrm1->xEdit->text(), QStringLiteral("0.040"));
  EXPECT_EQ(Form->AreaEditFrm1->x2Edit->text(), QStringLiteral("0.010"));
  // x is left at "0.040" as shown. Because the editors now read metres, Apply keeps x at 0.04 m
  // and sets y to 0.07 m.
  Form->SplineEditFrm1->yEdit->setText(QStringLiteral("0.07"));
  Form->SplineEditFrm1->ApplyButton->click();
  EXPECT_NEAR(FormView->Mechanism().Curve.Point(2).X, 0.04, 1e-15);
  EXPECT_NEAR(FormView->Mechanism().Curve.Point(2).Y, 0.07, 1e-15);
}

// Undo does not refresh the editors: what they show is gone, and Apply writes nothing.
TEST_F(MainFormEditorsTest, ApplyAfterAnUndoThatRemovedTheItemWritesNothing) {
  TAniMechanism& m = FormView->Mechanism();
  for (auto [x, y] : {std::pair{0.0, 0.05}, {0.02, 0.06}}) m.Curve.AddPoint(shared::TComplex(x, y));
  // The undo state is saved with two points, so the Undo below removes the third point and the
  // area.
  m.SaveUndoState();
  m.Curve.AddPoint(shared::TComplex(0.04, 0.05));
  m.Areas.AddArea(shared::TComplex(-0.01, -0.01), shared::TComplex(0.01, 0.01));
  FormView->OnCurveChange();
  FormView->OnAreaChange();
  // Before the Undo, the editors point at point 2 and area 0. Neither exists after it.
  ASSERT_EQ(Form->SplineEditFrm1->Current(), 2);
  ASSERT_EQ(Form->AreaEditFrm1->Current(), 0);
  FormView->Undo();
  ASSERT_EQ(m.Curve.PointCount(), 2);
  ASSERT_EQ(m.Areas.Count(), 0);
  std::vector<std::string> document;
  {
    shared::TTabLines lines;
    m.SaveToTabLines(lines);
    document = lines.Lines;
  }
  Form->SplineEditFrm1->xEdit->setText(QStringLiteral("5"));
  Form->SplineEditFrm1->ApplyButton->click();
  Form->AreaEditFrm1->x1Edit->setText(QStringLiteral("5"));
  Form->AreaEditFrm1->ApplyButton->click();
  shared::TTabLines lines;
  m.SaveToTabLines(lines);
  // Identical lines show neither Apply wrote to the mechanism. Both editors end up disabled.
  EXPECT_EQ(lines.Lines, document);
  EXPECT_FALSE(Form->SplineEditFrm1->Enabled());
  EXPECT_FALSE(Form->AreaEditFrm1->Enabled());
}

}  // namespace
}  // namespace quillon
