// The move, rotate and resize dialog.
#include "animator/app/MorphDlg.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QStatusBar>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "animator/app/FieldRange.h"
#include "animator/app/HelpDisplay.h"
#include "shared/Convert.h"
#include "shared/qt/DialogStatus.h"
#include "shared/qt/QtText.h"

namespace quillon {

// Builds a modal dialog with four edits for a resize factor, a move in X and Y, and a rotation,
// each labelled with the current unit. A non-spontaneous show resets the public fields to identity
// values and displays them. The dialog is also widened so that its note and every range message
// fit whole. OK goes through FormCloseQuery to ReadValues, which parses the edits in a fixed order
// through ReadEdits and then asks the caller's ResultFits about the combination. Only a full
// success copies the numbers into the public fields and accepts; a failure shows a message in
// Status and focuses the field to blame.
TMorphDlg::TMorphDlg(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("MorphDlg"));
  setWindowTitle(QStringLiteral("Resize, Move and Rotate"));
  const auto edit = [this](const char* name) {
    auto* e = new QLineEdit(this);
    e->setObjectName(QString::fromLatin1(name));
    return e;
  };
  const auto unitLabel = [this](const char* name) {
    auto* label = new QLabel(this);
    label->setObjectName(QString::fromLatin1(name));
    return label;
  };
  ResizeEdit = edit("ResizeEdit");
  MoveXEdit = edit("MoveXEdit");
  MoveYEdit = edit("MoveYEdit");
  RotateEdit = edit("RotateEdit");
  MoveXUnitLabel = unitLabel("MoveXUnitLabel");
  MoveYUnitLabel = unitLabel("MoveYUnitLabel");
  RotateUnitLabel = unitLabel("RotateUnitLabel");
  auto* note = new QLabel(
      QStringLiteral("Resize, move and/or rotate the mechanism using the selected joint as reference"), this);
  note->setWordWrap(true);
  OKBtn = new QPushButton(QStringLiteral("OK"), this);
  OKBtn->setObjectName(QStringLiteral("OKBtn"));
  // OK is the default button, so Return in any edit presses it; Cancel and Help are not
  // auto-default, so focusing them does not make them the Return target.
  OKBtn->setDefault(true);
  CancelBtn = new QPushButton(QStringLiteral("Cancel"), this);
  CancelBtn->setObjectName(QStringLiteral("CancelBtn"));
  CancelBtn->setAutoDefault(false);
  HelpButton = new QPushButton(QStringLiteral("Help"), this);
  HelpButton->setObjectName(QStringLiteral("HelpButton"));
  HelpButton->setAutoDefault(false);
  Status = new shared::TDialogStatus(this);

  auto* grid = new QGridLayout;
  grid->addWidget(new QLabel(QStringLiteral("Resize"), this), 0, 0);
  grid->addWidget(ResizeEdit, 0, 1);
  grid->addWidget(new QLabel(QStringLiteral("Move X"), this), 1, 0);
  grid->addWidget(MoveXEdit, 1, 1);
  grid->addWidget(MoveXUnitLabel, 1, 2);
  grid->addWidget(new QLabel(QStringLiteral("Move Y"), this), 2, 0);
  grid->addWidget(MoveYEdit, 2, 1);
  grid->addWidget(MoveYUnitLabel, 2, 2);
  grid->addWidget(new QLabel(QStringLiteral("Rotate"), this), 3, 0);
  grid->addWidget(RotateEdit, 3, 1);
  grid->addWidget(RotateUnitLabel, 3, 2);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  for (QPushButton* button : {OKBtn, CancelBtn, HelpButton}) buttons->addWidget(button);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(note);
  layout->addLayout(grid);
  layout->addLayout(buttons);
  layout->addWidget(Status->StatusBar1);
  // The note wraps within the width of the edits and buttons, and is read whole.
  NoteWidth = fontMetrics().horizontalAdvance(note->text()) / 2 + 40;
  // Example: a note 520 pixels wide on one line gives NoteWidth 260 + 40 = 300, roughly two
  // wrapped lines; FitRangeMessages can widen the dialog later but never below this.
  setMinimumWidth(NoteWidth);

