// The animation view's widgets: the two tool bars with the step bar, the drawing, the status
// read-out, the graph panel, the timer and the drawing's pop-up menu, and their wiring.
#include <QAction>
#include <QFont>
#include <QFontMetrics>
#include <QLabel>
#include <QMenu>
#include <QSplitter>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <utility>

#include "animator/app/AnimationFrm.h"
#include "animator/app/GraphFrm.h"
#include "animator/app/Pictures.h"
#include "animator/app/StatusPanels.h"
#include "animator/app/TrackBar.h"
#include "shared/qt/ModalScope.h"
#include "shared/qt/QtText.h"

namespace quillon {

namespace {

// The widest text of the step panel.
constexpr const char* kWidestPosition = "Pos: 99999";

// For widgets and menu items alike.
template <typename THinted>
void SetShortAndLongHint(THinted* target, const std::string& hint) {
  // For "Add Dyad|Add Dyad Links or Free Joints" the tool tip is "Add Dyad" and the status tip is
  // "Add Dyad Links or Free Joints". A hint without a bar, such as "Zoom All", goes whole into
  // both.
  const QString text = shared::ToQString(hint);
  const qsizetype bar = text.indexOf(QLatin1Char('|'));
  target->setToolTip(bar < 0 ? text : text.left(bar));
  target->setStatusTip(bar < 0 ? text : text.mid(bar + 1));
}

}  // namespace

// Both overloads share one template, so a widget and a menu item split the same hint text the same
// way: the part before the first '|' becomes the tool tip and the rest becomes the status tip.
void TAnimationFrm::SetHint(QWidget* target, const std::string& hint) { SetShortAndLongHint(target, hint); }

void TAnimationFrm::SetHint(QAction* target, const std::string& hint) { SetShortAndLongHint(target, hint); }

void TAnimationFrm::SetButtonHint(QToolButton* button, const std::string& hint) {
  SetHint(button, hint);
  // The button's text copies the short part just set as its tool tip. The icon-only style given to
  // both tool bars below keeps that text off screen.
  button->setText(button->toolTip());
}

// Order matters here. The buttons must exist before the picture table and the ToolButtons loop use
// them, PopupMenu1 before any NewPopItem call, and every widget before the connections at the end.
void TAnimationFrm::CreateComponents() {
  auto* layout = new QVBoxLayout(this);
  // Zero margins and spacing let the tool bars, drawing, status read-out and graph sit flush
  // against each other.
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);

  CoolBar1 = new QWidget(this);
  CoolBar1->setObjectName(QStringLiteral("CoolBar1"));
  // Two bands, one tool bar each.
  auto* coolLayout = new QVBoxLayout(CoolBar1);
  coolLayout->setContentsMargins(0, 0, 0, 0);
  coolLayout->setSpacing(0);
  ToolBar1 = new QToolBar(CoolBar1);
  ToolBar1->setObjectName(QStringLiteral("ToolBar1"));
  ToolBar2 = new QToolBar(CoolBar1);
  ToolBar2->setObjectName(QStringLiteral("ToolBar2"));
  coolLayout->addWidget(ToolBar1);
  coolLayout->addWidget(ToolBar2);
  layout->addWidget(CoolBar1);

  // Buttons given a TTool become checkable tool buttons. ZoomAll, Delete, Optimize and the second
  // bar's buttons get none and act as plain push buttons.
  SelectButton = NewToolButton(ToolBar1, "SelectButton", "Select", TTool::Select);
  MoveButton = NewToolButton(ToolBar1, "MoveButton", "Move", TTool::Pan);
  ToolBar1->addSeparator();
  ZoomAllButton = NewToolButton(ToolBar1, "ZoomAllButton", "Zoom All");
  ZoomInButton = NewToolButton(ToolBar1, "ZoomInButton", "Zoom In", TTool::ZoomRect);
  ZoomOutButton = NewToolButton(ToolBar1, "ZoomOutButton", "Zoom Out", TTool::ZoomOut);
  ZoomButton = NewToolButton(ToolBar1, "ZoomButton", "Zoom", TTool::DragZoom);
  ToolBar1->addSeparator();
  AddInputButton = NewToolButton(ToolBar1, "AddInputButton", "Add Input Link", TTool::AddInput);
  AddDyadButton =
      NewToolButton(ToolBar1, "AddDyadButton", "Add Dyad|Add Dyad Links or Free Joints", TTool::AddDyad);
  AddSliderButton = NewToolButton(ToolBar1, "AddSliderButton", "Add Slider", TTool::AddSlider);
  AddJointButton = NewToolButton(ToolBar1, "AddJointButton", "Add Joint to Link", TTool::AddJoint);
  ToolBar1->addSeparator();
  DeleteButton = NewToolButton(ToolBar1, "DeleteButton", "Delete Selected");
  ToolBar1->addSeparator();
  AddCurveButton = NewToolButton(ToolBar1, "AddCurveButton", "Add Curve Point", TTool::AddCurvePoint);
  AddAreaButton = NewToolButton(ToolBar1, "AddAreaButton", "Add Area", TTool::AddArea);
  OptimizeButton = NewToolButton(ToolBar1, "OptimizeButton", "Optimize");
  // Optimize is checkable by hand. It is not in ToolButtons, so UpdateToolButtons never sets its
  // state.
  OptimizeButton->setCheckable(true);

