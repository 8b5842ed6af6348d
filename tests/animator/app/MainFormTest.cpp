// The main window driven headless: start-up, "Save ?" outcomes, saving, the clipboard watcher,
// settings and the exception handler. The view and the dialogs are fakes that record calls.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QDir>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScreen>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <deque>
#include <fstream>
#include <functional>
#include <optional>
#include <stdexcept>
#include <utility>

#include "animator/app/AppDialogs.h"
#include "animator/app/ExcelExportDlg.h"
#include "animator/app/InformationBox.h"
#include "animator/app/LanguageFile.h"
#include "animator/app/MainForm.h"
#include "animator/app/MessageMemo.h"
#include "shared/Clipboard.h"
#include "shared/Convert.h"
#include "shared/ProgramInfo.h"
#include "shared/Settings.h"
#include "shared/ShellOpen.h"
#include "shared/TabLine.h"
#include "shared/qt/Application.h"
#include "shared/qt/HTMLPrintDialog.h"
#include "shared/qt/ProjectInfoDialog.h"
#include "tests/animator/app/AppTestSupport.h"

namespace quillon {
namespace {

using shared::DeliverGuarded;
using shared::ExceptionText;
using shared::JoinCommandLine;
using shared::QtFilter;
using shared::SetExceptionHandler;

// Fake document view that logs every command as a string in Calls and imitates just enough
// document state (Name, Modified) for the form to act on. FailLoad and FailSave make loading and
// saving throw. Busy is what RefuseWhileBusy answers. Header is what the clipboard check returns.
// The tests read Calls to learn which commands reached the view, and in what order.
class TFakeView : public QWidget, public TDocumentView {
 public:
  // Entries are either bare command names ("Copy") or a name plus its argument ("Load /path", "New
  // 13"). Some tests compare the whole vector, so the order counts.
  std::vector<std::string> Calls;
  bool Modified = false;
  // "Untitled" is the name the tests use for a document that has no file yet. SaveQuestionOutcomes
  // scripts a Save As pick only for that name.
  std::string Name = "Untitled";
  // The clipboard cases pair 2 with a synthesis document, 1 with the animator's own copy and -2
  // with invalid text.
  int Header = 1;
  bool FailSave = false;
  bool FailLoad = false;
  bool GraphVisible = true;
  // When true, the view refuses commands. The tests then expect no question, no file dialog and no
  // effect from any guarded command.
  bool Busy = false;
  // What ExportAVI answers: whether a film was saved.
  bool FilmSaved = true;

  // Strong focus lets setFocus and key clicks land on the view, so the focus and key tests can
  // check hasFocus on it.
  TFakeView() { setFocusPolicy(Qt::StrongFocus); }
  QWidget* Widget() override { return this; }
  // Like a fresh document, the new mechanism has no file and no changes.
  void NewMechanism(int typeNumber) override {
    Calls.push_back("New " + std::to_string(typeNumber));
    Name = "Untitled";
    Modified = false;
  }
  // Throws before logging, so a failed load leaves no "Load" entry and keeps the old name and
  // modified flag.
  void LoadFromFile(const std::string& fileName) override {
    if (FailLoad) throw std::runtime_error("Wrong file format!");
    Calls.push_back("Load " + fileName);
    Name = fileName;
    Modified = false;
  }
  // Throws before logging, so a failed save leaves no "Save " entry and the document stays
  // modified. The message is what the exception handler receives.
  void SaveToFile(const std::string& fileName) override {
    if (FailSave) throw std::runtime_error("Cannot save \"" + fileName + "\": the folder is not writable.");
    Calls.push_back("Save " + fileName);
    Name = fileName;
    Modified = false;
  }
  void CopyToClipboard() override { Calls.push_back("Copy"); }
  // A pasted mechanism counts as a new, changed document with no file.
  void PasteFromClipboard() override {
    Calls.push_back("Paste");
    Name = "Untitled";
    Modified = true;
  }
  void Undo() override { Calls.push_back("Undo"); }
  // Logs nothing, so a refused command leaves Calls empty, as WhileALoopRunsOnlyItsStopActs
  // expects.
  bool RefuseWhileBusy() override { return Busy; }
  void SelectAll() override { Calls.push_back("SelectAll"); }
  // The "Check" entry shows whether the clipboard watcher looked at the text at all. An empty
  // clipboard skips the check.
  int CheckClipboardHeader() override {
    Calls.push_back("Check");
    return Header;
  }
  bool IsModified() const override { return Modified; }
  void SetModified(bool value) override { Modified = value; }
  std::string FileName() const override { return Name; }
  void SetRegistryKey(const std::string& key) override { Calls.push_back("Key " + key); }
  void ReadTexts(const TLanguageFile&) override { Calls.push_back("Texts"); }
  void SetPolar(bool polar) override { Calls.push_back(polar ? "Polar" : "XY"); }
  bool IsGraphVisible() const override { return GraphVisible; }
  void SetGraphVisible(bool visible) override { GraphVisible = visible; }
  void RefreshGraph() override {}
  void ZoomAllButtonClick() override { Calls.push_back("ZoomAll"); }
  void StartButtonClick(QObject*) override { Calls.push_back("Start"); }
  void StopButtonClick() override { Calls.push_back("Stop"); }
  void StopAndSelect() override { Calls.push_back("StopAndSelect"); }
  void DeleteButtonClick() override { Calls.push_back("Delete"); }
  void EditOptions() override {}
  void InputButtonClick() override {}
  void PopMoveRotateResizeClick() override {}
  void PopDXFDrawingClick() override {}
  void ExportPicture(const std::string& fileName) override { Calls.push_back("Picture " + fileName); }
  bool ExportAVI(const std::string& fileName) override {
    Calls.push_back("AVI " + fileName);
    return FilmSaved;
  }
  void WriteHTMLReport() override { Calls.push_back("Report"); }
  void ExportToExcel() override { Calls.push_back("Excel"); }

  // Exact match against one logged entry.
  bool Called(const std::string& call) const {
    return std::find(Calls.begin(), Calls.end(), call) != Calls.end();
  }
  // rfind with position 0 is a prefix test. For example, "Save " matches "Save /tmp/x/four.mech",
  // and the trailing blank keeps it from matching other names that only start with "Save".
  bool CalledStartingWith(const std::string& prefix) const {
    return std::any_of(Calls.begin(), Calls.end(),
                       [&](const std::string& c) { return c.rfind(prefix, 0) == 0; });
  }
};

// Scripted dialogs: each question takes the next entry of Answers, and each file dialog takes the
// next entry of Picks. Everything asked is logged, so tests can check what was shown. A question
// or file dialog that was not scripted throws logic_error, which makes a test fail when the form
// asks more than expected.
class TFakeDialogs : public TUserDialogs {
 public:
  // Consumed front to back. Tests expect it to be empty at the end when every scripted answer
  // should have been used.
  std::deque<TAnswer> Answers;
  std::vector<QString> Questions;
  // Per file dialog: the picked name and filter index, or nothing for a cancelled dialog.
  std::deque<std::optional<std::pair<QString, int>>> Picks;
  // Copies of the requests as the form filled them in, taken before the pick is written back. They
  // hold the form's title, filter, default extension, initial folder and preset name.
  std::vector<TFileRequest> Requests;

  // Runs while a question is open, as the event loop would run what arrives meanwhile.
  std::function<void()> WhileAsking;

