// The motion-graph frame: tool bar, pictures, texts and the paint box of the graph.
#include "animator/app/GraphFrm.h"

#include <QAction>
#include <QFrame>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include "animator/app/LanguageFile.h"
#include "animator/app/Pictures.h"
#include "shared/qt/QtCanvas.h"
#include "shared/qt/QtText.h"

namespace quillon {

namespace {

// The section of the language file that ReadTexts reads every one of its keys from.
constexpr const char* kTextSection = "Graph";
constexpr const char* kTagProperty = "Tag";
constexpr int kPictureSize = 16;
// Picture numbers run from 0 up to the rotation error kind's picture. The constructor puts one
// image per number into the graph's image list, so the list index equals the picture number.
constexpr int kPictureCount = PictureOfKind(gkRotationError) + 1;

// Reads back the kind number that NewKindButton stored on the button. Only the nine kind buttons
// are ever passed here; the time button carries no tag.
int TagOf(const QToolButton* button) { return button->property(kTagProperty).toInt(); }

// The hint as tip and in the main window's status bar, as every other button has it.
void SetHint(QToolButton* button, const std::string& hint) {
  // The same text goes to the tool tip and to the status tip. The status tip is what the main
  // window's status bar shows while the pointer rests on the button.
  button->setToolTip(shared::ToQString(hint));
  button->setStatusTip(shared::ToQString(hint));
}

// The pictures of the x axis and of the kinds, from the program's picture set: a clock for time,
// the crank angle for the input, the quantity's symbol for each kind.
QString PictureName(int index) {
  // Any index not listed here yields an empty name. Picture then leaves that image fully
  // transparent.
  switch (index) {
    case kTimePicture:
      return QStringLiteral("graph-time");
    case kInputPicture:
      return QStringLiteral("graph-input");
    case PictureOfKind(gkRotation):
      return QStringLiteral("graph-rotation");
    case PictureOfKind(gkAngularVelocity):
      return QStringLiteral("graph-angvel");
    case PictureOfKind(gkAngularAcceleration):
      return QStringLiteral("graph-angacc");
    case PictureOfKind(gkPath):
      return QStringLiteral("graph-path");
    case PictureOfKind(gkPathVelocity):
      return QStringLiteral("graph-pathvel");
    case PictureOfKind(gkPathAcceleration):
      return QStringLiteral("graph-pathacc");
    case PictureOfKind(gkTransmission):
      return QStringLiteral("graph-transmission");
    case PictureOfKind(gkPathError):
      return QStringLiteral("graph-patherror");
    case PictureOfKind(gkRotationError):
      return QStringLiteral("graph-roterror");
    default:
      return QString();
  }
}

// The picture at the graph's size; a number without a picture is transparent.
QImage Picture(int index) {
  // A new QImage holds undefined pixels. Filling it with transparency first means an index without
  // an icon, or an icon that covers only part of the square, leaves see-through pixels.
  QImage image(kPictureSize, kPictureSize, QImage::Format_ARGB32);
  image.fill(Qt::transparent);
  const QIcon icon = ToolPicture(PictureName(index));
  if (icon.isNull()) return image;
  QPainter painter(&image);
  // The icon is scaled into the whole 16 by 16 square.
  icon.paint(&painter, image.rect());
  return image;
}

}  // namespace

// Order matters here. The image list is filled before Graph is pointed at it. Each kind button is
// created just before its tool bar action is taken. The initial state is set only after every
// button exists, because SetErrorAvailable and Rebuild touch them all.
TGraphFrm::TGraphFrm(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("GraphFrm1"));
  // One raster per picture number, in order. Graph finds a kind's picture at index
  // PictureOfKind(kind).
  for (int i = 0; i < kPictureCount; ++i)
    GraphImageList.Images.push_back(shared::RasterFromImage(Picture(i)));

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  ToolBar2 = new QToolBar(this);
  ToolBar2->setObjectName(QStringLiteral("ToolBar2"));
  ToolBar2->setIconSize(QSize(kPictureSize, kPictureSize));
  layout->addWidget(ToolBar2);

