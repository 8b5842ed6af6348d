// The synthesis main window driven headless: start-up, caption, settings, recent files, the
// "Save ?" outcomes, help through the shell and the options command. Dialogs and the project
// store are fakes that record what they were asked.
#include <gtest/gtest.h>

#include <functional>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDate>
#include <QFileInfo>
#include <QLocale>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollArea>
#include <QSpinBox>
#include <QScrollBar>
#include <QStatusTipEvent>
#include <QSplitter>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>
#include <algorithm>
#include <array>
#include <deque>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "shared/Convert.h"
#include "shared/FilePath.h"
#include "shared/ShellOpen.h"
#include "shared/dxf/DXFDrawing.h"
#include "shared/qt/Application.h"
#include "shared/qt/ConvertDlg.h"
#include "shared/qt/DesktopServices.h"
#include "shared/qt/PathName.h"
#include "shared/qt/ProjectInfoDialog.h"
#include "synthesis/app/MainForm.h"
#include "synthesis/app/SynthOptionsDlg.h"
#include "synthesis/engine/AppOptions.h"
#include "synthesis/engine/Area.h"
#include "tests/synthesis/engine/SynthCanvas.h"
#include "synthesis/engine/Drawing.h"
#include "synthesis/engine/GenerateProgress.h"
#include "synthesis/engine/MechanismList.h"
#include "synthesis/engine/PrePoint.h"
#include "synthesis/engine/ProgramInfo.h"
#include "synthesis/engine/Spline.h"
#include "synthesis/engine/SynthOptions.h"
#include "tests/shared/StoreSettings.h"
#include "tests/synthesis/app/FakeDialogs.h"
#include "tests/synthesis/app/AppServices.h"

namespace vesk {
namespace {

using shared::TAnswer;
using shared::TFileRequest;

// Stands in for the project store and records what the window asked of it. Read and Write both
// call During first, so a test can look at the window mid-file or make the call fail by throwing
// from During.
class TFakeStore : public TProjectStore {
 public:
  // Paths given to Read, in call order. A During that throws skips the push, so a failed read
  // leaves no entry.
  std::vector<std::string> Reads;
  // Paths whose write completed. A write that fails through FailWrite is never added here.
  std::vector<std::string> Writes;
  // When set, Write throws a std::runtime_error naming the path. The window is expected to report
  // it once through the exception handler and to keep the old project name.
  bool FailWrite = false;
  // Called in the middle of each read and write: what the window looks like while a file runs.
  std::function<void()> During;
  void Read(const std::string& path) override {
    // During comes first even when the write will fail, so the progress snapshot in
    // FileWorkClosesTheWindowToInputAndShowsItsProgress holds for a failing save too.
    if (During) During();
    Reads.push_back(path);
  }
  void Write(const std::string& path) override {
    if (During) During();
    // The throw comes before the path is recorded and before any file is made. A failed Save As to
    // a new name therefore leaves that name absent on disk.
    if (FailWrite) throw std::runtime_error("Cannot write " + path);
    Writes.push_back(path);
    // A successful write leaves a real file behind. A later Save As to the same name then meets an
    // existing file and asks the replace question.
    std::ofstream(path) << "[Vesk]\r\n";
  }
};

// Each test gets an empty temporary folder, a memory settings store (fStore) and hooks that
// collect error messages, info boxes and shell targets. Start builds a fresh window around fake
// dialogs and a fake store.
class MainFormTest : public shared::test::TSettingsStoreTest {
 protected:
  void SetUp() override {
    TSettingsStoreTest::SetUp();
    // The application services are started before the program information is reset. TearDown stops
    // them again after the form and the hooks are gone.
    test::StartAppServices();
    // Clearing both recent entries gives every test an empty recent-file list to begin with.
    ProgramInfo().LastOpened1.clear();
    ProgramInfo().LastOpened2.clear();
    // DataDir is kept with a trailing slash, the form later tests compare it against. It points at
    // this test's folder, so file dialogs start there.
    ProgramInfo().DataDir = shared::ToPath(Dir.path()) + "/";
    // Errors the window would show are collected instead of shown. Tests count them, and a failed
    // write should add exactly one.
    shared::SetExceptionHandler([this](const QString& text) { Errors.push_back(text); });
    // By default every shell open reports success and is recorded. Tests about help that nothing
    // can open install a hook that returns false.
    shared::SetShellOpen([this](const std::string& target) {
      Opened.push_back(target);
      return true;
    });
  }
  void TearDown() override {
    // The form goes first: its destructor writes the layout into the settings store, and it was
    // handed a plain pointer to ProjectInfo, which must outlive it.
    Form.reset();
    ProjectInfo.reset();
    // Both hooks capture this fixture. They are cleared before the fixture goes away so that no
    // later call reaches into a destroyed test object.
    shared::SetShellOpen({});
    shared::SetExceptionHandler(nullptr);
    test::StopAppServices();
    TSettingsStoreTest::TearDown();
  }

  // A window as the program makes it, shown and started with the command line.
  void Start(const QString& commandLine = {}, bool withStore = true) {
    // An earlier window is destroyed before the new one is made. Its settings are then written
    // before the new window reads them, which tests that call Start in a loop depend on.
    Form.reset();
    auto dialogs = std::make_unique<TFakeDialogs>();
    // Only a plain pointer is kept while the form owns the fake dialogs. Dialogs is valid only as
    // long as Form lives.
    Dialogs = dialogs.get();
    Form = std::make_unique<TMainForm>(std::move(dialogs));
    // Info boxes are collected rather than shown, so messages such as dropped areas or a missing
    // help file can be compared word for word.
    Form->InfoBox = [this](const QString& text) { Infos.push_back(text); };
    ProjectInfo = std::make_unique<shared::TProjectInfoDialog>();
    Form->SetProjectInfoDialog(ProjectInfo.get());
    // Without a store the form has none at all. Its file commands are then expected to stay off
    // and a command-line project to be ignored.
    if (withStore) {
      auto store = std::make_unique<TFakeStore>();
      Store = store.get();
      Form->SetProjectStore(std::move(store));
    }
    // Modal dialogs never block. Each dialog is recorded, OnModal may drive it, and the value
    // returned stands for the dialog's result. Without OnModal the result is 0, which is
    // QDialog::Rejected.
    Form->ShowModal = [this](QDialog& dialog) {
      Shown.push_back(&dialog);
      return OnModal ? OnModal(dialog) : 0;
    };
    Form->show();
    // Start-up runs on a shown window. FormShow gets the command line here, after the store is
    // set, so a project named on it can be read through the fake.
    Form->FormShow(commandLine);
  }

  // Returns a path inside the test folder. With create false nothing is written, which gives
  // missing-file cases and new Save As targets.
  std::string File(const char* name, bool create = true) {
    const std::string path = shared::ToPath(Dir.filePath(QString::fromUtf8(name)));
    if (create) std::ofstream(path) << "[Vesk]\r\n";
    return path;
  }

