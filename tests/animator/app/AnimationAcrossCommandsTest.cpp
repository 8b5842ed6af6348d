// The animation against the main window's commands, with the real view: opening, New, a preset,
// paste and the clipboard take-over stop it before they replace the document, Space still starts
// it afterwards, and no tick steps while a dialog, a read or a save holds a modal scope.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "animator/app/AnimationFrm.h"
#include "animator/app/MainForm.h"
#include "animator/app/TrackBar.h"
#include "animator/engine/AniMechanism.h"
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
  // Events for a few timer intervals: a running animation steps meanwhile.
  void Wait() const {
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < 4 * View->AnimationTimer->interval()) QCoreApplication::processEvents();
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

  TFakeClipboard Clipboard;
  TAnimationFrm* View = nullptr;
  std::unique_ptr<TMainForm> Form;
};

TEST_F(AnimationAcrossCommandsTest, CommandsThatReplaceTheDocumentStopTheAnimationFirst) {
  const struct {
    const char* What;
    std::function<void()> Command;
  } cases[] = {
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
  for (const auto& c : cases) {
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
    EXPECT_FALSE(Animating());
    const int step = Step();
    Wait();
    EXPECT_EQ(Step(), step) << "the animation stepped on after the command";
    // The command, then Space: the animation runs on the new document.
    Space();
    EXPECT_TRUE(View->AnimationTimer->isActive());
    QTRY_VERIFY(Step() != step);
    QTest::keyClick(Form.get(), Qt::Key_Escape);
    EXPECT_FALSE(Animating());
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
    Wait();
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