  for (QLineEdit* e : {ResizeEdit, MoveXEdit, MoveYEdit, RotateEdit}) Status->Watch(e);
  connect(HelpButton, &QPushButton::clicked, this, [this] { HelpButtonClick(); });
  // OK closes only when ReadValues succeeds; otherwise the dialog stays open with the message
  // shown.
  connect(OKBtn, &QPushButton::clicked, this, [this] {
    if (FormCloseQuery()) accept();
  });
  connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
  // The public fields hold the identity values even before the first show.
  SetDefaults();
}

// The identity values: factor 1, zero shift and zero rotation.
void TMorphDlg::SetDefaults() {
  Resize = 1.0;
  Rotate = 0;
  MoveX = 0;
  MoveY = 0;
}

void TMorphDlg::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Only shows requested by the program reset the form; a spontaneous show from the window system,
  // such as restoring a minimised dialog, keeps what the user typed.
  if (!event->spontaneous()) FormShow();
}

void TMorphDlg::FormShow() {
  // Every opening starts from the defaults, so neither the values of the last OK nor text left
  // behind by a Cancel carry over.
  Status->Clear();
  SetDefaults();
  ShowValues();
  ResizeEdit->setFocus();
}

void TMorphDlg::ShowValues() {
  const shared::TConvert& convert = shared::Convert();
  // The range messages depend on the current units, so the width is fitted each time the values
  // are shown.
  FitRangeMessages();
  MoveXUnitLabel->setText(shared::ToQString(convert.UnitSymbol(shared::cuLength)));
  MoveYUnitLabel->setText(shared::ToQString(convert.UnitSymbol(shared::cuLength)));
  RotateUnitLabel->setText(shared::ToQString(convert.UnitSymbol(shared::cuAngle)));
  // The factor is a plain number, so it has no unit label.
  ResizeEdit->setText(shared::ToQString(convert.FormatSI(shared::cuNone, Resize)));
  MoveXEdit->setText(shared::ToQString(convert.FormatSI(shared::cuLength, MoveX)));
  MoveYEdit->setText(shared::ToQString(convert.FormatSI(shared::cuLength, MoveY)));
  RotateEdit->setText(shared::ToQString(convert.FormatSI(shared::cuAngle, Rotate)));
}

bool TMorphDlg::FormCloseQuery() { return ReadValues(); }

namespace {

// Negative factors are accepted too, so the message gives the allowed band on each side of zero,
// from kMinFactorSize up to the range's high bound.
std::string FactorRangeText() {
  const std::string low = shared::Convert().BoundText(shared::cuNone, kMinFactorSize);
  const std::string high = shared::Convert().BoundText(shared::cuNone, kFactorRange.High);
  return "Value should be between " + low + " and " + high + ", or between -" + high + " and -" + low;
}

std::string JointsRangeText() {
  const shared::TConvert& convert = shared::Convert();
  return "Joints should stay between " + convert.BoundText(shared::cuLength, kLengthRange.Low) + " and " +
         convert.BoundText(shared::cuLength, kLengthRange.High) + " " + convert.UnitSymbol(shared::cuLength);
}

}  // namespace

void TMorphDlg::ReadEdits(int& stage, double (&values)[4]) const {
  stage = 1;
  // Stage is raised before each read, so an exception from a read leaves stage naming that field;
  // the zero and minimum-size checks on the factor both throw while stage is still 1.
  const double resize = EditToSIWithin(kFactorRange, ResizeEdit->text());
  if (resize == 0) throw shared::EConvertError("Resize factor should not be equal to 0!");
  if (std::fabs(resize) < kMinFactorSize) throw shared::EConvertError(FactorRangeText());
  values[0] = resize;
  stage = 2;
  values[1] = EditToSIWithin(kLengthRange, MoveXEdit->text());
  stage = 3;
  values[2] = EditToSIWithin(kLengthRange, MoveYEdit->text());
  stage = 4;
  values[3] = EditToSIWithin(kDirectionRange, RotateEdit->text());
  // All four values are in range here; stage 5 marks a refusal of their combination by ResultFits,
  // and the check is skipped when no ResultFits is set.
  stage = 5;
  if (ResultFits && !ResultFits(values[0], values[1], values[2], values[3]))
    throw shared::EConvertError(JointsRangeText());
}

