// The area editor frame of the left panel.
#include "animator/app/AreaEditFrm.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

#include "animator/app/FieldRange.h"
#include "animator/app/HelpDisplay.h"
#include "animator/app/MainForm.h"
#include "animator/engine/StdOut.h"
#include "shared/Convert.h"
#include "shared/Sound.h"
#include "shared/qt/DialogStatus.h"
#include "shared/qt/QtText.h"

namespace quillon {

namespace {

QString Text(const std::string& text) { return shared::ToQString(text); }

// Only the 52 plain Latin letters pass, so digits, spaces, punctuation and accented letters are
// refused, matching the validator's pattern.
bool IsAsciiLetter(QChar c) { return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z'); }

QLineEdit* NewEdit(QWidget* parent, const char* name) {
  auto* edit = new QLineEdit(parent);
  edit->setObjectName(QString::fromLatin1(name));
  return edit;
}

// Compared in order: the list's area orders its corners whenever it is used.
bool SameArea(const TArea& first, const TArea& second) {
  // The corners are ordered on copies, so neither the list's item nor the snapshot it is compared
  // with is changed by the comparison; the letters must also match exactly, case included.
  TArea a;
  TArea b;
  a.Assign(first);
  b.Assign(second);
  a.Normalise();
  b.Normalise();
  return a.MinCorner.X == b.MinCorner.X && a.MinCorner.Y == b.MinCorner.Y && a.MaxCorner.X == b.MaxCorner.X &&
         a.MaxCorner.Y == b.MaxCorner.Y && a.Letters == b.Letters;
}

}  // namespace

TIncludeEdit::TIncludeEdit(QWidget* parent) : QLineEdit(parent) {
  // Whatever reaches the text another way (the context menu's paste, a drop) is held to
  // letters too: a tab or line break would split the area's record in the file.
  setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[A-Za-z]*")), this));
}

// Everything that is not a letter is dropped, with one beep if anything was dropped. For example,
// "A1 b" inserts "Ab" with a beep. An empty clipboard gives equal sizes of 0, so there is no beep
// and nothing is inserted.
void TIncludeEdit::PasteText(const QString& text) {
  QString letters;
  for (QChar c : text)
    if (IsAsciiLetter(c)) letters += c;
  if (letters.size() != text.size()) shared::Beep();
  if (!letters.isEmpty()) insert(letters);
}

void TIncludeEdit::keyPressEvent(QKeyEvent* event) {
  // The paste shortcut is caught before QLineEdit sees it, so only the filtered letters reach the
  // text, never the raw clipboard.
  if (event->matches(QKeySequence::Paste)) {
    PasteText(QGuiApplication::clipboard()->text());
    return;
  }
  const QString text = event->text();
  // Keys without a character (arrows, Home, Delete) and the dialog's own keys pass on.
  const bool character = text.size() == 1 && text[0] != u'\r' && text[0] != u'\t' && text[0] != u'\x1b' &&
                         !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
  // Backspace gives a one-character text of its own, so it is let through by key rather than by
  // character. Any other printable non-letter is swallowed with a beep. Ctrl and Alt combinations
  // were already let through above.
  if (character && event->key() != Qt::Key_Backspace && !IsAsciiLetter(text[0])) {
    shared::Beep();
    return;
  }
  QLineEdit::keyPressEvent(event);
}

TAreaEditFrm::TAreaEditFrm(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("AreaEditFrm1"));
  auto* nrLabel = new QLabel(QStringLiteral("Nr:"), this);
  NrComboBox = new QComboBox(this);
  NrComboBox->setObjectName(QStringLiteral("NrComboBox"));
  x1Label = new QLabel(QStringLiteral("x"), this);
  y1Label = new QLabel(QStringLiteral("y"), this);
  x2Label = new QLabel(QStringLiteral("x"), this);
  y2Label = new QLabel(QStringLiteral("y"), this);
  x1Edit = NewEdit(this, "x1Edit");
  y1Edit = NewEdit(this, "y1Edit");
  x2Edit = NewEdit(this, "x2Edit");
  y2Edit = NewEdit(this, "y2Edit");
  IncludeLabel = new QLabel(QStringLiteral("Must include: (example: ABC)"), this);
  IncludeEdit = new TIncludeEdit(this);
  IncludeEdit->setObjectName(QStringLiteral("IncludeEdit"));
  ApplyButton = new QPushButton(QStringLiteral("Apply"), this);
  ApplyButton->setObjectName(QStringLiteral("ApplyButton"));
  ApplyButton->setDefault(true);
  HelpButton = new QPushButton(QStringLiteral("Help"), this);
  HelpButton->setObjectName(QStringLiteral("HelpButton"));
  VisibleCheckBox = new QCheckBox(QStringLiteral("Visible"), this);
  VisibleCheckBox->setObjectName(QStringLiteral("VisibleCheckBox"));
  VisibleCheckBox->setToolTip(QStringLiteral("Show or hide area"));

