// The point dialog: one point of a list, or a single point, shown and read back in the user's
// units, written to its target only when both edits converted.
#include "synthesis/app/PointDlg.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QVBoxLayout>

#include "shared/Convert.h"
#include "shared/qt/DialogStatus.h"
#include "shared/qt/QtText.h"
#include "synthesis/app/ShownValue.h"
#include "synthesis/engine/AppOptions.h"
#include "synthesis/engine/ComplexPoint.h"

namespace vesk {

using shared::ToQString;

// In polar mode the first edit shows the modulus and the second the argument in angle units;
// otherwise both show X and Y in length units. The point is then passed to KeepShownPoint with the
// first edit, which ReadPosition consults through ShownPoint.
void ShowPosition(const shared::TComplex& p, bool polar, QLineEdit* first, QLineEdit* second) {
  if (polar) {
    ShowValue(first, shared::cuLength, p.Abs());
    ShowValue(second, shared::cuAngle, p.Arg());
  } else {
    ShowValue(first, shared::cuLength, p.X);
    ShowValue(second, shared::cuLength, p.Y);
  }
  KeepShownPoint(first, p);
}

// When ShownPoint fills p, that point is returned without reading either edit. Otherwise failing
// is set before each read, so if ReadValue throws, the caller learns which edit held the bad text.
shared::TComplex ReadPosition(bool polar, QLineEdit* first, QLineEdit* second, QLineEdit*& failing) {
  shared::TComplex p;
  failing = first;
  if (ShownPoint(first, second, p)) return p;
  // Beyond these a point leaves every view and its distances overflow.
  const double a = ReadValue(first, shared::cuLength, polar ? 0 : -shared::kMaxLength, shared::kMaxLength);
  failing = second;
  const double b = polar ? ReadValue(second, shared::cuAngle, -shared::kMaxRotation, shared::kMaxRotation)
                         : ReadValue(second, shared::cuLength, -shared::kMaxLength, shared::kMaxLength);
  // Both branches give p in Cartesian form, so callers can take p.X and p.Y whatever the mode.
  if (polar)
    p.SetPolar(a, b);
  else
    p.SetXY(a, b);
  return p;
}

// Each entry of fields receives a new label, edit and unit label through its pointers. k fills
// column-major: k=0 gives row 0, column 0; k=1 gives row 1, column 0; k=2 gives row 0, column 3;
// k=3 gives row 1, column 3. Each field spans three grid columns.
QGridLayout* MakeTwoPositionGrid(QGroupBox* box, const TPositionField (&fields)[4]) {
  const int editWidth = box->fontMetrics().horizontalAdvance("-0000000.000000") + 12;
  auto* grid = new QGridLayout(box);
  for (int k = 0; k < 4; ++k) {
    const int row = k % 2, column = 3 * (k / 2);
    const TPositionField& field = fields[k];
    *field.Label = new QLabel(box);
    *field.Edit = new QLineEdit(box);
    *field.Unit = new QLabel(box);
    (*field.Label)->setBuddy(*field.Edit);
    (*field.Edit)->setMinimumWidth(editWidth);
    grid->addWidget(*field.Label, row, column);
    grid->addWidget(*field.Edit, row, column + 1);
    grid->addWidget(*field.Unit, row, column + 2);
  }
  // Columns 0 and 3 hold the labels, and columns 2 and 5 hold the unit symbols; both pairs get a
  // minimum width sized to their longest expected text.
  for (int column : {0, 3})
    grid->setColumnMinimumWidth(column, box->fontMetrics().horizontalAdvance("Angle 1") + 4);
  for (int column : {2, 5})
    grid->setColumnMinimumWidth(column, box->fontMetrics().horizontalAdvance("mrad/s") + 4);
  return grid;
}

// Passing a null help creates no Help button. Only Cancel is wired here, to reject; the caller
// must connect OK itself.
void MakeDialogFrame(QDialog* dialog, QGroupBox* body, QPushButton*& ok, QPushButton*& cancel,
                     shared::TDialogStatus*& status, QPushButton** help) {
  ok = new QPushButton("OK", dialog);
  ok->setObjectName("OKBtn");
  ok->setDefault(true);
  cancel = new QPushButton("Cancel", dialog);
  cancel->setObjectName("CancelBtn");
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(ok);
  buttons->addWidget(cancel);
  if (help) {
    *help = new QPushButton("Help", dialog);
    (*help)->setObjectName("HelpBtn");
    buttons->addWidget(*help);
  }
  status = new shared::TDialogStatus(dialog);
  auto* layout = new QVBoxLayout(dialog);
  layout->addWidget(body);
  layout->addLayout(buttons);
  layout->addWidget(status->StatusBar1);
  // SetFixedSize pins the dialog to its layout's size hint, so the user cannot resize it.
  layout->setSizeConstraint(QLayout::SetFixedSize);
  QObject::connect(cancel, &QPushButton::clicked, dialog, &QDialog::reject);
}

// The suffix is appended to both captions; for example, a suffix of " 1" gives "X 1" or "R 1". The
// unit symbols come from the current Convert settings.
void ShowPositionLabels(bool polar, const QString& suffix, QLabel* first, QLabel* firstUnit, QLabel* second,
                        QLabel* secondUnit) {
  const shared::TConvert& convert = shared::Convert();
  first->setText((polar ? QStringLiteral("R") : QStringLiteral("X")) + suffix);
  second->setText((polar ? QStringLiteral("Angle") : QStringLiteral("Y")) + suffix);
  firstUnit->setText(ToQString(convert.UnitSymbol(shared::cuLength)));
  secondUnit->setText(ToQString(convert.UnitSymbol(polar ? shared::cuAngle : shared::cuLength)));
}

TComplexPointDialog::TComplexPointDialog(QWidget* parent) : QDialog(parent) {
  setObjectName("ComplexPointDialog");
  setWindowTitle("Point");
  setWindowFlag(Qt::WindowContextHelpButtonHint, false);

  GroupBox1 = new QGroupBox("Number ", this);
  XLabel = new QLabel("X", GroupBox1);
  YLabel = new QLabel("Y", GroupBox1);
  XEdit = new QLineEdit(GroupBox1);
  YEdit = new QLineEdit(GroupBox1);
  XUnitLabel = new QLabel(GroupBox1);
  YUnitLabel = new QLabel(GroupBox1);
  XLabel->setBuddy(XEdit);
  YLabel->setBuddy(YEdit);
  // Wide enough for a length in micrometres with its decimals.
  const int editWidth = fontMetrics().horizontalAdvance("-0000000.000000") + 12;
  XEdit->setMinimumWidth(editWidth);
  YEdit->setMinimumWidth(editWidth);
  auto* grid = new QGridLayout(GroupBox1);
  grid->addWidget(XLabel, 0, 0);
  grid->addWidget(XEdit, 0, 1);
  grid->addWidget(XUnitLabel, 0, 2);
  grid->addWidget(YLabel, 1, 0);
  grid->addWidget(YEdit, 1, 1);
  grid->addWidget(YUnitLabel, 1, 2);
  grid->setColumnMinimumWidth(0, fontMetrics().horizontalAdvance("Angle") + 4);
  grid->setColumnMinimumWidth(2, fontMetrics().horizontalAdvance("mrad/s") + 4);

  // OK exists only after this call, so the connection to OKBtnClick below has to follow it.
  MakeDialogFrame(this, GroupBox1, OKBtn, CancelBtn, Status);

  GroupBox1->setObjectName("GroupBox1");
  XLabel->setObjectName("XLabel");
  YLabel->setObjectName("YLabel");
  XEdit->setObjectName("XEdit");
  YEdit->setObjectName("YEdit");
  XUnitLabel->setObjectName("XUnitLabel");
  YUnitLabel->setObjectName("YUnitLabel");

  connect(OKBtn, &QPushButton::clicked, this, &TComplexPointDialog::OKBtnClick);
}

TComplexPointDialog::~TComplexPointDialog() = default;

// The two targets exclude each other. For a list, the selected point is resolved only when the
// dialog is shown.
void TComplexPointDialog::SetTarget(TComplexPointList* list) {
  FList = list;
  FTarget = nullptr;
}

void TComplexPointDialog::SetTarget(TComplexPoint* point) {
  FList = nullptr;
  FTarget = point;
}

// When Cartesian is set, X and Y are shown whatever the application's polar option says.
bool TComplexPointDialog::IsPolar() const { return !Cartesian && AppOptions.IsPolar; }

void TComplexPointDialog::EnableEdits(bool on) {
  XEdit->setEnabled(on);
  YEdit->setEnabled(on);
}

void TComplexPointDialog::SetReadOnly(bool on) {
  XEdit->setReadOnly(on);
  YEdit->setReadOnly(on);
}

// The dialog counts as read-only only when both edits are.
bool TComplexPointDialog::IsReadOnly() const { return XEdit->isReadOnly() && YEdit->isReadOnly(); }

// Status is cleared and the target loaded before the base show, so the dialog opens with current
// values. Focus goes to X only if LoadTarget enabled the edits.
void TComplexPointDialog::showEvent(QShowEvent* event) {
  Status->Clear();
  LoadTarget();
  QDialog::showEvent(event);
  if (XEdit->isEnabled()) XEdit->setFocus();
}

// Targets are dropped on every close. A later show without a new SetTarget then finds no target
// and disables the edits.
void TComplexPointDialog::done(int result) {
  FList = nullptr;
  FTarget = nullptr;
  QDialog::done(result);
}

// Labels are refreshed even when there is no target, and FWork is emptied in that case.
void TComplexPointDialog::LoadTarget() {
  if (FList) FTarget = FList->Selected();
  EnableEdits(FTarget != nullptr);
  const bool polar = IsPolar();
  ShowPositionLabels(polar, QString(), XLabel, XUnitLabel, YLabel, YUnitLabel);
  if (!FTarget) {
    FWork.reset();
    return;
  }
  // FWork is an owned clone, so edits touch the target only when OKBtnClick assigns it back.
  FWork.reset(FTarget->Clone());
  GroupBox1->setTitle("Number " + ToQString(FTarget->GetName()));
  ShowPosition(*FTarget, polar, XEdit, YEdit);
}

// With no target, no work copy, or read-only edits, OK just accepts. Otherwise, a conversion error
// shows in the status bar, focuses the offending edit and leaves the dialog open.
void TComplexPointDialog::OKBtnClick() {
  if (FTarget && FWork && !IsReadOnly()) {
    QLineEdit* failing = XEdit;
    try {
      const shared::TComplex p = ReadPosition(IsPolar(), XEdit, YEdit, failing);
      FWork->SetXY(p.X, p.Y);
    } catch (const shared::EConvertError& e) {
      Status->Fail(ToQString(e.what()));
      failing->setFocus();
      return;
    }
    // The target is changed only after both edits have converted.
    FTarget->Assign(*FWork);
  }
  accept();
}

}  // namespace vesk