  // Deleted with the fixture, so files made in one test never appear in another.
  QTemporaryDir Dir;
  std::unique_ptr<TMainForm> Form;
  std::unique_ptr<shared::TProjectInfoDialog> ProjectInfo;
  TFakeDialogs* Dialogs = nullptr;
  TFakeStore* Store = nullptr;
  std::vector<QString> Errors;
  std::vector<QString> Infos;
  std::vector<std::string> Opened;
  // Holds only the addresses of the dialogs shown. Some, such as the About box, are gone after
  // showing, so these are compared and never dereferenced.
  std::vector<QDialog*> Shown;
  // Called for each modal dialog. It can set controls and click buttons, and its return becomes
  // the dialog's result.
  std::function<int(QDialog&)> OnModal;
};

TEST_F(MainFormTest, StartsWithANewProjectAndItsObjects) {
  Start();
  EXPECT_EQ(Form->windowTitle(), "Vesk Professional - Untitled");
  EXPECT_EQ(Form->ProjectName(), "Untitled");
  EXPECT_FALSE(Form->IsProjectModified());
  // The window owns the curve and both area lists, and each is named at start-up.
  EXPECT_EQ(Form->Curve().Name, "Curve definition");
  EXPECT_EQ(Form->GroundAreas().Name, "Ground Pivot Areas");
  EXPECT_EQ(Form->CouplerAreas().Name, "Coupler Pivot Areas");
  EXPECT_EQ(Form->GroundAreas().Capacity(), 20);
  EXPECT_EQ(Form->CouplerAreas().Capacity(), 20);
  EXPECT_EQ(Form->RegistryKey(), "Software\\Orvane\\Vesk1.6");
  // All three views start with a 1300-pixel square canvas over a world size of 3.0. The scroll
  // area's widget matches that canvas size.
  for (int view = 0; view < 3; ++view) {
    EXPECT_EQ(Form->Canvas(view).CanvasSize(), 1300);
    EXPECT_DOUBLE_EQ(Form->Canvas(view).WorldSize(), 3.0);
    EXPECT_FALSE(Form->Canvas(view).AutoResetMode);
    QScrollArea* scroll = Form->ScrollBoxes[size_t(view)];
    EXPECT_EQ(scroll->widget()->size(), QSize(1300, 1300));
  }
  // Each view shows the middle of its canvas when it is first seen, whatever size its tab
  // takes then.
  for (int view = 0; view < 3; ++view) {
    // A tab lays out only once it is current and events have run. Only then is the scroll range
    // known.
    Form->MechPageControl->setCurrentIndex(view);
    QApplication::processEvents();
    const QScrollArea* scroll = Form->ScrollBoxes[size_t(view)];
    ASSERT_GT(scroll->horizontalScrollBar()->maximum(), 0);
    // The tolerance of 1 covers an odd maximum, whose half is truncated by integer division.
    EXPECT_NEAR(scroll->horizontalScrollBar()->value(), scroll->horizontalScrollBar()->maximum() / 2, 1) << view;
    EXPECT_NEAR(scroll->verticalScrollBar()->value(), scroll->verticalScrollBar()->maximum() / 2, 1) << view;
  }
  EXPECT_TRUE(Form->Canvas(0).DoubleBuffered());
  EXPECT_FALSE(Form->ProgressPanel->isVisible());
  EXPECT_TRUE(Form->MechButtons[0]->isChecked());
  // The window's new-type value starts at 0, with the first type button down.
  EXPECT_EQ(Form->NewType, 0);
  EXPECT_TRUE(Errors.empty());
}

TEST_F(MainFormTest, ComponentsCarryTheirNames) {
  Start();
  for (const char* name :
       {"MechListView", "StringGrid1", "PanelLeft", "ProgressPanel", "ProgressBar1", "RemainingLabel", "GeneratingLabel",
        "MechPageControl", "MechTabSheet", "OutputLinkTabSheet", "GroundTabSheet", "ScrollBox1", "ScrollBox2",
        "ScrollBox3", "PaintBox1", "PaintBox2", "PaintBox3", "GraphTabControl", "GraphPaintBox", "StatusLine",
        "ToolBar1", "GenerateButton", "OptimizeButton", "UndoOptimizeButton", "SynthesisGenerate",
        "SynthesisOptimize", "SynthesisUndoOptimizeItem", "FileExporttoQuillonItem", "MechButton0",
        "MechButton7", "MechButton8", "MechButton1", "MechButton2", "MechButton3", "MechButton5",
        "MechButton6", "ListDeleteButton", "ClearListButton", "InputFunctionButton", "ExportToExcelButton"}) {
    // A missing name would break anything that looks components up by name.
    EXPECT_NE(Form->findChild<QObject*>(QString::fromLatin1(name)), nullptr) << name;
  }
  // The type buttons' numbering skips 4, and no object of that name may exist.
  EXPECT_EQ(Form->findChild<QObject*>("MechButton4"), nullptr);
  const QTabWidget* pages = Form->MechPageControl;
  ASSERT_EQ(pages->count(), 3);
  EXPECT_EQ(pages->tabText(0), "Mechanism");
  EXPECT_EQ(pages->tabText(1), "Output Link");
  EXPECT_EQ(pages->tabText(2), "Ground Link");
}

TEST_F(MainFormTest, MenusAndShortcuts) {
  Start();
  struct TCase {
    QAction* Item;
    const char* Text;
    QKeySequence Keys;
  };
  // Each command's menu text, with its accelerator marked by "&", and its shortcut. An empty
  // sequence means the command has no shortcut.
  const TCase cases[] = {
      {Form->FileNewItem, "&New", QKeySequence("Ctrl+N")},
      {Form->FileOpenItem, "&Open...", QKeySequence("Ctrl+O")},
      {Form->FileSaveItem, "&Save", QKeySequence("Ctrl+S")},
      {Form->FileSaveAsItem, "Save &As...", {}},
      {Form->FileExporttoQuillonItem, "Export to Q&uillon", QKeySequence("Ctrl+R")},
      {Form->FileReportItem, "&Report", QKeySequence("Ctrl+P")},
      {Form->FileExitItem, "E&xit", QKeySequence("Ctrl+X")},
      {Form->EditPropertiesItem, "&Properties", QKeySequence("Shift+Ins")},
      {Form->EditDeleteItem, "&Delete", QKeySequence("Shift+Del")},
      {Form->ViewZoomAllItem, "Zoom &All", QKeySequence("Ctrl+F")},
      {Form->ViewZoomInItem, "Zoom &In", QKeySequence("Ctrl+I")},
      {Form->ViewZoomOutItem, "Zoom &Out", QKeySequence("Ctrl+J")},
      {Form->ViewUnitsItem, "System of &Units...", {}},
      {Form->SynthesisGenerate, "&Start Synthesis", QKeySequence("Ctrl+G")},
      {Form->SynthesisOptimize, "Optimi&ze", QKeySequence("Ctrl+T")},
      {Form->SynthesisOptionsItem, "&Options...", {}},
      {Form->HelpContentsItem, "&Contents", QKeySequence("F1")},
  };
  for (const TCase& c : cases) {
    EXPECT_EQ(c.Item->text(), QString::fromLatin1(c.Text));
    EXPECT_EQ(c.Item->shortcut(), c.Keys) << c.Text;
  }
  // No two commands share a key.
  std::vector<QKeySequence> keys;
  // Every action of the form is checked against the shortcuts seen so far. Actions without a
  // shortcut are skipped, since many share the empty one.
  for (QAction* action : Form->findChildren<QAction*>()) {
    if (action->shortcut().isEmpty()) continue;
    EXPECT_EQ(std::count(keys.begin(), keys.end(), action->shortcut()), 0) << action->objectName().toStdString();
    keys.push_back(action->shortcut());
  }
  // Commands whose engine, list or dialog is not in the program yet stay off; the ones that
  // are here work.
  for (QAction* off : {Form->SynthesisGenerate, Form->SynthesisOptimize, Form->GenerateButton,
                       Form->FileExporttoQuillonItem, Form->FileReportItem, Form->AnalysisStartItem})
    EXPECT_FALSE(off->isEnabled()) << off->objectName().toStdString();
  for (QAction* on : {Form->FileNewItem, Form->FileOpenItem, Form->FileSaveItem, Form->SynthesisOptionsItem,
                      Form->ViewUnitsItem, Form->HelpAboutItem, Form->EditDeleteItem, Form->ViewZoomAllItem,
                      Form->AnalysisInputFunctionItem})
    EXPECT_TRUE(on->isEnabled()) << on->objectName().toStdString();
}

TEST_F(MainFormTest, WithoutAProjectStoreTheFileCommandsAreOffAndTheCommandLineIsIgnored) {
  // The file exists, so the only reason for not reading it is the missing store.
  const std::string gear = File("gear.vesk");
  Start(shared::FromPath(gear), false);
  EXPECT_EQ(Form->windowTitle(), "Vesk Professional - Untitled");
  EXPECT_FALSE(Form->FileOpenItem->isEnabled());
  EXPECT_FALSE(Form->FileSaveAsItem->isEnabled());
  // FileOpen reports failure without asking the dialogs for a file name.
  EXPECT_FALSE(Form->FileOpen());
  EXPECT_TRUE(Dialogs->Requests.empty());
}

TEST_F(MainFormTest, TheStatusLineFitsItsTexts) {
  Start();
  ASSERT_EQ(Form->StatusPanels.size(), 4u);
  // Panel 1's font is used for both coordinate panels.
  const QFontMetrics metrics(Form->StatusPanels[1]->font());
  for (int i : {1, 2}) {
    QLabel* panel = Form->StatusPanels[size_t(i)];
    // "X: -0000.000" stands for the widest coordinate text. Both panels must show it whole.
    EXPECT_GE(panel->contentsRect().width(), metrics.horizontalAdvance("X: -0000.000")) << i;
  }
  // Hints land in the last panel.
  QStatusTipEvent tip(QStringLiteral("Start Generating Mechanisms"));
  // The status tip is sent straight to the form, which routes it to panel 3.
  QApplication::sendEvent(Form.get(), &tip);
  EXPECT_EQ(Form->StatusPanels[3]->text(), "Start Generating Mechanisms");
}

// While a project is read or written the window takes no input and the file progress names the
// file; afterwards both are back as they were, also when the write fails.
TEST_F(MainFormTest, FileWorkClosesTheWindowToInputAndShowsItsProgress) {
  const std::string gear = File("gear.vesk");
  Start(shared::FromPath(gear));
  // Finds the file progress window among the top-level widgets by its object name, or gives null
  // while none exists.
  const auto progress = [] {
    for (QWidget* widget : QApplication::topLevelWidgets())
      if (widget->objectName() == QStringLiteral("FileProgressDlg")) return widget;
    return static_cast<QWidget*>(nullptr);
  };
  std::vector<std::pair<bool, QString>> seen;
  // Each file operation records whether the window took input and the progress title when that
  // window was visible, or an empty string otherwise.
  Store->During = [&] {
    QWidget* dialog = progress();
    seen.emplace_back(Form->isEnabled(), dialog && dialog->isVisible() ? dialog->windowTitle() : QString());
  };
  Form->FileSave();
  // The second save fails inside the store after During has run. The snapshot is still taken and
  // the window must recover.
  Store->FailWrite = true;
  Form->FileSave();
  Store->FailWrite = false;
  Dialogs->PickedFile = shared::FromPath(gear);
  Form->FileOpen();
  // Three snapshots come from the good save, the failed save and the open. A missing snapshot
  // means the store was never reached.
  ASSERT_EQ(seen.size(), 3u);
  EXPECT_EQ(seen[0], std::make_pair(false, QStringLiteral("Saving gear.vesk")));
  EXPECT_EQ(seen[1], std::make_pair(false, QStringLiteral("Saving gear.vesk")));
  EXPECT_EQ(seen[2], std::make_pair(false, QStringLiteral("Opening gear.vesk")));
  EXPECT_TRUE(Form->isEnabled());
  // After the work the progress window still exists but is hidden, so it is kept between file
  // operations.
  ASSERT_NE(progress(), nullptr);
  EXPECT_FALSE(progress()->isVisible());
}

TEST_F(MainFormTest, CommandLineProjectIsReadAndNamesTheCaption) {
  struct TCase {
    const char* Name;
    QString CommandLine;
    bool Read;
    const char* Caption;
  };
  const std::string gear = File("gear.vesk");
  const std::string blanks = File("my gear.vesk");
  // The second case splits the path at its first blank into two arguments and adds a trailing
  // blank. The window must rejoin them and drop the blank to find the file.
  const TCase cases[] = {
      {"existing file", shared::FromPath(gear), true, "Vesk Professional - gear.vesk"},
      {"name with blanks, rejoined", shared::JoinCommandLine({"vesk", shared::FromPath(blanks).section(' ', 0, 0),
                                                              shared::FromPath(blanks).section(' ', 1) + " "}),
       true, "Vesk Professional - my gear.vesk"},
      {"missing file: new project, no message", shared::FromPath(File("none.vesk", false)), false,
       "Vesk Professional - Untitled"},
  };
  // The recent list is not reset between cases. It grows with each project read: gear, then "my
  // gear". The missing file adds nothing.
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    Start(c.CommandLine);
    EXPECT_EQ(Form->windowTitle(), c.Caption);
    // A missing file gives a new project with no question and no error, and the store is never
    // asked to read.
    EXPECT_EQ(Store->Reads.size(), c.Read ? 1u : 0u);
    EXPECT_TRUE(Dialogs->Questions.empty());
    EXPECT_TRUE(Errors.empty());
  }
  // The opened file is recent file 1 and the empty project title takes its name.
  EXPECT_EQ(ProgramInfo().LastOpened1, blanks);
  EXPECT_EQ(ProgramInfo().LastOpened2, gear);
}

class MainFormSettingsTest : public MainFormTest {
 protected:
  // A third of the window, or wider to show the list's three columns whole.
  void ExpectListPanelWidth(int windowWidth) {
    // The width that all three list columns need together.
    const QTreeWidget* list = Form->MechListView;
    const int columns = list->columnWidth(0) + list->columnWidth(1) + list->columnWidth(2);
    // The splitter gives its handle's width to one of the panels. One pixel more is allowed as
    // rounding slack.
    const int handle = Form->MainSplitter->handleWidth() + 1;
    EXPECT_GE(Form->PanelLeft->width() + handle, windowWidth / 3);
    EXPECT_GE(list->viewport()->width(), columns);
    // The upper bound applies only when the panel is wider than a third plus the handle. It must
    // then be no wider than its columns, both frames and 40 pixels of slack.
    if (Form->PanelLeft->width() > windowWidth / 3 + handle) {
      EXPECT_LE(Form->PanelLeft->width(), columns + 2 * list->frameWidth() + 40) << "no wider than its columns need";
    }
  }
};

// Six tenths of the screen's width, or what the window needs where that is more, within the
// room the screen leaves; the screen's height less 30, within the same room.
TEST(MainFormFirstBounds, SixTenthsOfTheScreenOrWhatTheWindowNeeds) {
  // Worked through: a 1920 screen gives 1920*6/10 = 1152, more than the 700 needed, and 1080-30 =
  // 1050 high. A 1024 screen gives 614, so a need of 700 wins. With a panel leaving 720 of height,
  // 738 is cut to 720. An 800 screen gives 480, but a need of 900 is cut to 800.
  const struct {
    QRect screen, room;
    int need;
    QRect bounds;
  } cases[] = {
      {{0, 0, 1920, 1080}, {0, 0, 1920, 1080}, 700, {0, 0, 1152, 1050}},
      {{0, 0, 1024, 768}, {0, 0, 1024, 768}, 700, {0, 0, 700, 738}},
      {{0, 0, 1024, 768}, {0, 0, 1024, 768}, 614, {0, 0, 614, 738}},
      {{0, 0, 1024, 768}, {0, 24, 1024, 720}, 700, {0, 0, 700, 720}},  // a panel along the top
      {{0, 0, 800, 600}, {0, 0, 800, 600}, 900, {0, 0, 800, 570}},
  };
  // FirstBounds takes the screen, the available room and the width the window needs, so every case
  // runs without a real screen.
  for (const auto& c : cases)
    EXPECT_EQ(TMainForm::FirstBounds(c.screen, c.room, c.need), c.bounds)
        << c.screen.width() << " " << c.need;
}

TEST_F(MainFormSettingsTest, AMissingKeyGivesTheDefaultLayout) {
  Start();
  const QRect screen = Form->screen()->geometry();
  // Mirrors FirstBounds on the actual screen. The window's own need wins over six tenths, and the
  // available width caps both.
  const int width = std::min(std::max(screen.width() * 6 / 10, Form->FirstWidthNeed()),
                             Form->screen()->availableGeometry().width());
  const int height = screen.height() - 30;
  EXPECT_EQ(Form->pos(), QPoint(0, 0));
  EXPECT_EQ(Form->size(), QSize(width, height));
  // The splitters hand out the handle's width; the list panel is a third within that, or as wide
  // as its list's columns where a third is too narrow for them.
  ExpectListPanelWidth(width);
  // With no stored options, these defaults apply and the speed and XY buttons match them.
  EXPECT_EQ(AppOptions.Speed, 1);
  EXPECT_TRUE(AppOptions.ZoomAllOnSelect);
  EXPECT_TRUE(AppOptions.XIsTime);
  EXPECT_EQ(AppOptions.Search, 1);
  EXPECT_TRUE(Form->SpeedToolButtons[1]->isChecked());
  EXPECT_TRUE(Form->XYToolButton->isChecked());
}

TEST_F(MainFormSettingsTest, ValuesComeBackAsTheyWereSaved) {
  // fStore is the memory settings store the window reads at start-up and writes when destroyed.
  shared::TMemorySettings& s = fStore;
  s.WriteInteger("MainForm", "WindowState", 0);
  s.WriteInteger("MainForm", "Top", 20);
  s.WriteInteger("MainForm", "Left", 30);
  s.WriteInteger("MainForm", "Width", 700);
  s.WriteInteger("MainForm", "Height", 500);
  s.WriteInteger("List", "Width", 200);
  s.WriteInteger("Options", "Speed", 2);
  s.WriteBool("Options", "ShowInstantCenters", true);
  s.WriteBool("Options", "ZoomAllOnSelect", false);
  s.WriteBool("Options", "IsPolar", true);
  s.WriteBool("Options", "XIsTime", false);
  s.WriteInteger("Options", "Search", 2);
  Start();
  EXPECT_EQ(Form->pos(), QPoint(30, 20));
  EXPECT_EQ(Form->size(), QSize(700, 500));
  EXPECT_EQ(AppOptions.Speed, 2);
  EXPECT_TRUE(AppOptions.ShowInstantCenters);
  EXPECT_FALSE(AppOptions.ZoomAllOnSelect);
  EXPECT_TRUE(AppOptions.IsPolar);
  EXPECT_FALSE(AppOptions.XIsTime);
  EXPECT_EQ(AppOptions.Search, 2);
  // The search budget is derived from the Search setting. The test fixes its value for setting 2.
  EXPECT_EQ(AppOptions.SearchBudget(), 600000);
  // The buttons show the options.
  EXPECT_TRUE(Form->SpeedToolButtons[2]->isChecked());
  EXPECT_TRUE(Form->PolarToolButton->isChecked());
  EXPECT_TRUE(Form->Canvas(0).Polar);
  EXPECT_FALSE(Form->ZoomAllOnSelectToolButton->isChecked());
  EXPECT_FALSE(Form->XIsTimeToolButton->isChecked());
  const int listWidth = Form->PanelLeft->width();
  // The kept list width may differ by the splitter handle's width, which the splitter gives to one
  // side.
  EXPECT_NEAR(listWidth, 200, Form->MainSplitter->handleWidth() + 1);

  // The store is emptied before the window is destroyed, so every value read below was written by
  // the destructor.
  s.Values.clear();
  Form.reset();
  EXPECT_EQ(s.ReadInteger("MainForm", "WindowState", -1), 0);
  EXPECT_EQ(s.ReadInteger("MainForm", "Top", -1), 20);
  EXPECT_EQ(s.ReadInteger("MainForm", "Left", -1), 30);
  EXPECT_EQ(s.ReadInteger("MainForm", "Width", -1), 700);
  EXPECT_EQ(s.ReadInteger("MainForm", "Height", -1), 500);
  EXPECT_EQ(s.ReadInteger("List", "Width", -1), listWidth);
  EXPECT_EQ(s.ReadInteger("Options", "Speed", -1), 2);
  EXPECT_TRUE(s.ReadBool("Options", "ShowInstantCenters", false));
  EXPECT_FALSE(s.ReadBool("Options", "ZoomAllOnSelect", true));
  EXPECT_TRUE(s.ReadBool("Options", "IsPolar", false));
  EXPECT_FALSE(s.ReadBool("Options", "XIsTime", true));
  EXPECT_EQ(s.ReadInteger("Options", "Search", -1), 2);
  // Both heights are written even though none was stored before this start.
  EXPECT_TRUE(s.ValueExists("List", "Height"));
  EXPECT_TRUE(s.ValueExists("Graph", "Height"));
  // Closing hides both drawings for the next start.
  EXPECT_FALSE(AppOptions.ShowGroundDrawing);
  EXPECT_FALSE(AppOptions.ShowOutputLinkDrawing);
}

// Start, exit, start, exit with nothing touched: every stored size and splitter position comes
// back as it was kept, from the defaults of a first start or from a kept layout, also with the
// list or the graph panel hidden at exit.
TEST_F(MainFormSettingsTest, AKeptLayoutComesBackExactlyOverStartsAndExits) {
  // Reads the seven stored layout values, with -1 for any that are missing, so a layout can be
  // compared as a whole.
  const auto layout = [this] {
    std::map<std::string, int> values;
    for (const auto& [section, name] : std::vector<std::pair<std::string, std::string>>{
             {"MainForm", "Top"}, {"MainForm", "Left"}, {"MainForm", "Width"}, {"MainForm", "Height"},
             {"List", "Width"}, {"List", "Height"}, {"Graph", "Height"}})
      values[section + "." + name] = fStore.ReadInteger(section, name, -1);
    return values;
  };
  struct TCase {
    const char* Name;
    bool Kept;
    bool HideList;
    bool HideGraph;
    // A stored window state. 0 gives a normal window and 2 a maximised one, as the maximised check
    // below expects.
    int State;
  };
  const TCase cases[] = {{"defaults of a first start", false, false, false, 0},
                         {"a kept layout", true, false, false, 0},
                         {"list hidden at exit", true, true, false, 0},
                         {"graph hidden at exit", true, false, true, 0},
                         {"maximised", true, false, false, 2}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    fStore.Values.clear();
    if (c.Kept) {
      fStore.WriteInteger("MainForm", "Top", 20);
      fStore.WriteInteger("MainForm", "Left", 30);
      fStore.WriteInteger("MainForm", "Width", 900);
      fStore.WriteInteger("MainForm", "Height", 714);
      fStore.WriteInteger("List", "Width", 310);
      fStore.WriteInteger("List", "Height", 476);
      fStore.WriteInteger("Graph", "Height", 170);
      fStore.WriteInteger("MainForm", "WindowState", c.State);
    }
    // For a first start every entry is -1. After the first exit the values that exit wrote replace
    // them and become the layout later runs must reproduce.
    std::map<std::string, int> kept = layout();
    for (int run = 0; run < 3; ++run) {
      SCOPED_TRACE(run);
      Start();
      // The window takes its state and size from the platform.
      QApplication::processEvents();
      EXPECT_EQ(Form->isMaximized(), c.State == 2);
      // On run 0 of a first start nothing was kept yet, so the sizes can only be checked from the
      // second run on.
      if (c.Kept || run > 0) {
        EXPECT_EQ(Form->PanelLeft->width(), kept["List.Width"]);
        EXPECT_EQ(Form->StringGrid1->height(), kept["List.Height"]);
        // Unless the graph's tab rows need more than was kept in a window this narrow.
        EXPECT_EQ(Form->GraphTabControl->height(),
                  std::max(kept["Graph.Height"], Form->GraphTabControl->minimumSizeHint().height()));
      }
      // Hiding the list or graph just before exit must not change the sizes stored for them.
      if (c.HideList) Form->ShowListToolButton->trigger();
      if (c.HideGraph) Form->ShowGraphToolButton->trigger();
      Form.reset();
      if (!c.Kept && run == 0) kept = layout();
      EXPECT_EQ(layout(), kept);
      // Both panels are switched back on in the options, so each run starts with the list and
      // graph shown.
      AppOptions.ShowList = true;
      AppOptions.ShowGraph = true;
    }
  }
}

// A layout moved by the user is kept as it was left and comes back so.
TEST_F(MainFormSettingsTest, AMovedSplitterIsKeptAsLeft) {
  Start();
  // Mouse drags on a splitter handle need the window mapped on screen. Events sent before that
  // would miss the handle.
  ASSERT_TRUE(QTest::qWaitForWindowExposed(Form.get()));
  // The user drags each splitter's handle by the amount given.
  const auto drag = [](QSplitter* splitter, int by) {
    // Handle 1 sits between a splitter's two panels. Pressing at its centre, moving and releasing
    // moves the boundary by the given amount.
    QSplitterHandle* handle = splitter->handle(1);
    const QPoint from = handle->rect().center();
    const QPoint to = from + (splitter->orientation() == Qt::Horizontal ? QPoint(by, 0) : QPoint(0, by));
    QTest::mousePress(handle, Qt::LeftButton, {}, from);
    QTest::mouseMove(handle, to);
    QTest::mouseRelease(handle, Qt::LeftButton, {}, to);
  };
  const int list = Form->PanelLeft->width(), grid = Form->StringGrid1->height(),
            graph = Form->GraphTabControl->height();
  drag(Form->MainSplitter, -25);
  // Moving these handles down shrinks the grid, and moving them up grows the graph, so both panels
  // lie below their handles.
  drag(Form->LeftSplitter, 40);
  drag(Form->RightSplitter, -30);
  // ASSERT is used because the stored values below mean nothing if the drag itself did not land.
  ASSERT_EQ(Form->PanelLeft->width(), list - 25);
  ASSERT_EQ(Form->StringGrid1->height(), grid - 40);
  ASSERT_EQ(Form->GraphTabControl->height(), graph + 30);
  Form.reset();
  EXPECT_EQ(fStore.ReadInteger("List", "Width", -1), list - 25);
  EXPECT_EQ(fStore.ReadInteger("List", "Height", -1), grid - 40);
  EXPECT_EQ(fStore.ReadInteger("Graph", "Height", -1), graph + 30);
  Start();
  QApplication::processEvents();
  EXPECT_EQ(Form->PanelLeft->width(), list - 25);
  EXPECT_EQ(Form->StringGrid1->height(), grid - 40);
  EXPECT_EQ(Form->GraphTabControl->height(), graph + 30);
}

// A window quit minimised keeps the bounds it had before, and comes back at them; a stored state
// that names none is a normal window.
TEST_F(MainFormSettingsTest, AMinimisedWindowComesBackAtItsBounds) {
  struct TCase {
    int State;
    bool Minimised;
  };
  const std::pair<const char*, int> bounds[] = {{"Top", 20}, {"Left", 30}, {"Width", 700}, {"Height", 500}};
  // State 1 is a minimised window. State 7 is none of the known states and must give a normal
  // window.
  for (const TCase c : {TCase{1, true}, TCase{7, false}}) {
    SCOPED_TRACE(c.State);
    shared::TMemorySettings& s = fStore;
    s.Values.clear();
    s.WriteInteger("MainForm", "WindowState", c.State);
    for (const auto& [name, value] : bounds) s.WriteInteger("MainForm", name, value);
    Start();
    EXPECT_EQ(Form->isMinimized(), c.Minimised);
    // The normal geometry keeps the stored bounds even while the window is minimised.
    EXPECT_EQ(Form->normalGeometry().size(), QSize(700, 500));
    Form->setWindowState(Qt::WindowMinimized);
    // The store is cleared so the state and bounds read afterwards are those the destructor wrote
    // for a minimised window.
    s.Values.clear();
    Form.reset();
    EXPECT_EQ(s.ReadInteger("MainForm", "WindowState", -1), 1);
    for (const auto& [name, value] : bounds) EXPECT_EQ(s.ReadInteger("MainForm", name, -1), value) << name;
  }
}

TEST_F(MainFormSettingsTest, AMaximisedWindowWritesOnlyItsState) {
  shared::TMemorySettings& s = fStore;
  s.WriteInteger("MainForm", "Top", 11);
  s.WriteInteger("MainForm", "Left", 12);
  s.WriteInteger("MainForm", "Width", 613);
  s.WriteInteger("MainForm", "Height", 414);
  Start();
  Form->showMaximized();
  // A maximised window writes its state only. The normal bounds stored before it stay untouched.
  Form.reset();
  EXPECT_EQ(s.ReadInteger("MainForm", "WindowState", -1), 2);
  EXPECT_EQ(s.ReadInteger("MainForm", "Top", -1), 11);
  EXPECT_EQ(s.ReadInteger("MainForm", "Left", -1), 12);
  EXPECT_EQ(s.ReadInteger("MainForm", "Width", -1), 613);
  EXPECT_EQ(s.ReadInteger("MainForm", "Height", -1), 414);
  // The next start is maximised again and keeps the stored normal geometry for later.
  Start();
  EXPECT_TRUE(Form->isMaximized());
  Form.reset();
  // The second run is maximised too and again leaves the kept normal width alone.
  EXPECT_EQ(s.ReadInteger("MainForm", "Width", -1), 613);
}

TEST_F(MainFormSettingsTest, TheQuickTutorialResetsTheLayout) {
  fStore.WriteInteger("MainForm", "Width", 500);
  fStore.WriteInteger("MainForm", "Left", 40);
  Start();
  // The tutorial ignores the stored position and width and puts the window at the origin with the
  // first-start size.
  Form->HelpQuickTutorialClick();
  EXPECT_EQ(Form->pos(), QPoint(0, 0));
  // The no-argument FirstBounds is taken for the window's current screen.
  EXPECT_EQ(Form->size(), Form->FirstBounds().size());
  ExpectListPanelWidth(Form->width());
}

TEST_F(MainFormTest, RecentFilesFollowTheOpenedProjects) {
  const std::string a = File("a.vesk");
  const std::string b = File("b.vesk");
  const std::string c = File("c.vesk");
  struct TStep {
    std::string Open;
    std::string Recent1;
    std::string Recent2;
  };
  // Opening recent file 1 or 2 again leaves the order as it is; a new name goes first.
  const TStep steps[] = {{a, a, ""}, {b, b, a}, {b, b, a}, {a, b, a}, {c, c, b}};
  Start();
  for (const TStep& step : steps) {
    Dialogs->PickedFile = shared::FromPath(step.Open);
    // The fake returns PickedFile as the chosen name, so each FileOpen reads exactly that path.
    ASSERT_TRUE(Form->FileOpen());
    EXPECT_EQ(Form->ProjectName(), step.Open);
    EXPECT_EQ(ProgramInfo().LastOpened1, step.Recent1);
    EXPECT_EQ(ProgramInfo().LastOpened2, step.Recent2);
  }
  // Reopening a recent file still reads it. All five opens reach the store.
  EXPECT_EQ(Store->Reads, (std::vector<std::string>{a, b, b, a, c}));
  const TFileRequest& request = Dialogs->Requests.front();
  EXPECT_EQ(request.Title, "Open");
  EXPECT_EQ(request.Filter, "Vesk files (*.vesk)|*.vesk;*.vsk|All files (*.*)|*.*");
  EXPECT_EQ(request.FilterIndex, 1);
  EXPECT_EQ(request.DefaultExt, "vesk");
  EXPECT_EQ(Form->windowTitle(), "Vesk Professional - c.vesk");
  // The data folder follows the opened file.
  EXPECT_EQ(ProgramInfo().DataDir, shared::ToPath(Dir.path()) + "/");

  // Opening the File menu refreshes the recent items from the program information. The items show
  // "&n" plus the file name and carry the full path as their tooltip.
  Form->FileMenuClick();
  EXPECT_TRUE(Form->FileLastOpened1Item->isVisible());
  EXPECT_EQ(Form->FileLastOpened1Item->text(), "&1 c.vesk");
  EXPECT_EQ(Form->FileLastOpened2Item->text(), "&2 b.vesk");
  EXPECT_EQ(Form->FileLastOpened1Item->toolTip(), shared::FromPath(c));
}

TEST_F(MainFormTest, RecentFileItemsOpenOrDropTheirEntry) {
  const std::string a = File("a.vesk");
  const std::string b = File("b.vesk");
  const std::string gone = File("gone.vesk", false);
  struct TCase {
    const char* Name;
    std::string Recent1, Recent2;
    int Tag;
    std::string Read;  // empty: nothing read
    std::string After1, After2;
    const char* Caption;
  };
  const TCase cases[] = {
      {"entry 1 opens", a, b, 1, a, a, b, "Vesk Professional - a.vesk"},
      {"entry 2 opens, order kept", a, b, 2, b, a, b, "Vesk Professional - b.vesk"},
      {"missing entry 1: entry 2 moves up", gone, b, 1, "", b, "", "Vesk Professional - Untitled"},
      {"missing entry 2 is emptied", a, gone, 2, "", a, "", "Vesk Professional - Untitled"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    Start();
    // The recent entries are set after Start, so they come from this case and not from the
    // start-up.
    ProgramInfo().LastOpened1 = c.Recent1;
    ProgramInfo().LastOpened2 = c.Recent2;
    // Clicking a missing entry still returns true. It reads nothing, drops the entry and reports
    // no error.
    EXPECT_TRUE(Form->FileLastOpenedClick(c.Tag));
    EXPECT_EQ(Store->Reads, c.Read.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.Read});
    EXPECT_EQ(ProgramInfo().LastOpened1, c.After1);
    EXPECT_EQ(ProgramInfo().LastOpened2, c.After2);
    EXPECT_EQ(Form->windowTitle(), c.Caption);
    EXPECT_TRUE(Errors.empty());
  }
  // Empty entries hide their items and the separator with the first.
  ProgramInfo().LastOpened1.clear();
  ProgramInfo().LastOpened2.clear();
  Form->FileMenuClick();
  EXPECT_FALSE(Form->FileLastOpened1Item->isVisible());
  EXPECT_FALSE(Form->FileLastOpened2Item->isVisible());
  EXPECT_FALSE(Form->FileRecentSeparator->isVisible());
}

TEST_F(MainFormTest, AnEmptyProjectTitleTakesTheFileName) {
  const std::string gear = File("gear.vesk");
  Start(shared::FromPath(gear));
  // The project information dialog's empty title takes the name of the file read.
  EXPECT_EQ(ProjectInfo->Info.Title, "gear.vesk");
  // A new project resets the information; an existing title is kept on the next open.
  Form->FileNew();
  // FileNew clears the project information, title included.
  EXPECT_TRUE(ProjectInfo->Info.Title.empty());
  ProjectInfo->Info.Title = "Press linkage";
  Dialogs->PickedFile = shared::FromPath(gear);
  Form->FileOpen();
  // FileOpen starts a new project first, which clears the title, then takes the file's name.
  EXPECT_EQ(ProjectInfo->Info.Title, "gear.vesk");
}

// A project with unsaved changes, then one command; what was asked, saved and kept.
TEST_F(MainFormTest, SaveQuestionOutcomes) {
  const std::string existing = File("gear.vesk");
  const std::string other = File("other.vesk");
  const std::string fresh = File("fresh.vesk", false);
  struct TCase {
    const char* Name;
    bool Untitled;
    std::vector<TAnswer> Answers;
    std::string Picked;  // in Save As; empty cancels
    bool FailWrite;
    bool Proceeds;
    std::string Written;  // empty: nothing written
  };
  const TCase cases[] = {
      {"No drops the changes", false, {TAnswer::No}, "", false, true, ""},
      {"Cancel keeps the project", false, {TAnswer::Cancel}, "", false, false, ""},
      {"Yes saves to its file", false, {TAnswer::Yes}, "", false, true, existing},
      {"Yes on Untitled asks for a name", true, {TAnswer::Yes}, fresh, false, true, fresh},
      {"Save As cancelled cancels the command", true, {TAnswer::Yes}, "", false, false, ""},
      {"Replace declined cancels the command", true, {TAnswer::Yes, TAnswer::No}, other, false, false, ""},
      {"Replace accepted writes", true, {TAnswer::Yes, TAnswer::Yes}, other, false, true, other},
      {"a failed write cancels the command", false, {TAnswer::Yes}, "", true, false, ""},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    Start(c.Untitled ? QString() : shared::FromPath(existing));
    // An earlier case may have written fresh.vesk. Removing it keeps a later case from meeting a
    // replace question it did not expect.
    std::remove(fresh.c_str());
    const std::string before = Form->ProjectName();
    // The project is marked changed, so FileNew must first ask "Save ?".
    Form->Modified = true;
    // The fake hands out answers in order. Case 6's second answer declines the replace question
    // for other.vesk, which exists.
    Dialogs->Answers.assign(c.Answers.begin(), c.Answers.end());
    Dialogs->PickedFile = shared::FromPath(c.Picked);
    Store->FailWrite = c.FailWrite;
    Errors.clear();
    EXPECT_EQ(Form->FileNew(), c.Proceeds);
    EXPECT_EQ(Dialogs->Questions.front(), "Save ?");
    // An empty answer queue means the window asked exactly as many questions as the case gave
    // answers.
    EXPECT_TRUE(Dialogs->Answers.empty());
    EXPECT_EQ(Store->Writes, c.Written.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.Written});
    // Only the failing write reports an error. A cancel or a declined replace is silent.
    EXPECT_EQ(Errors.size(), c.FailWrite ? 1u : 0u);
    if (c.Proceeds) {
      EXPECT_EQ(Form->ProjectName(), "Untitled");
      EXPECT_FALSE(Form->IsProjectModified());
    } else {
      // Nothing thrown away, the name unchanged.
      EXPECT_EQ(Form->ProjectName(), before);
      EXPECT_TRUE(Form->IsProjectModified());
    }
  }
}