  TimeButton = new QToolButton(ToolBar2);
  TimeButton->setObjectName(QStringLiteral("TimeButton"));
  TimeButton->setCheckable(true);
  TimeButton->setAutoRaise(true);
  ToolBar2->addWidget(TimeButton);
  TimeSeparator = ToolBar2->addSeparator();
  TimeSeparator->setObjectName(QStringLiteral("TimeSeparator"));
  ErrorButton = NewKindButton("ErrorButton", gkPathError, "Path Error");
  // QToolBar::addWidget wraps the button in an action, and NewKindButton has just added it, so it
  // is the last one. A widget inside a tool bar is hidden through its action, which is why
  // SetErrorAvailable keeps these two.
  ErrorButtonAction = ToolBar2->actions().constLast();
  RotErrorButton = NewKindButton("RotErrorButton", gkRotationError, "Rotation Error");
  RotErrorButtonAction = ToolBar2->actions().constLast();
  ErrorSeparator = ToolBar2->addSeparator();
  ErrorSeparator->setObjectName(QStringLiteral("ErrorSeparator"));
  Out0Button = NewKindButton("Out0Button", gkRotation, "Link Rotation");
  Out1Button = NewKindButton("Out1Button", gkAngularVelocity, "Link Angular Velocity");
  Out2Button = NewKindButton("Out2Button", gkAngularAcceleration, "Link Angular Acceleration");
  ToolBar2->addSeparator();
  Path0Button = NewKindButton("Path0Button", gkPath, "Path");
  Path1Button = NewKindButton("Path1Button", gkPathVelocity, "Path Velocity");
  Path2Button = NewKindButton("Path2Button", gkPathAcceleration, "Path Acceleration");
  ToolBar2->addSeparator();
  Trans0Button = NewKindButton("Trans0Button", gkTransmission, "Transmission Angles");
  // At this point Graph.Texts still holds its built-in texts. ReadTexts replaces them later.
  SetHint(TimeButton, Graph.Texts.TimeHint);

  Panel1 = new QFrame(this);
  Panel1->setObjectName(QStringLiteral("Panel1"));
  Panel1->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  Panel1->setBackgroundRole(QPalette::Base);
  Panel1->setAutoFillBackground(true);
  auto* panelLayout = new QVBoxLayout(Panel1);
  panelLayout->setContentsMargins(1, 1, 1, 1);
  PaintBox1 = new QWidget(Panel1);
  PaintBox1->setObjectName(QStringLiteral("PaintBox1"));
  PaintBox1->setMinimumSize(120, 60);
  // The graph's texts are set by pixel size, so they keep the same height on any screen
  // resolution.
  QFont font(QStringLiteral("MS Sans Serif"));
  font.setPixelSize(13);
  PaintBox1->setFont(font);
  panelLayout->addWidget(PaintBox1);
  layout->addWidget(Panel1, 1);

  // PaintBox1's paint requests run through the paint box, which calls PaintBox1Paint.
  PaintBox = std::make_unique<shared::TQtPaintBox>(PaintBox1);
  PaintBox->OnPaint = [this] { PaintBox1Paint(); };
  Graph.BackColor = PaintBox->WindowColor();
  // The graph keeps only a pointer to this frame's list and draws its pictures from it.
  Graph.Images = &GraphImageList;

  connect(TimeButton, &QToolButton::clicked, this, [this] { TimeButtonClick(); });
  // All nine kind buttons share one handler, which tells them apart by their tag.
  for (QToolButton* button : {ErrorButton, RotErrorButton, Out0Button, Out1Button, Out2Button, Path0Button,
                              Path1Button, Path2Button, Trans0Button})
    connect(button, &QToolButton::clicked, this, [this, button] { Out0ButtonClick(button); });

  // The error graphs start hidden; x by time, link rotation.
  Graph.ErrorAvailable = true;
  // ErrorAvailable was set true just before, so this call sees a change rather than returning
  // early. It hides both error actions and their separator, and rebuilds with link rotation.
  SetErrorAvailable(false);
  Graph.XIsTime = true;
  // The flag and the check mark are set together, because ShowTimePicture reads the flag and
  // TimeButtonClick reads the check mark.
  TimeButton->setChecked(true);
  ShowTimePicture();
  Rebuild(gkRotation);
}

TGraphFrm::~TGraphFrm() = default;

// The button is added last to the tool bar, so the caller can take its action with constLast right
// after.
QToolButton* TGraphFrm::NewKindButton(const char* name, int tag, const std::string& hint) {
  auto* button = new QToolButton(ToolBar2);
  button->setObjectName(QString::fromLatin1(name));
  button->setProperty(kTagProperty, tag);
  button->setCheckable(true);
  button->setAutoRaise(true);
  SetHint(button, hint);
  button->setIcon(QIcon(QPixmap::fromImage(Picture(PictureOfKind(tag)))));
  ToolBar2->addWidget(button);
  return button;
}

void TGraphFrm::ShowTimePicture() {
  // The time button's picture shows the current x axis: the clock for time, the crank angle for
  // the input.
  TimeButton->setIcon(QIcon(QPixmap::fromImage(Picture(Graph.XIsTime ? kTimePicture : kInputPicture))));
}

