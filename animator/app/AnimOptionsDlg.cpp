// The view-options dialog and its colour box.
#include "animator/app/AnimOptionsDlg.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>
#include <QSlider>
#include <QStatusBar>
#include <QTabWidget>
#include <QVBoxLayout>

#include "animator/app/FieldRange.h"
#include "animator/app/HelpDisplay.h"
#include "animator/app/LanguageFile.h"
#include "shared/Convert.h"
#include "shared/qt/DialogStatus.h"
#include "shared/qt/PathName.h"
#include "shared/qt/QtText.h"

namespace quillon {

using shared::FromPath;
using shared::ToPath;
using shared::TQtUserDialogs;

namespace {

constexpr const char* kTextSection = "AnimOptions";

// The standard colours, $00BBGGRR.
struct TNamedColour {
  const char* Name;
  uint32_t Colour;
};
// SetColour relies on this order, because it uses the position in this table as the combo box
// index.
constexpr TNamedColour kColours[TColorBox::kNamedColours] = {
    {"Black", 0x000000},  {"Maroon", 0x000080},  {"Green", 0x008000}, {"Olive", 0x008080},
    {"Navy", 0x800000},   {"Purple", 0x800080},  {"Teal", 0x808000},  {"Gray", 0x808080},
    {"Silver", 0xC0C0C0}, {"Red", 0x0000FF},     {"Lime", 0x00FF00},  {"Yellow", 0x00FFFF},
    {"Blue", 0xFF0000},   {"Fuchsia", 0xFF00FF}, {"Aqua", 0xFFFF00},  {"White", 0xFFFFFF}};

// Unpacks the low byte as red, the next as green and the third as blue. For example, 0x0000FF
// gives QColor(255, 0, 0) and 0x800000 gives QColor(0, 0, 128). Any top byte is ignored.
QColor ColourOf(uint32_t bgr) { return QColor(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF); }

// A 16 by 12 pixel square filled with the colour, used as the item icon.
QIcon Swatch(uint32_t colour) {
  QPixmap pixmap(16, 12);
  pixmap.fill(ColourOf(colour));
  return QIcon(pixmap);
}

}  // namespace

// Adds exactly kNamedColours items in table order, so item i matches kColours[i]. Each item's data
// holds its BGR value, and Colour reads that value back instead of parsing the name.
TColorBox::TColorBox(QWidget* parent) : QComboBox(parent) {
  for (const TNamedColour& named : kColours)
    addItem(Swatch(named.Colour), QString::fromLatin1(named.Name), QVariant::fromValue(named.Colour));
}

// The colour is matched by exact value against the table. If no entry matches, it goes into one
// extra entry at index kNamedColours, so a colour that is not in the list still comes back
// unchanged from Colour.
void TColorBox::SetColour(uint32_t colour) {
  for (int i = 0; i < kNamedColours; ++i) {
    if (kColours[i].Colour == colour) {
      setCurrentIndex(i);
      return;
    }
  }
  // The custom entry is created only the first time it is needed. Later unmatched colours
  // overwrite the same entry, so the list never grows past kNamedColours + 1. Once created, the
  // entry stays even when a named colour is selected afterwards.
  if (count() == kNamedColours) addItem(QString());
  setItemText(kNamedColours, QStringLiteral("Custom"));
  setItemIcon(kNamedColours, Swatch(colour));
  setItemData(kNamedColours, QVariant::fromValue(colour));
  setCurrentIndex(kNamedColours);
}

// Returns the data stored on the current item by the constructor or SetColour. The value is the
// same BGR number, not a QColor.
uint32_t TColorBox::Colour() const { return currentData().value<uint32_t>(); }

TAnimOptionsDlg::TAnimOptionsDlg(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("AnimOptionsDlg"));
  setWindowTitle(QStringLiteral("View Options"));
  // This default opens the platform file dialog with the options dialog as parent. Browse calls
  // whatever function is stored here, so it can be replaced.
  PickOpenFile = [this](TFileRequest& request) { return TQtUserDialogs(this).PickOpenFile(request); };