  StopButton = NewToolButton(ToolBar2, "StopButton", "Stop and Reset|Stop and Reset <Esc>");
  StartButton = NewToolButton(ToolBar2, "StartButton", "Start|Start Animation <Space>");
  // Start is also checkable outside the tool group.
  StartButton->setCheckable(true);
  RecordButton = NewToolButton(ToolBar2, "RecordButton", "Store|Store Current Position as Start Position");
  PositionTrackBar = new TTrackBar(ToolBar2);
  PositionTrackBar->setObjectName(QStringLiteral("PositionTrackBar"));
  PositionTrackBar->setFixedWidth(316);
  ToolBar2->addWidget(PositionTrackBar);
  // Start, Speed and the track bar are not in the picture table below, so they get no icon here.
  SpeedButton = NewToolButton(ToolBar2, "SpeedButton", "Medium Animation Speed");
  const std::pair<QToolButton*, const char*> pictures[] = {
      {SelectButton, "select"},       {MoveButton, "move"},           {ZoomAllButton, "zoomall"},
      {ZoomInButton, "zoomin"},       {ZoomOutButton, "zoomout"},     {ZoomButton, "zoom"},
      {AddInputButton, "addinput"},   {AddDyadButton, "adddyad"},     {AddSliderButton, "addslider"},
      {AddJointButton, "addjoint"},   {DeleteButton, "delete"},       {AddCurveButton, "addcurve"},
      {AddAreaButton, "addarea"},     {OptimizeButton, "optimize"},   {StopButton, "stop"},
      {RecordButton, "store"}};
  // Each button in the table takes its icon by a lower-case picture name.
  for (const auto& [button, picture] : pictures) button->setIcon(ToolPicture(QString::fromLatin1(picture)));
  for (QToolBar* bar : {ToolBar1, ToolBar2}) {
    bar->setToolButtonStyle(Qt::ToolButtonIconOnly);
    // The icon size comes from the view's font metrics, so icons scale with the desktop's text
    // size.
    bar->setIconSize(ToolIconSize(fontMetrics()));
  }

  Splitter1 = new QSplitter(Qt::Vertical, this);
  Splitter1->setObjectName(QStringLiteral("Splitter1"));
  // Neither panel can be dragged down to nothing, so the drawing and the graph both stay visible.
  Splitter1->setChildrenCollapsible(false);
  // Stretch 1 gives the splitter all the height the two tool bars leave over.
  layout->addWidget(Splitter1, 1);

  PanelTop = new QWidget(Splitter1);
  PanelTop->setObjectName(QStringLiteral("PanelTop"));
  auto* topLayout = new QVBoxLayout(PanelTop);
  topLayout->setContentsMargins(0, 0, 0, 0);
  topLayout->setSpacing(0);
  Panel1 = new QWidget(PanelTop);
  Panel1->setObjectName(QStringLiteral("Panel1"));
  auto* panelLayout = new QVBoxLayout(Panel1);
  panelLayout->setContentsMargins(0, 0, 0, 0);
  PaintBox1 = new QWidget(Panel1);
  PaintBox1->setObjectName(QStringLiteral("PaintBox1"));
  // Move events arrive with no button held. PaintBox1MouseMove needs them to draw the link being
  // placed while an add tool waits for its second click.
  PaintBox1->setMouseTracking(true);
  // With this policy a right click emits customContextMenuRequested, which is connected at the end
  // to open PopupMenu1.
  PaintBox1->setContextMenuPolicy(Qt::CustomContextMenu);
  // A click in the drawing focuses the view, where the Delete key acts on the selection.
  PaintBox1->setFocusPolicy(Qt::ClickFocus);
  // Focus given to the view passes to the drawing, so keys pressed there reach it.
  setFocusProxy(PaintBox1);
  PaintBox1->setMinimumSize(100, 80);
  QFont font(QStringLiteral("MS Sans Serif"));
  // A pixel size, not a point size, keeps the drawing's text the same number of pixels on any
  // screen resolution.
  font.setPixelSize(13);
  PaintBox1->setFont(font);
  panelLayout->addWidget(PaintBox1);
  topLayout->addWidget(Panel1, 1);
  // The read-outs take the widest text they show, in the font of this desktop.
  const QFontMetrics metrics(PanelTop->font());
  const int readout = ReadoutWidth(metrics);
  // Four panels: two read-outs of equal width, the step panel sized for kWidestPosition, and a
  // last panel of 500.
  const int widths[4] = {readout, readout, PanelWidth(metrics, kWidestPosition, 60), 500};
  StatusBar1 = NewPanelBar(PanelTop, StatusPanels, widths);
  topLayout->addWidget(StatusBar1);

