// The input-function dialog.
#include "animator/app/InputFunctionDlg.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QStatusBar>
#include <QTabBar>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "animator/app/FieldRange.h"
#include "animator/app/HelpDisplay.h"
#include "animator/app/SimpleGraphFrm.h"
#include "shared/Convert.h"
#include "shared/qt/DialogStatus.h"
#include "shared/qt/QtText.h"

namespace quillon {

namespace {

// Item index = law number. The polynomial's item carries its trailing blank.
const char* const kLawItems[4] = {"Constant Velocity", "Constant Acceleration", "3-4-5 Polynomial ",
                                  "Sinusoidal"};

// Converts the model's std::string texts for the widgets.
QString Text(const std::string& text) { return shared::ToQString(text); }

// With auto-default off, Enter in an edit does not press whichever button last had focus. Only the
// default Add button answers Enter.
QPushButton* NewButton(QWidget* parent, const char* name, const char* caption) {
  auto* button = new QPushButton(QString::fromLatin1(caption), parent);
  button->setObjectName(QString::fromLatin1(name));
  button->setAutoDefault(false);
  return button;
}

}  // namespace

TInputFunctionDlg::TInputFunctionDlg(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("InputFunctionDlg"));
  setWindowTitle(QStringLiteral("Input Function"));
  // The dialog always has a copy to show. With no Target, FormShow shows this copy as it stands,
  // read-only.
  FWorkCopy = std::make_unique<TInputFunction>(TInputFunction::kDefaultSteps);

  FunTypeLabel = new QLabel(QStringLiteral("Function Type"), this);
  FunTypeBox = new QComboBox(this);
  FunTypeBox->setObjectName(QStringLiteral("FunTypeBox"));
  // The combo's item index is the law number. ReadEdits stores currentIndex() as the law, and
  // ShowCurrent sets the index from it.
  for (const char* item : kLawItems) FunTypeBox->addItem(QString::fromLatin1(item));
  TimeLabel = new QLabel(QStringLiteral("Time"), this);
  TimeLabel->setObjectName(QStringLiteral("TimeLabel"));
  TimeEdit = new QLineEdit(this);
  TimeEdit->setObjectName(QStringLiteral("TimeEdit"));
  DispLabel = new QLabel(QStringLiteral("Displacement"), this);
  DispLabel->setObjectName(QStringLiteral("DispLabel"));
  DispEdit = new QLineEdit(this);
  DispEdit->setObjectName(QStringLiteral("DispEdit"));

  FunListView = new QTreeWidget(this);
  FunListView->setObjectName(QStringLiteral("FunListView"));
  FunListView->setRootIsDecorated(false);
  FunListView->setSelectionBehavior(QAbstractItemView::SelectRows);
  FunListView->setSelectionMode(QAbstractItemView::SingleSelection);
  FunListView->setEditTriggers(QAbstractItemView::NoEditTriggers);
  FunListView->setHeaderLabels(
      {QStringLiteral("Function"), QStringLiteral("Time"), QStringLiteral("Displacement")});
  FunListView->setColumnWidth(0, 135);
  FunListView->setColumnWidth(1, 70);
  FunListView->setColumnWidth(2, 104);
  // The view never gets narrower than its three columns, 135 + 70 + 104 = 309 pixels, plus 24 for
  // frame and scroll bar, 333 in all.
  FunListView->setMinimumWidth(135 + 70 + 104 + 24);

  AddButton = NewButton(this, "AddButton", "Add");
  // Enter in any edit adds a section.
  AddButton->setDefault(true);
  DeleteButton = NewButton(this, "DeleteButton", "Delete");
  ClearButton = NewButton(this, "ClearButton", "Clear");
  ApplyButton = NewButton(this, "ApplyButton", "Apply");

  GraphTabControl = new QTabBar(this);
  GraphTabControl->setObjectName(QStringLiteral("GraphTabControl"));
  GraphTabControl->addTab(QStringLiteral("Displacement"));
  GraphTabControl->addTab(QStringLiteral("Velocity"));
  GraphTabControl->addTab(QStringLiteral("Acceleration"));
  SimpleGraphFrm1 = new TSimpleGraphFrm(this);
  SimpleGraphFrm1->setMinimumSize(380, 200);

  OKBtn = NewButton(this, "OKBtn", "OK");
  CancelBtn = NewButton(this, "CancelBtn", "Cancel");
  HelpButton = NewButton(this, "HelpButton", "Help");
  // The graph starts without its scales and legend; the button shows them.
  ShowLabelsButton = NewButton(this, "ShowLabelsButton", "Show Labels");
  // Failures are reported in the status bar at the bottom of the dialog. It watches the three
  // edits the messages can refer to.
  Status = new shared::TDialogStatus(this);
  Status->Watch(FunTypeBox);
  Status->Watch(TimeEdit);
  Status->Watch(DispEdit);