TEST_F(MainFormTest, NothingModifiedAsksNothing) {
  Start();
  // With nothing changed, AskSave answers No on the window's behalf without asking.
  EXPECT_EQ(Form->AskSave(), TAnswer::No);
  EXPECT_TRUE(Dialogs->Questions.empty());
  // Each owned object's change counts.
  const std::vector<std::function<void()>> changes = {
      [this] { Form->Modified = true; },
      [this] { Form->Curve().SetModified(true); },
      [this] { Form->GroundAreas().SetModified(true); },
      [this] { Form->CouplerAreas().SetModified(true); },
      [] { Drawing().SetModified(true); },
  };
  for (size_t i = 0; i < changes.size(); ++i) {
    // Each change is tried alone on a clean new project, so every flag is shown to count by
    // itself.
    Form->NewProject();
    ASSERT_FALSE(Form->IsProjectModified()) << i;
    changes[i]();
    EXPECT_TRUE(Form->IsProjectModified()) << i;
  }
  // The last change set the flag on Drawing(), which is reached outside the form. A final new
  // project clears it again.
  Form->NewProject();
}

TEST_F(MainFormTest, SaveAsTakesTheNameOnlyAfterAWriteThatWorked) {
  Start();
  const std::string target = File("target.vesk", false);
  Dialogs->PickedFile = shared::FromPath(target);
  Store->FailWrite = true;
  // The failed write leaves the name, caption and recent list as they were. The error names the
  // target file.
  EXPECT_FALSE(Form->FileSaveAs());
  EXPECT_EQ(Form->ProjectName(), "Untitled");
  EXPECT_EQ(Form->windowTitle(), "Vesk Professional - Untitled");
  EXPECT_TRUE(ProgramInfo().LastOpened1.empty());
  ASSERT_EQ(Errors.size(), 1u);
  EXPECT_TRUE(Errors[0].contains("target.vesk"));

  Store->FailWrite = false;
  // The first write succeeded earlier this way, and on success the name, caption and recent entry
  // all take the new file.
  EXPECT_TRUE(Form->FileSaveAs());
  EXPECT_EQ(Form->ProjectName(), target);
  EXPECT_EQ(Form->windowTitle(), "Vesk Professional - target.vesk");
  EXPECT_EQ(ProgramInfo().LastOpened1, target);
  const TFileRequest& request = Dialogs->Requests.back();
  EXPECT_EQ(request.Title, "Save");
  EXPECT_EQ(request.DefaultExt, "vesk");
  // The Save dialog is offered the current project name, which here is still "Untitled".
  EXPECT_EQ(request.FileName, "Untitled");
  // The replace question names the file.
  Dialogs->Answers = {TAnswer::No};
  // The target now exists from the last write, so Save As asks to replace it, and No ends the
  // command.
  EXPECT_FALSE(Form->FileSaveAs());
  EXPECT_EQ(Dialogs->Questions.back(), shared::FromPath(target) + " already exists !\nReplace ?");
  // Save on a named project writes without a dialog.
  const size_t picks = Dialogs->Requests.size();
  EXPECT_TRUE(Form->FileSave());
  EXPECT_EQ(Dialogs->Requests.size(), picks);
  EXPECT_EQ(Store->Writes.back(), target);
}

