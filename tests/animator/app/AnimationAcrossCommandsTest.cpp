// The animation against the main window's commands, with the real view: opening, New, a preset,
// paste and the clipboard take-over stop it before they replace the document, Space still starts
// it afterwards, and no tick steps while a dialog, a read or a save holds a modal scope.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "animator/app/AnimationFrm.h"
#include "animator/app/AreaEditFrm.h"
#include "animator/app/MainForm.h"
#include "animator/app/SplineEditFrm.h"
#include "animator/app/TrackBar.h"
#include "animator/engine/AniMechanism.h"
#include "animator/engine/UndoStep.h"
#include "shared/Settings.h"
#include "shared/TabLine.h"
#include "shared/qt/ModalScope.h"
#include "shared/qt/UserDialogs.h"
#include "tests/animator/app/AppTestSupport.h"
#include "tests/animator/app/DialogTestSupport.h"

namespace quillon {
namespace {

const std::string kFixtures = SUITE_FIXTURES;

// "Save ?" is answered No; the open dialog picks the four-bar fixture.
class TAnswers : public TUserDialogs {
 public:
  TAnswer Ask(const QString&) override { return TAnswer::No; }
  bool PickOpenFile(TFileRequest& request) override {
    request.FileName = QString::fromStdString(kFixtures + "/fourbar.mech");
    return true;
  }
  bool PickSaveFile(TFileRequest&) override { return false; }
};

class AnimationAcrossCommandsTest : public TDialogTest {
 protected:
  void SetUp() override {
    TDialogTest::SetUp();
    shared::SetSettingsFactory(OpenStoreSettings);
    SettingsStore().Values.clear();
    View = new TAnimationFrm(Clipboard);
    Form = std::make_unique<TMainForm>(View, std::make_unique<TAnswers>(), Clipboard);
    Form->show();
    Form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(Form.get()));
  }
  void TearDown() override {
    View->SetModified(false);
    Form.reset();
    shared::SetSettingsFactory(nullptr);
    TDialogTest::TearDown();
  }

  bool Animating() const { return View->StartButton->isChecked() || View->AnimationTimer->isActive(); }
  int Step() const { return View->PositionTrackBar->value(); }
  // Two ticks of the animation timer, however long the machine takes to send them.
  void WaitForTicks() const {
    QSignalSpy ticks(View->AnimationTimer, &QTimer::timeout);
    QTRY_VERIFY(ticks.count() >= 2);
  }
  void Space() { QTest::keyClick(Form.get(), Qt::Key_Space); }
  std::vector<std::string> Document() const {
    shared::TTabLines lines;
    View->Mechanism().SaveToTabLines(lines);
    return lines.Lines;
  }
  // The mechanism of the synthesis program on the clipboard, with its header.
  std::string VeskDocument() const {
    TAniMechanism vesk;
    vesk.NewMechanism(1);
    shared::TTabLines lines;
    vesk.SaveToTabLines(lines);
    lines.Lines[1] = "0\tVesk";
    return lines.Text();
  }

  struct TCommand {
    const char* What;
    std::function<void()> Command;
  };
  // Open, New, a preset, paste and the take-over of the synthesis program's mechanism.
  std::vector<TCommand> ReplacingCommands() {
    return {
        {"Ctrl+O", [this] { QTest::keyClick(Form.get(), Qt::Key_O, Qt::ControlModifier); }},
        {"Ctrl+N", [this] { QTest::keyClick(Form.get(), Qt::Key_N, Qt::ControlModifier); }},
        {"the slider preset", [this] { Form->findChild<QAction*>("SliderButton")->trigger(); }},
        {"Ctrl+V",
         [this] {
           Clipboard.Text = VeskDocument();
           QTest::keyClick(View->PaintBox1, Qt::Key_V, Qt::ControlModifier);
         }},
        {"a mechanism of the synthesis program on the clipboard",
         [this] {
           Clipboard.Text = VeskDocument();
           Form->ClipboardChanged();
         }},
    };
  }