  // Logs the question first, runs the one-shot WhileAsking hook, and only then takes an answer. So
  // a question asked without a scripted answer is still logged before the throw.
  TAnswer Ask(const QString& text) override {
    Questions.push_back(text);
    // The hook is cleared before it runs. A question asked from inside the hook therefore does not
    // run it again.
    if (WhileAsking) std::exchange(WhileAsking, nullptr)();
    if (Answers.empty()) throw std::logic_error("unexpected question: " + text.toStdString());
    const TAnswer answer = Answers.front();
    Answers.pop_front();
    return answer;
  }
  // Open and save dialogs share the same queue of picks.
  bool PickOpenFile(TFileRequest& request) override { return Pick(request); }
  bool PickSaveFile(TFileRequest& request) override { return Pick(request); }

 private:
  // The request is logged before it is changed, so Requests keeps the form's preset FileName (for
  // example "earlier.bmp"). A nullopt pick stands for a cancelled dialog: it returns false and
  // leaves the request untouched.
  bool Pick(TFileRequest& request) {
    Requests.push_back(request);
    if (Picks.empty()) throw std::logic_error("unexpected file dialog: " + request.Title.toStdString());
    const auto pick = Picks.front();
    Picks.pop_front();
    if (!pick) return false;
    request.FileName = pick->first;
    request.FilterIndex = pick->second;
    return true;
  }
};

// Each test gets fresh shared program info, tab lines and conversion state, settings held in an
// in-memory store, and an exception handler that collects texts into Errors.
class MainFormTest : public ::testing::Test {
 protected:
  // The settings factory is set and the store cleared before any form exists, so the form's
  // start-up reads only what the test stored.
  void SetUp() override {
    shared::CreateProgramInfo();
    shared::CreateTabLines();
    shared::CreateConvert();
    shared::SetSettingsFactory(OpenStoreSettings);
    SettingsStore().Values.clear();
    ASSERT_TRUE(Folder.isValid());
    SetExceptionHandler([this](const QString& text) { Errors.push_back(text); });
  }
  // Teardown runs in the reverse order of setup. The form goes first: its destruction writes
  // settings (SettingsRoundTrip reads them right after Form.reset), so the factory and program
  // info must still exist at that point.
  void TearDown() override {
    Form.reset();
    SetExceptionHandler(nullptr);
    shared::SetSettingsFactory(nullptr);
    shared::FreeConvert();
    shared::FreeTabLines();
    shared::FreeProgramInfo();
  }

  // The form takes ownership of the dialogs. Dialogs stays a raw pointer and is only valid while
  // Form lives. Nothing happens at start-up until show, so between Make and show a test can still
  // change the view (for example, set FailLoad).
  void Make(const QString& commandLine = QString()) {
    View = new TFakeView;
    auto dialogs = std::make_unique<TFakeDialogs>();
    Dialogs = dialogs.get();
    Form = std::make_unique<TMainForm>(View, std::move(dialogs), Clipboard);
    Form->SetCommandLine(commandLine);
  }
  // Showing the form runs its start-up: reading settings, handling the command line, and creating
  // a new document or loading the named file.
  void Start(const QString& commandLine = QString()) {
    Make(commandLine);
    Form->show();
  }
  // Joins with "/". For example, PathOf("gone/") names a subfolder that is never created.
  std::string PathOf(const std::string& name) const { return (Folder.path() + "/").toStdString() + name; }
  // Writes one byte so the file exists. The fake view never reads it.
  std::string Touch(const std::string& name) const {
    const std::string path = PathOf(name);
    std::ofstream(path) << "x";
    return path;
  }
  // Looks up the action by object name and returns null when no action has that name. Tests assert
  // non-null before triggering when that matters.
  QAction* Action(const char* name) const { return Form->findChild<QAction*>(QString::fromLatin1(name)); }