TEST_F(MainFormTest, CancelInSaveKeepsTheWindowOpen) {
  Start();
  Form->Curve().SetModified(true);
  Dialogs->Answers = {TAnswer::Cancel};
  // The curve change marks the project. Cancel to "Save ?" refuses the close and the window stays
  // visible.
  EXPECT_FALSE(Form->close());
  EXPECT_TRUE(Form->isVisible());
  Dialogs->Answers = {TAnswer::No};
  EXPECT_TRUE(Form->close());
}

TEST_F(MainFormTest, HelpGoesThroughTheShell) {
  Start();
  ProgramInfo().MailAddress = "sales@orvane.example";
  ProgramInfo().MailSubject = "Vesk";
  ProgramInfo().ManualPath = File("manual.pdf", false);
  ProgramInfo().ProductURL = "https://orvane.example/vesk";
  ProgramInfo().FeedbackURL = "https://orvane.example/feedback";
  // The mail target is built as mailto:address?subject=subject from the program information.
  Form->HelpEmailOrvaneClick();
  // The manual file does not exist yet, so the product page is opened in its place.
  Form->HelpUsersGuideClick();  // no manual: the product page
  File("manual.pdf");
  Form->HelpUsersGuideClick();
  Form->HelpFeedbackItemClick();
  EXPECT_EQ(Opened, (std::vector<std::string>{"mailto:sales@orvane.example?subject=Vesk", "https://orvane.example/vesk",
                                              ProgramInfo().ManualPath, "https://orvane.example/feedback"}));
}