// Fallbacks come from a freshly built TGraphTexts, not from the current texts. A key missing from
// the new language therefore returns to the built-in text instead of keeping the previous
// language's.
void TGraphFrm::ReadTexts(const TLanguageFile& texts) {
  const auto read = [&](const char* key, const std::string& fallback) {
    return texts.ReadString(kTextSection, key, fallback);
  };
  TGraphTexts& t = Graph.Texts;
  const TGraphTexts defaults;
  t.TimeHint = read("TimeHint", defaults.TimeHint);
  t.Error = read("Error", defaults.Error);
  t.RotError = read("RotError", defaults.RotError);
  static const char* const kRotKeys[3] = {"Rot0", "Rot1", "Rot2"};
  static const char* const kPathKeys[3] = {"Path0", "Path1", "Path2"};
  // Index 0 to 2 follows the buttons: position, velocity and acceleration, for link rotation and
  // path alike.
  for (int q = 0; q < 3; ++q) {
    t.Rot[q] = read(kRotKeys[q], defaults.Rot[q]);
    t.Path[q] = read(kPathKeys[q], defaults.Path[q]);
  }
  t.Trans = read("Trans", defaults.Trans);
  t.Time = read("Time", defaults.Time);
  t.Input = read("Input", defaults.Input);
  t.Vectors = read("Vectors", defaults.Vectors);
  t.Pos = read("Pos", defaults.Pos);
  SetButtonHints();
  // With no argument the current kind is kept. The graph is rebuilt with the new texts.
  Rebuild();
}

void TGraphFrm::SetButtonHints() {
  const TGraphTexts& t = Graph.Texts;
  const auto hint = [](QToolButton* button, const std::string& text) { SetHint(button, text); };
  hint(TimeButton, t.TimeHint);
  hint(ErrorButton, t.Error);
  hint(RotErrorButton, t.RotError);
  hint(Out0Button, t.Rot[0]);
  hint(Out1Button, t.Rot[1]);
  hint(Out2Button, t.Rot[2]);
  hint(Path0Button, t.Path[0]);
  hint(Path1Button, t.Path[1]);
  hint(Path2Button, t.Path[2]);
  hint(Trans0Button, t.Trans);
}

void TGraphFrm::SetErrorAvailable(bool available) {
  // An unchanged flag returns early, so repeating a call does not reset the chosen kind.
  if (available == Graph.ErrorAvailable) return;
  Graph.ErrorAvailable = available;
  ErrorButtonAction->setVisible(available);
  RotErrorButtonAction->setVisible(available);
  ErrorSeparator->setVisible(available);
  Rebuild(available ? gkPathError : gkRotation);
}

void TGraphFrm::Rebuild(int kind) {
  // Graph decides the kind; -1 keeps the current one. A button is then checked only when its tag
  // equals the kind the graph actually holds, not the argument passed in.
  Graph.Rebuild(kind);
  for (QToolButton* button : {ErrorButton, RotErrorButton, Out0Button, Out1Button, Out2Button, Path0Button,
                              Path1Button, Path2Button, Trans0Button})
    button->setChecked(TagOf(button) == Graph.Kind());
  Invalidate();
}

void TGraphFrm::Out0ButtonClick(QToolButton* button) { Rebuild(TagOf(button)); }

void TGraphFrm::TimeButtonClick() {
  Graph.XIsTime = TimeButton->isChecked();
  ShowTimePicture();
  Rebuild();
}

void TGraphFrm::SetCursor(int step) {
  // A cursor move only repaints; the layout from the last Invalidate is kept.
  Graph.SetCursor(step);
  PaintBox1->update();
}

void TGraphFrm::Invalidate() {
  // The layout is measured on the paint box's canvas, with its size and font, before the repaint.
  Graph.Layout(PaintBox->Canvas());
  PaintBox1->update();
}

shared::TPaintSurface& TGraphFrm::Surface() { return PaintBox->Canvas(); }

void TGraphFrm::PaintBox1Paint() {
  // The back colour is read again on every paint, so a palette change shows on the next paint.
  Graph.BackColor = PaintBox->WindowColor();
  Graph.Paint(PaintBox->Canvas());
}

shared::TRaster TGraphFrm::ReportPicture() {
  shared::TPaintSurface& screen = PaintBox->Canvas();
  // The bitmap gets the screen's size and font, so the report's picture is laid out as shown on
  // screen.
  const std::unique_ptr<shared::TPaintSurface> bitmap =
      PaintBox->CreateBitmap(screen.Width(), screen.Height());
  bitmap->SetFont(screen.Font());
  Graph.BackColor = PaintBox->WindowColor();
  return Graph.Picture(*bitmap);
}

}  // namespace quillon