  const auto colourBox = [](QWidget* parent, const char* name) {
    auto* box = new TColorBox(parent);
    box->setObjectName(QString::fromLatin1(name));
    return box;
  };
  const auto checkBox = [](QWidget* parent, const char* name, const char* caption) {
    auto* box = new QCheckBox(QString::fromLatin1(caption), parent);
    box->setObjectName(QString::fromLatin1(name));
    return box;
  };

  PageControl1 = new QTabWidget(this);
  PageControl1->setObjectName(QStringLiteral("PageControl1"));

  // General: what is shown, each with its colour.
  auto* general = new QWidget;
  auto* showGroup = new QGroupBox(QStringLiteral("Show"), general);
  auto* showLayout = new QGridLayout(showGroup);
  PathCheckBox = checkBox(showGroup, "PathCheckBox", "Path");
  VelCheckBox = checkBox(showGroup, "VelCheckBox", "Velocity Vector");
  AccCheckBox = checkBox(showGroup, "AccCheckBox", "Acceleration Vector");
  ICCheckBox = checkBox(showGroup, "ICCheckBox", "Instant Centers");
  LabelCheckBox = checkBox(showGroup, "LabelCheckBox", "Joint Labels");
  PathColorBox = colourBox(showGroup, "PathColorBox");
  VelColorBox = colourBox(showGroup, "VelColorBox");
  AccColorBox = colourBox(showGroup, "AccColorBox");
  ICColorBox = colourBox(showGroup, "ICColorBox");
  LabelColorBox = colourBox(showGroup, "LabelColorBox");
  // Each pair becomes one grid row: the check box in column 0 and its colour box in column 1.
  const std::pair<QCheckBox*, TColorBox*> shows[5] = {{PathCheckBox, PathColorBox},
                                                      {VelCheckBox, VelColorBox},
                                                      {AccCheckBox, AccColorBox},
                                                      {ICCheckBox, ICColorBox},
                                                      {LabelCheckBox, LabelColorBox}};
  for (int i = 0; i < 5; ++i) {
    showLayout->addWidget(shows[i].first, i, 0);
    showLayout->addWidget(shows[i].second, i, 1);
  }
  auto* generalLayout = new QVBoxLayout(general);
  generalLayout->addWidget(showGroup);
  generalLayout->addStretch();
  PageControl1->addTab(general, QStringLiteral("General"));

  // Background: none, axes, grid with its size and colour, or a DXF drawing.
  auto* background = new QWidget;
  auto* backgroundLayout = new QGridLayout(background);
  // Each radio button passes its own style to the same handler, NoneButtonClick, so that handler
  // serves all four buttons. QRadioButton::clicked is emitted for user clicks but not for
  // setChecked, so ShowValues does not trigger it.
  const auto radio = [&](const char* name, const char* caption, shared::TGridStyle style) {
    auto* button = new QRadioButton(QString::fromLatin1(caption), background);
    button->setObjectName(QString::fromLatin1(name));
    connect(button, &QRadioButton::clicked, this, [this, style] { NoneButtonClick(style); });
    return button;
  };
  NoneButton = radio("NoneButton", "None", shared::TGridStyle::None);
  AxisButton = radio("AxisButton", "Axis", shared::TGridStyle::Axes);
  GridButton = radio("GridButton", "Grid", shared::TGridStyle::Lines);
  DXFButton = radio("DXFButton", "DXF Background", shared::TGridStyle::Background);
  GridSizeEdit = new QLineEdit(background);
  GridSizeEdit->setObjectName(QStringLiteral("GridSizeEdit"));
  GridUnitLabel = new QLabel(background);
  GridUnitLabel->setObjectName(QStringLiteral("GridUnitLabel"));
  GridColorBox = colourBox(background, "GridColorBox");
  DXFEdit = new QLineEdit(background);
  DXFEdit->setObjectName(QStringLiteral("DXFEdit"));
  // Read-only, so a DXF file can be chosen only through Browse, which keeps DXFFile and the shown
  // name in step.
  DXFEdit->setReadOnly(true);
  BrowseButton = new QPushButton(QStringLiteral("..."), background);
  BrowseButton->setObjectName(QStringLiteral("BrowseButton"));
  // Without this, Enter pressed on the background page could press Browse instead of the default
  // OK button.
  BrowseButton->setAutoDefault(false);
  // The width is the text width of "..." plus 16 pixels of margin.
  BrowseButton->setFixedWidth(BrowseButton->fontMetrics().horizontalAdvance(QStringLiteral("...")) + 16);
  backgroundLayout->addWidget(NoneButton, 0, 0);
  backgroundLayout->addWidget(AxisButton, 1, 0);
  backgroundLayout->addWidget(GridButton, 2, 0);
  backgroundLayout->addWidget(GridSizeEdit, 2, 1);
  backgroundLayout->addWidget(GridUnitLabel, 2, 2);
  backgroundLayout->addWidget(new QLabel(QStringLiteral("Grid Color"), background), 3, 0, Qt::AlignRight);
  backgroundLayout->addWidget(GridColorBox, 3, 1, 1, 2);
  backgroundLayout->addWidget(DXFButton, 4, 0);
  backgroundLayout->addWidget(DXFEdit, 4, 1);
  backgroundLayout->addWidget(BrowseButton, 4, 2);
  // The empty row 5 takes the spare height so the rows stay at the top. Column 1 takes the spare
  // width, so both edits widen with the dialog.
  backgroundLayout->setRowStretch(5, 1);
  backgroundLayout->setColumnStretch(1, 1);
  PageControl1->addTab(background, QStringLiteral("Background"));