  auto* edits = new QGridLayout;
  edits->addWidget(FunTypeLabel, 0, 0);
  edits->addWidget(TimeLabel, 0, 1);
  edits->addWidget(DispLabel, 0, 2);
  edits->addWidget(FunTypeBox, 1, 0);
  edits->addWidget(TimeEdit, 1, 1);
  edits->addWidget(DispEdit, 1, 2);
  auto* listButtons = new QVBoxLayout;
  for (QPushButton* button : {AddButton, ApplyButton, DeleteButton, ClearButton})
    listButtons->addWidget(button);
  listButtons->addStretch();
  auto* list = new QHBoxLayout;
  list->addWidget(FunListView, 1);
  list->addLayout(listButtons);
  auto* graph = new QVBoxLayout;
  graph->setSpacing(0);
  graph->addWidget(GraphTabControl);
  graph->addWidget(SimpleGraphFrm1, 1);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(ShowLabelsButton);
  buttons->addStretch();
  for (QPushButton* button : {OKBtn, CancelBtn, HelpButton}) buttons->addWidget(button);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(edits);
  layout->addLayout(list, 1);
  layout->addLayout(graph, 2);
  layout->addLayout(buttons);
  layout->addWidget(Status->StatusBar1);
  setTabOrder(FunTypeBox, TimeEdit);
  setTabOrder(TimeEdit, DispEdit);
  setTabOrder(DispEdit, FunListView);
  // The dialog opens at least 460 by 480 pixels.
  resize(sizeHint().expandedTo(QSize(460, 480)));

  connect(AddButton, &QPushButton::clicked, this, [this] { AddButtonClick(); });
  connect(ApplyButton, &QPushButton::clicked, this, [this] { ApplyButtonClick(); });
  connect(DeleteButton, &QPushButton::clicked, this, [this] { DeleteButtonClick(); });
  connect(ClearButton, &QPushButton::clicked, this, [this] { ClearButtonClick(); });
  connect(FunListView, &QTreeWidget::itemSelectionChanged, this, [this] { FunListViewSelectItem(); });
  connect(GraphTabControl, &QTabBar::currentChanged, this, [this] { GraphTabControlChange(); });
  connect(ShowLabelsButton, &QPushButton::clicked, this, [this] { ShowLabelsButtonClick(); });
  connect(HelpButton, &QPushButton::clicked, this, [this] { HelpButtonClick(); });
  connect(OKBtn, &QPushButton::clicked, this, [this] {
    // OK closes only when FormCloseQuery agrees. That is also where the copy is written to Target.
    if (FormCloseQuery()) accept();
  });
  // Cancel leaves Target untouched, since all edits were made on FWorkCopy.
  connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
  // This matches the button's starting caption, "Show Labels".
  SimpleGraphFrm1->ShowLabels = false;
}

TInputFunctionDlg::~TInputFunctionDlg() = default;

void TInputFunctionDlg::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Only shows started by the program reload the dialog. A spontaneous show, such as a window
  // coming back from minimised, keeps the edits and list as they are.
  if (!event->spontaneous()) FormShow();
}

void TInputFunctionDlg::FormShow() {
  Status->Clear();
  // Without a Target the three edits are disabled and no row is current. The list and graph then
  // show the work copy unchanged.
  const bool editable = Target != nullptr;
  for (QWidget* edit :
       {static_cast<QWidget*>(FunTypeBox), static_cast<QWidget*>(TimeEdit), static_cast<QWidget*>(DispEdit)})
    edit->setEnabled(editable);
  if (Target) {
    setWindowTitle(QStringLiteral("Input Function ") + Text(Target->Letter));
    FWorkCopy->Assign(*Target);
    FCurrent = 0;
  } else {
    FCurrent = -1;
  }
  const shared::TConvert& convert = shared::Convert();
  TimeLabel->setText(QStringLiteral("Time ") + Text(convert.UnitLabel(shared::cuTime)));
  // The displacement unit follows the function's own category, an angle or a length.
  DispLabel->setText(QStringLiteral("Displacement ") + Text(convert.UnitLabel(FWorkCopy->UnitCategory)));
  RefreshList();
  ShowCurrent();
  RefreshGraph();
  if (FunTypeBox->isEnabled()) FunTypeBox->setFocus();
}

QStringList TInputFunctionDlg::RowTexts(int i) const {
  // A row with no section has an empty function name.
  const TFunctionSection* section = FWorkCopy->Section(i);
  return {section ? Text(section->LawName()) : QString(), Text(FWorkCopy->DurationText(i)),
          Text(FWorkCopy->DisplacementText(i))};
}