  QTemporaryDir Folder;
  // Fake clipboard handed to the form. The watcher tests write its Text, and
  // EditKeysActOnTheFocusedText expects it to stay empty.
  TFakeClipboard Clipboard;
  std::unique_ptr<TMainForm> Form;
  TFakeView* View = nullptr;
  TFakeDialogs* Dialogs = nullptr;
  // Texts that reached the exception handler, in order.
  std::vector<QString> Errors;
};

// The named file was never created, so start-up falls back to a new mechanism of type 0 without
// asking anything.
TEST_F(MainFormTest, StartsWithTheFourBarWhenTheCommandLineNamesNoFile) {
  Start(QString::fromStdString(PathOf("gone.mech")));
  EXPECT_EQ(Form->windowTitle(), "Untitled - Quillon Animator");
  EXPECT_TRUE(View->Called("New 0"));
  EXPECT_FALSE(View->CalledStartingWith("Load"));
  // The view is given its settings key at start-up.
  EXPECT_TRUE(View->Called("Key Software\\Orvane\\Quillon"));
  EXPECT_TRUE(View->Called("Texts"));
  EXPECT_TRUE(Dialogs->Questions.empty());
}

// The path contains a blank, to check that the command line split at that blank is put back
// together.
TEST_F(MainFormTest, OpensTheCommandLineFileWithBlanksInItsPath) {
  const std::string path = Touch("four bar.mech");
  // The shell may hand the path over in two pieces split at the blank.
  const QString halves = QString::fromStdString(path);
  const qsizetype blank = halves.indexOf(QLatin1Char(' '));
  // For example, the pieces "/tmp/x/four" and "bar.mech  " join to "/tmp/x/four bar.mech": the
  // trailing blanks are dropped, as the comparison with halves requires.
  const QString commandLine = JoinCommandLine({"quillon", halves.left(blank), halves.mid(blank + 1) + "  "});
  EXPECT_EQ(commandLine, halves);
  Start(commandLine);
  EXPECT_TRUE(View->Called("Load " + path));
  EXPECT_EQ(Form->windowTitle(), "four bar.mech - Quillon Animator");
  // Opening from the command line leaves the data path and the last file alone.
  EXPECT_EQ(shared::ProgramInfo().LastFile, "");
}

// FailLoad is set between Make and show, so the load at start-up throws. The error is reported,
// and the window still comes up with a new document.
TEST_F(MainFormTest, CommandLineReadErrorIsShownAndStartUpGoesOn) {
  const std::string path = Touch("broken.mech");
  Make(QString::fromStdString(path));
  View->FailLoad = true;
  Form->show();
  ASSERT_EQ(Errors.size(), 1u);
  EXPECT_EQ(Errors[0], "Wrong file format!");
  EXPECT_EQ(Form->windowTitle(), "Untitled - Quillon Animator");
}

// Table of the ways the "Save ?" question can end when File > New would drop the document: whether
// New runs and which file, if any, is written.
TEST_F(MainFormTest, SaveQuestionOutcomes) {
  const std::string existing = Touch("four.mech");
  const std::string picked = PathOf("new.mech");
  struct TCase {
    const char* Name;
    bool Modified;
    std::string FileName;
    std::vector<TAnswer> Answers;
    std::optional<std::pair<QString, int>> SaveAsPick;
    bool FailSave;
    bool NewRuns;
    // For the Save As case this is the picked name, not the document's own name.
    std::string Saved;  // the file written, or "" for none
  };
  const TCase cases[] = {
      {"unmodified: no question", false, "Untitled", {}, std::nullopt, false, true, ""},
      {"No drops the changes", true, existing, {TAnswer::No}, std::nullopt, false, true, ""},
      {"Cancel keeps the document", true, existing, {TAnswer::Cancel}, std::nullopt, false, false, ""},
      {"Yes saves to its file", true, existing, {TAnswer::Yes}, std::nullopt, false, true, existing},
      {"Yes on a new document asks for a name",
       true,
       "Untitled",
       {TAnswer::Yes},
       std::make_pair(QString::fromStdString(picked), 1),
       false,
       true,
       picked},
      {"Save As cancelled cancels the command",
       true,
       "Untitled",
       {TAnswer::Yes},
       std::nullopt,
       false,
       false,
       ""},
      {"Save failing cancels the command", true, existing, {TAnswer::Yes}, std::nullopt, true, false, ""},
  };
  // The form is rebuilt for each case. Errors is cleared by hand because the fixture does not
  // reset it between cases.
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    Errors.clear();
    Start();
    View->Calls.clear();
    View->Modified = c.Modified;
    View->Name = c.FileName;
    View->FailSave = c.FailSave;
    Dialogs->Answers.assign(c.Answers.begin(), c.Answers.end());
    // Save As opens only when an untitled document is answered Yes, so only then is a pick
    // scripted. A nullopt pick plays the cancelled Save As.
    if (c.FileName == "Untitled" && !c.Answers.empty() && c.Answers[0] == TAnswer::Yes) {
      Dialogs->Picks.push_back(c.SaveAsPick);
    }
    // As the table expects, File New runs New 13 only when the question is skipped, answered No,
    // or the save succeeds.
    Action("FileNew")->trigger();
    EXPECT_EQ(View->Called("New 13"), c.NewRuns);
    ASSERT_EQ(Dialogs->Questions.size(), c.Answers.size());
    if (!c.Answers.empty()) {
      EXPECT_EQ(Dialogs->Questions[0], "Save ?");
    }
    EXPECT_EQ(View->CalledStartingWith("Save "), !c.Saved.empty());
    if (!c.Saved.empty()) {
      EXPECT_TRUE(View->Called("Save " + c.Saved));
    }
    // A failing save reports exactly one error and cancels New.
    EXPECT_EQ(Errors.size(), c.FailSave ? 1u : 0u);
    // Every scripted answer and pick must have been used, so a form that asked less than expected
    // fails here too.
    EXPECT_TRUE(Dialogs->Answers.empty());
    EXPECT_TRUE(Dialogs->Picks.empty());
    Form.reset();
  }
}

// Every command that would drop a modified document asks first and stops on Cancel.
TEST_F(MainFormTest, EveryDroppingCommandStopsOnCancel) {
  const std::string last = Touch("last.mech");
  struct TCase {
    const char* Action;
    const char* Effect;
  };
  const TCase cases[] = {
      {"FileNew", "New 13"},      {"NewToolButton", "New 13"},  {"FileOpen", "Load"},
      {"OpenToolButton", "Load"}, {"FileLastFileItem", "Load"}, {"EditPasteItem", "Paste"},
      {"FourbarButton", "New 0"}, {"SliderButton", "New 7"},    {"ToolButton7", "New 11"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Action);
    Start();
    // A last file that exists, so FileLastFileItem has something to load.
    shared::ProgramInfo().LastFile = last;
    View->Calls.clear();
    View->Modified = true;
    ASSERT_NE(Action(c.Action), nullptr);

    // While a loop runs the view refuses: no question, no file dialog, no effect.
    View->Busy = true;
    // The busy check comes before the question: not even "Save ?" appears.
    Action(c.Action)->trigger();
    EXPECT_TRUE(Dialogs->Questions.empty());
    EXPECT_TRUE(Dialogs->Requests.empty());
    EXPECT_FALSE(View->CalledStartingWith(c.Effect));
    View->Busy = false;

    // Cancel must stop the command before any file dialog opens, not only before its effect.
    Dialogs->Answers = {TAnswer::Cancel};
    Action(c.Action)->trigger();
    EXPECT_EQ(Dialogs->Questions, std::vector<QString>{"Save ?"});
    EXPECT_FALSE(View->CalledStartingWith(c.Effect));
    EXPECT_TRUE(Dialogs->Requests.empty());

    // Answered No, the command goes ahead.
    Dialogs->Answers = {TAnswer::No};
    // Only the open commands use this pick. It is cleared after the trigger so it is not left over
    // for the next case.
    Dialogs->Picks = {std::make_pair(QString::fromStdString(last), 1)};
    Action(c.Action)->trigger();
    EXPECT_TRUE(View->CalledStartingWith(c.Effect));
    Dialogs->Picks.clear();
    Form.reset();
  }
}

// close() returns false and the window stays when Cancel is answered. The view's Stop runs only
// once closing goes ahead.
TEST_F(MainFormTest, ClosingAsksAndCancelKeepsTheWindow) {
  Start();
  View->Modified = true;
  Dialogs->Answers = {TAnswer::Cancel};
  EXPECT_FALSE(Form->close());
  EXPECT_TRUE(Form->isVisible());
  EXPECT_FALSE(View->Called("Stop"));
  Dialogs->Answers = {TAnswer::No};
  EXPECT_TRUE(Form->close());
  // A curve fit that pumps messages ends with the window.
  EXPECT_TRUE(View->Called("Stop"));
}

// A document without a file is saved through Save As even when a file named like the default
// name lies in the working folder: that file is never written.
TEST_F(MainFormTest, NewDocumentIsSavedThroughSaveAs) {
  // Restored however the test ends: a failed assertion must not leave later tests in a folder
  // that is deleted with this fixture.
  struct TRestoreFolder {
    // Saves the working folder and restores it in the destructor.
    std::filesystem::path Previous = std::filesystem::current_path();
    ~TRestoreFolder() { std::filesystem::current_path(Previous); }
  } restore;
  // With the temporary folder as the working folder, a relative "Untitled" would resolve to the
  // file touched next.
  std::filesystem::current_path(Folder.path().toStdString());
  Touch("Untitled");
  Start();
  View->Modified = true;
  // The Save As dialog is cancelled, so FileSaveClick returns false and nothing is written.
  Dialogs->Picks = {std::nullopt};
  EXPECT_FALSE(Form->FileSaveClick());
  ASSERT_EQ(Dialogs->Requests.size(), 1u);
  EXPECT_EQ(Dialogs->Requests[0].Title, "Save Quillon Mechanism File");
  EXPECT_EQ(Dialogs->Requests[0].DefaultExt, "mech");
  EXPECT_EQ(Dialogs->Requests[0].Filter, "Quillon Mechanism Files|*.mech|All Files|*.*");
  EXPECT_FALSE(View->CalledStartingWith("Save "));
}

// Picking an existing file in Save As asks to replace it. Only Yes saves and makes FileSaveasClick
// return true.
TEST_F(MainFormTest, SaveAsOverAnExistingFileAsksToReplace) {
  const std::string existing = Touch("four.mech");
  const QString name = QString::fromStdString(existing);
  // Yes comes last. ProgramInfo outlives each form, so the checks after the loop see the state the
  // successful save left.
  for (const TAnswer answer : {TAnswer::No, TAnswer::Cancel, TAnswer::Yes}) {
    Start();
    Dialogs->Picks = {std::make_pair(name, 1)};
    Dialogs->Answers = {answer};
    EXPECT_EQ(Form->FileSaveasClick(), answer == TAnswer::Yes);
    ASSERT_EQ(Dialogs->Questions.size(), 1u);
    EXPECT_EQ(Dialogs->Questions[0], name + " already exists !\nReplace ?");
    EXPECT_EQ(View->Called("Save " + existing), answer == TAnswer::Yes);
    Form.reset();
  }
  // Saved, the name is the caption, the last file and the folder of the file dialogs.
  EXPECT_EQ(shared::ProgramInfo().LastFile, existing);
  EXPECT_EQ(shared::ProgramInfo().DataDir, Folder.path().toStdString() + "/");
}

// A stale picture name is set so the test can show that opening a document clears it.
TEST_F(MainFormTest, OpenTakesCaptionDataPathAndLastFile) {
  const std::string path = Touch("crank.mech");
  Start();
  Form->PictureFileName = "old.bmp";
  Dialogs->Picks = {std::make_pair(QString::fromStdString(path), 1)};
  Action("FileOpen")->trigger();
  ASSERT_EQ(Dialogs->Requests.size(), 1u);
  EXPECT_EQ(Dialogs->Requests[0].Title, "Open Quillon Mechanism File");
  EXPECT_TRUE(View->Called("Load " + path));
  EXPECT_EQ(Form->windowTitle(), "crank.mech - Quillon Animator");
  // The picture export name belongs to the previous document and is cleared on open.
  EXPECT_EQ(Form->PictureFileName, "");
  EXPECT_EQ(shared::ProgramInfo().LastFile, path);
  EXPECT_EQ(shared::ProgramInfo().DataDir, Folder.path().toStdString() + "/");

  // The File menu offers the last file by its name.
  Form->FileMenuClick();
  EXPECT_TRUE(Action("FileLastFileItem")->isVisible());
  EXPECT_EQ(Action("FileLastFileItem")->text(), "crank.mech");
}

// A load that throws reaches the exception handler, and the last file stays unset.
TEST_F(MainFormTest, ReadErrorOfAnOpenReachesTheExceptionHandler) {
  const std::string path = Touch("bad.mech");
  Start();
  View->FailLoad = true;
  Dialogs->Picks = {std::make_pair(QString::fromStdString(path), 1)};
  Action("FileOpen")->trigger();
  EXPECT_EQ(Errors, std::vector<QString>{"Wrong file format!"});
  EXPECT_EQ(shared::ProgramInfo().LastFile, "");
}

// The clipboard watcher pastes what the synthesis program exported, after "Save ?" when needed.
TEST_F(MainFormTest, ClipboardWatcherPastesSynthesisDocuments) {
  // Each case sets the clipboard text, the view's header answer and the modified flag. It then
  // checks whether the text was checked, whether it was pasted, and how many questions were asked.
  struct TCase {
    const char* Name;
    std::string Text;
    int Header;
    bool Modified;
    std::vector<TAnswer> Answers;
    bool Checked;
    bool Pasted;
  };
  const TCase cases[] = {
      {"synthesis document", "[Quillon>\r\n0\tVesk\r\n<Quillon]\r\n", 2, false, {}, true, true},
      {"modified, answered No", "line\r\n", 2, true, {TAnswer::No}, true, true},
      {"modified, answered Cancel", "line\r\n", 2, true, {TAnswer::Cancel}, true, false},
      {"the animator's own copy", "line\r\n", 1, true, {}, true, false},
      {"invalid text", "line\r\n", -2, false, {}, true, false},
      {"empty clipboard", "", 2, true, {}, false, false},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    Start();
    View->Calls.clear();
    View->Header = c.Header;
    View->Modified = c.Modified;
    View->Name = "Untitled";
    Form->PictureFileName = "picture.bmp";
    Clipboard.Text = c.Text;
    Dialogs->Answers.assign(c.Answers.begin(), c.Answers.end());
    // Called directly, standing in for the clipboard's change signal.
    Form->ClipboardChanged();
    EXPECT_EQ(View->Called("Check"), c.Checked);
    EXPECT_EQ(View->Called("Paste"), c.Pasted);
    EXPECT_EQ(Dialogs->Questions.size(), c.Answers.size());
    EXPECT_EQ(Form->PictureFileName.empty(), c.Pasted);
    Form.reset();
  }
}

// A document of the synthesis program copied while a command asks "Save ?" is taken over once
// that command has finished, not in between: the answer belongs to the document it was asked
// for, and the pasted document is never replaced without a question of its own.
TEST_F(MainFormTest, ClipboardChangeDuringAQuestionWaitsForTheCommand) {
  // WhileAsking fires during the command's "Save ?" question. The paste must come after the
  // command's New, as the last call. At that point New has made the document unmodified, so the
  // watcher pastes without a second question.
  for (const char* command : {"FileNew", "FourbarButton"}) {
    SCOPED_TRACE(command);
    Start();
    View->Calls.clear();
    View->Modified = true;
    // The second No is spare: an extra question would then show up through the Questions check,
    // not as a thrown logic_error.
    Dialogs->Answers = {TAnswer::No, TAnswer::No};
    Dialogs->WhileAsking = [this] {
      View->Header = 2;
      Clipboard.Text = "[Quillon>\r\n0\tVesk\r\n<Quillon]\r\n";
      Form->ClipboardChanged();
    };
    Action(command)->trigger();
    EXPECT_EQ(Dialogs->Questions, std::vector<QString>{"Save ?"});
    ASSERT_FALSE(View->Calls.empty());
    EXPECT_EQ(View->Calls.back(), "Paste");
    EXPECT_TRUE(View->Called("Check"));
    Form.reset();
  }
}

// Stored values are read at start-up and written back when the form is destroyed. The checks after
// Form.reset read the store directly.
TEST_F(MainFormTest, SettingsRoundTrip) {
  const std::string last = Touch("last.mech");
  auto& values = SettingsStore().Values;
  values["Main"] = {{"WindowState", "0"}, {"Left", "40"},
                    {"Top", "30"},        {"Width", "700"},
                    {"Height", "500"},    {"DataPath", Folder.path().toStdString() + "/"},
                    {"LastFile", last},   {"PanelLeft", "220"}};
  values["Options"] = {{"IsPolar", "1"}, {"ZoomAllOnSelect", "0"}};
  Start();
  // IsPolar is global state shared across tests. It is put back at the end of the test.
  EXPECT_TRUE(IsPolar);
  EXPECT_TRUE(Action("PolarButton")->isChecked());
  EXPECT_FALSE(Action("XYButton")->isChecked());
  EXPECT_TRUE(View->Called("Polar"));
  EXPECT_FALSE(Form->ZoomAllOnSelect);
  EXPECT_EQ(Form->size(), QSize(700, 500));
  EXPECT_EQ(shared::ProgramInfo().DataDir, Folder.path().toStdString() + "/");
  EXPECT_EQ(shared::ProgramInfo().LastFile, last);
  // The panel width is checked only after pending events have run.
  QApplication::processEvents();
  EXPECT_EQ(Form->PanelLeft->width(), 220);
  Form->resize(720, 510);
  Form.reset();
  EXPECT_EQ(values["Main"]["WindowState"], "0");
  EXPECT_EQ(values["Main"]["Width"], "720");
  EXPECT_EQ(values["Main"]["Height"], "510");
  EXPECT_EQ(values["Options"]["IsPolar"], "1");
  EXPECT_EQ(values["Options"]["ZoomAllOnSelect"], "0");
  EXPECT_EQ(values["Main"]["LastFile"], last);
  // The panel width and the memo state are written even though only their presence is checked.
  EXPECT_TRUE(values["Main"].count("PanelLeft"));
  EXPECT_TRUE(values["Main"].count("MessageMemo"));
  IsPolar = false;
}

// Stored paths that do not exist are dropped: the data folder falls back to the documents folder,
// and the last-file menu item stays hidden.
TEST_F(MainFormTest, GoneFoldersAndFilesAreForgotten) {
  auto& values = SettingsStore().Values;
  values["Main"] = {{"DataPath", PathOf("gone/")}, {"LastFile", PathOf("gone.mech")}};
  Start();
  EXPECT_EQ(shared::ProgramInfo().DataDir, DocumentsFolder());
  EXPECT_EQ(shared::ProgramInfo().LastFile, "");
  Form->FileMenuClick();
  EXPECT_FALSE(Action("FileLastFileItem")->isVisible());
  // FileN4 is hidden along with the last-file item.
  EXPECT_FALSE(Action("FileN4")->isVisible());
}

// While maximised, the stored left, top, width and height keep their old values, so restoring from
// maximised goes back to them.
TEST_F(MainFormTest, MaximisedWindowLeavesTheStoredBounds) {
  auto& values = SettingsStore().Values;
  values["Main"] = {{"WindowState", "2"}, {"Left", "1"}, {"Top", "2"}, {"Width", "3"}, {"Height", "4"}};
  Start();
  Form->showMaximized();
  QApplication::processEvents();
  Form.reset();
  EXPECT_EQ(values["Main"]["WindowState"], "2");
  EXPECT_EQ(values["Main"]["Left"], "1");
  EXPECT_EQ(values["Main"]["Width"], "3");
}

// Quit minimised, the window keeps the place and size it had before and comes back there, start
// after start.
TEST_F(MainFormTest, MinimisedWindowKeepsItsBounds) {
  auto& values = SettingsStore().Values;
  values["Main"] = {{"WindowState", "1"}, {"Left", "40"}, {"Top", "30"}, {"Width", "700"}, {"Height", "500"}};
  // Two runs: the values written by the first run are read by the second, and still come out
  // unchanged.
  for (int run = 0; run < 2; ++run) {
    SCOPED_TRACE(run);
    Start();
    QApplication::processEvents();
    EXPECT_TRUE(Form->isMinimized());
    // While minimised, the restore size is the stored one: 700 by 500.
    EXPECT_EQ(Form->normalGeometry().size(), QSize(700, 500));
    Form.reset();
    EXPECT_EQ(values["Main"]["WindowState"], "1");
    EXPECT_EQ(values["Main"]["Left"], "40");
    EXPECT_EQ(values["Main"]["Top"], "30");
    EXPECT_EQ(values["Main"]["Width"], "700");
    EXPECT_EQ(values["Main"]["Height"], "500");
  }
}

// The file dialogs start next in the folder of the file opened, named plainly.
TEST_F(MainFormTest, OpenThroughAFolderAboveTakesThePlainFolder) {
  Touch("crank.mech");
  ASSERT_TRUE(QDir(Folder.path()).mkpath(QStringLiteral("sub")));
  Start();
  // The picked path goes through "sub/..". The data folder stored is the normalised parent, not
  // the path with "..".
  Dialogs->Picks = {std::make_pair(QString::fromStdString(PathOf("sub/../crank.mech")), 1)};
  Action("FileOpen")->trigger();
  EXPECT_EQ(shared::ProgramInfo().DataDir, Folder.path().toStdString() + "/");
}

// The filter index chooses the picture extension, which replaces the one typed: with index 1,
// "shot.png" is exported as "shot.bmp", and with index 2 as "shot.jpg".
TEST_F(MainFormTest, PictureExportByFilter) {
  struct TCase {
    std::optional<std::pair<QString, int>> Pick;
    std::string Expected;
  };
  const QString name = QString::fromStdString(PathOf("shot.png"));
  const TCase cases[] = {
      {std::make_pair(name, 1), PathOf("shot.bmp")},
      {std::make_pair(name, 2), PathOf("shot.jpg")},
      {std::make_pair(name, 3), ""},  // "All Files" exports nothing
      {std::nullopt, ""},
  };
  for (const TCase& c : cases) {
    Start();
    Form->PictureFileName = "earlier.bmp";
    Dialogs->Picks = {c.Pick};
    Form->FileExportPictureClick();
    EXPECT_EQ(Form->PictureFileName, c.Expected);
    EXPECT_EQ(View->CalledStartingWith("Picture "), !c.Expected.empty());
    if (!c.Expected.empty()) {
      EXPECT_TRUE(View->Called("Picture " + c.Expected));
    }
    EXPECT_EQ(Dialogs->Requests[0].FileName, "earlier.bmp");
    Form.reset();
  }
}

// The log names the film only when one was saved: a film cancelled before its first frame, or
// refused while the view is busy, leaves no file to name.
TEST_F(MainFormTest, FilmIsLoggedOnlyWhenSaved) {
  // Whatever the view answers, the export is called. Only a true answer puts the film's path into
  // the log.
  for (const bool saved : {true, false}) {
    Start();
    const std::string film = PathOf("film.avi");
    View->FilmSaved = saved;
    Dialogs->Picks = {std::make_pair(QString::fromStdString(film), 1)};
    Form->FileCreateAVIVideoClick();
    EXPECT_TRUE(View->Called("AVI " + film));
    EXPECT_EQ(Form->Memo1->toPlainText().contains(QString::fromStdString(film)), saved) << saved;
    Form.reset();
  }
}

// The tool buttons and the View menu items share one state for each switch. Triggering either one
// updates both, along with the global or the view.
TEST_F(MainFormTest, PanelAndCoordinateSwitches) {
  Start();
  // The View menu's items carry the state as check marks, as the tool buttons do.
  EXPECT_TRUE(Action("ShowLeftButton")->isChecked());
  ASSERT_TRUE(Action("ViewShowLeft")->isCheckable());
  ASSERT_TRUE(Action("ViewShowGraph")->isCheckable());
  EXPECT_TRUE(Action("ViewShowLeft")->isChecked());
  EXPECT_TRUE(Action("ViewShowGraph")->isChecked());
  // A mark, not a framed picture.
  EXPECT_FALSE(Action("ViewShowLeft")->isIconVisibleInMenu());
  EXPECT_FALSE(Action("ViewShowGraph")->isIconVisibleInMenu());
  Action("ViewShowLeft")->trigger();
  // ShowLeft is global state read directly.
  EXPECT_FALSE(ShowLeft);
  EXPECT_FALSE(Action("ShowLeftButton")->isChecked());
  EXPECT_FALSE(Action("ViewShowLeft")->isChecked());
  EXPECT_FALSE(Form->PanelLeft->isVisible());
  Action("ShowLeftButton")->trigger();
  EXPECT_TRUE(ShowLeft);
  EXPECT_TRUE(Action("ViewShowLeft")->isChecked());
  EXPECT_TRUE(Form->PanelLeft->isVisible());

  Action("ViewShowGraph")->trigger();
  EXPECT_FALSE(View->GraphVisible);
  EXPECT_FALSE(Action("ViewShowGraph")->isChecked());
  EXPECT_FALSE(Action("ShowGraphButton")->isChecked());
  Action("ShowGraphButton")->trigger();
  EXPECT_TRUE(View->GraphVisible);
  EXPECT_TRUE(Action("ViewShowGraph")->isChecked());

  Action("PolarButton")->trigger();
  EXPECT_TRUE(IsPolar);
  Action("XYButton")->trigger();
  EXPECT_FALSE(IsPolar);
  EXPECT_TRUE(View->Called("XY"));
}

// While the view runs a loop, only its Stop acts: every other command of the menus, the tool
// bar and the keys is refused (the view says why), and the switches keep their state.
TEST_F(MainFormTest, WhileALoopRunsOnlyItsStopActs) {
  // The window must be active for the key clicks further down to reach the view.
  Start();
  Form->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(Form.get()));
  View->Name = Touch("doc.mech");
  View->Modified = true;
  View->Calls.clear();
  View->Busy = true;
  // Covers menu items, tool buttons and switches across every part of the window.
  const char* const refused[] = {
      "FileSave",     "SaveToolButton", "FileSaveas",        "EditCopyItem",
      "EditUndoItem", "EditSelectAll",  "FileExportPicture", "AnimationStartItem",
      "ViewZoomAll",  "PolarButton",    "ViewShowLeft",      "ShowGraphButton",
  };
  for (const char* name : refused) {
    SCOPED_TRACE(name);
    ASSERT_NE(Action(name), nullptr);
    // They stay enabled: they are refused at trigger time by the busy check, not by being
    // disabled.
    ASSERT_TRUE(Action(name)->isEnabled());
    Action(name)->trigger();
  }
  View->setFocus();
  QTest::keyClick(View, Qt::Key_Space);
  QTest::keyClick(View, Qt::Key_Delete);
  // Nothing is logged, because RefuseWhileBusy itself logs nothing.
  EXPECT_EQ(View->Calls, std::vector<std::string>{});
  EXPECT_TRUE(Dialogs->Requests.empty());
  EXPECT_TRUE(Dialogs->Questions.empty());
  EXPECT_FALSE(IsPolar);
  EXPECT_TRUE(ShowLeft);
  EXPECT_TRUE(View->GraphVisible);
  for (const char* name : {"XYButton", "ViewShowLeft", "ShowLeftButton", "ShowGraphButton", "ViewShowGraph"})
    EXPECT_TRUE(Action(name)->isChecked()) << name;
  EXPECT_FALSE(Action("PolarButton")->isChecked());

