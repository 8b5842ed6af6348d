// The synthesis main window's views: tool bars and modes, mouse editing of the curve, the pivot
// areas, the output-link drawing and the current solution, properties, deletion, zoom, layers
// and the keyboard.
#include <QAbstractSpinBox>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabWidget>
#include <QTextEdit>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>

#include "shared/SynthCanvas2D.h"
#include "shared/dxf/DXFDrawing.h"
#include "shared/qt/Application.h"
#include "shared/qt/DialogStatus.h"
#include "shared/qt/QtCanvas.h"
#include "shared/qt/QtText.h"
#include "synthesis/app/AreaDlg.h"
#include "synthesis/app/CompactToolBar.h"
#include "synthesis/app/CurvePointDlg.h"
#include "synthesis/app/InputFunctionDlg.h"
#include "synthesis/app/LineDlg.h"
#include "synthesis/app/MainForm.h"
#include "synthesis/app/MechPictures.h"
#include "synthesis/app/PointDlg.h"
#include "synthesis/app/QtGraphPaintBox.h"
#include "synthesis/app/SolutionView.h"
#include "synthesis/engine/AppOptions.h"
#include "synthesis/engine/Area.h"
#include "synthesis/engine/ComplexLine.h"
#include "synthesis/engine/Drawing.h"
#include "synthesis/engine/MechanismList.h"
#include "synthesis/engine/PrePoint.h"
#include "synthesis/engine/Spline.h"