  PanelBottom = new QWidget(Splitter1);
  PanelBottom->setObjectName(QStringLiteral("PanelBottom"));
  auto* bottomLayout = new QVBoxLayout(PanelBottom);
  bottomLayout->setContentsMargins(0, 0, 0, 0);
  GraphFrm1 = new TGraphFrm(PanelBottom);
  bottomLayout->addWidget(GraphFrm1);
  Splitter1->addWidget(PanelTop);
  Splitter1->addWidget(PanelBottom);
  // When the window is resized, the top panel takes the change and the graph panel keeps its
  // height.
  Splitter1->setStretchFactor(0, 1);
  Splitter1->setStretchFactor(1, 0);
  // GraphHeight is updated only when the user drags the splitter handle, not on window resizes.
  connect(Splitter1, &QSplitter::splitterMoved, this, [this] { GraphHeight = PanelBottom->height(); });

  AnimationTimer = new QTimer(this);
  AnimationTimer->setObjectName(QStringLiteral("AnimationTimer"));

  PopupMenu1 = new QMenu(this);
  PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
  // Without this, a menu does not show its items' tool tips, so the short hint parts would never
  // appear.
  PopupMenu1->setToolTipsVisible(true);
  PopTogglePath = NewPopItem("PopTogglePath", "Show &Path", "Show path of selected joint");
  PopToggleGraph = NewPopItem("PopToggleGraph", "Show &Graph", "Show in Graph");
  PopToggleVectors =
      NewPopItem("PopToggleVectors", "Show &Vectors", "Show velocity and acceleration vectors");
  PopToggleLock = NewPopItem("PopToggleLock", "&Lock", "Lock Joint");
  PopupMenu1->addSeparator();
  PopInstCenters =
      NewPopItem("PopInstCenters", "Instant Centers", "Show Instant Center of two selected links");
  PopDXFDrawing = NewPopItem("PopDXFDrawing", "DXF drawing", "Import or edit DXF drawing and show as link");
  PopupMenu1->addSeparator();
  PopBringToFront = NewPopItem("PopBringToFront", "Bring to &front", "Bring selected link to the front");
  PopSendToBack = NewPopItem("PopSendToBack", "Send to &back", "Send selected link to the back");
  PopupMenu1->addSeparator();
  PopSetAsOutput = NewPopItem("PopSetAsOutput", "Set As &Output Joint", "Set selected joint at output joint");
  PopEditInput =
      NewPopItem("PopEditInput", "Edit &Input Function...", "Edit Input function of selected joint");
  PopMoveRotateResize =
      NewPopItem("PopMoveRotateResize", "&Move, Rotate, Resize...",
                 "Move, Rotate and/or resize the mechanism using the selected joint as reference");
  PopupMenu1->addSeparator();
  PopOptions = NewPopItem("PopOptions", "Option&s...", "Animation Color and Background settings");
  // The three Show items and Lock carry a check mark.
  for (QAction* item : {PopTogglePath, PopToggleGraph, PopToggleVectors, PopToggleLock})
    item->setCheckable(true);
  UpdateDialogItems();