  // The Stop item and Esc end the loop.
  Action("AnimationStopItem")->trigger();
  QTest::keyClick(View, Qt::Key_Escape);
  // The Stop item calls Stop, and Esc calls StopAndSelect, in that order.
  EXPECT_EQ(View->Calls, (std::vector<std::string>{"Stop", "StopAndSelect"}));
}

// No dialog objects are registered in AppDialogs here, so the commands that need them stay
// disabled. The commands that need none stay enabled.
TEST_F(MainFormTest, MissingDialogsLeaveTheirCommandsDisabled) {
  Start();
  for (const char* name :
       {"ViewUnits", "FileProjectInfo", "ProjectInfoButton", "ViewOptions", "FileExporttoExcel"}) {
    EXPECT_FALSE(Action(name)->isEnabled()) << name;
  }
  for (const char* name :
       {"FileNew", "FileOpen", "FileSave", "FileSaveas", "EditCopyItem", "HelpContents", "HelpAbout"}) {
    EXPECT_TRUE(Action(name)->isEnabled()) << name;
  }
  // The menu text keeps its accelerator marker.
  EXPECT_EQ(Action("FileSaveas")->text(), "Save &As...");
  EXPECT_EQ(Action("FileExit")->statusTip(), "Exit Quillon");
}

// With their dialogs in the program the export commands are on and reach the view; the
// workbook dialog reads its section of the key and its texts at start-up.
TEST_F(MainFormTest, ExportCommandsWithTheirDialogs) {
  shared::THTMLPrintDialog report;
  TExcelExportDlg excel;
  AppDialogs().HTMLPrintDialog = &report;
  AppDialogs().ExcelExportDlg = &excel;
  // The stored "0" unchecks RotCheck. AngVelCheck has no stored value and stays checked.
  SettingsStore().Values["ExcelExportDlg"]["Rot"] = "0";
  Start();
  for (const char* name : {"FileExporttoExcel", "ExportToExcelButton", "FileHTMLReport", "PrintToolButton",
                           "FileExportPicture", "ExportAsJPEGButton"})
    EXPECT_TRUE(Action(name)->isEnabled()) << name;
  EXPECT_FALSE(excel.RotCheck->isChecked());
  EXPECT_TRUE(excel.AngVelCheck->isChecked());
  // The language text in place of the form's caption.
  EXPECT_EQ(excel.VectorsCheck->text(), "Vectors of joint positions");
  const struct {
    const char* action;
    const char* call;
  } commands[] = {{"FileHTMLReport", "Report"},
                  {"PrintToolButton", "Report"},
                  {"FileExporttoExcel", "Excel"},
                  {"ExportToExcelButton", "Excel"}};
  // The menu item and its tool button both lead to the same single view call.
  for (const auto& c : commands) {
    View->Calls.clear();
    Action(c.action)->trigger();
    EXPECT_EQ(View->Calls, std::vector<std::string>{c.call}) << c.action;
  }
  Form.reset();
  AppDialogs() = {};
}