// With nothing on the desktop to open them, Help > Manual and Help > Feedback say what they
// tried and that nothing opened it.
TEST_F(MainFormTest, HelpItemsThatNothingOpensSaySo) {
  Start();
  const std::string manual = File("manual.pdf", false);
  ProgramInfo().ManualPath = manual;
  ProgramInfo().ProductURL = "https://orvane.example/vesk";
  ProgramInfo().FeedbackURL = "https://orvane.example/feedback";
  // This shell reports failure for every target, so each command must tell the user what it tried.
  shared::SetShellOpen([this](const std::string& target) {
    Opened.push_back(target);
    return false;
  });
  const QString name = QString::fromStdString(manual);
  Form->HelpUsersGuideItem->trigger();  // no manual: the product page, which nothing opens
  File("manual.pdf");
  Form->HelpUsersGuideItem->trigger();
  Form->HelpFeedbackItem->trigger();
  EXPECT_EQ(Opened, (std::vector<std::string>{"https://orvane.example/vesk", manual, "https://orvane.example/feedback"}));
  // The first message names both the missing manual and the product page that could not be opened.
  EXPECT_EQ(Infos, (std::vector<QString>{
                       "The manual " + name +
                           " was not found, and the product's web page https://orvane.example/vesk could not be "
                           "opened: the desktop has no program for it.",
                       "The manual " + name + " could not be opened: the desktop has no program for it.",
                       "The feedback page https://orvane.example/feedback could not be opened: the desktop has no "
                       "program for it."}));
  EXPECT_TRUE(Errors.empty());
}

