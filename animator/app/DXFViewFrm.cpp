// The DXF preview frame: tools, canvas, placement edits and joint list.
#include "animator/app/DXFViewFrm.h"

#include <QComboBox>
#include <QFileDialog>
#include <QFocusEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <limits>

#include "animator/app/AppDialogs.h"
#include "animator/app/FieldRange.h"
#include "animator/app/StatusPanels.h"
#include "animator/engine/AniLink.h"
#include "shared/AniCanvas2D.h"
#include "shared/Convert.h"
#include "shared/Sound.h"
#include "shared/dxf/DXFDrawing.h"
#include "shared/qt/ModalScope.h"
#include "shared/qt/PathName.h"
#include "shared/qt/QtCanvas.h"
#include "shared/qt/QtText.h"
#include "shared/qt/UserDialogs.h"

namespace quillon {

using shared::FromPath;
using shared::QtFilter;
using shared::ToPath;

namespace {

// The dynamic property that carries each tool button's canvas mode, read back in
// ZoomInButtonClick; buttons that set no mode carry 0.
constexpr const char* kTagProperty = "Tag";
// Pairs of description and pattern separated by "|". QtFilter turns them into a ";;"-separated
// string, which is split into Qt's name filters.
constexpr const char* kFilter = "DXF Files|*.dxf|All Files|*.*";

}  // namespace

// The drawing is made here, so Drawing is never null from construction on.
TDXFViewFrm::TDXFViewFrm(QWidget* parent) : QWidget(parent), Drawing(std::make_unique<shared::TDXFDrawing>()) {
  setObjectName(QStringLiteral("DXFViewFrm1"));
  CreateComponents();

  // The order matters. The paint box wraps PaintBox1, so the components must exist first; the
  // canvas draws through the paint box, and the paint box forwards to the canvas once SetCanvas
  // links them.
  PaintBox = std::make_unique<shared::TQtPaintBox>(PaintBox1);
  FCanvas = std::make_unique<shared::TAniCanvas2D>(*PaintBox, 1.0);
  PaintBox->SetCanvas(FCanvas.get());
  // Status panels 0 and 1 become the canvas's x and y read-outs, while panel 2 is left for the
  // file name.
  XPanel = std::make_unique<shared::TQtStatusPanel>(StatusPanels[0]);
  YPanel = std::make_unique<shared::TQtStatusPanel>(StatusPanels[1]);
  FCanvas->XPanel = XPanel.get();
  FCanvas->YPanel = YPanel.get();
  FCanvas->SetDoubleBuffered(true);
  // The axes, drawn with a solid red pen.
  FCanvas->GridStyle = shared::TGridStyle::Axes;
  FCanvas->GridColor = 255;
  FCanvas->GridPenStyle = shared::TPenStyle::Solid;
  // A chosen tool stays until another one is chosen.
  FCanvas->AutoResetMode = false;

  PaintBox->OnPaint = [this] { PaintBox1Paint(); };
  PaintBox->OnMouseDown = [](Qt::MouseButton, shared::TShiftState, int, int) {};
  PaintBox->OnMouseMove = [this](shared::TShiftState shift, int, int) {
    const int mode = FCanvas->Mode();
    // Only a left-button drag in pan or drag-zoom mode repaints while moving.
    if ((shift & shared::kLeftButton) && (mode == shared::kModePan || mode == shared::kModeDragZoom)) Repaint();
  };
  // The canvas's mode is read again on release, so the checked tool button follows it.
  PaintBox->OnMouseUp = [this](Qt::MouseButton, shared::TShiftState, int, int) {
    UpdateButtons();
    Repaint();
  };
  PaintBox->OnWheel = [this](int delta, shared::TShiftState) { FrameMouseWheel(delta); };

  OpenDialog1 = [this]() -> std::string {
    QFileDialog dialog(this, QStringLiteral("Open"));
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setDefaultSuffix(QStringLiteral("dxf"));
    dialog.setNameFilters(QtFilter(QString::fromLatin1(kFilter)).split(QStringLiteral(";;")));
    // Cancelling or choosing nothing returns an empty name, which OpenButtonClick treats as "do
    // nothing".
    if (ShowModal(dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
    return ToPath(dialog.selectedFiles().first());
  };
  ShowError = [this](const std::string& text) {
    // The modal scope is held while the warning is open. The window title, or "DXF" when it is
    // empty, becomes the caption.
    const shared::TModalScope modal;
    QMessageBox::warning(this, windowTitle().isEmpty() ? QStringLiteral("DXF") : windowTitle(),
                         shared::ToQString(text));
  };
  SetCaptions();
  UpdateButtons();
}

// Members are destroyed in reverse order of declaration. FCanvas would otherwise go before
// PaintBox, so the paint box is reset first.
TDXFViewFrm::~TDXFViewFrm() {
  // The paint box stops forwarding before the canvas goes.
  PaintBox.reset();
}

QToolButton* TDXFViewFrm::NewToolButton(QToolBar* bar, const char* name, const QString& caption, int tag) {
  auto* button = new QToolButton(bar);
  button->setObjectName(QString::fromLatin1(name));
  button->setProperty(kTagProperty, tag);
  button->setText(caption);
  button->setToolTip(caption);
  button->setAutoRaise(true);
  // Each button is added to the bar it was created on.
  bar->addWidget(button);
  return button;
}

void TDXFViewFrm::CreateComponents() {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);

  ToolBar1 = new QToolBar(this);
  ToolBar1->setObjectName(QStringLiteral("ToolBar1"));
  NewButton = NewToolButton(ToolBar1, "NewButton", QStringLiteral("New"), 0);
  OpenButton = NewToolButton(ToolBar1, "OpenButton", QStringLiteral("Open"), 0);
  ToolBar1->addSeparator();
  SelectButton = NewToolButton(ToolBar1, "SelectButton", QStringLiteral("Select"), 0);
  MoveButton = NewToolButton(ToolBar1, "MoveButton", QStringLiteral("Move"), shared::kModePan);
  ZoomAllButton = NewToolButton(ToolBar1, "ZoomAllButton", QStringLiteral("Zoom All"), 0);
  ZoomInButton = NewToolButton(ToolBar1, "ZoomInButton", QStringLiteral("Zoom In"), shared::kModeZoomRect);
  ZoomOutButton = NewToolButton(ToolBar1, "ZoomOutButton", QStringLiteral("Zoom Out"), shared::kModeZoomOut);
  ZoomButton = NewToolButton(ToolBar1, "ZoomButton", QStringLiteral("Zoom"), shared::kModeDragZoom);
  // Only the five mode tools are checkable; UpdateButtons keeps them in step with the canvas's
  // mode.
  for (QToolButton* button : {SelectButton, MoveButton, ZoomInButton, ZoomOutButton, ZoomButton})
    button->setCheckable(true);
  SelectButton->setChecked(true);
  layout->addWidget(ToolBar1);

  ToolBar2 = new QToolBar(this);
  ToolBar2->setObjectName(QStringLiteral("ToolBar2"));
  const auto edit = [this](const char* name) {
    auto* e = new QLineEdit(ToolBar2);
    e->setObjectName(QString::fromLatin1(name));
    e->setText(QStringLiteral("0"));
    // Room for a value of the unit service: sign, seven digits, separator, exponent.
    e->setMinimumWidth(e->fontMetrics().horizontalAdvance(QStringLiteral("-0.0000000E-000")));
    e->installEventFilter(this);
    // Each edit reports its changes, so a status-bar refusal can be cleared as soon as the text
    // reads again.
    connect(e, &QLineEdit::textChanged, this, [this] { OffsetEdited(); });
    ToolBar2->addWidget(e);
    return e;
  };
  x0Button = NewToolButton(ToolBar2, "x0Button", QStringLiteral("x0"), 0);
  x0Edit = edit("x0Edit");
  y0Button = NewToolButton(ToolBar2, "y0Button", QStringLiteral("y0"), 0);
  y0Edit = edit("y0Edit");
  Angle0Button = NewToolButton(ToolBar2, "Angle0Button", QStringLiteral("Angle"), 0);
  Angle0Edit = edit("Angle0Edit");
  ToolBar2->addSeparator();
  JointBox = new QComboBox(ToolBar2);
  JointBox->setObjectName(QStringLiteral("JointBox"));
  JointBox->setMinimumContentsLength(3);
  ToolBar2->addWidget(JointBox);
  layout->addWidget(ToolBar2);

  Panel1 = new QFrame(this);
  Panel1->setObjectName(QStringLiteral("Panel1"));
  Panel1->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  Panel1->setBackgroundRole(QPalette::Base);
  Panel1->setAutoFillBackground(true);
  auto* panelLayout = new QVBoxLayout(Panel1);
  panelLayout->setContentsMargins(1, 1, 1, 1);
  PaintBox1 = new QWidget(Panel1);
  PaintBox1->setObjectName(QStringLiteral("PaintBox1"));
  PaintBox1->setMouseTracking(true);
  PaintBox1->setMinimumSize(100, 80);
  panelLayout->addWidget(PaintBox1);
  // Stretch factor 1 gives the spare height to the canvas, while the tool bars and status bar keep
  // their natural sizes.
  layout->addWidget(Panel1, 1);

  // The read-outs as wide as the view's; the file name takes what is left, a long one cut at its
  // start so its name stays.
  const int readout = ReadoutWidth(QFontMetrics(font()));
  // The third panel, the file name, asks for 400 pixels.
  const int widths[3] = {readout, readout, 400};
  StatusBar1 = NewPanelBar(this, StatusPanels, widths);
  layout->addWidget(StatusBar1);

  connect(NewButton, &QToolButton::clicked, this, [this] { NewButtonClick(); });
  connect(OpenButton, &QToolButton::clicked, this, [this] { OpenButtonClick(); });
  connect(ZoomAllButton, &QToolButton::clicked, this, [this] { ZoomAllButtonClick(); });
  for (QToolButton* button : {SelectButton, MoveButton, ZoomInButton, ZoomOutButton, ZoomButton})
    connect(button, &QToolButton::clicked, this, [this, button] { ZoomInButtonClick(button); });
  for (QToolButton* button : {x0Button, y0Button, Angle0Button})
    connect(button, &QToolButton::clicked, this, [this] { x0ButtonClick(); });
}

void TDXFViewFrm::SetCaptions() {
  x0Edit->setToolTip(QStringLiteral("x position offset"));
  y0Edit->setToolTip(QStringLiteral("y position offset"));
  Angle0Edit->setToolTip(QStringLiteral("angle offset"));
  JointBox->setToolTip(QStringLiteral("Select Joint as DXF Origin"));
}

void TDXFViewFrm::ShowOffsets() {
  const shared::TConvert& units = shared::Convert();
  const QString name = FromPath(Drawing->FileName);
  // The width falls back to the minimum while the panel has not yet been laid out. The full name
  // stays available in the tooltip.
  StatusPanels[2]->setText(StatusPanels[2]->fontMetrics().elidedText(
      name, Qt::ElideLeft, std::max(StatusPanels[2]->width(), StatusPanels[2]->minimumWidth())));
  StatusPanels[2]->setToolTip(name);
  // Setting these texts fires textChanged, so a refusal shown earlier is checked again against the
  // new values.
  x0Edit->setText(shared::ToQString(units.FormatSI(shared::cuLength, Drawing->Transform.OffsetX)));
  y0Edit->setText(shared::ToQString(units.FormatSI(shared::cuLength, Drawing->Transform.OffsetY)));
  Angle0Edit->setText(shared::ToQString(units.FormatSI(shared::cuAngle, Drawing->Transform.Angle)));
}

int TDXFViewFrm::ReadOffsets(double (&values)[3], std::string& message) const {
  const shared::TConvert& units = shared::Convert();
  const shared::TDXFTransForm& t = Drawing->Transform;
  const struct {
    QLineEdit* edit;
    const TFieldRange& range;
    double value;
  } fields[3] = {{x0Edit, kLengthRange, t.OffsetX}, {y0Edit, kLengthRange, t.OffsetY}, {Angle0Edit, kDirectionRange, t.Angle}};
  for (int i = 0; i < 3; ++i) {
    // Each value starts as the drawing's current one, so edits that are skipped, or that come
    // after a failure, keep it.
    values[i] = fields[i].value;
    const std::string text = shared::FromQString(fields[i].edit->text().trimmed());
    // The value as shown, rounded to the display's digits, keeps its exact value: applying or OK
    // without an edit moves nothing. An empty edit keeps it too.
    if (text.empty() || text == units.FormatSI(fields[i].range.Category, fields[i].value)) continue;
    try {
      // A refused text throws EConvertError, and reading stops at that field.
      values[i] = TextToSIWithin(fields[i].range, text);
    } catch (const shared::EConvertError& error) {
      message = error.what();
      return i;
    }
  }
  return -1;
}

bool TDXFViewFrm::ApplyOffsets() {
  // Moving the focus to a refused edit can take it from another offset edit, whose focus-out would
  // call ApplyOffsets again; the flag stops that re-entry.
  if (Applying) return false;
  Applying = true;
  const shared::TConvert& units = shared::Convert();
  const shared::TDXFTransForm& t = Drawing->Transform;
  QLineEdit* const edits[3] = {x0Edit, y0Edit, Angle0Edit};
  // An emptied edit shows the value it keeps.
  const double kept[3] = {t.OffsetX, t.OffsetY, t.Angle};
  const int categories[3] = {shared::cuLength, shared::cuLength, shared::cuAngle};
  for (int i = 0; i < 3; ++i) {
    // Refilling an emptied edit fires textChanged before the offsets are read.
    if (edits[i]->text().trimmed().isEmpty()) edits[i]->setText(shared::ToQString(units.FormatSI(categories[i], kept[i])));
  }
  double values[3] = {};
  std::string message;
  const int failed = ReadOffsets(values, message);
  if (failed >= 0) {
    // Over the panels until the field reads again or the next offsets are taken.
    FailedField = failed;
    StatusBar1->showMessage(shared::ToQString(message));
    edits[failed]->setFocus();
    edits[failed]->selectAll();
    shared::Beep();
    Applying = false;
    return false;
  }
  FailedField = -1;
  StatusBar1->clearMessage();
  // The three read values replace the placement, with both scales set back to 1.
  Drawing->Transform.SetAll(values[0], values[1], values[2], 1, 1);
  Applying = false;
  return true;
}

void TDXFViewFrm::OffsetEdited() {
  // This works only while a refusal is shown. For example, with FailedField 1 (y0): if x0 now
  // fails, 0 is not above 1 and the message stays; once y0 and x0 read, or only the angle fails (2
  // is above 1), it is cleared.
  if (FailedField < 0) return;
  double values[3] = {};
  std::string message;
  const int failed = ReadOffsets(values, message);
  // The message names the field that failed: it goes once that field and those before it read.
  if (failed >= 0 && failed <= FailedField) return;
  FailedField = -1;
  StatusBar1->clearMessage();
}

void TDXFViewFrm::SetJoints(const std::string& letters, int index) {
  JointBox->clear();
  for (const char letter : letters) JointBox->addItem(shared::ToQString(std::string(1, letter)));
  // An index outside the letters selects nothing. For example, "ABC" with index 3 leaves the box
  // without a current item.
  JointBox->setCurrentIndex(index >= 0 && index < JointBox->count() ? index : -1);
}

// Only the button whose mode matches is checked; Move stands for the pan mode.
void TDXFViewFrm::UpdateButtons() {
  const int mode = FCanvas->Mode();
  SelectButton->setChecked(mode == shared::kModeSelect);
  ZoomInButton->setChecked(mode == shared::kModeZoomRect);
  ZoomOutButton->setChecked(mode == shared::kModeZoomOut);
  ZoomButton->setChecked(mode == shared::kModeDragZoom);
  MoveButton->setChecked(mode == shared::kModePan);
}

void TDXFViewFrm::NewButtonClick() {
  Drawing->Clear();
  // The file name and placement the cleared drawing holds are shown.
  ShowOffsets();
  Repaint();
}

void TDXFViewFrm::OpenButtonClick() {
  const std::string fileName = OpenDialog1 ? OpenDialog1() : std::string();
  if (fileName.empty()) return;
  // Read aside: a file that cannot be read leaves the preview as it was.
  auto fresh = std::make_unique<shared::TDXFDrawing>();
  const std::string problem = LoadDrawingFile(*fresh, fileName);
  if (!problem.empty()) {
    if (ShowError) ShowError(problem);
    return;
  }
  // The old drawing is destroyed only now, after the new one has read.
  Drawing = std::move(fresh);
  ShowOffsets();
  // A newly opened drawing is fitted to the view at once.
  ZoomAllButtonClick();
}

void TDXFViewFrm::ZoomAllButtonClick() {
  // The view rectangle starts at the origin, so the origin always stays in view.
  shared::TComplex min(0, 0);
  shared::TComplex max(0, 0);
  constexpr double kFar = std::numeric_limits<double>::max();
  shared::TComplex low(kFar, kFar);
  // The extent starts inverted. An empty drawing leaves low above high, the corner pass is
  // skipped, and the view zooms to the origin alone.
  shared::TComplex high(-kFar, -kFar);
  Drawing->UpdateExtent(low, high);
  if (low.X <= high.X && low.Y <= high.Y) {
    // The corners of the drawing's own box, placed as the preview draws it.
    for (const shared::TComplex& corner : {low, high, shared::TComplex(low.X, high.Y), shared::TComplex(high.X, low.Y)}) {
      const shared::TComplex p = Drawing->Transform.Applied(corner);
      min.X = std::min(min.X, p.X);
      min.Y = std::min(min.Y, p.Y);
      max.X = std::max(max.X, p.X);
      max.Y = std::max(max.Y, p.Y);
    }
  }
  FCanvas->ZoomToRect(min, max);
  Repaint();
}

void TDXFViewFrm::ZoomInButtonClick(QToolButton* sender) {
  // A null sender gives tag 0, which means select mode.
  const int tag = sender ? sender->property(kTagProperty).toInt() : 0;
  const bool tool = tag == shared::kModeZoomRect || tag == shared::kModeZoomOut || tag == shared::kModePan ||
                    tag == shared::kModeDragZoom;
  // Any tag other than the four tools, including Select's 0, falls back to select mode.
  FCanvas->SetMode(tool ? tag : shared::kModeSelect);
  UpdateButtons();
}

void TDXFViewFrm::PaintBox1Paint() {
  // The background is prepared first, then the placed drawing is drawn on the front canvas and
  // presented in one step.
  FCanvas->ClearBackground();
  FCanvas->CopyBackground();
  FCanvas->LabelStyle = 0;
  FCanvas->UseFrontCanvas();
  Drawing->DrawPlaced(*FCanvas);
  FCanvas->Present();
}

void TDXFViewFrm::Repaint() { PaintBox1->update(); }

void TDXFViewFrm::FrameMouseWheel(int delta) {
  shared::Beep();
  // The wheel's delta sets the factor. One notch of 120 gives 1.12 and -120 gives 0.88, with a
  // beep on every turn.
  FCanvas->Zoom(1 + delta / 1000.0);
  Repaint();
}

void TDXFViewFrm::x0ButtonClick() {
  // Nothing is repainted when an edit is refused, so the view keeps the last placement that
  // applied.
  if (ApplyOffsets()) Repaint();
}

bool TDXFViewFrm::eventFilter(QObject* watched, QEvent* event) {
  const bool edit = watched == x0Edit || watched == y0Edit || watched == Angle0Edit;
  if (edit && event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    // Enter applies the offsets and goes no further: it never presses the dialog's OK.
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
      x0ButtonClick();
      return true;
    }
  }
  if (edit && event->type() == QEvent::FocusOut) {
    const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
    // Another window or a menu taking the focus is no leaving of the edit.
    if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason && isVisible()) x0ButtonClick();
  }
  // Every other event, and a focus-out after it has applied, still passes on to the watched edit.
  return QWidget::eventFilter(watched, event);
}

}  // namespace quillon