// With the project-information dialog in the program its command is on, and a new document
// starts with fresh project information.
TEST_F(MainFormTest, NewDocumentsClearTheProjectInformation) {
  // The dialog lives on the stack and is cleared from AppDialogs before the test returns.
  shared::TProjectInfoDialog projectInfo;
  AppDialogs().ProjectInfoDialog = &projectInfo;
  Start();
  EXPECT_TRUE(Action("FileProjectInfo")->isEnabled());
  for (const char* name : {"FileNew", "FourbarButton"}) {
    projectInfo.Info.Title = "Door hinge";
    Action(name)->trigger();
    EXPECT_EQ(projectInfo.Info.Title, "") << name;
  }
  Form.reset();
  AppDialogs() = {};
}

// The project information is saved with the document: editing it makes the document one to save.
TEST_F(MainFormTest, EditedProjectInformationMarksTheDocumentModified) {
  shared::TProjectInfoDialog projectInfo;
  AppDialogs().ProjectInfoDialog = &projectInfo;
  Start();
  for (const char* title : {"", "Door hinge"}) {
    // A zero-delay timer runs inside the modal dialog opened by the trigger below: it fills in the
    // title and accepts.
    QTimer::singleShot(0, &projectInfo, [&] {
      projectInfo.TitleEdit->setText(QString::fromLatin1(title));
      projectInfo.accept();
    });
    Action("FileProjectInfo")->trigger();
    EXPECT_EQ(projectInfo.Info.Title, title);
    // As expected here, the empty title of the first pass leaves the document unmodified, and
    // "Door hinge" marks it modified.
    EXPECT_EQ(View->Modified, *title != 0) << title;
  }
  Form.reset();
  AppDialogs() = {};
}