// The range messages are read whole, unit included, in the units of the day: the dialog is as
// wide as the longest of them needs.
void TMorphDlg::FitRangeMessages() {
  const shared::TConvert& convert = shared::Convert();
  // The two messages ReadEdits can build and three range texts are measured; the widest one sets
  // the width.
  const std::string texts[5] = {FactorRangeText(), JointsRangeText(),
                                convert.RangeText(shared::cuNone, kFactorRange.Low, kFactorRange.High),
                                convert.RangeText(shared::cuLength, kLengthRange.Low, kLengthRange.High),
                                convert.RangeText(shared::cuAngle, kDirectionRange.Low, kDirectionRange.High)};
  const QFontMetrics metrics = Status->Panel->fontMetrics();
  int widest = 0;
  for (const std::string& text : texts) widest = std::max(widest, metrics.horizontalAdvance(shared::ToQString(text)));
  // The panel's own indent, its frame and the bar's and the dialog's margins around it.
  const QMargins margins = layout()->contentsMargins();
  // Example: 300 text pixels, 7 pixels per 'x', a frame width of 1 and margins of 11 on each side
  // give 300 + 14 + 4 + 8 + 22 = 348.
  const int needed = widest + 2 * metrics.horizontalAdvance(QLatin1Char('x')) + 4 * Status->Panel->frameWidth() +
                     8 + margins.left() + margins.right();
  const int width = std::max(NoteWidth, needed);
  // If the width is unchanged, no relayout or resize is needed.
  if (width == minimumWidth()) return;
  setMinimumWidth(width);
  // The note wraps into fewer lines at the new width: the dialog takes the height it now needs,
  // and no part of it (the bar) takes up what is left.
  layout()->activate();
  resize(width, layout()->hasHeightForWidth() ? layout()->totalHeightForWidth(width) : sizeHint().height());
}

bool TMorphDlg::ReadValues() {
  int stage = 1;
  // Values start at zero so a read that stops early leaves defined numbers behind.
  double values[4] = {};
  try {
    ReadEdits(stage, values);
  } catch (const shared::EConvertError& error) {
    // The message holds until the edits read past its stage.
    const int failed = stage;
    // The callback rereads the edits from scratch. It returns false once they all read, and true
    // while reading still fails at the failed stage or an earlier one. So repairing the bad field
    // while breaking a later one counts as moving on.
    Status->Fail(shared::ToQString(error.what()), [this, failed] {
      int now = 1;
      double again[4] = {};
      try {
        ReadEdits(now, again);
        return false;
      } catch (const shared::EConvertError&) {
        return now <= failed;
      }
    });
    // Joints beyond the range: the first of the values that change anything.
    if (stage == 5) stage = values[0] != 1 ? 1 : values[1] != 0 ? 2 : values[2] != 0 ? 3 : 4;
    // Example: factor 1, move X 0 and move Y 0.5 send focus to the Move Y edit; with factor 1 and
    // no moves, focus goes to Rotate.
    QLineEdit* const edits[4] = {ResizeEdit, MoveXEdit, MoveYEdit, RotateEdit};
    edits[stage - 1]->setFocus();
    return false;
  }
  // The fields change only after all four values and the combined check have passed, so a failed
  // OK leaves the previous values in place.
  Resize = values[0];
  MoveX = values[1];
  MoveY = values[2];
  Rotate = values[3];
  return true;
}

void TMorphDlg::HelpButtonClick() { ShowHelp("move.html"); }

// Forwards the dialog's timer tick to the status helper.
void TMorphDlg::Timer1Timer() { Status->Timer1Timer(); }

}  // namespace quillon