// Help opens the help file through the desktop; without one, or with nothing to open it, the
// window says so, from the menu and from a dialog's Help button alike.
TEST_F(MainFormTest, HelpWithoutAHelpFileSaysSo) {
  Start();
  const std::string help = File("veskhelp.hlp", false);
  ProgramInfo().HelpPath = help;
  const QString name = QString::fromStdString(help);
  // Help can be reached from the menu, the options dialog and the project information dialog. All
  // three must give the same message and send nothing to the shell.
  Form->HelpContentsItem->trigger();
  Form->SynthOptionsDlg().HelpBtn->click();
  shared::TProjectInfoDialog projectInfo(Form.get());
  // A local project dialog is handed in and taken back before it is destroyed, so the form never
  // holds its address past its life.
  Form->SetProjectInfoDialog(&projectInfo);
  projectInfo.HelpButton->click();
  Form->SetProjectInfoDialog(nullptr);
  EXPECT_TRUE(Opened.empty());
  EXPECT_EQ(Infos, std::vector<QString>(3, "No help is installed: the help file " + name + " was not found."));

  File("veskhelp.hlp");
  Infos.clear();
  Form->HelpContentsItem->trigger();
  EXPECT_EQ(Opened, std::vector<std::string>{help});
  EXPECT_TRUE(Infos.empty());
  // From here the shell fails. The Search item reports that the help file could not be opened.
  shared::SetShellOpen([](const std::string&) { return false; });
  Form->HelpSearchItem->trigger();
  EXPECT_EQ(Infos, std::vector<QString>{"The help file " + name + " could not be opened: the desktop has no program "
                                        "for it."});
}