// Esc and Space reach the view from anywhere in the window; Delete only while the view has the focus.
TEST_F(MainFormTest, KeysOfTheWindow) {
  // Delete with the memo focused does nothing. Esc and Space from the memo reach the view and move
  // the focus to it. Delete reaches the view only while it has the focus.
  Start();
  Form->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(Form.get()));
  Form->Memo1->setFocus();
  QTest::keyClick(Form->Memo1, Qt::Key_Delete);
  EXPECT_FALSE(View->Called("Delete"));
  QTest::keyClick(Form->Memo1, Qt::Key_Escape);
  EXPECT_TRUE(View->Called("StopAndSelect"));
  EXPECT_TRUE(View->hasFocus());
  QTest::keyClick(View, Qt::Key_Delete);
  EXPECT_TRUE(View->Called("Delete"));
  Form->Memo1->setFocus();
  QTest::keyClick(Form->Memo1, Qt::Key_Space);
  EXPECT_TRUE(View->Called("Start"));
  EXPECT_TRUE(View->hasFocus());
}

// The keys of the Edit menu act on the text of a focused memo, edit or table (select, copy,
// paste, undo there) and leave the mechanism and its clipboard alone; with the drawing focused
// they act on the mechanism.
TEST_F(MainFormTest, EditKeysActOnTheFocusedText) {
  // The memo, a line edit and a table each get Ctrl+A and Ctrl+C. The widgets handle the keys
  // themselves: the system clipboard changes, and the fake mechanism clipboard and the view stay
  // untouched.
  Start();
  Form->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(Form.get()));
  Form->Memo1->appendPlainText(QStringLiteral("Joint C cannot be reached"));
  // Parentless until addTab puts them into the page control.
  auto* edit = new QLineEdit(QStringLiteral("12.5"));
  auto* table = new QTableWidget(2, 2);
  for (int row = 0; row < 2; ++row)
    for (int column = 0; column < 2; ++column)
      table->setItem(row, column, new QTableWidgetItem(QStringLiteral("%1%2").arg(row).arg(column)));
  Form->PageControl1->addTab(edit, QStringLiteral("Edit"));
  Form->PageControl1->addTab(table, QStringLiteral("Table"));
  QClipboard* system = QGuiApplication::clipboard();

  struct TCase {
    const char* Name;
    QWidget* Focus;
    std::function<bool()> AllSelected;
    QString Copied;
  };
  const TCase cases[] = {
      {"memo", Form->Memo1, [&] { return Form->Memo1->textCursor().selectedText() == "Joint C cannot be reached"; },
       QStringLiteral("Joint C cannot be reached")},
      {"edit", edit, [&] { return edit->selectedText() == "12.5"; }, QStringLiteral("12.5")},
      {"table", table, [&] { return table->selectedItems().size() == 4; }, QStringLiteral("00")},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    if (Form->PageControl1->indexOf(c.Focus) >= 0) Form->PageControl1->setCurrentWidget(c.Focus);
    // The current cell is what the table copies, which is why the case expects "00".
    if (c.Focus == table) table->setCurrentCell(0, 0);
    c.Focus->setFocus();
    ASSERT_TRUE(c.Focus->hasFocus());
    // Cleared to a known text, so a copy that does nothing fails the check.
    system->setText(QStringLiteral("before"));
    View->Calls.clear();
    QTest::keyClick(c.Focus, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(c.Focus, Qt::Key_C, Qt::ControlModifier);
    EXPECT_TRUE(c.AllSelected());
    EXPECT_EQ(system->text(), c.Copied);
    EXPECT_FALSE(View->Called("SelectAll"));
    EXPECT_FALSE(View->Called("Copy"));
    EXPECT_TRUE(Clipboard.Text.empty());
  }

  // Paste and undo in the edit change its text, not the document.
  edit->setFocus();
  edit->selectAll();
  system->setText(QStringLiteral("7.25"));
  View->Calls.clear();
  QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(edit->text(), "7.25");
  // Undo in the edit puts back the text from before the paste.
  QTest::keyClick(edit, Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(edit->text(), "12.5");
  EXPECT_FALSE(View->Called("Paste"));
  EXPECT_FALSE(View->Called("Undo"));

  // In the drawing the same keys are the mechanism's.
  View->setFocus();
  ASSERT_TRUE(View->hasFocus());
  View->Calls.clear();
  // With the view focused, all four keys go to the view, and each logs its own call.
  for (Qt::Key key : {Qt::Key_A, Qt::Key_C, Qt::Key_Z, Qt::Key_V}) QTest::keyClick(View, key, Qt::ControlModifier);
  for (const char* call : {"SelectAll", "Copy", "Undo", "Paste"}) EXPECT_TRUE(View->Called(call)) << call;
}

// The drawing holds the focus after start-up, so the keys of the Edit menu work at once.
TEST_F(MainFormTest, DrawingHasTheFocusAfterStartUp) {
  // The view has the focus right after start-up, so Ctrl+A reaches it with no click first.
  Start();
  Form->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(Form.get()));
  EXPECT_TRUE(View->hasFocus());
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
  EXPECT_TRUE(View->Called("SelectAll"));
}