namespace vesk {

using shared::TComplex;

namespace {

// Builds and drives the main window's three view tabs, indexed 0 (mechanism), 1 (output link) and
// 2 (ground), each with its own tool bar, canvas, paint box and scroll box. Tool bar buttons,
// popup items and Edit/View menu items carry an integer Tag that the view's Select...Click handler
// turns into a canvas mode, and ShowMode then checks the button whose Tag matches the canvas mode.
// Paint box mouse events run through guarded handlers: a press picks or adds an item and records
// an area or line drag, a move edits the selection, and a release undoes a drag that left no size,
// then runs the Properties or Delete mode. The hint panel text is shared state: SetItemHint marks
// it as naming a view item, so that later mode changes and deletions can drop it while other
// messages stay. An application-wide event filter sends the wheel to zoom, sends Escape, Space,
// Delete and the arrows to FormKeyDown, and re-centres a scroll box when its viewport is resized.
constexpr double kZoomAllMargin = 1.4;
// The instructions of the mechanism view's adding modes.
constexpr char kAreaHint[] = "Click and drag to define an area";
constexpr char kCurvePointHint[] = "Click in window to add a curve point";

// Grows the box min..max to include p, one coordinate at a time: with min (0,0), max (2,1) and p
// (3,-1), min becomes (0,-1) and max becomes (3,1).
void Widen(TComplex& min, TComplex& max, const TComplex& p) {
  min.SetXY(std::min(min.X, p.X), std::min(min.Y, p.Y));
  max.SetXY(std::max(max.X, p.X), std::max(max.Y, p.Y));
}

}  // namespace

// The view bars show pictures one text line high, so that a view of the default window shows
// every button; the captions stay as the hints' short names.
void TMainForm::ShowViewToolPictures() {
  // Maps an action's shortened name to its picture name; an action whose shortened name is not in
  // this table gets no setIcon call.
  static const std::pair<const char*, const char*> kPictures[] = {
      {"Select", "select"},     {"Properties", "properties"}, {"ZoomIn", "zoomin"},
      {"ZoomOut", "zoomout"},   {"AddArea", "addarea"},       {"AddCurvePoint", "addcurve"},
      {"Delete", "delete"},     {"ZoomAll", "zoomall"},       {"LayerSelect", "layers"},
      {"DrawLine", "line"},     {"New", "new"},               {"Origin", "origin"}};
  // Every bar uses one square icon side, taken from the window font's metrics.
  const int side = PictureSide(QFontMetrics(font()));
  for (QToolBar* bar : ViewToolBars) {
    bar->setIconSize(QSize(side, side));
    bar->setToolButtonStyle(Qt::ToolButtonIconOnly);
    for (QAction* action : bar->actions()) {
      // The name without its view's word and "Button": "ZoomInCouplerButton" is "ZoomIn".
      QString name = action->objectName();
      // The removals run in this order, so "ZoomInCouplerButton" becomes "ZoomIn",
      // "SelectBackGroundButton" becomes "Select" and "DrawLineButton" becomes "DrawLine".
      name.remove(QStringLiteral("Button"));
      name.remove(QStringLiteral("BackGround"));
      name.remove(QStringLiteral("Coupler"));
      for (const auto& [key, picture] : kPictures)
        if (name == QLatin1String(key)) action->setIcon(ToolPicture(QString::fromLatin1(picture)));
    }
    MakeCompact(bar);
  }
}

void TMainForm::CreateViewTools() {
  // The array index is the view number used by every per-view array in this file: 0 mechanism, 1
  // output link (coupler), 2 ground.
  const char* barNames[3] = {"MechToolBar", "CouplerToolBar", "BackGroundToolBar"};
  QWidget* sheets[3] = {MechTabSheet, OutputLinkTabSheet, GroundTabSheet};
  for (int view = 0; view < 3; ++view) {
    auto* bar = new QToolBar(sheets[view]);
    bar->setObjectName(QString::fromLatin1(barNames[view]));
    // Putting the bar at position 0 places it above the canvas; the cast requires each sheet's
    // layout to be a QVBoxLayout.
    static_cast<QVBoxLayout*>(sheets[view]->layout())->insertWidget(0, bar);
    ViewToolBars[size_t(view)] = bar;
  }
  // Plain command buttons use this lambda directly; the full hint goes to both the tooltip and the
  // status bar.
  const auto button = [](QToolBar* bar, const char* name, const QString& text, const QString& hint) {
    QAction* action = bar->addAction(text);
    action->setObjectName(QString::fromLatin1(name));
    action->setToolTip(hint);
    action->setStatusTip(hint);
    return action;
  };
  // Short captions, so that each bar fits a view of a window 60 % of a 1280-pixel screen wide;
  // the hints give the full names. A mode button carries its Tag; the handler of its view turns the Tag into
  // a mode.
  const auto modeButton = [&, this](int view, const char* name, const QString& text, const QString& hint,
                                    int tag, void (TMainForm::*handler)(int)) {
    QAction* action = button(ViewToolBars[size_t(view)], name, text, hint);
    action->setCheckable(true);
    // ShowMode reads this Tag back to decide which button is checked.
    action->setProperty("Tag", tag);
    // Only mode buttons are listed here, so ShowMode never touches the Zoom All, Layers, New or
    // Origin actions, which are not checkable.
    ModeButtons[size_t(view)].push_back(action);
    // The tag is captured by value, so each action keeps its own number after the loop's lambda
    // call returns.
    connect(action, &QAction::triggered, this, [this, handler, tag = tag] { (this->*handler)(tag); });
    return action;
  };
  // Mechanism Tags: 0 select, 1 properties, 2 zoom in, 3 zoom out, 4 add area, 5 add curve point,
  // 9 delete. SetViewMode passes Tags 1 to 9 on as the canvas mode itself, so they must equal the
  // mode constants.
  modeButton(0, "SelectButton", "Select", "Select", 0, &TMainForm::SelectButtonClick);
  modeButton(0, "PropertiesButton", "Prop.", "Properties", 1, &TMainForm::SelectButtonClick);
  modeButton(0, "ZoomInButton", "Zoom +", "Zoom In", 2, &TMainForm::SelectButtonClick);
  modeButton(0, "ZoomOutButton", "Zoom -", "Zoom Out", 3, &TMainForm::SelectButtonClick);
  modeButton(0, "AddAreaButton", "Area", "Add Ground Pivot Area", 4, &TMainForm::SelectButtonClick);
  modeButton(0, "AddCurvePointButton", "Point", "Add Curve Point", 5, &TMainForm::SelectButtonClick);
  modeButton(0, "DeleteButton", "Delete", "Delete", 9, &TMainForm::SelectButtonClick);
  // Zoom All fits the view once instead of entering a mode, so it is not a mode button.
  ZoomAllButton = button(ViewToolBars[0], "ZoomAllButton", "All", "Zoom All");
  connect(ZoomAllButton, &QAction::triggered, this, [this] { ZoomAll(0); });
  LayerSelectButton = button(ViewToolBars[0], "LayerSelectButton", "Layers", "Show or hide the drawings");
  LayerPopupMenu = new QMenu(this);
  LayerPopupMenu->setObjectName(QStringLiteral("LayerPopupMenu"));
  LayerOutputItem = LayerPopupMenu->addAction(QStringLiteral("&Output Link Drawing"));
  LayerOutputItem->setObjectName(QStringLiteral("LayerOutputItem"));
  LayerGroundItem = LayerPopupMenu->addAction(QStringLiteral("&Ground Link Drawing"));
  LayerGroundItem->setObjectName(QStringLiteral("LayerGroundItem"));
  LayerInstantCenterItem = LayerPopupMenu->addAction(QStringLiteral("&Instant Centers"));
  LayerInstantCenterItem->setObjectName(QStringLiteral("LayerInstantCenterItem"));
  // The check marks are set from AppOptions each time the menu opens (LayerPopupMenuPopup), so an
  // item's own toggling never drifts from the flag it shows.
  for (QAction* item : {LayerOutputItem, LayerGroundItem, LayerInstantCenterItem}) item->setCheckable(true);
  LayerSelectButton->setMenu(LayerPopupMenu);
  // MenuButtonPopup splits the button: its body triggers LayerSelectButtonClick and its arrow
  // opens the layer menu.
  if (auto* tool = qobject_cast<QToolButton*>(ViewToolBars[0]->widgetForAction(LayerSelectButton)))
    tool->setPopupMode(QToolButton::MenuButtonPopup);
  connect(LayerPopupMenu, &QMenu::aboutToShow, this, [this] { LayerPopupMenuPopup(); });
  connect(LayerSelectButton, &QAction::triggered, this, [this] { LayerSelectButtonClick(); });
  // The flag is held by reference, so each item flips its own AppOptions member directly; the
  // layers are drawn in the mechanism view, which is therefore the only view repainted.
  const auto layer = [this](QAction* item, bool& flag) {
    connect(item, &QAction::triggered, this, [this, &flag] {
      flag = !flag;
      RepaintView(0);
    });
  };
  layer(LayerOutputItem, AppOptions.ShowOutputLinkDrawing);
  layer(LayerGroundItem, AppOptions.ShowGroundDrawing);
  layer(LayerInstantCenterItem, AppOptions.ShowInstantCenters);

  // The output-link bar has no curve point mode; it has Tag 7 for drawing lines instead.
  modeButton(1, "SelectCouplerButton", "Select", "Select", 0, &TMainForm::SelectCouplerButtonClick);
  modeButton(1, "PropertiesCouplerButton", "Prop.", "Properties", 1, &TMainForm::SelectCouplerButtonClick);
  modeButton(1, "ZoomInCouplerButton", "Zoom +", "Zoom In", 2, &TMainForm::SelectCouplerButtonClick);
  modeButton(1, "ZoomOutCouplerButton", "Zoom -", "Zoom Out", 3, &TMainForm::SelectCouplerButtonClick);
  modeButton(1, "AddAreaCouplerButton", "Area", "Add Coupler Pivot Area", 4,
             &TMainForm::SelectCouplerButtonClick);
  modeButton(1, "DrawLineButton", "Line", "Draw Line", 7, &TMainForm::SelectCouplerButtonClick);
  modeButton(1, "DeleteCouplerButton", "Delete", "Delete", 9, &TMainForm::SelectCouplerButtonClick);
  ZoomAllCouplerButton = button(ViewToolBars[1], "ZoomAllCouplerButton", "All", "Zoom All");
  connect(ZoomAllCouplerButton, &QAction::triggered, this, [this] { ZoomAll(1); });
  NewCouplerButton = button(ViewToolBars[1], "NewCouplerButton", "New", "New output link drawing");
  connect(NewCouplerButton, &QAction::triggered, this, [this] { NewCouplerButtonClick(); });
  OriginCouplerButton = button(ViewToolBars[1], "OriginCouplerButton", "Origin", "Output link origin");
  connect(OriginCouplerButton, &QAction::triggered, this, [this] { OriginCouplerButtonClick(); });

  // The ground bar numbers its zoom buttons 1 and 2; both SelectBackGroundButtonClick and ShowMode
  // add 1 to reach the zoom modes 2 and 3.
  modeButton(2, "SelectBackGroundButton", "Select", "Select", 0, &TMainForm::SelectBackGroundButtonClick);
  modeButton(2, "ZoomInBackGroundButton", "Zoom +", "Zoom In", 1, &TMainForm::SelectBackGroundButtonClick);
  modeButton(2, "ZoomOutBackGroundButton", "Zoom -", "Zoom Out", 2, &TMainForm::SelectBackGroundButtonClick);
  ZoomAllBackGroundButton = button(ViewToolBars[2], "ZoomAllBackGroundButton", "All", "Zoom All");
  connect(ZoomAllBackGroundButton, &QAction::triggered, this, [this] { ZoomAll(2); });
  NewBackGroundButton = button(ViewToolBars[2], "NewBackGroundButton", "New", "New ground link drawing");
  connect(NewBackGroundButton, &QAction::triggered, this, [this] { NewBackGroundButtonClick(); });

  // The popups of the two editing views: their mode commands and Zoom All.
  const auto popup = [this](const char* name, void (TMainForm::*handler)(int),
                            std::vector<std::pair<QString, int>> items, int view) {
    auto* menu = new QMenu(this);
    menu->setObjectName(QString::fromLatin1(name));
    for (const auto& [text, tag] : items) {
      QAction* action = menu->addAction(text);
      action->setProperty("Tag", tag);
      connect(action, &QAction::triggered, this, [this, handler, tag = tag] { (this->*handler)(tag); });
    }
    menu->addSeparator();
    connect(menu->addAction(QStringLiteral("Zoom &All")), &QAction::triggered, this,
            [this, view] { ZoomAll(view); });
    QWidget* box = view == 0 ? PaintBox1 : PaintBox2;
    box->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(box, &QWidget::customContextMenuRequested, this,
            [menu, box](const QPoint& at) { menu->popup(box->mapToGlobal(at)); });
    return menu;
  };
  PopupMenu1 = popup("PopupMenu1", &TMainForm::SelectButtonClick,
                     {{QStringLiteral("&Select"), 0},
                      {QStringLiteral("&Properties"), 1},
                      {QStringLiteral("Zoom &In"), 2},
                      {QStringLiteral("Zoom &Out"), 3},
                      {QStringLiteral("Add A&rea"), 4},
                      {QStringLiteral("Add &Curve Point"), 5},
                      {QStringLiteral("&Delete"), 9}},
                     0);
  // Only the mechanism popup is greyed out while the program is busy; its Zoom All item is greyed
  // out with the rest.
  connect(PopupMenu1, &QMenu::aboutToShow, this, [this] { PopupMenu1Popup(); });
  CouplerPopupMenu = popup("CouplerPopupMenu", &TMainForm::SelectCouplerButtonClick,
                           {{QStringLiteral("&Select"), 0},
                            {QStringLiteral("&Properties"), 1},
                            {QStringLiteral("Zoom &In"), 2},
                            {QStringLiteral("Zoom &Out"), 3},
                            {QStringLiteral("Add A&rea"), 4},
                            {QStringLiteral("Draw &Line"), 7},
                            {QStringLiteral("&Delete"), 9}},
                           1);
  AnimTimer = new QTimer(this);
  AnimTimer->setObjectName(QStringLiteral("AnimTimer"));
  // LowSpeedToolButtonClick changes this interval later, when the animation speed changes.
  AnimTimer->setInterval(AppOptions.AnimationInterval());

  // The Edit items carry the Tags of their modes and go to the active tab's handler.
  const std::pair<QAction*, int> editItems[] = {{EditSelectItem, 0},   {EditPropertiesItem, 1},
                                                {EditAddAreaItem, 4},  {EditAddCurvePointItem, 5},
                                                {EditDrawLineItem, 7}, {EditDeleteItem, 9}};
  // The handler is chosen when the item is triggered, not when it is connected, so one Edit item
  // serves whichever tab is in front; EditMenuClick hides the items that do not apply to that tab.
  for (auto [item, tag] : editItems) {
    item->setProperty("Tag", tag);
    connect(item, &QAction::triggered, this, [this, tag = tag] {
      switch (ActiveView()) {
        case 0:
          SelectButtonClick(tag);
          break;
        case 1:
          SelectCouplerButtonClick(tag);
          break;
        default:
          SelectBackGroundButtonClick(tag);
          break;
      }
    });
  }
  connect(EditMenu, &QMenu::aboutToShow, this, [this] { EditMenuClick(); });
  // Tag 3 means zoom out; ViewZoomInClick treats any other value as zoom in, on whichever view is
  // active.
  ViewZoomInItem->setProperty("Tag", 2);
  ViewZoomOutItem->setProperty("Tag", 3);
  connect(ViewZoomInItem, &QAction::triggered, this, [this] { ViewZoomInClick(2); });
  connect(ViewZoomOutItem, &QAction::triggered, this, [this] { ViewZoomInClick(3); });
  connect(ViewZoomAllItem, &QAction::triggered, this, [this] { ViewZoomAllClick(); });
  connect(AnalysisInputFunctionItem, &QAction::triggered, this, [this] {
    // The input-function dialog is run through DeliverGuarded, as are the mouse handlers and the
    // keys below.
    shared::DeliverGuarded([this] {
      AnalysisInputFunctionClick();
      return true;
    });
  });
  CreateGraphTabs();
  // The coordinates: the canvases follow at once; the list's views are refilled.
  connect(PolarToolButton, &QAction::triggered, this, [this] { XYToolButtonClick(true); });
  connect(XYToolButton, &QAction::triggered, this, [this] { XYToolButtonClick(false); });

  // The handler runs inside the call, so capturing it by reference inside DeliverGuarded is
  // enough.
  const auto guardedMouse = [](auto handler) {
    shared::DeliverGuarded([&] {
      handler();
      return true;
    });
  };
  shared::TQtPaintBox& mech = *FPaintBoxes[0];
  // The pixel x and y are not used by the move and release handlers, which read the world points
  // the canvas keeps (PressPoint, CurrentPoint, PreviousPoint).
  mech.OnMouseDown = [=, this](Qt::MouseButton b, shared::TShiftState, int x, int y) {
    guardedMouse([&] { MechMouseDown(b, x, y); });
  };
  mech.OnMouseMove = [=, this](shared::TShiftState s, int x, int y) {
    guardedMouse([&] { MechMouseMove(s, x, y); });
  };
  mech.OnMouseUp = [=, this](Qt::MouseButton, shared::TShiftState, int, int) {
    guardedMouse([&] { MechMouseUp(); });
  };
  mech.OnDoubleClick = [=, this](int, int) { guardedMouse([&] { MechDoubleClick(); }); };
  shared::TQtPaintBox& coupler = *FPaintBoxes[1];
  coupler.OnMouseDown = [=, this](Qt::MouseButton b, shared::TShiftState, int x, int y) {
    guardedMouse([&] { CouplerMouseDown(b, x, y); });
  };
  coupler.OnMouseMove = [=, this](shared::TShiftState s, int x, int y) {
    guardedMouse([&] { CouplerMouseMove(s, x, y); });
  };
  coupler.OnMouseUp = [=, this](Qt::MouseButton, shared::TShiftState, int, int) {
    guardedMouse([&] { CouplerMouseUp(); });
  };
  coupler.OnDoubleClick = [=, this](int, int) { guardedMouse([&] { CouplerDoubleClick(); }); };
  // The ground view edits nothing; a release only brings its buttons up to date with the canvas
  // mode and repaints it.
  FPaintBoxes[2]->OnMouseUp = [this](Qt::MouseButton, shared::TShiftState, int, int) {
    ShowMode(2);
    RepaintView(2);
  };
  // A resized scroll box shows the middle of its canvas again.
  for (QScrollArea* scroll : ScrollBoxes) scroll->viewport()->installEventFilter(this);
  // The window sees the wheel and its keys before the control under the mouse or with the
  // focus: the list view would scroll or step its rows instead.
  qApp->installEventFilter(this);
  // The buttons start out matching each canvas's initial mode.
  for (int view = 0; view < 3; ++view) ShowMode(view);
}

void TMainForm::CreateGraphTabs() {
  // One tab per quantity of the graph, in the order of the list's graph kinds.
  GraphTabControl->setTabText(0, QString::fromLatin1(kGraphCaptions[0]));
  // Tab 0 already exists; one empty page with a zero-margin layout is added for each further graph
  // kind, so kGraphCaptions needs kGraphKinds entries and the tab index equals the graph kind.
  for (int kind = 1; kind < TMechanismList::kGraphKinds; ++kind) {
    auto* page = new QWidget;
    (new QVBoxLayout(page))->setContentsMargins(0, 0, 0, 0);
    GraphTabControl->addTab(page, QString::fromLatin1(kGraphCaptions[size_t(kind)]));
  }
  connect(GraphTabControl, &QTabWidget::currentChanged, this, [this](int index) { GraphTabControlChange(index); });
  // A view left takes its messages along; the one shown brings its mode's instruction.
  connect(MechPageControl, &QTabWidget::currentChanged, this, [this] { ShowModeHint(); });
  // The time axis is set by the button's own toggle; the graph follows the click.
  connect(XIsTimeToolButton, &QAction::triggered, this, [this] { XisTimeButtonClick(); });
}

void TMainForm::GraphTabControlChange(int index) {
  // A single GraphPaintBox is moved into whichever page is shown; addWidget reparents it, and the
  // parent check avoids moving it when it is already there.
  if (QWidget* page = GraphTabControl->widget(index); page && GraphPaintBox->parentWidget() != page) {
    page->layout()->addWidget(GraphPaintBox);
    GraphPaintBox->show();
  }
  // The tab index becomes the solution list's graph kind, even before any solutions exist to draw.
  if (FSolutions) FSolutions->GraphKind = index;
  RefillGraph();
}

void TMainForm::XisTimeButtonClick() {
  // This runs after the action has toggled itself, so the check state is already the new setting.
  AppOptions.XIsTime = XIsTimeToolButton->isChecked();
  RefillGraph();
}

void TMainForm::RefillGraph() {
  // With no solution list there is nothing to draw, and the graph is left as it is.
  if (!FSolutions) return;
  FSolutions->DrawGraph();
  FGraphBox->Invalidate();
  GraphPaintBox->update();
}

// Keeps the index within 0..2, so an index of -1 (no current tab) counts as the mechanism view.
int TMainForm::ActiveView() const { return std::clamp(MechPageControl->currentIndex(), 0, 2); }

void TMainForm::RepaintView(int view) {
  QWidget* boxes[3] = {PaintBox1, PaintBox2, PaintBox3};
  boxes[view]->update();
}

void TMainForm::SetHint(const QString& text) {
  // Any plain message resets the item flag, so DropItemHint leaves it alone later.
  FHint = text;
  FHintNamesItem = false;
  shared::ShowPanelText(StatusPanels[3], text);
}

void TMainForm::SetItemHint(const QString& text) {
  SetHint(text);
  // An empty text counts as no item hint, so a later DropItemHint has nothing to clear.
  FHintNamesItem = !text.isEmpty();
}

void TMainForm::DropItemHint() {
  // Only a hint that names a view item is cleared; a refusal or error message set with SetHint
  // stays in the panel.
  if (FHintNamesItem) SetHint(QString());
}

void TMainForm::SetSolutionView(std::unique_ptr<TSolutionView> view) {
  // The form takes ownership and the previous solution view is destroyed here; the controls are
  // then updated to match.
  FSolution = std::move(view);
  UpdateControls();
}

void TMainForm::ShowMode(int view) {
  const int mode = FCanvases[size_t(view)]->Mode();
  for (QAction* action : ModeButtons[size_t(view)]) {
    int tag = action->property("Tag").toInt();
    // The ground view's Tags 1 and 2 stand for the zoom modes.
    if (view == 2 && tag > 0) tag += 1;
    action->setChecked(tag == mode);
  }
}

void TMainForm::SetViewMode(int view, int mode) {
  shared::TSynthCanvas2D& canvas = *FCanvases[size_t(view)];
  // A second press of the mode's button goes back to selecting.
  if (canvas.Mode() == mode) mode = shared::kModeSelect;
  canvas.SetMode(mode);
  ShowMode(view);
}

void TMainForm::SelectButtonClick(int tag) {
  switch (tag) {
    case 1:
    case 2:
    case 3:
    case 4:
    case 5:
    case 9:
      SetViewMode(0, tag);
      break;
    // Tag 0, and any Tag not listed, sets select outright instead of toggling, so Select never
    // switches a mode on by a second press.
    default:
      FCanvases[0]->SetMode(shared::kModeSelect);
      ShowMode(0);
      break;
  }
  // Only the mechanism view has mode instructions, so only its handler refreshes the hint.
  ShowModeHint();
}

void TMainForm::ShowModeHint() {
  // The instruction of the mode stays in the hint panel while the mode is on; it and the messages
  // about the view's items go with the mode or the view. Other messages stay.
  const QString hint = ModeHint();
  // Example: with "Curve Point 3" shown and the mode switched to select, the hint clears; with a
  // refusal message shown, it stays.
  if (!hint.isEmpty() || FHintNamesItem || FHint == QLatin1String(kAreaHint) ||
      FHint == QLatin1String(kCurvePointHint))
    SetHint(hint);
}

QString TMainForm::ModeHint() const {
  // Only the mechanism view's add-area and add-curve-point modes have an instruction; every other
  // view and mode gives an empty hint.
  if (ActiveView() != 0) return {};
  const int mode = FCanvases[0]->Mode();
  if (mode == kModeAddArea) return QString::fromLatin1(kAreaHint);
  if (mode == kModeAddCurvePoint) return QString::fromLatin1(kCurvePointHint);
  return {};
}

// Unlike ShowModeHint, this replaces any message, plain ones included, with the mode's instruction
// or with nothing.
void TMainForm::CommandStarts() { SetHint(ModeHint()); }

// No ShowModeHint call here, because ModeHint is empty for this view.
void TMainForm::SelectCouplerButtonClick(int tag) {
  switch (tag) {
    case 1:
    case 2:
    case 3:
    case 4:
    case 7:
    case 9:
      SetViewMode(1, tag);
      break;
    default:
      FCanvases[1]->SetMode(shared::kModeSelect);
      ShowMode(1);
      break;
  }
}

void TMainForm::SelectBackGroundButtonClick(int tag) {
  if (tag == 1 || tag == 2) {
    // Ground Tags 1 and 2 are shifted up by one to reach the zoom-in and zoom-out modes.
    SetViewMode(2, tag + 1);
  } else {
    FCanvases[2]->SetMode(shared::kModeSelect);
    ShowMode(2);
  }
}

// The shared zoom constants are used directly, so the ground view needs no Tag shift here.
void TMainForm::ViewZoomInClick(int tag) { SetViewMode(ActiveView(), tag == 3 ? kModeZoomOut : kModeZoomIn); }

void TMainForm::ViewZoomAllClick() { ZoomAll(ActiveView()); }

void TMainForm::ZoomAll(int view) {
  shared::TSynthCanvas2D& canvas = *FCanvases[size_t(view)];
  TComplex min, max;
  if (view == 0) {
    // Curve items are numbered from 1; the box starts at the first point so that Widen only grows
    // it. With no curve points, min and max keep their default-constructed values.
    if (FCurve->Count() > 0) min = max = *FCurve->Items(1);
    for (int i = 1; i <= FCurve->Count(); ++i) Widen(min, max, *FCurve->Items(i));
    if (AppOptions.ShowGroundDrawing) FGroundDrawing->UpdateExtent(min, max);
    if (FSolution && FSolution->HasCurrent()) FSolution->UpdateExtent(min, max);
    // Each further extent is added only when its layer or content is present, so a hidden ground
    // drawing does not enlarge the fit.
    if (!FGroundAreas->IsEmpty()) FGroundAreas->GetExtents(min, max);
    // Nothing to show: the view stays as it is.
    if (max.X - min.X == 0 && max.Y - min.Y == 0) return;
  } else if (view == 1) {
    Drawing().UpdateExtent(min, max);
    if (!FCouplerAreas->IsEmpty()) FCouplerAreas->GetExtents(min, max);
  } else {
    FGroundDrawing->UpdateExtent(min, max);
  }
  // kZoomAllMargin (1.4) is passed on with the box, so the fit is not drawn edge to edge.
  canvas.ZoomToRect(min, max, kZoomAllMargin);
  CentreScrollBox(view);
  RepaintView(view);
}

void TMainForm::ZoomAllViews() {
  // The views fit what they show to their windows: a pending layout is done first, and a view
  // on a hidden tab, whose window has no size yet, fits when its tab is next shown.
  QApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
  for (int view = 0; view < 3; ++view) {
    // A hidden view is marked as pending; ShowPendingZoom fits it once its scroll box is visible.
    FZoomPending[size_t(view)] = !ScrollBoxes[size_t(view)]->isVisible();
    if (!FZoomPending[size_t(view)]) ZoomAll(view);
  }
}

void TMainForm::ShowPendingZoom(int view) {
  // The flag is cleared only when the fit actually happens, so a call made while the box is still
  // hidden keeps it pending.
  if (view < 0 || view > 2 || !FZoomPending[size_t(view)] || !ScrollBoxes[size_t(view)]->isVisible()) return;
  FZoomPending[size_t(view)] = false;
  ZoomAll(view);
}

void TMainForm::CentreScrollBox(int view) {
  QScrollArea* scroll = ScrollBoxes[size_t(view)];
  const QSize client = scroll->viewport()->size();
  const int size = FCanvases[size_t(view)]->CanvasSize();
  // A resize reaches the viewport before the scroll area has set its new ranges: set them here,
  // as the scroll area will, so that the middle is not cut to the old range.
  scroll->horizontalScrollBar()->setRange(0, std::max(0, size - client.width()));
  scroll->verticalScrollBar()->setRange(0, std::max(0, size - client.height()));
  scroll->horizontalScrollBar()->setValue((size - client.width()) / 2);
  scroll->verticalScrollBar()->setValue((size - client.height()) / 2);
}

void TMainForm::MouseWheel(int delta) {
  const int view = ActiveView();
  // angleDelta is in eighths of a degree; one common notch of 120 gives a factor of 1.12 and -120
  // gives 0.88, applied to the active view.
  FCanvases[size_t(view)]->Zoom(1 + delta / 1000.0);
  RepaintView(view);
}

void TMainForm::EditMenuClick() {
  const bool idle = Idle();
  // Every item but Draw Line is greyed out while the program is not idle.
  for (QAction* item :
       {EditSelectItem, EditPropertiesItem, EditAddCurvePointItem, EditAddAreaItem, EditDeleteItem})
    item->setEnabled(idle);
  EditDrawLineItem->setEnabled(true);
  const int view = ActiveView();
  // Visibility follows the active tab: the ground view shows only Select, Add Curve Point appears
  // only in the mechanism view, and Draw Line only in the output-link view.
  EditSelectItem->setVisible(true);
  for (QAction* item : {EditPropertiesItem, EditAddAreaItem, EditDeleteItem}) item->setVisible(view < 2);
  EditAddCurvePointItem->setVisible(view == 0);
  EditDrawLineItem->setVisible(view == 1);
}

void TMainForm::PopupMenu1Popup() {
  for (QAction* item : PopupMenu1->actions()) item->setEnabled(Idle());
}

void TMainForm::LowSpeedToolButtonClick(int tag) {
  // The button's Tag is stored as the speed itself, and the timer takes the interval that speed
  // gives.
  AppOptions.Speed = tag;
  AnimTimer->setInterval(AppOptions.AnimationInterval());
}

// ---- Mechanism view

void TMainForm::MechPick() {
  // Every selection and the hint are cleared first, so at most one kind of item is picked by one
  // press.
  if (FSolution) FSolution->Deselect();
  FCurve->Deselect();
  FGroundAreas->Deselect();
  SetHint(QString());
  PickHit = {};
  const shared::TSynthCanvas2D& canvas = *FCanvases[0];
  const TComplex& at = canvas.PressPoint;
  const double tolerance = canvas.PickToleranceWorld();
  // The order sets the priority: a curve point wins over a ground area, and both win over the
  // current solution's items.
  if (FCurve->SelectNear(at, tolerance)) {
    PickHit = {kPickCurvePoint, FCurve->Selected()->Index()};
    SetItemHint(QStringLiteral("Curve Point %1").arg(PickHit.Index));
  } else if (FGroundAreas->SelectNear(at, tolerance)) {
    PickHit = {kPickGroundArea, FGroundAreas->Selected()->Index()};
    SetItemHint(QStringLiteral("Area %1").arg(PickHit.Index));
  } else if (FSolution && FSolution->HasCurrent()) {
    int index = 0;
    const int kind = FSolution->PickAt(at, tolerance, index);
    // PickHit keeps the kind and index of the solution item hit; on a miss it stays empty.
    if (kind != kPickNothing) PickHit = {kind, index};
  }
}

void TMainForm::MechMouseDown(Qt::MouseButton button, int, int) {
  const shared::TSynthCanvas2D& canvas = *FCanvases[0];
  const int mode = canvas.Mode();
  const bool left = button == Qt::LeftButton;
  // In the adding modes only the left button adds; a right press leaves the item alone and is left
  // to the popup.
  if (mode == kModeAddCurvePoint && left) {
    // A full curve, or the second press of a double click on the point just added, refuses the
    // point; then nothing stays selected for the drag to move.
    if (const std::string refusal = FCurve->AddPoint(canvas.PressPoint); !refusal.empty()) {
      FCurve->Deselect();
      Beep();
      SetHint(shared::ToQString(refusal));
    }
    UpdateControls();
  } else if (mode == kModeAddArea && left) {
    // The new area starts as a point at the press, with corner 3 grabbed so that the drag pulls
    // that corner out.
    auto area = std::make_unique<TArea>(canvas.PressPoint.X, canvas.PressPoint.Y, canvas.PressPoint.X,
                                        canvas.PressPoint.Y);
    area->GrabbedCorner = 3;
    // If the list refuses the area, nothing stays selected, so BeginAreaDrag finds no area and no
    // drag starts.
    if (!FGroundAreas->Add(std::move(area))) FGroundAreas->Deselect();
    BeginAreaDrag(*FGroundAreas, true);
  } else if (mode == shared::kModeSelect || mode == kModeProperties || mode == kModeDelete) {
    MechPick();
    // Only the select mode may start a drag of an existing area's grabbed corner.
    if (mode == shared::kModeSelect) BeginAreaDrag(*FGroundAreas, false);
  }
  RepaintView(0);
}

void TMainForm::BeginAreaDrag(TAreaList& list, bool added) {
  // The drag is reset first, so a press that grabs no corner leaves no drag from an earlier press
  // behind.
  FAreaDrag = {};
  TArea* area = list.GetSelectedArea();
  if (!area || area->GrabbedCorner == 0) return;
  // Stores the list, the area, whether the press created it, and the area's own point and Corner2
  // as they were at the press, so that EndAreaDrag can restore them.
  FAreaDrag = {&list, area, added, *area, area->Corner2};
}

void TMainForm::EndAreaDrag() {
  // A copy is taken before the reset, so the drag is over on every path out of the method.
  const TAreaDrag drag = FAreaDrag;
  FAreaDrag = {};
  // The area must still be the one pressed: nothing else runs between press and release.
  if (!drag.Area || drag.List->IndexOf(drag.Area) < 1 || !drag.Area->IsEmpty()) return;
  // An area without width or height restricts nothing: the search would drop it unseen.
  Beep();
  if (drag.New) {
    drag.List->Delete(drag.List->IndexOf(drag.Area));
    SetHint(QStringLiteral("No area added: an area needs a width and a height"));
  } else {
    // The area gets back the point and Corner2 saved by BeginAreaDrag.
    drag.Area->SetXY(drag.Corner1.X, drag.Corner1.Y);
    drag.Area->Corner2 = drag.Corner2;
    SetItemHint(QStringLiteral("Area %1 kept its size: an area needs a width and a height")
                    .arg(drag.List->IndexOf(drag.Area)));
  }
}

void TMainForm::MechMouseMove(uint8_t shift, int, int) {
  const shared::TSynthCanvas2D& canvas = *FCanvases[0];
  const int mode = canvas.Mode();
  // Only drags with the left button held do anything, and the zoom-in mode ignores drags.
  if (!(shift & shared::kLeftButton) || mode == kModeZoomIn) return;
  const TComplex& at = canvas.CurrentPoint;
  // A joint drag does not return, so the curve point and area code below still run for the same
  // move.
  if (mode == shared::kModeSelect && FSolution && FSolution->HasCurrent() && FSolution->HasSelectedJoint()) {
    // A drag that moves nothing says why.
    SetItemHint(shared::ToQString(FSolution->DragJoint(at)));
  }
  if ((mode == shared::kModeSelect || mode == kModeAddCurvePoint) && FCurve->Selected()) {
    // Not onto a neighbour: the point waits where it was until the mouse moves on.
    if (FCurve->SpotRefusal(at, FCurve->Selected()->Index()).empty()) {
      FCurve->Selected()->Assign(TComplex(at.X, at.Y));
      // The curve is recalculated only when the point has really moved.
      FCurve->Recalc();
    }
    RepaintView(0);
    // The early return keeps an area from being dragged along with a curve point.
    return;
  }
  if (mode == shared::kModeSelect || mode == kModeAddArea) {
    if (TArea* area = FGroundAreas->GetSelectedArea(); area && area->GrabbedCorner != 0) {
      area->MoveCorner(at);
      // The list is marked modified on every move of the grabbed corner.
      FGroundAreas->SetModified(true);
    }
  }
  RepaintView(0);
}

void TMainForm::MechMouseUp() {
  // The drag ends first, so an area without size is removed or restored before Properties or
  // Delete act on the selection.
  EndAreaDrag();
  const int mode = FCanvases[0]->Mode();
  if (mode == kModeProperties)
    MechProperties();
  else if (mode == kModeDelete)
    MechDelete();
  // ShowMode brings the buttons back in line with the canvas mode.
  ShowMode(0);
  RepaintView(0);
}

void TMainForm::MechDoubleClick() {
  // A double click opens properties only in select mode; in the other modes the press and release
  // have already acted.
  if (FCanvases[0]->Mode() == shared::kModeSelect) MechProperties();
}

void TMainForm::MechProperties() {
  // The order sets the priority: the solution's selected joint, then its path point, then a curve
  // point, then a ground area.
  if (FSolution && FSolution->HasCurrent()) {
    if (TComplexPointList* joints = FSolution->SelectedJointList()) {
      TComplexPointDialog dialog(this);
      dialog.setWindowTitle(QStringLiteral("Joint"));
      dialog.Cartesian = true;
      dialog.SetTarget(joints);
      RunEditDialog(dialog);
      // The grid is refilled because the dialog may have changed the joints it lists.
      FSolution->RefillGrid();
      RepaintView(0);
      return;
    }
    if (TComplexPointList* pathPoints = FSolution->SelectedPathPointList()) {
      // A path point is where the simulation put the coupler point: shown, never edited.
      TComplexPointDialog dialog(this);
      dialog.setWindowTitle(QStringLiteral("Path Point"));
      dialog.SetReadOnly(true);
      dialog.SetTarget(pathPoints);
      RunEditDialog(dialog);
      RepaintView(0);
      return;
    }
  }
  if (FCurve->Selected()) {
    TPrePointDialog dialog(this);
    dialog.setWindowTitle(QStringLiteral("Curve Point"));
    dialog.SetHelpHandler([this](const std::string& topic) { ShowHelp(topic); });
    // Start-up turns the input rotation off, and nothing in the program turns it on again.
    dialog.SetInRotationAllowed(false);
    dialog.SetCurve(FCurve.get());
    RunEditDialog(dialog);
  } else if (TArea* area = FGroundAreas->GetSelectedArea()) {
    TAreaDialog dialog(this);
    dialog.SetTarget(area);
    RunEditDialog(dialog);
  }
  RepaintView(0);
}

// Both a selected area and a selected curve point are deleted if both are set.
void TMainForm::MechDelete() {
  // No question: the selection is what the user just clicked.
  if (FGroundAreas->Selected()) FGroundAreas->DeleteSelected();
  if (FCurve->Selected()) {
    FCurve->DeleteSelected();
    // The curve is recalculated after a point is removed, as after a move.
    FCurve->Recalc();
  }
  // PickHit is cleared so that no hit remains from the deleted item.
  PickHit = {};
  // An item hint naming the deleted item goes; a message such as a refusal stays.
  DropItemHint();
  UpdateControls();
  RepaintView(0);
}

// ---- Output-link view

void TMainForm::CouplerPick() {
  TDrawing& drawing = Drawing();
  FCouplerAreas->Deselect();
  SetHint(QString());
  const shared::TSynthCanvas2D& canvas = *FCanvases[1];
  const TComplex& at = canvas.PressPoint;
  const double tolerance = canvas.PickToleranceWorld();
  // Areas come before the drawing, and the drawing is deselected, so an area hit never leaves a
  // line current as well.
  if (FCouplerAreas->SelectNear(at, tolerance)) {
    drawing.Deselect();
    SetItemHint(QStringLiteral("Area %1").arg(FCouplerAreas->Selected()->Index()));
    return;
  }
  const int line = drawing.IndexAt(at, tolerance);
  // The drawing selects whatever IndexAt found; if that leaves no current item, the origin is
  // tried.
  drawing.Select(line);
  if (shared::TGeneralObject* current = drawing.Current()) {
    // IndexAt tried the others after the current line: the grab belongs to the line found.
    current->HitTest(at, tolerance);
    current->MakeDefaultName();
    SetItemHint(shared::ToQString(current->Name));
    return;
  }
  // The origin is grabbed when the press lies within the pick tolerance: with a tolerance of 0.5,
  // the origin at (0,0) and a press at (0.3,0.4), the distance is exactly 0.5 and the origin is
  // grabbed.
  drawing.OriginGrabbed = std::hypot(at.X - drawing.Origin.X, at.Y - drawing.Origin.Y) <= tolerance;
}

void TMainForm::CouplerMouseDown(Qt::MouseButton button, int, int) {
  TDrawing& drawing = Drawing();
  // Cleared on every press, so an earlier grab never moves the origin in a later drag.
  drawing.OriginGrabbed = false;
  const shared::TSynthCanvas2D& canvas = *FCanvases[1];
  const int mode = canvas.Mode();
  const bool left = button == Qt::LeftButton;
  const TComplex& p = canvas.PressPoint;
  if (mode == kModeAddArea && left) {
    auto area = std::make_unique<TArea>(p.X, p.Y, p.X, p.Y);
    area->GrabbedCorner = 3;
    if (!FCouplerAreas->Add(std::move(area))) FCouplerAreas->Deselect();
    BeginAreaDrag(*FCouplerAreas, true);
  } else if (mode == kModeDrawLine && left) {
    // The modified flag and IdCounter are saved before the line is added, so that EndLineDrag can
    // undo a line without length completely.
    FLineDrag = {nullptr, true, p, p, drawing.GetModified(), drawing.IdCounter};
    auto line = std::make_unique<TComplexLine>(p.X, p.Y, p.X, p.Y);
    TComplexLine* added = line.get();
    drawing.Add(std::move(line));
    drawing.Select(drawing.IndexOf(added));
    // The new line has no length and its second end is grabbed, so the drag pulls that end away
    // from the press point.
    added->Grabbed = &added->Point2;
    FLineDrag.Line = added;
  } else if (mode == shared::kModeSelect || mode == kModeProperties || mode == kModeDelete) {
    CouplerPick();
    if (mode == shared::kModeSelect) {
      BeginAreaDrag(*FCouplerAreas, false);
      // A select-mode drag of a grabbed line records both its ends, so that a drag leaving it
      // without length can restore them.
      if (auto* line = dynamic_cast<TComplexLine*>(drawing.Current()); line && line->Grabbed)
        FLineDrag = {line, false, line->Point1, line->Point2, false, 0};
    }
  }
  RepaintView(1);
}

void TMainForm::EndLineDrag() {
  const TLineDrag drag = FLineDrag;
  FLineDrag = {};
  TDrawing& drawing = Drawing();
  // The line must still be the one pressed: nothing else runs between press and release.
  if (!drag.Line || drawing.IndexOf(drag.Line) < 0 || drag.Line->HasLength()) return;
  // A line without length draws nothing and cannot be picked again: it would stay unseen.
  Beep();
  // The line dialog's words, short enough for the status line.
  const QString why = QStringLiteral("the line has no length");
  if (drag.New) {
    drawing.Delete(drawing.IndexOf(drag.Line));
    drawing.Deselect();
    // As if the click had not been: the next line takes the name this one had.
    drawing.IdCounter = drag.IdCounter;
    // The modified flag goes back to what it was before the press, so an undone line does not mark
    // the drawing as changed.
    drawing.SetModified(drag.DrawingModified);
    SetHint(QStringLiteral("No line added: ") + why);
  } else {
    drag.Line->Point1 = drag.Point1;
    drag.Line->Point2 = drag.Point2;
    SetItemHint(shared::ToQString(drag.Line->Name) + QStringLiteral(" kept its ends: ") + why);
  }
}

void TMainForm::CouplerMouseMove(uint8_t shift, int, int) {
  const shared::TSynthCanvas2D& canvas = *FCanvases[1];
  const int mode = canvas.Mode();
  if (!(shift & shared::kLeftButton) || mode == kModeZoomIn) return;
  TDrawing& drawing = Drawing();
  // As in the mechanism view: an area drawn last stays selected, and a line drawn next must not
  // pull its corner along.
  if (mode == shared::kModeSelect || mode == kModeAddArea) {
    if (TArea* area = FCouplerAreas->GetSelectedArea(); area && area->GrabbedCorner != 0) {
      // The area corner and the line below both follow the same current point, so a grabbed area
      // corner and a current line would both move.
      area->MoveCorner(canvas.CurrentPoint);
      FCouplerAreas->SetModified(true);
    }
  }
  if (mode == shared::kModeSelect || mode == kModeDrawLine) {
    if (auto* line = dynamic_cast<TComplexLine*>(drawing.Current())) {
      // DragTo is given both the current and the previous mouse point.
      line->DragTo(canvas.CurrentPoint, canvas.PreviousPoint);
      line->SetModified(true);
    }
  }
  // The origin moves only in select mode and only if CouplerPick found it within the tolerance.
  if (mode == shared::kModeSelect && drawing.OriginGrabbed) {
    drawing.Origin.Assign(TComplex(canvas.CurrentPoint.X, canvas.CurrentPoint.Y));
  }
  RepaintView(1);
}

void TMainForm::CouplerMouseUp() {
  // Both drags end before Properties or Delete run, so those act on what is left after an empty
  // area or line has been undone.
  EndAreaDrag();
  EndLineDrag();
  const int mode = FCanvases[1]->Mode();
  if (mode == kModeProperties)
    CouplerProperties();
  else if (mode == kModeDelete)
    CouplerDelete();
  ShowMode(1);
  RepaintView(1);
}

void TMainForm::CouplerDoubleClick() {
  if (FCanvases[1]->Mode() == shared::kModeSelect) CouplerProperties();
}

void TMainForm::CouplerProperties() {
  TDrawing& drawing = Drawing();
  // The order sets the priority: a selected area, then the current line, then the grabbed origin;
  // with none of these no dialog opens.
  if (TArea* area = FCouplerAreas->GetSelectedArea()) {
    TAreaDialog dialog(this);
    dialog.SetTarget(area);
    RunEditDialog(dialog);
  } else if (auto* line = dynamic_cast<TComplexLine*>(drawing.Current())) {
    TLineDialog dialog(this);
    dialog.TargetLine = line;
    RunEditDialog(dialog);
  } else if (drawing.OriginGrabbed) {
    TComplexPointDialog dialog(this);
    dialog.setWindowTitle(QStringLiteral("Origin Output Link"));
    dialog.Cartesian = true;
    dialog.SetTarget(&drawing.Origin);
    RunEditDialog(dialog);
  }
  RepaintView(1);
}

void TMainForm::CouplerDelete() {
  if (FCouplerAreas->Selected()) FCouplerAreas->DeleteSelected();
  TDrawing& drawing = Drawing();
  // Both a selected area and the current drawing item are deleted if both are set.
  if (drawing.Current()) drawing.DeleteCurrent();
  DropItemHint();
  UpdateControls();
  RepaintView(1);
}

// ---- Commands

void TMainForm::NewCouplerButtonClick() {
  // Clearing the drawing also hides its layer in the mechanism view, which is why both views are
  // repainted.
  Drawing().Clear();
  FCouplerAreas->Clear();
  AppOptions.ShowOutputLinkDrawing = false;
  DropItemHint();
  RepaintView(1);
  RepaintView(0);
}

void TMainForm::NewBackGroundButtonClick() {
  FGroundDrawing->Clear();
  // Clearing also hides the ground layer, so the mechanism view is repainted too.
  AppOptions.ShowGroundDrawing = false;
  RepaintView(2);
  RepaintView(0);
}

void TMainForm::OriginCouplerButtonClick() {
  TComplexPointDialog dialog(this);
  dialog.setWindowTitle(QStringLiteral("Output Link Origin"));
  dialog.Cartesian = true;
  // The dialog edits the drawing's origin itself, not a copy.
  dialog.SetTarget(&Drawing().Origin);
  RunEditDialog(dialog);
  RepaintView(1);
}

void TMainForm::LayerSelectButtonClick() {
  // If both layers are shown, both are hidden; otherwise both are shown. Example: output link
  // shown and ground hidden gives both shown.
  const bool both = AppOptions.ShowOutputLinkDrawing && AppOptions.ShowGroundDrawing;
  AppOptions.ShowOutputLinkDrawing = !both;
  AppOptions.ShowGroundDrawing = !both;
  RepaintView(0);
}

void TMainForm::LayerPopupMenuPopup() {
  LayerOutputItem->setChecked(AppOptions.ShowOutputLinkDrawing);
  LayerGroundItem->setChecked(AppOptions.ShowGroundDrawing);
  LayerInstantCenterItem->setChecked(AppOptions.ShowInstantCenters);
}

void TMainForm::XYToolButtonClick(bool polar) {
  AppOptions.IsPolar = polar;
  // Every canvas switches at once; the solution's views are refilled because they show coordinates
  // in the chosen form.
  for (auto& canvas : FCanvases) canvas->Polar = polar;
  if (FSolution) FSolution->RefillViews();
}

void TMainForm::AnalysisInputFunctionClick() {
  // The current solution's input function is handed over before the dialog opens.
  if (FSolution && FSolution->HasCurrent()) FSolution->TakeDefaultInputFunction();
  // Cancel leaves every solution's own input function as it was.
  if (RunEditDialog(*FInputFunctionDlg, [this](int result) {
        // The callback is given the dialog's result; only Accepted applies the default input
        // function to the solutions.
        if (result == QDialog::Accepted && FSolution) FSolution->ApplyDefaultInputFunction();
      }) != QDialog::Accepted)
    return;
  // The graph is refreshed only after an accepted dialog.
  FGraphBox->Invalidate();
  GraphPaintBox->update();
}

void TMainForm::FormKeyDown(int key) {
  switch (key) {
    case Qt::Key_Escape:
      // Escape clears every selection and the pick, and puts all three views back to select mode.
      ClearSelections();
      PickHit = {};
      if (FSolution) FSolution->Deselect();
      for (int view = 0; view < 3; ++view) {
        FCanvases[size_t(view)]->SetMode(shared::kModeSelect);
        ShowMode(view);
      }
      // The instruction of an adding mode leaves with the mode.
      SelectButtonClick(0);
      AnimationResetClick();
      break;
    case Qt::Key_Space:
      // Space starts whatever the current work is: generation, optimisation or, otherwise, the
      // animation.
      if (Work == TWork::Generation)
        SynthesisGenerateClick(nullptr);
      else if (Work == TWork::Optimization)
        OptimizeButtonClick(nullptr);
      else
        AnimationStartClick(nullptr);
      break;
    // The arrows are the step buttons' keys: a disabled button (generation or optimisation
    // running, no current solution) takes no trigger, so the keys wait with it.
    case Qt::Key_Left:
      StepCCWButton->trigger();
      break;
    case Qt::Key_Right:
      StepCWButton->trigger();
      break;
    case Qt::Key_Delete:
      // Delete acts only in the two editing views; in the ground view the key does nothing.
      if (ActiveView() == 0)
        MechDelete();
      else if (ActiveView() == 1)
        CouplerDelete();
      break;
    default:
      break;
  }
}

namespace {

// Line edits, spin boxes, text edits and editable combo boxes take text; a combo box that is not
// editable does not, so the window still gets those keys.
bool TakesText(const QWidget* widget) {
  if (qobject_cast<const QLineEdit*>(widget) || qobject_cast<const QAbstractSpinBox*>(widget) ||
      qobject_cast<const QTextEdit*>(widget) || qobject_cast<const QPlainTextEdit*>(widget))
    return true;
  const auto* box = qobject_cast<const QComboBox*>(widget);
  return box && box->isEditable();
}

}  // namespace

bool TMainForm::eventFilter(QObject* watched, QEvent* event) {
  switch (event->type()) {
    case QEvent::Resize:
      // Only a visible scroll box is re-centred; a hidden one gets its fit through the pending
      // zoom once its tab is shown.
      for (int view = 0; view < 3; ++view)
        if (watched == ScrollBoxes[size_t(view)]->viewport() && ScrollBoxes[size_t(view)]->isVisible())
          CentreScrollBox(view);
      break;
    case QEvent::Wheel:
      // Anywhere in this window (a dialog is a window of its own); always handled. While a file
      // is read or written the window takes no input.
      if (auto* widget = qobject_cast<QWidget*>(watched); widget && widget->window() == this && isEnabled()) {
        // Only the vertical wheel component is used.
        MouseWheel(static_cast<QWheelEvent*>(event)->angleDelta().y());
        return true;
      }
      break;
    case QEvent::KeyPress:
      // A field that takes text keeps its keys: Space, Delete and the arrows edit it.
      if (auto* widget = qobject_cast<QWidget*>(watched);
          widget && widget->window() == this && isEnabled() && !TakesText(widget)) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // Only these five keys are taken from the window's widgets; every other key goes on to the
        // widget as usual.
        if (key == Qt::Key_Escape || key == Qt::Key_Delete || key == Qt::Key_Space || key == Qt::Key_Left ||
            key == Qt::Key_Right) {
          shared::DeliverGuarded([&] {
            FormKeyDown(key);
            return true;
          });
          return true;
        }
      }
      break;
    default:
      break;
  }
  // Every event not handled above goes to the base class filter.
  return QMainWindow::eventFilter(watched, event);
}

}  // namespace vesk
