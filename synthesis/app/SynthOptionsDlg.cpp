// The synthesis options dialog: its two pages, the values shown in the user's units, and OK,
// which converts every edit before it changes anything.
#include "synthesis/app/SynthOptionsDlg.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStatusBar>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <numbers>

#include "shared/Convert.h"
#include "shared/Sound.h"
#include "shared/qt/DialogStatus.h"
#include "shared/qt/QtText.h"
#include "synthesis/app/ShownValue.h"
#include "synthesis/engine/AppOptions.h"
#include "synthesis/engine/Spline.h"
#include "synthesis/engine/SynthOptions.h"

namespace vesk {

using shared::Convert;
using shared::ToQString;

namespace {

// A prescribed total input rotation smaller than this counts as none.
constexpr double kMinTotalIn = 1e-5;

}  // namespace

// Builds, lays out, names and connects the controls; no option value is shown until showEvent
// calls ShowOptions. The options are held by reference, so they must outlive the dialog.
TSynthOptionsDlg::TSynthOptionsDlg(TSynthOptions& options, QWidget* parent)
    : QDialog(parent), FOptions(options) {
  setObjectName("SynthOptions");
  setWindowTitle("Synthesis Options");
  setWindowFlag(Qt::WindowContextHelpButtonHint, false);

  PageControl = new QTabWidget(this);
  GeneralSheet = new QWidget;
  SearchSheet = new QWidget;
  PageControl->addTab(GeneralSheet, "General");
  PageControl->addTab(SearchSheet, "Search");

  LinkLengthPenaltyBox = new QCheckBox("Apply link length penalty", GeneralSheet);
  MaxLinkLengthBox = new QCheckBox("Restrict link length to", GeneralSheet);
  MaxLinkLengthEdit = new QLineEdit(GeneralSheet);
  LengthUnitLabel = new QLabel(GeneralSheet);
  MinTransAngleLabel = new QLabel("Minimum Transmission Angle", GeneralSheet);
  MinTransAngleEdit = new QLineEdit(GeneralSheet);
  MinTransAngleUnitLabel = new QLabel(GeneralSheet);
  OutsideAreaLabel = new QLabel("Allow solutions outside area", GeneralSheet);
  OutsideAreaSpin = new QSpinBox(GeneralSheet);
  // Whole percents from 0 to 100; ShowOptions clamps a stored expansion into this range.
  OutsideAreaSpin->setRange(0, 100);
  PercentLabel = new QLabel("%", GeneralSheet);
  TotalInBox = new QCheckBox("Specified total input rotation", GeneralSheet);
  TotalInEdit = new QLineEdit(GeneralSheet);
  TotalInUnitLabel = new QLabel(GeneralSheet);
  FullInRotationBox = new QCheckBox("Full Input Link Rotation Required", GeneralSheet);
  MinTransAngleLabel->setBuddy(MinTransAngleEdit);
  OutsideAreaLabel->setBuddy(OutsideAreaSpin);

  // Edits wide enough for a length in micrometres with its decimals.
  const int editWidth = fontMetrics().horizontalAdvance("-0000000.000000") + 12;
  // The spin box is sized with the edits so the middle column lines up.
  for (QWidget* edit : {static_cast<QWidget*>(MaxLinkLengthEdit), static_cast<QWidget*>(MinTransAngleEdit),
                        static_cast<QWidget*>(OutsideAreaSpin), static_cast<QWidget*>(TotalInEdit)})
    edit->setMinimumWidth(editWidth);

  auto* general = new QGridLayout(GeneralSheet);
  general->addWidget(LinkLengthPenaltyBox, 0, 0, 1, 3);
  general->addWidget(MaxLinkLengthBox, 1, 0);
  general->addWidget(MaxLinkLengthEdit, 1, 1);
  general->addWidget(LengthUnitLabel, 1, 2);
  general->addWidget(MinTransAngleLabel, 2, 0);
  general->addWidget(MinTransAngleEdit, 2, 1);
  general->addWidget(MinTransAngleUnitLabel, 2, 2);
  general->addWidget(OutsideAreaLabel, 3, 0);
  general->addWidget(OutsideAreaSpin, 3, 1);
  general->addWidget(PercentLabel, 3, 2);
  general->addWidget(TotalInBox, 4, 0);
  general->addWidget(TotalInEdit, 4, 1);
  general->addWidget(TotalInUnitLabel, 4, 2);
  general->addWidget(FullInRotationBox, 5, 0, 1, 3);
  // The unit column is kept wide enough for a long unit symbol, so the edits do not shift when the
  // units change.
  general->setColumnMinimumWidth(2, fontMetrics().horizontalAdvance("mrad/s") + 4);
  general->setRowStretch(6, 1);

  SearchGroup = new QGroupBox("Search", SearchSheet);
  SearchButtons = new QButtonGroup(this);
  auto* searchLayout = new QVBoxLayout(SearchGroup);
  const char* searchTexts[3] = {"Quick Search (approx. 2 minutes)", "Standard Search (approx. 10 minutes)",
                                "Thorough Search (approx. 30 minutes)"};
  // Each radio's id equals its search level (0 quick, 1 standard, 2 thorough), so OK can store
  // checkedId directly in AppOptions.Search.
  for (int i = 0; i < 3; ++i) {
    SearchRadios[size_t(i)] = new QRadioButton(searchTexts[i], SearchGroup);
    SearchButtons->addButton(SearchRadios[size_t(i)], i);
    searchLayout->addWidget(SearchRadios[size_t(i)]);
  }
  auto* searchPage = new QVBoxLayout(SearchSheet);
  searchPage->addWidget(SearchGroup);
  searchPage->addStretch(1);

  OKBtn = new QPushButton("OK", this);
  OKBtn->setDefault(true);
  CancelBtn = new QPushButton("Cancel", this);
  HelpBtn = new QPushButton("Help", this);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(OKBtn);
  buttons->addWidget(CancelBtn);
  buttons->addWidget(HelpBtn);

  StatusBar = new QStatusBar(this);
  StatusBar->setSizeGripEnabled(false);
  StatusBar->setAutoFillBackground(true);
  StatusTimer = new QTimer(this);
  StatusTimer->setSingleShot(true);
  StatusTimer->setInterval(1000);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(PageControl);
  layout->addLayout(buttons);
  layout->addWidget(StatusBar);
  // SetFixedSize makes the dialog take the size its layout needs, and the user cannot resize it.
  layout->setSizeConstraint(QLayout::SetFixedSize);

  // The component names, for finding the controls by name.
  PageControl->setObjectName("PageControl");
  GeneralSheet->setObjectName("GeneralSheet");
  SearchSheet->setObjectName("SearchSheet");
  LinkLengthPenaltyBox->setObjectName("LinkLengthPenaltyBox");
  MaxLinkLengthBox->setObjectName("MaxLinkLengthBox");
  MaxLinkLengthEdit->setObjectName("MaxLinkLengthEdit");
  LengthUnitLabel->setObjectName("LengthUnitLabel");
  MinTransAngleLabel->setObjectName("MinTransAngleLabel");
  MinTransAngleEdit->setObjectName("MinTransAngleEdit");
  MinTransAngleUnitLabel->setObjectName("MinTransAngleUnitLabel");
  OutsideAreaLabel->setObjectName("OutsideAreaLabel");
  OutsideAreaSpin->setObjectName("OutsideAreaSpin");
  PercentLabel->setObjectName("PercentLabel");
  TotalInBox->setObjectName("TotalInBox");
  TotalInEdit->setObjectName("TotalInEdit");
  TotalInUnitLabel->setObjectName("TotalInUnitLabel");
  FullInRotationBox->setObjectName("FullInRotationBox");
  SearchGroup->setObjectName("SearchGroup");
  OKBtn->setObjectName("OKBtn");
  CancelBtn->setObjectName("CancelBtn");
  HelpBtn->setObjectName("HelpBtn");
  StatusBar->setObjectName("StatusBar");
  StatusTimer->setObjectName("StatusTimer");
  for (int i = 0; i < 3; ++i) SearchRadios[size_t(i)]->setObjectName(QString("SearchRadio%1").arg(i));

  // The checkboxes enable their edits while checked; ShowOptions also sets the enabled state
  // directly, because setChecked with an unchanged state emits no toggled signal.
  connect(MaxLinkLengthBox, &QCheckBox::toggled, MaxLinkLengthEdit, &QWidget::setEnabled);
  connect(TotalInBox, &QCheckBox::toggled, TotalInEdit, &QWidget::setEnabled);
  connect(OKBtn, &QPushButton::clicked, this, &TSynthOptionsDlg::OKBtnClick);
  connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
  connect(HelpBtn, &QPushButton::clicked, this, &TSynthOptionsDlg::HelpBtnClick);
  connect(StatusTimer, &QTimer::timeout, this, &TSynthOptionsDlg::StatusTimerTimer);
  // Editing the failed field, or switching its box, rechecks it so the status message goes as soon
  // as the field is acceptable.
  for (QLineEdit* edit : {MaxLinkLengthEdit, MinTransAngleEdit, TotalInEdit})
    connect(edit, &QLineEdit::textChanged, this, &TSynthOptionsDlg::RecheckFailedField);
  connect(TotalInBox, &QCheckBox::toggled, this, &TSynthOptionsDlg::RecheckFailedField);
  connect(MaxLinkLengthBox, &QCheckBox::toggled, this, &TSynthOptionsDlg::RecheckFailedField);
  // Starts the status bar in the button-face colour.
  StatusTimerTimer();
}

// The values are reloaded each time the dialog is shown: edits thrown away by Cancel do not come
// back, and FOptions.Spline is read again.
void TSynthOptionsDlg::showEvent(QShowEvent* event) {
  ShowOptions();
  QDialog::showEvent(event);
}

void TSynthOptionsDlg::ShowOptions() {
  const shared::TConvert& convert = Convert();
  LinkLengthPenaltyBox->setChecked(FOptions.LinkLengthPenaltyOn);
  MaxLinkLengthBox->setChecked(FOptions.MaxLinkLengthOn);
  MaxLinkLengthEdit->setEnabled(FOptions.MaxLinkLengthOn);
  ShowValue(MaxLinkLengthEdit, shared::cuLength, FOptions.MaxLinkLength);
  LengthUnitLabel->setText(ToQString(convert.UnitSymbol(shared::cuLength)));
  ShowValue(MinTransAngleEdit, shared::cuAngle, FOptions.MinTransAngle);
  MinTransAngleUnitLabel->setText(ToQString(convert.UnitSymbol(shared::cuAngle)));
  // A record may hold any expansion; the spin edit shows what it can.
  const double percent = std::clamp((FOptions.MaxDistToArea - 1) * 100, 0.0, 100.0);
  OutsideAreaSpin->setValue(int(std::nearbyint(percent)));
  // Taken after setValue, so it holds the clamped, rounded percent that OK compares against.
  FShownOutsideArea = OutsideAreaSpin->value();
  const TSpline* curve = FOptions.Spline;
  // With no curve, the total-rotation box is disabled and its edit emptied; OK then leaves the
  // curve out entirely.
  TotalInBox->setEnabled(curve != nullptr);
  TotalInBox->setChecked(curve && curve->InTotal);
  TotalInEdit->setEnabled(curve && curve->InTotal);
  if (curve)
    ShowValue(TotalInEdit, shared::cuAngle, curve->TotalIn);
  else
    TotalInEdit->clear();
  TotalInUnitLabel->setText(ToQString(convert.UnitSymbol(shared::cuAngle)));
  FullInRotationBox->setChecked(FOptions.FullInRotation);
  // A damaged setting shows as the middle level, which is what the search then uses.
  const int search = AppOptions.Search >= 0 && AppOptions.Search <= 2 ? AppOptions.Search : 1;
  SearchRadios[size_t(search)]->setChecked(true);
  // Clears a message and a failed field left over from an earlier showing.
  shared::ShowStatusMessage(StatusBar, {});
  FFailedEdit = nullptr;
}

// The variable edit always names the field being converted, so the catch can focus the field that
// failed; nothing is written until all three conversions succeed.
void TSynthOptionsDlg::OKBtnClick() {
  // Everything is converted first, so a bad field leaves the options and the curve as they were.
  double maxLinkLength = 0, minTransAngle = 0, totalIn = 0;
  QLineEdit* edit = MaxLinkLengthEdit;
  try {
    // A limit that is off keeps what it was, whatever a project stored.
    maxLinkLength = IsRead(MaxLinkLengthEdit) ? TakenValue(MaxLinkLengthEdit) : FOptions.MaxLinkLength;
    edit = MinTransAngleEdit;
    minTransAngle = TakenValue(MinTransAngleEdit);
    edit = TotalInEdit;
    // totalIn stays 0 when its box is unchecked; it reaches the curve only when InTotal is set
    // below.
    if (IsRead(TotalInEdit)) totalIn = TakenValue(TotalInEdit);
  } catch (const shared::EConvertError& e) {
    ShowError(e.what(), edit);
    return;
  }

  FOptions.MaxLinkLength = maxLinkLength;
  FOptions.MinTransAngle = minTransAngle;
  // Unchecking the box only clears InTotal; the curve's TotalIn and In are left as they were.
  if (TSpline* curve = FOptions.Spline) {
    curve->InTotal = TotalInBox->isChecked();
    // A total and rotations at every point exclude each other.
    if (curve->InTotal) {
      curve->In = false;
      curve->TotalIn = totalIn;
    }
  }
  FOptions.LinkLengthPenaltyOn = LinkLengthPenaltyBox->isChecked();
  FOptions.FullInRotation = FullInRotationBox->isChecked();
  FOptions.MaxLinkLengthOn = MaxLinkLengthBox->isChecked();
  // The spin shows whole percents: a value it was not moved from stays as it was.
  if (OutsideAreaSpin->value() != FShownOutsideArea) FOptions.MaxDistToArea = OutsideAreaSpin->value() / 100.0 + 1;
  // checkedId is -1 when no radio is checked, and the stored level is then kept.
  if (SearchButtons->checkedId() >= 0) AppOptions.Search = SearchButtons->checkedId();
  // The curve is marked modified on every OK, even when no value changed.
  if (FOptions.Spline) FOptions.Spline->SetModified(true);
  accept();
}

// FieldValue runs even for unedited text and throws if that text fails its checks. When the text
// is unchanged, the unrounded kept value is returned.
double TSynthOptionsDlg::TakenValue(const QLineEdit* edit) const {
  // The text shown is checked too: a field switched on may show a stored value it refuses.
  const double typed = FieldValue(edit);
  return IsEdited(edit) ? typed : ShownValue(edit);
}

// Only the two box-controlled edits can be skipped; the transmission angle is always read.
bool TSynthOptionsDlg::IsRead(const QLineEdit* edit) const {
  if (edit == MaxLinkLengthEdit) return MaxLinkLengthBox->isChecked();
  if (edit == TotalInEdit) return TotalInBox->isChecked();
  return true;
}

// Each branch throws shared::EConvertError with the message that ShowError then shows.
double TSynthOptionsDlg::FieldValue(const QLineEdit* edit) const {
  const QString text = edit->text();
  if (edit == MaxLinkLengthEdit) {
    // A limit of 0 would reject every linkage: every refusal names the one range taken.
    const double length = shared::EditToSI(shared::cuLength, text);
    // The negated test also rejects a NaN. Example: text "0" converts to 0, fails the test and is
    // refused.
    if (!(length > 0 && length <= shared::kMaxLength)) {
      const shared::TConvert& convert = Convert();
      throw shared::EConvertError("Value should be greater than 0 and at most " +
                                  convert.BoundText(shared::cuLength, shared::kMaxLength) + " " +
                                  convert.UnitSymbol(shared::cuLength));
    }
    return length;
  }
  // The transmission angle lies between 0 and 90 degrees.
  if (edit == MinTransAngleEdit)
    return shared::EditToSIWithin(shared::cuAngle, text, 0, std::numbers::pi / 2);
  // Within ±kMaxRotation, with a magnitude of at least kMinTotalIn; the negated test refuses a NaN
  // as well.
  const double angle =
      shared::EditToSIWithin(shared::cuAngle, text, -shared::kMaxRotation, shared::kMaxRotation);
  if (!(std::fabs(angle) >= kMinTotalIn)) throw shared::EConvertError("Value should not be equal to 0");
  return angle;
}

// Runs only while a failure is pending. If the field still fails, the message stays; otherwise the
// message and the yellow colour go.
void TSynthOptionsDlg::RecheckFailedField() {
  if (!FFailedEdit) return;
  // A field switched off is not read at all.
  if (IsRead(FFailedEdit)) {
    try {
      FieldValue(FFailedEdit);
    } catch (const shared::EConvertError&) {
      return;
    }
  }
  FFailedEdit = nullptr;
  shared::ShowStatusMessage(StatusBar, {});
  StatusTimerTimer();
}

// The General page is brought forward because every edit that OK converts is on it. The timer
// removes the yellow colour after 1000 ms, but the message stays.
void TSynthOptionsDlg::ShowError(const std::string& message, QLineEdit* edit) {
  FFailedEdit = edit;
  shared::ShowStatusMessage(StatusBar, ToQString(message));
  shared::Beep();
  SetStatusColor(Qt::yellow);
  StatusTimer->start();
  PageControl->setCurrentWidget(GeneralSheet);
  edit->setFocus();
}

// The stop cancels a pending one-shot when this is called directly from the constructor or from
// RecheckFailedField.
void TSynthOptionsDlg::StatusTimerTimer() {
  StatusTimer->stop();
  SetStatusColor(palette().color(QPalette::Button));
}

// Setting the Window role takes effect because the constructor turned on autoFillBackground for
// the status bar.
void TSynthOptionsDlg::SetStatusColor(const QColor& color) {
  QPalette p = StatusBar->palette();
  p.setColor(QPalette::Window, color);
  StatusBar->setPalette(p);
}

// Without a handler, Help does nothing.
void TSynthOptionsDlg::HelpBtnClick() {
  if (FHelpHandler) FHelpHandler(HelpTopic);
}

}  // namespace vesk