  TFakeClipboard Clipboard;
  TAnimationFrm* View = nullptr;
  std::unique_ptr<TMainForm> Form;
};

TEST_F(AnimationAcrossCommandsTest, CommandsThatReplaceTheDocumentStopTheAnimationFirst) {
  for (const auto& c : ReplacingCommands()) {
    SCOPED_TRACE(c.What);
    // A document that none of the commands gives.
    View->NewMechanism(3);
    const std::vector<std::string> before = Document();
    // Space, then the command.
    Space();
    ASSERT_TRUE(View->AnimationTimer->isActive());
    QTRY_VERIFY(Step() > 0);
    c.Command();
    EXPECT_NE(Document(), before) << "the command did not run";
    // The timer is off, so no tick can come; what the command left queued is handled here.
    EXPECT_FALSE(Animating());
    const int step = Step();
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    EXPECT_EQ(Step(), step) << "the animation stepped on after the command";
    // The command, then Space: the animation runs on the new document.
    Space();
    EXPECT_TRUE(View->AnimationTimer->isActive());
    QTRY_VERIFY(Step() != step);
    QTest::keyClick(Form.get(), Qt::Key_Escape);
    EXPECT_FALSE(Animating());
  }
}

// Curve point 5 and area 1 picked in the editors, then a command that replaces the document: both
// editors let go of the old document's point and area (empty, nothing to apply), and show the
// new document's curve and areas when one is picked there.
TEST_F(AnimationAcrossCommandsTest, CommandsThatReplaceTheDocumentEmptyTheEditors) {
  std::vector<TCommand> cases = ReplacingCommands();
  cases.push_back({"Ctrl+Z after the curve and areas were drawn",
                   [this] { QTest::keyClick(View->PaintBox1, Qt::Key_Z, Qt::ControlModifier); }});
  TSplineEditFrm& curve = *Form->SplineEditFrm1;
  TAreaEditFrm& areas = *Form->AreaEditFrm1;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.What);
    View->NewMechanism(3);
    // Drawn as one edit, so Undo gives back the mechanism without them.
    TUndoStep drawn(View->Mechanism());
    TAniMechanism& m = View->Mechanism();
    for (int i = 0; i < 7; ++i) m.Curve.AddPoint(shared::TComplex(0.01 * i, 0.02));
    m.Curve.Rebuild();
    m.Areas.AddArea({-1, -1}, {1, 1});
    m.Areas.AddArea({0.1, 0.1}, {0.3, 0.2});
    drawn.Commit();
    View->MechanismChanged();
    curve.Refresh();
    areas.Refresh();
    curve.NrComboBox->setCurrentIndex(5);
    curve.NrComboBoxChange(5);
    areas.NrComboBoxChange(1);
    ASSERT_EQ(curve.Current(), 5);
    ASSERT_TRUE(curve.ApplyButton->isEnabled());
    ASSERT_EQ(areas.Current(), 1);
    ASSERT_FALSE(areas.x1Edit->text().isEmpty());

    c.Command();
    EXPECT_EQ(curve.Current(), -1);
    EXPECT_FALSE(curve.ApplyButton->isEnabled());
    EXPECT_FALSE(curve.PathGroupBox->isEnabled());
    EXPECT_TRUE(curve.xEdit->text().isEmpty());
    EXPECT_EQ(curve.NrComboBox->count(), 0);
    EXPECT_EQ(areas.Current(), -1);
    EXPECT_FALSE(areas.ApplyButton->isEnabled());
    EXPECT_TRUE(areas.x1Edit->text().isEmpty());
    EXPECT_EQ(areas.NrComboBox->count(), 0);
    View->SetModified(false);
  }
}

// A tick that comes while a dialog, a read or a save is open steps nothing; the animation goes
// on once the scope has closed.
TEST_F(AnimationAcrossCommandsTest, NoStepWhileAModalScopeIsOpen) {
  View->NewMechanism(0);
  Space();
  ASSERT_TRUE(View->AnimationTimer->isActive());
  {
    const shared::TModalScope dialog;
    const int step = Step();
    View->AnimationTimerTimer();
    WaitForTicks();
    EXPECT_EQ(Step(), step);
    EXPECT_TRUE(View->AnimationTimer->isActive());
  }
  const int step = Step();
  View->AnimationTimerTimer();
  EXPECT_EQ(Step(), step + View->StepsPerTick());
  QTest::keyClick(Form.get(), Qt::Key_Escape);
}

}  // namespace
}  // namespace quillon