// The file dialogs start in the folder of the last project; until there is one, or when it has
// gone, in the user's documents folder and never in the program's own folder.
TEST_F(MainFormTest, FileDialogsStartInTheDocumentsFolderUntilAProjectIsOpened) {
  struct TCase {
    const char* Name;
    std::string DataDir;
    std::string Expected;
  };
  const std::string kept = shared::ToPath(Dir.path()) + "/";
  const TCase cases[] = {
      {"the program's folder", "", shared::DocumentsFolder()},
      {"no folder", "", shared::DocumentsFolder()},
      {"a folder that has gone", kept + "gone/", shared::DocumentsFolder()},
      {"the last project's folder", kept, kept},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    // The program's folder is known only when the test runs, so that case reads ExeDir here
    // instead of from the table.
    ProgramInfo().DataDir = c.Name == std::string("the program's folder") ? ProgramInfo().ExeDir : c.DataDir;
    Start();
    EXPECT_EQ(ProgramInfo().DataDir, c.Expected);
    // An empty pick cancels the open dialog, but the request, with its starting folder, is still
    // recorded.
    Dialogs->PickedFile.clear();
    Form->FileOpenItem->trigger();
    ASSERT_FALSE(Dialogs->Requests.empty());
    EXPECT_EQ(Dialogs->Requests.back().InitialDir.toStdString(), c.Expected);
  }
}

TEST_F(MainFormTest, OptionsCommandEditsTheOptionsWithTheCurve) {
  Start();
  // The options dialog is driven inside the modal hook: a check box is ticked, the third search
  // choice is picked and OK is clicked, so its result comes back as accepted.
  OnModal = [this](QDialog& dialog) {
    auto* options = dynamic_cast<TSynthOptionsDlg*>(&dialog);
    EXPECT_NE(options, nullptr);
    if (!options) return 0;
    // The dialog sees the window's curve.
    EXPECT_EQ(SynthOptions.Spline, &Form->Curve());
    dialog.show();
    options->MaxLinkLengthBox->setChecked(true);
    options->SearchRadios[2]->setChecked(true);
    options->OKBtn->click();
    return dialog.result();
  };
  ASSERT_FALSE(SynthOptions.MaxLinkLengthOn);
  Form->SynthesisOptionsItem->trigger();
  ASSERT_EQ(Shown.size(), 1u);
  EXPECT_TRUE(SynthOptions.MaxLinkLengthOn);
  // The third search radio button becomes Search 2 in the application options.
  EXPECT_EQ(AppOptions.Search, 2);
  EXPECT_TRUE(Errors.empty());
}

// Both area lists draw the line up to which a pivot may lie outside them, at the option the
// window starts with and at the one the options dialog's OK sets.
TEST_F(MainFormTest, TheAreaListsCarryTheOutsideAreaOption) {
  // Set before Start, so the area lists are created with it.
  SynthOptions.MaxDistToArea = 4;
  Start();
  EXPECT_EQ(Form->GroundAreas().MaxDistToArea, 4.0);
  EXPECT_EQ(Form->CouplerAreas().MaxDistToArea, 4.0);
  // Adding without selecting keeps the drawing to the plain area outline.
  Form->GroundAreas().SelectOnAdd = false;
  Form->GroundAreas().Add(std::make_unique<TArea>(0.0, 0.0, 1.0, 0.5));
  vesktest::TSynthView view;
  Form->GroundAreas().Draw(view.canvas);
  // At 100 pixels a unit about (200, 200), y up: the area widened by its width and height.
  EXPECT_TRUE(view.box.Screen.Logged({"Pen FF00FF 1 2", "M 100,250", "L 400,250", "L 400,100", "L 100,100", "L 100,250"}));

  struct TCase {
    bool ok;
    double expected;
  };
  // Cancel must leave 4.0 in both lists. OK with the spin box at 50 gives both lists 1.5.
  for (const TCase c : {TCase{false, 4.0}, TCase{true, 1.5}}) {
    OnModal = [&](QDialog& dialog) {
      auto* options = dynamic_cast<TSynthOptionsDlg*>(&dialog);
      if (!options) return 0;
      dialog.show();
      options->OutsideAreaSpin->setValue(50);
      (c.ok ? options->OKBtn : options->CancelBtn)->click();
      return dialog.result();
    };
    Form->SynthesisOptionsItem->trigger();
    EXPECT_EQ(Form->GroundAreas().MaxDistToArea, c.expected) << c.ok;
    EXPECT_EQ(Form->CouplerAreas().MaxDistToArea, c.expected) << c.ok;
  }
}

TEST_F(MainFormTest, UnitsAndAboutOpenTheirDialogs) {
  Start();
  // The About box lives only while it is shown.
  std::vector<QString> names;
  // The About box is destroyed after showing, so its name is taken while it is still alive.
  OnModal = [&](QDialog& dialog) {
    names.push_back(dialog.objectName());
    return 0;
  };
  Form->ViewUnitsItem->trigger();
  Form->HelpAboutItem->trigger();
  ASSERT_EQ(Shown.size(), 2u);
  // The units dialog belongs to the form and survives showing, so its address matches
  // ConvertDlg().
  EXPECT_EQ(Shown[0], static_cast<QDialog*>(&Form->ConvertDlg()));
  EXPECT_EQ(names[1], "AboutDlg");
  // The units dialog reads and writes the shared units key.
  EXPECT_EQ(shared::Convert().RegistryKey(), "Software\\Orvane\\Convert");
}