  // View: the links' colours and the stick figures.
  auto* view = new QWidget;
  auto* linkGroup = new QGroupBox(QStringLiteral("Link Options"), view);
  auto* linkLayout = new QFormLayout(linkGroup);
  LinkColorBox = colourBox(linkGroup, "LinkColorBox");
  EdgeColorBox = colourBox(linkGroup, "EdgeColorBox");
  JointColorBox = colourBox(linkGroup, "JointColorBox");
  StickCheckBox = checkBox(linkGroup, "StickCheckBox", "Stick Figure");
  linkLayout->addRow(QStringLiteral("Link Area Color"), LinkColorBox);
  linkLayout->addRow(QStringLiteral("Edge Line Color"), EdgeColorBox);
  linkLayout->addRow(QStringLiteral("Joint Area Color"), JointColorBox);
  linkLayout->addRow(StickCheckBox);
  auto* viewLayout = new QVBoxLayout(view);
  viewLayout->addWidget(linkGroup);
  viewLayout->addStretch();
  PageControl1->addTab(view, QStringLiteral("View"));

  // Other: the positions per cycle, in tens.
  auto* other = new QWidget;
  StepsGroupBox = new QGroupBox(QStringLiteral("Calculation steps"), other);
  StepsGroupBox->setObjectName(QStringLiteral("StepsGroupBox"));
  StepsTrackBar = new QSlider(Qt::Horizontal, StepsGroupBox);
  StepsTrackBar->setObjectName(QStringLiteral("StepsTrackBar"));
  // The slider counts tens: 5 to 36 gives 50 to 360 calculation steps through GetSteps.
  StepsTrackBar->setRange(5, 36);
  StepsTrackBar->setPageStep(1);
  StepsTrackBar->setTickPosition(QSlider::TicksBelow);
  auto* stepsLayout = new QVBoxLayout(StepsGroupBox);
  stepsLayout->addWidget(StepsTrackBar);
  auto* otherLayout = new QVBoxLayout(other);
  otherLayout->addWidget(StepsGroupBox);
  otherLayout->addStretch();
  PageControl1->addTab(other, QStringLiteral("Other"));

  OKBtn = new QPushButton(QStringLiteral("OK"), this);
  OKBtn->setObjectName(QStringLiteral("OKBtn"));
  OKBtn->setDefault(true);
  CancelBtn = new QPushButton(QStringLiteral("Cancel"), this);
  CancelBtn->setObjectName(QStringLiteral("CancelBtn"));
  CancelBtn->setAutoDefault(false);
  HelpButton = new QPushButton(QStringLiteral("Help"), this);
  HelpButton->setObjectName(QStringLiteral("HelpButton"));
  HelpButton->setAutoDefault(false);
  Status = new shared::TDialogStatus(this);
  Status->Watch(GridSizeEdit);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  for (QPushButton* button : {OKBtn, CancelBtn, HelpButton}) buttons->addWidget(button);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(PageControl1, 1);
  layout->addLayout(buttons);
  layout->addWidget(Status->StatusBar1);