  // What the view does by itself: the step bar set by the program, the timer, the menu's items.
  const auto on = [this](auto* sender, auto signal, void (TAnimationFrm::*handler)()) {
    connect(sender, signal, this, [this, handler] { Guarded([this, handler] { (this->*handler)(); }); });
  };
  // What the user asks for.
  const auto user = [this](auto* sender, auto signal, void (TAnimationFrm::*handler)()) {
    connect(sender, signal, this,
            [this, handler] { Entry(TEntry::Command, [this, handler] { (this->*handler)(); }); });
  };
  // Every tool button goes to one handler. SelectButtonClick reads the tool back from the button's
  // property, so adding a tool only needs a new button in ToolButtons.
  for (QToolButton* button : ToolButtons()) {
    connect(button, &QToolButton::clicked, this,
            [this, button] { Entry(TEntry::Command, [this, button] { SelectButtonClick(button); }); });
  }
  user(ZoomAllButton, &QToolButton::clicked, &TAnimationFrm::ZoomAllButtonClick);
  user(DeleteButton, &QToolButton::clicked, &TAnimationFrm::DeleteButtonClick);
  // Stop enters as TEntry::Stop rather than TEntry::Command.
  connect(StopButton, &QToolButton::clicked, this,
          [this] { Entry(TEntry::Stop, [this] { StopButtonClick(); }); });
  // The Start button is passed to its handler along with the click.
  connect(StartButton, &QToolButton::clicked, this,
          [this] { Entry(TEntry::Command, [this] { StartButtonClick(StartButton); }); });
  user(RecordButton, &QToolButton::clicked, &TAnimationFrm::RecordButtonClick);
  // Released while the fit runs, the button is the fit's Stop.
  connect(OptimizeButton, &QToolButton::clicked, this, [this] {
    // The entry kind is chosen at click time. While FLoop is TLoop::Fit the click is a Stop;
    // otherwise the same click is a Command that starts the optimization.
    Entry(FLoop == TLoop::Fit ? TEntry::Stop : TEntry::Command,
          [this] { OptimizeButtonClick(OptimizeButton); });
  });
  user(SpeedButton, &QToolButton::clicked, &TAnimationFrm::SpeedButtonClick);
  // valueChanged fires whenever the value changes, whether the user drags the bar or code sets it,
  // so this handler goes through on rather than user.
  on(PositionTrackBar, &QSlider::valueChanged, &TAnimationFrm::PositionTrackBarChange);
  on(AnimationTimer, &QTimer::timeout, &TAnimationFrm::AnimationTimerTimer);
  on(PopupMenu1, &QMenu::aboutToShow, &TAnimationFrm::PopupMenu1Popup);
  shared::ScopeWhileShown(*PopupMenu1);
  user(PopTogglePath, &QAction::triggered, &TAnimationFrm::PopTogglePathClick);
  user(PopToggleLock, &QAction::triggered, &TAnimationFrm::PopToggleLockClick);
  user(PopToggleGraph, &QAction::triggered, &TAnimationFrm::PopToggleGraphClick);
  user(PopToggleVectors, &QAction::triggered, &TAnimationFrm::PopToggleVectorsClick);
  user(PopInstCenters, &QAction::triggered, &TAnimationFrm::PopInstCentersClick);
  user(PopBringToFront, &QAction::triggered, &TAnimationFrm::PopBringToFrontClick);
  user(PopSendToBack, &QAction::triggered, &TAnimationFrm::PopSendToBackClick);
  user(PopSetAsOutput, &QAction::triggered, &TAnimationFrm::PopSetAsOutputClick);
  // The items that open a dialog run as commands of the main window, like its menu items.
  const auto command = [this](QAction* item, void (TAnimationFrm::*handler)()) {
    connect(item, &QAction::triggered, this,
            [this, handler] { RunOwnCommand([this, handler] { (this->*handler)(); }); });
  };
  command(PopEditInput, &TAnimationFrm::InputButtonClick);
  command(PopMoveRotateResize, &TAnimationFrm::PopMoveRotateResizeClick);
  command(PopOptions, &TAnimationFrm::EditOptions);
  command(PopDXFDrawing, &TAnimationFrm::PopDXFDrawingClick);
  // The requested point is in the drawing's own coordinates. It is mapped to screen coordinates
  // for popup, and opening the menu itself goes through Entry as a command.
  connect(PaintBox1, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
    Entry(TEntry::Command, [this, at] { PopupMenu1->popup(PaintBox1->mapToGlobal(at)); });
  });
}

// tool is present only for mode buttons. It sets both the button's stored tool and whether the
// button can stay down. The hint may carry a '|' split.
QToolButton* TAnimationFrm::NewToolButton(QToolBar* bar, const char* name, const char* hint,
                                          std::optional<TTool> tool) {
  auto* button = new QToolButton(bar);
  button->setObjectName(QString::fromLatin1(name));
  // A tool's button stays down while it is the view's tool.
  if (tool) SetToolOf(button, *tool);
  // Push buttons without a tool stay uncheckable, so UpdateToolButtons' comparison never leaves
  // them pressed.
  button->setCheckable(tool.has_value());
  button->setAutoRaise(true);
  SetButtonHint(button, hint);
  // Buttons are added to the bar in call order, which sets their order on screen.
  bar->addWidget(button);
  return button;
}

// The action is parented to PopupMenu1 and added at its end, so items appear in call order and
// PopupMenu1 must already exist. An '&' in the caption marks the keyboard mnemonic.
QAction* TAnimationFrm::NewPopItem(const char* name, const char* caption, const char* hint) {
  auto* item = new QAction(shared::ToQString(caption), PopupMenu1);
  item->setObjectName(QString::fromLatin1(name));
  // Menu hints carry no '|', so each action's tool tip and status tip hold the same text.
  SetHint(item, hint);
  PopupMenu1->addAction(item);
  return item;
}

}  // namespace quillon