// The file dialogs start in the user's documents folder as the desktop names it, not in the
// program's folder, until a file has been opened or saved; then in that file's folder, also after
// a restart.
TEST_F(MainFormTest, FileDialogsStartInTheDocumentsFolderUntilAFileIsOpened) {
  // On desktops that follow the XDG rules, the documents folder comes from user-dirs.dirs under
  // XDG_CONFIG_HOME. The test writes its own copy there to point at a folder of its choosing.
  const QString config = Folder.path() + QStringLiteral("/config");
  const QString documents = Folder.path() + QStringLiteral("/My Documents");
  ASSERT_TRUE(QDir().mkpath(config));
  ASSERT_TRUE(QDir().mkpath(documents));
  {
    std::ofstream dirs((config + QStringLiteral("/user-dirs.dirs")).toStdString());
    dirs << "XDG_DOCUMENTS_DIR=\"" << documents.toStdString() << "\"\n";
  }
  // The previous value is saved and restored at the end. A null value means the variable was
  // unset.
  const QByteArray oldConfig = qgetenv("XDG_CONFIG_HOME");
  qputenv("XDG_CONFIG_HOME", config.toUtf8());
  const std::string documentsPath = documents.toStdString() + "/";
  EXPECT_EQ(DocumentsFolder(), documentsPath);

  auto& values = SettingsStore().Values;
  // Cancels an open dialog and returns the folder it was asked to start in.
  const auto openDialogFolder = [&] {
    Dialogs->Picks.push_back(std::nullopt);
    Form->FileOpenClick();
    return Dialogs->Requests.back().InitialDir.toStdString();
  };
  struct TCase {
    const char* Name;
    std::optional<std::string> Stored;
  };
  // None of these stored values should win over the documents folder: nothing stored, the
  // program's own folder, or a folder that is gone.
  const TCase cases[] = {
      {"first start", std::nullopt},
      {"the program's folder stored by an earlier run", shared::ProgramInfo().ExeDir},
      {"a folder that is gone", PathOf("gone/")},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    values.clear();
    if (c.Stored) values["Main"]["DataPath"] = *c.Stored;
    Start();
    EXPECT_EQ(shared::ProgramInfo().DataDir, documentsPath);
    EXPECT_EQ(openDialogFolder(), documentsPath);
    Form.reset();
  }

  // After a real open, the file's folder is used, and it survives a restart through the settings
  // store.
  values.clear();
  Start();
  const std::string opened = Touch("four.mech");
  Dialogs->Picks.push_back(std::make_pair(QString::fromStdString(opened), 1));
  Form->FileOpenClick();
  const std::string folder = Folder.path().toStdString() + "/";
  EXPECT_EQ(openDialogFolder(), folder);
  Form.reset();
  Start();
  EXPECT_EQ(openDialogFolder(), folder);
  Form.reset();

  // Without a documents folder the home folder stands in.
  ASSERT_TRUE(QDir(documents).removeRecursively());
  EXPECT_EQ(DocumentsFolder(), QDir::homePath().toStdString() + "/");
  if (oldConfig.isNull()) {
    qunsetenv("XDG_CONFIG_HOME");
  } else {
    qputenv("XDG_CONFIG_HOME", oldConfig);
  }
}

// A first start (nothing stored) opens maximised over a window that already takes most of the
// screen, for desktops that do not maximise; stored bounds are kept.
TEST_F(MainFormTest, FirstStartTakesMostOfTheScreen) {
  // Nothing is stored, so the window opens maximised, and its size before maximising is at least
  // nine tenths of the available screen in each direction.
  Start();
  QApplication::processEvents();
  EXPECT_TRUE(Form->isMaximized());
  const QRect available = Form->screen()->availableGeometry();
  EXPECT_GE(Form->width(), available.width() * 9 / 10);
  EXPECT_GE(Form->height(), available.height() * 9 / 10);
}

// DeliverGuarded returns true when the call threw, and passes the exception's text to the handler.
// A thrown non-exception value is reported as "Unknown error". A normal false return is passed
// through, with no text.
TEST(Application, ExceptionsStopAtTheGuard) {
  std::vector<QString> shown;
  SetExceptionHandler([&](const QString& text) { shown.push_back(text); });
  // The lambda needs an explicit bool return type, because its body only throws.
  EXPECT_TRUE(DeliverGuarded([]() -> bool { throw std::runtime_error("File read error in TComplex!"); }));
  EXPECT_FALSE(DeliverGuarded([] { return false; }));
  EXPECT_TRUE(DeliverGuarded([]() -> bool { throw 42; }));
  SetExceptionHandler(nullptr);
  EXPECT_EQ(shown, (std::vector<QString>{"File read error in TComplex!", "Unknown error"}));
}