  connect(BrowseButton, &QPushButton::clicked, this, [this] { BrowseButtonClick(); });
  connect(StepsTrackBar, &QSlider::valueChanged, this, [this] { StepsTrackBarChange(); });
  connect(HelpButton, &QPushButton::clicked, this, [this] { HelpButtonClick(); });
  // The dialog is accepted only when ReadValues succeeds. Cancel rejects without reading the
  // widgets, so every field ReadValues would set keeps its old value.
  connect(OKBtn, &QPushButton::clicked, this, [this] {
    if (FormCloseQuery()) accept();
  });
  connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
  // setRange clamps the slider to 5 before valueChanged is connected, so no signal fires. This
  // call sets the initial title, "50 calculation steps".
  StepsTrackBarChange();
}

// Spontaneous shows come from the window system, for example when a minimised window is restored.
// Only a show made by the program reloads the fields, so edits survive a restore.
void TAnimOptionsDlg::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  if (!event->spontaneous()) FormShow();
}

void TAnimOptionsDlg::FormShow() {
  // The previous message is cleared before the fields are shown again.
  Status->Clear();
  ShowValues();
  OKBtn->setFocus();
}

void TAnimOptionsDlg::ShowValues() {
  const shared::TConvert& convert = shared::Convert();
  // GridSize is held in SI units and is shown converted to the current length unit, with that
  // unit's symbol beside it.
  GridSizeEdit->setText(shared::ToQString(convert.FormatSI(shared::cuLength, GridSize)));
  GridUnitLabel->setText(shared::ToQString(convert.UnitSymbol(shared::cuLength)));
  LinkColorBox->SetColour(LinkColour);
  EdgeColorBox->SetColour(EdgeColour);
  JointColorBox->SetColour(JointColour);
  GridColorBox->SetColour(GridColour);
  PathColorBox->SetColour(PathColour);
  VelColorBox->SetColour(VelColour);
  AccColorBox->SetColour(AccColour);
  ICColorBox->SetColour(ICColour);
  LabelColorBox->SetColour(LabelColour);
  PathCheckBox->setChecked(ShowPath);
  VelCheckBox->setChecked(ShowVel);
  AccCheckBox->setChecked(ShowAcc);
  ICCheckBox->setChecked(ShowIC);
  LabelCheckBox->setChecked(ShowLabels);
  // No button is changed if Background is not one of the four styles.
  if (QRadioButton* button = BackgroundButton(Background)) button->setChecked(true);
  DXFEdit->setText(FromPath(DXFFile));
  // The enabled states follow the Background field, not the radio buttons.
  EnableBackgroundEdits();
}

QRadioButton* TAnimOptionsDlg::BackgroundButton(shared::TGridStyle style) const {
  switch (style) {
    case shared::TGridStyle::None:
      return NoneButton;
    case shared::TGridStyle::Axes:
      return AxisButton;
    case shared::TGridStyle::Lines:
      return GridButton;
    case shared::TGridStyle::Background:
      return DXFButton;
  }
  // Reached only for a style value that is none of the four listed.
  return nullptr;
}

// GridColorBox and BrowseButton stay enabled in every style.
void TAnimOptionsDlg::EnableBackgroundEdits() {
  GridSizeEdit->setEnabled(Background == shared::TGridStyle::Lines);
  DXFEdit->setEnabled(Background == shared::TGridStyle::Background);
}

// Background changes here, at the click. ReadValues reads no radio button.
void TAnimOptionsDlg::NoneButtonClick(shared::TGridStyle style) {
  Background = style;
  EnableBackgroundEdits();
}