  auto* top = new QHBoxLayout;
  top->addWidget(nrLabel);
  top->addWidget(NrComboBox, 1);
  top->addWidget(VisibleCheckBox);
  auto* corners = new QGridLayout;
  corners->addWidget(x1Label, 0, 0);
  corners->addWidget(y1Label, 0, 1);
  corners->addWidget(x1Edit, 1, 0);
  corners->addWidget(y1Edit, 1, 1);
  corners->addWidget(x2Label, 2, 0);
  corners->addWidget(y2Label, 2, 1);
  corners->addWidget(x2Edit, 3, 0);
  corners->addWidget(y2Edit, 3, 1);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(ApplyButton);
  buttons->addWidget(HelpButton);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(top);
  layout->addLayout(corners);
  layout->addWidget(IncludeLabel);
  layout->addWidget(IncludeEdit);
  layout->addLayout(buttons);
  layout->addStretch();

  // Apply and Return in any of the five edits share one handler, so Enter applies without a click.
  connect(ApplyButton, &QPushButton::clicked, this, [this] { ApplyButtonClick(); });
  for (QLineEdit* edit : {x1Edit, y1Edit, x2Edit, y2Edit, static_cast<QLineEdit*>(IncludeEdit)})
    connect(edit, &QLineEdit::returnPressed, this, [this] { ApplyButtonClick(); });
  connect(HelpButton, &QPushButton::clicked, this, [this] { HelpButtonClick(); });
  // activated fires only on the user's choice, so refilling the list or setting its index from
  // code does not reselect an area.
  connect(NrComboBox, &QComboBox::activated, this, [this](int index) { NrComboBoxChange(index); });
  // clicked fires only on the user's click, so setChecked in Refresh does not write back into the
  // list.
  connect(VisibleCheckBox, &QCheckBox::clicked, this, [this] { VisibleCheckBoxClick(); });
  // The frame starts disabled until SetAreas gives it a list with a selected area.
  SetEnabled(false);
  Captions();
}

// A null list is allowed: Refresh then disables every control, including the Visible check box.
void TAreaEditFrm::SetAreas(TAreaList* areas) {
  Areas = areas;
  Refresh();
}

void TAreaEditFrm::Refresh() {
  // Fetch must run first: it sets FCurrent, which SetEnabled uses as the combo box's index.
  const bool selected = Fetch();
  SetEnabled(selected);
  Captions();
  if (selected) {
    const shared::TConvert& convert = shared::Convert();
    // In polar mode a corner is shown as its distance from the origin and its angle, otherwise as
    // x and y, each in the current display unit.
    const auto show = [&](QLineEdit* a, QLineEdit* b, const shared::TComplex& corner) {
      if (IsPolar) {
        shared::ShowEditText(a, Text(convert.FormatSI(shared::cuLength, corner.Abs())));
        shared::ShowEditText(b, Text(convert.FormatSI(shared::cuAngle, corner.Arg())));
      } else {
        shared::ShowEditText(a, Text(convert.FormatSI(shared::cuLength, corner.X)));
        shared::ShowEditText(b, Text(convert.FormatSI(shared::cuLength, corner.Y)));
      }
    };
    show(x1Edit, y1Edit, FWorkArea.MinCorner);
    show(x2Edit, y2Edit, FWorkArea.MaxCorner);
    IncludeEdit->setText(Text(FWorkArea.Letters));
  }
  // With no list the box shows unchecked.
  VisibleCheckBox->setChecked(Areas && Areas->Visible);
}

// The selected item is copied twice. FWorkArea is edited by ReadEdits, while Fetched stays as the
// snapshot that CurrentStillThere compares against and that each read starts from.
bool TAreaEditFrm::Fetch() {
  if (!Areas) {
    FCurrent = -1;
    return false;
  }
  // A negative index means no area is selected, and the frame then disables itself.
  FCurrent = Areas->LastSelected();
  if (FCurrent < 0) return false;
  FWorkArea.Assign(Areas->Item(FCurrent));
  Fetched.Assign(FWorkArea);
  return true;
}

void TAreaEditFrm::SetEnabled(bool on) {
  FEnabled = on;
  for (QWidget* control :
       {static_cast<QWidget*>(x1Edit), static_cast<QWidget*>(y1Edit), static_cast<QWidget*>(x2Edit),
        static_cast<QWidget*>(y2Edit), static_cast<QWidget*>(ApplyButton), static_cast<QWidget*>(IncludeEdit),
        static_cast<QWidget*>(NrComboBox)})
    control->setEnabled(on);
  // The check box depends only on having a list, not on a selection, since visibility belongs to
  // the whole list.
  VisibleCheckBox->setEnabled(Areas != nullptr);
  // The blocker keeps the combo box's signals quiet while it is emptied and refilled.
  const QSignalBlocker block(NrComboBox);
  NrComboBox->clear();
  if (on) {
    // One item per area, numbered from 0, so an item's index is the area's index in the list.
    for (int i = 0; i < Areas->Count(); ++i) NrComboBox->addItem(QString::number(i));
    NrComboBox->setCurrentIndex(FCurrent);
  } else {
    // When disabled, the corner edits and letters are emptied, so nothing stale can be read or
    // applied.
    for (QLineEdit* edit : {x1Edit, y1Edit, x2Edit, y2Edit}) shared::ShowEditText(edit, QString());
    IncludeEdit->clear();
  }
}

void TAreaEditFrm::Captions() {
  const shared::TConvert& convert = shared::Convert();
  const QString length = Text(convert.UnitLabel(shared::cuLength));
  const QString angle = Text(convert.UnitLabel(shared::cuAngle));
  // The labels follow the mode. Polar gives "R " plus the length unit and "Arg " plus the angle
  // unit; Cartesian gives "x " and "y ", both with the length unit.
  for (QLabel* label : {x1Label, x2Label})
    label->setText((IsPolar ? QStringLiteral("R ") : QStringLiteral("x ")) + length);
  for (QLabel* label : {y1Label, y2Label})
    label->setText(IsPolar ? QStringLiteral("Arg ") + angle : QStringLiteral("y ") + length);
}

// stage counts the edits handled so far, so when a read throws it holds the index of the failing
// edit. For example, with a bad y2: the first corner adds 2, x2 makes 3, and y2 throws, so
// edits[3] (y2Edit) gets the focus.
void TAreaEditFrm::ReadCorner(QLineEdit* a, QLineEdit* b, shared::TComplex& corner, int& stage) {
  // A text left as shown keeps its exact value: only what the user typed is read back from the
  // rounded display.
  const bool aTyped = !shared::EditUnchanged(a);
  const bool bTyped = !shared::EditUnchanged(b);
  // With neither edit typed, the corner keeps its exact value, and both of its edits are counted
  // as handled.
  if (!aTyped && !bTyped) {
    stage += 2;
    return;
  }
  if (IsPolar) {
    // Only the typed half is converted. The other half comes from the corner's own polar form, so
    // typing only R keeps the angle exactly.
    const double r = aTyped ? EditToSIWithin(kLengthRange, a->text()) : corner.Abs();
    ++stage;
    const double angle = bTyped ? EditToSIWithin(kDirectionRange, b->text()) : corner.Arg();
    ++stage;
    corner.SetPolar(r, angle);
  } else {
    const double x = aTyped ? EditToSIWithin(kLengthRange, a->text()) : corner.X;
    ++stage;
    const double y = bTyped ? EditToSIWithin(kLengthRange, b->text()) : corner.Y;
    ++stage;
    corner.SetXY(x, y);
  }
}

bool TAreaEditFrm::ReadEdits() {
  QLineEdit* const edits[4] = {x1Edit, y1Edit, x2Edit, y2Edit};
  int stage = 0;
  // Each read starts from the snapshot, so a partial change left by an earlier failed read is
  // thrown away.
  FWorkArea.Assign(Fetched);
  try {
    ReadCorner(x1Edit, y1Edit, FWorkArea.MinCorner, stage);
    ReadCorner(x2Edit, y2Edit, FWorkArea.MaxCorner, stage);
  } catch (const shared::EConvertError& error) {
    StdOut().Error(error.what());
    edits[stage]->setFocus();
    return false;
  }
  // The letters are taken only after both corners have read.
  FWorkArea.SetLetters(shared::FromQString(IncludeEdit->text()));
  return true;
}

bool TAreaEditFrm::CurrentStillThere() const {
  // The stored index must still be in range and still hold an area equal to the snapshot;
  // otherwise the list changed beneath the frame.
  return Areas && FCurrent >= 0 && FCurrent < Areas->Count() && SameArea(Areas->Item(FCurrent), Fetched);
}

void TAreaEditFrm::ApplyButtonClick() {
  // Not every change of the list reaches the frame (undo, paste, load): an area that is gone or
  // changed is not written, and the frame shows the list as it is now.
  if (!CurrentStillThere() || (MayEdit && !MayEdit())) {
    Refresh();
    return;
  }
  // A corner that does not read leaves the list untouched and the focus on its edit.
  if (!ReadEdits()) return;
  // OnBeforeApply runs after the edits have read but before the list item is overwritten.
  if (OnBeforeApply) OnBeforeApply();
  // Stored as typed: the area orders its corners when it is used.
  Areas->Item(FCurrent).Assign(FWorkArea);
  // The snapshot now matches the stored item, so the next Apply still finds the area there.
  Fetched.Assign(FWorkArea);
  if (OnChange) OnChange();
}

void TAreaEditFrm::NrComboBoxChange(int index) {
  if (!Areas) return;
  if (MayEdit && !MayEdit()) {
    Refresh();
    return;
  }
  // Exactly one area ends up selected, so the Refresh that follows fetches the chosen one through
  // LastSelected.
  Areas->DeselectAll();
  // An index outside the list leaves no area selected, and the frame then disables itself.
  if (index >= 0 && index < Areas->Count()) Areas->Item(index).Selected = true;
  Refresh();
  if (OnChange) OnChange();
}

void TAreaEditFrm::VisibleCheckBoxClick() {
  if (!Areas) return;
  if (MayEdit && !MayEdit()) {
    // When editing is refused, the box goes back to the list's value instead of keeping the click.
    VisibleCheckBox->setChecked(Areas->Visible);
    return;
  }
  Areas->Visible = VisibleCheckBox->isChecked();
  if (OnChange) OnChange();
}

void TAreaEditFrm::HelpButtonClick() { ShowHelp("area_edit.html"); }

}  // namespace quillon