// The program's start-up step gives the About box the build date in the user's short date form
// and the units the user's decimal separator, though the program information came first.
TEST_F(MainFormTest, AboutShowsTheBuildDateInTheUsersForm) {
  // The default locale in effect before the test, put back at the end so other tests keep their
  // locale.
  const QLocale saved;
  QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
  const std::filesystem::path program = shared::ProgramFile();
  ASSERT_FALSE(program.empty());
  {
    // Desktop services are made here with the build date and the program file. They cover only
    // this block, and the form is destroyed inside it, before the services end.
    shared::TDesktopServices desktop(ProgramInfo().ExeDir, shared::Convert(), ProgramInfo().BuildDate, program);
    Start();
    QString date;
    OnModal = [&](QDialog& dialog) {
      if (auto* label = dialog.findChild<QLabel*>("DateLabel")) date = label->text();
      return 0;
    };
    Form->HelpAboutItem->trigger();
    // The build date is the program file's last-modified date. Under the German locale the short
    // form is day.month.two-digit-year with leading zeros.
    const QDate written = QFileInfo(shared::FromPath(program.string())).lastModified().date();
    EXPECT_EQ(date, QStringLiteral("%1.%2.%3")
                        .arg(written.day(), 2, 10, QLatin1Char('0'))
                        .arg(written.month(), 2, 10, QLatin1Char('0'))
                        .arg(written.year() % 100, 2, 10, QLatin1Char('0')));
    // The units take the locale's decimal separator, a comma here.
    EXPECT_EQ(shared::Convert().DecimalSeparator, ',');
    Form.reset();
  }
  QLocale::setDefault(saved);
}

TEST_F(MainFormTest, NewProjectClearsTheModel) {
  Start();
  Form->Curve().Add(std::make_unique<TPrePoint>(0.0, 0.0));
  Form->Curve().Add(std::make_unique<TPrePoint>(0.1, 0.0));
  Form->GroundAreas().Add(std::make_unique<TArea>(0.0, 0.0, 0.1, 0.1));
  // A progress count is set too, so the test can show that a new project clears it.
  Form->Progress().Count = 12;
  Drawing().Clear();
  ProjectInfo->Info.Author = "A. Designer";
  // All modified flags are cleared, so FileNew proceeds without a save question.
  Form->Curve().SetModified(false);
  Form->GroundAreas().SetModified(false);
  Drawing().SetModified(false);
  ASSERT_TRUE(Form->FileNew());
  EXPECT_EQ(Form->Curve().Count(), 0);
  EXPECT_EQ(Form->GroundAreas().Count(), 0);
  EXPECT_EQ(Form->Progress().Count, 0);
  // Clearing the drawing is not the end state: a new project puts a default outline back and
  // leaves it unmodified.
  EXPECT_GT(Drawing().Count(), 0);  // the default outline
  EXPECT_FALSE(Drawing().GetModified());
  EXPECT_TRUE(ProjectInfo->Info.Author.empty());
  EXPECT_EQ(Form->windowTitle(), "Vesk Professional - Untitled");
  // While closing, a new project changes nothing.
  Form->Curve().Add(std::make_unique<TPrePoint>(0.2, 0.0));
  // With Closing set, NewProject keeps the model as it is. The point added above survives.
  Form->Closing = true;
  Form->NewProject();
  EXPECT_EQ(Form->Curve().Count(), 1);
  Form->Closing = false;
}


TEST_F(MainFormTest, AfterAReadGenerationMakesTheTypeShownDown) {
  const std::string good = File("good.vesk");
  Start();
  // A list read leaves its own new type at the four-bar, as the real reader does; a read that
  // fails does too.
  for (const bool fails : {false, true}) {
    SCOPED_TRACE(fails);
    // The button whose data is type 1 is put down before each open.
    Form->MechButtons[1]->trigger();
    Store->During = [this, fails] {
      // The reader leaves the list's new type at 0. The window must still make the next type
      // follow the button that is down.
      Form->Solutions().NewType = 0;
      // A failed read may change which button is down. It must still make the list's new type
      // match that button's data.
      if (fails) throw std::runtime_error("File read error in TMechanismList!");
    };
    Dialogs->PickedFile = shared::FromPath(good);
    Form->FileOpen();
    // After a good read, button 1 stays down.
    EXPECT_TRUE(Form->MechButtons[1]->isChecked() || fails);
    const QAction* down = nullptr;
    for (const QAction* button : Form->MechButtons)
      if (button && button->isChecked()) down = button;
    ASSERT_NE(down, nullptr);
    EXPECT_EQ(Form->Solutions().NewType, down->data().toInt());
  }
}

// The type buttons follow the list read: the best solution's type is down and the next Start
// makes more of it. An empty list leaves the button that is down.
TEST_F(MainFormTest, AfterAReadTheTypeButtonsShowTheListsType) {
  const std::string good = File("good.vesk");
  Start();
  struct TCase {
    const char* name;
    std::vector<uint8_t> listed;  // best first
    int down;
  };
  const TCase cases[] = {
      {"an eight-bar list", {kEightbarType, kEightbarType}, kEightbarType},
      {"a mixed list", {kWatt1Type, kFourbarType, kSliderType}, kWatt1Type},
      {"no list", {}, kSliderType},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case starts with the slider button down. An empty list must leave it so.
    Form->MechButtons[kSliderType]->trigger();
    Store->During = [this, &c] {
      // Solutions are appended best first, and the type of the first decides which button goes
      // down.
      for (const uint8_t type : c.listed) {
        Form->Solutions().NewType = type;
        Form->Solutions().Append(Form->Solutions().CreateMechanism());
      }
      Form->Solutions().NewType = 0;  // as the real reader leaves it
    };
    Dialogs->PickedFile = shared::FromPath(good);
    // A read that appended solutions or areas may leave the project marked changed. That question
    // is answered No so the open goes ahead.
    if (Form->IsProjectModified()) Dialogs->Answers = {TAnswer::No};
    ASSERT_TRUE(Form->FileOpen());
    EXPECT_EQ(Form->Solutions().Count(), int32_t(c.listed.size()));
    for (const QAction* button : Form->MechButtons) {
      if (!button) continue;
      EXPECT_EQ(button->isChecked(), button->data().toInt() == c.down) << button->objectName().toStdString();
    }
    EXPECT_EQ(Form->Solutions().NewType, c.down);
    EXPECT_EQ(Form->NewType, c.down);
    // The next mechanism created is of the type now down, so Start would make more of it.
    EXPECT_EQ(Form->Solutions().CreateMechanism()->MechanismType, c.down);
  }
}

// A project of an earlier build may hold areas without width or height (a click without a drag):
// they restrict nothing, so the read drops them and says which; a project without them says
// nothing.
TEST_F(MainFormTest, AreasWithoutSizeAreDroppedFromAProjectReadWithANotice) {
  const std::string good = File("good.vesk");
  Start();
  struct TCase {
    const char* name;
    std::vector<std::array<double, 4>> ground, coupler;
    int groundLeft, couplerLeft;
    std::vector<QString> told;
  };
  // point has no width and no height, and line has width but no height. Both count as sizeless and
  // are dropped.
  const std::array<double, 4> sized = {0, 0, 0.1, 0.1}, point = {0.2, 0.2, 0.2, 0.2}, line = {0, 0.3, 0.1, 0.3};
  const TCase cases[] = {
      {"all sized", {sized, sized}, {sized}, 2, 1, {}},
      {"one ground point", {sized, point}, {}, 1, 0,
       {"The project's ground pivot area 2 had no width or height and was dropped: an area without size restricts "
        "nothing."}},
      {"several", {point, sized, line, point}, {line}, 1, 0,
       {"The project's ground pivot areas 1, 3 and 4 and coupler pivot area 1 had no width or height and were "
        "dropped: an area without size restricts nothing."}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    Infos.clear();
    // Areas are added as a reader would, then marked unmodified. Only the dropping can mark the
    // project changed.
    Store->During = [this, &c] {
      for (const auto& a : c.ground) Form->GroundAreas().Add(std::make_unique<TArea>(a[0], a[1], a[2], a[3]));
      for (const auto& a : c.coupler) Form->CouplerAreas().Add(std::make_unique<TArea>(a[0], a[1], a[2], a[3]));
      Form->GroundAreas().SetModified(false);
      Form->CouplerAreas().SetModified(false);
    };
    Dialogs->PickedFile = shared::FromPath(good);
    if (Form->IsProjectModified()) Dialogs->Answers = {TAnswer::No};
    ASSERT_TRUE(Form->FileOpen());
    EXPECT_EQ(Form->GroundAreas().Count(), c.groundLeft);
    EXPECT_EQ(Form->CouplerAreas().Count(), c.couplerLeft);
    // GetArea counts from 1. Every area left must have a size.
    for (int32_t i = 1; i <= Form->GroundAreas().Count(); ++i) EXPECT_FALSE(Form->GroundAreas().GetArea(i)->IsEmpty());
    // Dropped areas are counted by their position as read, from 1, per list. A single notice names
    // them all, and none is given when nothing was dropped.
    EXPECT_EQ(Infos, c.told);
    // Dropped, the project differs from its file.
    EXPECT_EQ(Form->IsProjectModified(), !c.told.empty());
  }
}

}  // namespace
}  // namespace vesk