void TAnimOptionsDlg::BrowseButtonClick() {
  TFileRequest request;
  request.Title = QStringLiteral("Open DXF file");
  request.Filter = QStringLiteral("DXF Files|*.dxf|All Files|*.*");
  request.FilterIndex = 1;
  request.DefaultExt = QStringLiteral("dxf");
  // The current file is offered as the starting name, and its folder as the starting folder when a
  // file is set.
  request.FileName = FromPath(DXFFile);
  if (!DXFFile.empty()) request.InitialDir = QFileInfo(FromPath(DXFFile)).absolutePath();
  // If there is no picker or the request is cancelled, both DXFFile and the edit stay as they
  // were.
  if (!PickOpenFile || !PickOpenFile(request)) return;
  // The edit shows only the file name, while DXFFile keeps the full path returned by the picker.
  DXFEdit->setText(QFileInfo(request.FileName).fileName());
  DXFFile = ToPath(request.FileName);
}

void TAnimOptionsDlg::StepsTrackBarChange() {
  // For example, slider value 12 gives the title "120 calculation steps".
  StepsGroupBox->setTitle(QStringLiteral("%1 calculation steps").arg(GetSteps()));
}

bool TAnimOptionsDlg::FormCloseQuery() { return ReadValues(); }

// Converts the text from the current length unit to SI under kGridSizeRule and throws
// shared::EConvertError when the text fails that rule.
double TAnimOptionsDlg::ReadGridSize() const { return EditToSIByRule(kGridSizeRule, GridSizeEdit->text()); }

bool TAnimOptionsDlg::ReadValues() {
  try {
    // The grid size is read first. If it fails, the function returns before any colour or switch
    // is assigned, so the dialog's fields stay as they were.
    GridSize = ReadGridSize();
  } catch (const shared::EConvertError& error) {
    // The callback converts the edit again and returns true while it still fails, so Status can
    // tell whether the error still stands.
    Status->Fail(shared::ToQString(error.what()), [this] {
      try {
        ReadGridSize();
        return false;
      } catch (const shared::EConvertError&) {
        return true;
      }
    });
    // The edit may sit on a page that is not shown.
    PageControl1->setCurrentWidget(GridSizeEdit->parentWidget());
    // Focus moves to the edit after its page has been made current.
    GridSizeEdit->setFocus();
    return false;
  }
  // These reads cannot fail, because each colour box's current item always carries a colour.
  LinkColour = LinkColorBox->Colour();
  EdgeColour = EdgeColorBox->Colour();
  JointColour = JointColorBox->Colour();
  GridColour = GridColorBox->Colour();
  PathColour = PathColorBox->Colour();
  VelColour = VelColorBox->Colour();
  AccColour = AccColorBox->Colour();
  ICColour = ICColorBox->Colour();
  LabelColour = LabelColorBox->Colour();
  ShowPath = PathCheckBox->isChecked();
  ShowVel = VelCheckBox->isChecked();
  ShowAcc = AccCheckBox->isChecked();
  ShowIC = ICCheckBox->isChecked();
  ShowLabels = LabelCheckBox->isChecked();
  return true;
}

// For example, slider value 7 gives 70 steps.
int TAnimOptionsDlg::GetSteps() const { return 10 * StepsTrackBar->value(); }

// Integer division drops the units digit: 125 becomes 12, which reads back as 120. The slider also
// clamps the value to its range, so 400 becomes 40, then 36, which reads back as 360.
void TAnimOptionsDlg::SetSteps(int n) { StepsTrackBar->setValue(n / 10); }

bool TAnimOptionsDlg::GetStick() const { return StickCheckBox->isChecked(); }

void TAnimOptionsDlg::SetStick(bool on) { StickCheckBox->setChecked(on); }

// Forwards the timer tick to Status, which owns the message handling.
void TAnimOptionsDlg::Timer1Timer() { Status->Timer1Timer(); }

void TAnimOptionsDlg::HelpButtonClick() { ShowHelp("viewoptions.html"); }

// Only the caption and the three buttons are translated. A key missing from the "AnimOptions"
// section gives the English fallback shown here.
void TAnimOptionsDlg::SetLanguage(const TLanguageFile& texts) {
  const auto read = [&](const char* key, const char* fallback) {
    return shared::ToQString(texts.ReadString(kTextSection, key, fallback));
  };
  setWindowTitle(read("Caption", "Animation Options"));
  OKBtn->setText(read("OK", "OK"));
  CancelBtn->setText(read("Cancel", "Cancel"));
  HelpButton->setText(read("Help", "Help"));
}

}  // namespace quillon