void TInputFunctionDlg::RefreshList() {
  // Blocking signals keeps clear() and the reselection from reaching FunListViewSelectItem. That
  // handler would overwrite FCurrent and the edits.
  const QSignalBlocker block(FunListView);
  FunListView->clear();
  for (int i = 0; i < FWorkCopy->Count(); ++i) new QTreeWidgetItem(FunListView, RowTexts(i));
  SelectRow(FCurrent);
}

int TInputFunctionDlg::SelectedRow() const {
  const QList<QTreeWidgetItem*> selected = FunListView->selectedItems();
  // Returns -1 when nothing is selected.
  return selected.isEmpty() ? -1 : FunListView->indexOfTopLevelItem(selected.first());
}

void TInputFunctionDlg::SelectRow(int row) {
  const QSignalBlocker block(FunListView);
  FunListView->clearSelection();
  // topLevelItem gives null for -1 or a row past the end. SelectRow then only clears the
  // selection.
  if (QTreeWidgetItem* item = FunListView->topLevelItem(row)) {
    item->setSelected(true);
    FunListView->setCurrentItem(item);
  }
}

void TInputFunctionDlg::ShowCurrent() {
  const TFunctionSection* section = FWorkCopy->Section(FCurrent);
  // With no section, or a law outside 0 to 3, the combo is left blank. ReadEdits then refuses it
  // with "Select a function type!".
  FunTypeBox->setCurrentIndex(section && section->Law() >= 0 && section->Law() < 4 ? section->Law() : -1);
  TimeEdit->setText(Text(FWorkCopy->DurationText(FCurrent)));
  DispEdit->setText(Text(FWorkCopy->DisplacementText(FCurrent)));
}

void TInputFunctionDlg::ReadEdits(int& stage, int& law, double& time, double& displacement) const {
  // Stage names the edit being read when a throw happens: 1 the type, 2 the time, 3 the
  // displacement. For example, a blank time throws while stage is 2, and focus goes to TimeEdit.
  stage = 1;
  if (FunTypeBox->currentIndex() < 0) throw shared::EConvertError("Select a function type!");
  law = FunTypeBox->currentIndex();
  stage = 2;
  if (TimeEdit->text().trimmed().isEmpty()) throw shared::EConvertError("Set the time interval!");
  // Within these ranges every law gives finite values, so no section the list shows is dropped
  // later on the way to the mechanism.
  time = EditToSIByRule(kDurationRule, TimeEdit->text());
  stage = 3;
  if (DispEdit->text().trimmed().isEmpty())
    throw shared::EConvertError("Set the displacement for this time interval!");
  // A length function takes kLengthRange; any other category takes kRotationRange, a thousand
  // turns either way.
  displacement = EditToSIWithin(TravelRange(FWorkCopy->UnitCategory), DispEdit->text());
}

bool TInputFunctionDlg::ReadEdits() {
  int stage = 1;
  try {
    // Writes straight into Law, Time and Displacement. After a failure those read before the
    // failing stage are already overwritten, so callers use them only after true.
    ReadEdits(stage, Law, Time, Displacement);
  } catch (const shared::EConvertError& error) {
    // The message holds until the edits read past its stage.
    const int failed = stage;
    // The check rereads the edits into locals and leaves the members alone. For example, a failure
    // at stage 2 has its time mended, but the displacement is blank. The new failure is at stage
    // 3, 3 > 2, so the message goes.
    Status->Fail(Text(error.what()), [this, failed] {
      int now = 1;
      int law = 0;
      double time = 0;
      double displacement = 0;
      try {
        ReadEdits(now, law, time, displacement);
        return false;
      } catch (const shared::EConvertError&) {
        return now <= failed;
      }
    });
    QWidget* const failing[3] = {FunTypeBox, TimeEdit, DispEdit};
    // Stage is 1 to 3 here, so the index is 0 to 2.
    failing[stage - 1]->setFocus();
    return false;
  }
  // What a message named is mended now: a refused value, or the list's size.
  Status->Clear();
  return true;
}

void TInputFunctionDlg::AddButtonClick() {
  if (!ReadEdits()) return;
  // The size limit is checked after the edits, so a bad edit is reported first.
  if (FWorkCopy->Count() >= TInputFunction::kMaxSections) {
    Status->Fail(
        QStringLiteral("An input function has at most %1 sections!").arg(TInputFunction::kMaxSections));
    return;
  }
  // If AddSection refuses, the list, selection and graph stay as they were.
  if (!FWorkCopy->AddSection(Law, Time, Displacement)) return;
  FCurrent = FWorkCopy->Count() - 1;
  // Only the new row is appended, rather than rebuilding the whole list.
  new QTreeWidgetItem(FunListView, RowTexts(FCurrent));
  SelectRow(FCurrent);
  RefreshGraph();
}