// Valid UTF-8 is decoded as UTF-8. A byte that is not valid UTF-8, like the lone 0xDF, is read as
// Latin-1.
TEST(Application, ExceptionTextEncodings) {
  EXPECT_EQ(ExceptionText("Cannot read \"/tmp/caf\xc3\xa9.mech\""),
            QString::fromUtf8("Cannot read \"/tmp/café.mech\""));
  // The literal is split so that the hex escape does not take in the following "e" as another hex
  // digit.
  EXPECT_EQ(ExceptionText("Stra\xdf"
                          "e"),
            QString::fromUtf8("Straße"));
}

// Converts pipe-separated description and pattern pairs into Qt's format. A description that
// already names its patterns in parentheses is left as it is, and semicolon-separated patterns are
// joined with blanks.
TEST(UserDialogs, QtFilters) {
  EXPECT_EQ(QtFilter("Quillon Mechanism Files|*.mech|All Files|*.*"),
            "Quillon Mechanism Files (*.mech);;All Files (*.*)");
  EXPECT_EQ(QtFilter("Bitmap Files (*.bmp)|*.bmp|JPEG Files (*.jpg)|*.jpg"),
            "Bitmap Files (*.bmp);;JPEG Files (*.jpg)");
  EXPECT_EQ(QtFilter("Pictures|*.bmp;*.jpg"), "Pictures (*.bmp *.jpg)");
}

// The film command: its name dialog, the replace question, the view's export and the log line.
// Help > Contents and Help > Manual open their file, and name it in the log when it is missing.
TEST_F(MainFormTest, HelpCommandsNameAMissingFile) {
  // The shell-open stub records each target and reports success. A missing help file is therefore
  // never passed to it, and only its log line shows.
  std::vector<std::string> opened;
  shared::SetShellOpen([&opened](const std::string& target) {
    opened.push_back(target);
    return true;
  });
  Start();
  const std::pair<const char*, std::string*> commands[] = {
      {"HelpContents", &shared::ProgramInfo().HelpPath},
      {"HelpManual", &shared::ProgramInfo().ManualPath},
  };
  for (const auto& [action, path] : commands) {
    SCOPED_TRACE(action);
    *path = PathOf(std::string(action) + ".file");
    Form->Memo1->clear();
    opened.clear();
    Action(action)->trigger();
    EXPECT_TRUE(opened.empty());
    // The log line names the missing path. The full memo text is printed when the check fails.
    EXPECT_NE(Form->Memo1->toPlainText().toStdString().find(*path + " does not exist!"), std::string::npos)
        << Form->Memo1->toPlainText().toStdString();
    Touch(std::string(action) + ".file");
    Form->Memo1->clear();
    Action(action)->trigger();
    EXPECT_EQ(opened, std::vector<std::string>{*path});
    EXPECT_TRUE(Form->Memo1->toPlainText().isEmpty());
  }
  shared::SetShellOpen(nullptr);
}

// Help > Contents, Manual and Feedback say so when the desktop opens no program for their file or
// address, naming it.
TEST_F(MainFormTest, HelpCommandsTellWhenNoProgramOpensThem) {
  // The stub reports failure, so each command passes its target to it once and then tells the user
  // through the information handler, naming the target.
  std::vector<std::string> opened;
  shared::SetShellOpen([&opened](const std::string& target) {
    opened.push_back(target);
    return false;
  });
  std::vector<QString> told;
  SetInformationHandler([&told](const QString& text) { told.push_back(text); });
  Start();
  shared::TProgramInfo& info = shared::ProgramInfo();
  info.HelpPath = Touch("help.chm");
  info.ManualPath = Touch("manual.pdf");
  const std::pair<const char*, std::string> commands[] = {
      {"HelpContents",
       "The help file " + info.HelpPath + " could not be opened: the desktop has no program for it"},
      {"HelpManual",
       "The manual " + info.ManualPath + " could not be opened: the desktop has no program for it"},
      {"HelpFeedback",
       "The feedback page " + info.FeedbackURL + " could not be opened: the desktop has no program for it"},
  };
  for (const auto& [action, text] : commands) {
    SCOPED_TRACE(action);
    told.clear();
    opened.clear();
    Action(action)->trigger();
    EXPECT_EQ(opened.size(), 1u);
    EXPECT_EQ(told, std::vector<QString>{QString::fromStdString(text)});
  }
  SetInformationHandler(nullptr);
  shared::SetShellOpen(nullptr);
  EXPECT_TRUE(Errors.empty());
}

// The film name dialog comes preset with the earlier name. A new name gets the ".avi" extension,
// and an existing file asks to replace it. A cancelled dialog clears the stored name, and a No
// keeps the name without exporting anything.
TEST_F(MainFormTest, FilmCommandAsksTheNameAndLogsTheFilm) {
  const std::string existing = Touch("old.avi");
  struct TCase {
    const char* what;
    std::optional<std::pair<QString, int>> Pick;
    std::deque<TAnswer> Answers;
    std::string Exported;
    std::string Kept;
  };
  const QString clip = QString::fromStdString(PathOf("clip"));
  const QString old = QString::fromStdString(existing);
  // "clip" has no extension, and "clip.avi" is expected as both the exported and the kept name.
  const TCase cases[] = {
      {"new name", std::make_pair(clip, 1), {}, PathOf("clip.avi"), PathOf("clip.avi")},
      {"existing, replaced", std::make_pair(old, 1), {TAnswer::Yes}, existing, existing},
      {"existing, kept", std::make_pair(old, 1), {TAnswer::No}, "", existing},
      {"cancelled", std::nullopt, {}, "", ""},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.what);
    Start();
    EXPECT_TRUE(Action("FileCreateAVIVideo")->isEnabled());
    EXPECT_TRUE(Action("AVIButton")->isEnabled());
    Form->AVIFileName = "earlier.avi";
    Dialogs->Picks = {c.Pick};
    Dialogs->Answers = c.Answers;
    Action("AVIButton")->trigger();
    ASSERT_EQ(Dialogs->Requests.size(), 1u);
    EXPECT_EQ(Dialogs->Requests[0].Title, "Create AVI Video");
    EXPECT_EQ(Dialogs->Requests[0].Filter, "AVI Files|*.avi|All Files|*.*");
    EXPECT_EQ(Dialogs->Requests[0].DefaultExt, "avi");
    EXPECT_EQ(Dialogs->Requests[0].FileName, "earlier.avi");
    EXPECT_EQ(Dialogs->Questions.size(), c.Answers.size());
    EXPECT_EQ(View->CalledStartingWith("AVI "), !c.Exported.empty());
    if (!c.Exported.empty()) {
      EXPECT_TRUE(View->Called("AVI " + c.Exported));
    }
    EXPECT_EQ(Form->AVIFileName, c.Kept);
    // The film's name is the log's one line.
    EXPECT_EQ(Form->Memo1->toPlainText().toStdString(), c.Exported);
    EXPECT_TRUE(Errors.empty());
    Form.reset();
  }
  // While a loop runs no name is asked for.
  Start();
  // While busy, the film command opens no dialog, does not reach the view's export, and reports no
  // error.
  View->Busy = true;
  Action("FileCreateAVIVideo")->trigger();
  EXPECT_TRUE(Dialogs->Requests.empty());
  EXPECT_FALSE(View->CalledStartingWith("AVI "));
  EXPECT_TRUE(Errors.empty());
}

}  // namespace
}  // namespace quillon