void TInputFunctionDlg::ApplyButtonClick() {
  // The section to change is taken from the selection, not from FCurrent. With no row selected the
  // edits are still checked, but nothing changes.
  FCurrent = SelectedRow();
  if (!ReadEdits() || FCurrent < 0) return;
  TFunctionSection* section = FWorkCopy->Section(FCurrent);
  if (!section) return;
  section->SetValues(Law, Time, Displacement);
  // Preparing may change the number of sections. For example, if it leaves 2 while row 3 was
  // current, FCurrent becomes 1. If it leaves none, FCurrent becomes -1.
  FWorkCopy->Prepare();
  // The list shows the copy as it is, whatever preparing it kept.
  FCurrent = std::min(FCurrent, FWorkCopy->Count() - 1);
  RefreshList();
  RefreshGraph();
}

void TInputFunctionDlg::DeleteButtonClick() {
  FCurrent = SelectedRow();
  FWorkCopy->DeleteSection(FCurrent);
  RefreshList();
  // The selection stays at the same index or moves to the new last row. For example, deleting row
  // 2 of 3 leaves rows 0 and 1, and FCurrent becomes 1.
  if (FCurrent >= FunListView->topLevelItemCount()) FCurrent = FunListView->topLevelItemCount() - 1;
  SelectRow(FCurrent);
  ShowCurrent();
  RefreshGraph();
}

void TInputFunctionDlg::ClearButtonClick() {
  // The edits keep their texts, so the cleared section can be added again at once.
  FWorkCopy->Clear();
  FCurrent = -1;
  FunListView->clear();
  RefreshGraph();
}

void TInputFunctionDlg::FunListViewSelectItem() {
  // Clicking a row loads its section into the edits, ready for Apply or Delete.
  FCurrent = SelectedRow();
  ShowCurrent();
}

void TInputFunctionDlg::GraphTabControlChange() { RefreshGraph(); }

void TInputFunctionDlg::ShowLabelsButtonClick() {
  TSimpleGraphFrm& graph = *SimpleGraphFrm1;
  graph.ShowLabels = !graph.ShowLabels;
  ShowLabelsButton->setText(graph.ShowLabels ? QStringLiteral("Hide Labels") : QStringLiteral("Show Labels"));
  // Labels take room from the plot, so the graph is laid out again before the repaint.
  graph.Relayout();
  graph.PaintBox1->update();
}

void TInputFunctionDlg::HelpButtonClick() { ShowHelp(HelpTopic); }

bool TInputFunctionDlg::FormCloseQuery() {
  // Without a Target there is nothing to write, and OK just closes.
  if (!Target) return true;
  // An empty list cannot drive the joint: OK would keep the old law while the list shows none.
  if (FWorkCopy->Count() == 0) {
    Status->Fail(QStringLiteral("An input function needs at least one section!"));
    FunTypeBox->setFocus();
    return false;
  }
  Target->Assign(*FWorkCopy);
  return true;
}

// Forwards the timer tick to the dialog's status.
void TInputFunctionDlg::Timer1Timer() { Status->Timer1Timer(); }

void TInputFunctionDlg::RefreshGraph() {
  TSimpleGraphFrm& graph = *SimpleGraphFrm1;
  graph.Reset();
  graph.XName = "Time";
  graph.XCategory = shared::cuTime;
  const int tab = GraphTabControl->currentIndex();
  static const char* const kNames[3] = {"Displacement", "Velocity", "Acceleration"};
  // With no tab current the graph shows the displacement.
  graph.YName = kNames[tab < 0 ? 0 : tab];
  graph.YCategory = tab == 1 ? shared::cuAngVel : tab == 2 ? shared::cuAngAcc : FWorkCopy->UnitCategory;
  const TInputFunction& f = *FWorkCopy;
  if (f.Count() > 0) {
    // Draws Steps() + 1 points, from step 0 through the last. The displacement comes from the step
    // itself; velocity and acceleration are computed at the step's time. An empty list adds no
    // points.
    for (int i = 0; i <= f.Steps(); ++i) {
      const double x = f.TimeOfStep(i);
      const double y = tab == 1 ? f.Velocity(x) : tab == 2 ? f.Acceleration(x) : f.ValueOfStep(i);
      graph.AddPoint(x, y);
    }
  }
  graph.Relayout();
  graph.PaintBox1->update();
}

}  // namespace quillon
