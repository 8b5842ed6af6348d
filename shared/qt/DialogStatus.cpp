// The status bar of the programs' dialogs that reports a refused input.
#include "shared/qt/DialogStatus.h"

#include <QComboBox>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QStatusBar>
#include <QStyle>
#include <QTimer>
#include <algorithm>
#include <utility>

#include "shared/Convert.h"
#include "shared/Sound.h"
#include "shared/qt/QtText.h"

namespace shared {

namespace {

// $00FFFF in the registry's blue-green-red order.
const QColor kFailColour(255, 255, 0);
constexpr int kRestoreMs = 1000;

constexpr const char* kShownProperty = "ShownText";

// Keeps a panel's whole message and cuts it again to each new width.
class TPanelText : public QObject {
 public:
  explicit TPanelText(QLabel* panel) : QObject(panel), fPanel(panel) {
    setObjectName(QStringLiteral("PanelText"));
    panel->installEventFilter(this);
  }
  void Show(const QString& text) {
    fText = text;
    Cut();
  }
  const QString& Text() const { return fText; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched == fPanel && event->type() == QEvent::Resize) Cut();
    return QObject::eventFilter(watched, event);
  }

 private:
  void Cut() {
    // A framed label indents its text by half an "x"; a whole one leaves room on both sides.
    const QFontMetrics metrics = fPanel->fontMetrics();
    const int room =
        fPanel->contentsRect().width() - 2 * fPanel->margin() - metrics.horizontalAdvance(QLatin1Char('x'));
    fPanel->setText(metrics.elidedText(fText, Qt::ElideRight, std::max(room, 0)));
    fPanel->setToolTip(fText);
  }

  QLabel* fPanel;
  QString fText;
};

TPanelText* FindPanelText(const QLabel* panel) {
  return panel->findChild<TPanelText*>(QStringLiteral("PanelText"), Qt::FindDirectChildrenOnly);
}

}  // namespace

void ShowPanelText(QLabel* panel, const QString& text) {
  TPanelText* shown = FindPanelText(panel);
  if (!shown) shown = new TPanelText(panel);
  shown->Show(text);
}

QString PanelText(const QLabel* panel) {
  const TPanelText* shown = FindPanelText(panel);
  return shown ? shown->Text() : panel->text();
}

void ShowEditText(QLineEdit* edit, const QString& text) {
  edit->setText(text);
  edit->setProperty(kShownProperty, text);
}

bool EditUnchanged(const QLineEdit* edit) {
  const QVariant shown = edit->property(kShownProperty);
  return shown.isValid() && shown.toString() == edit->text();
}

double EditToSI(int category, const QString& text) {
  return Convert().TextToSI(category, FromQString(text.trimmed()));
}

double EditToSIWithin(int category, const QString& text, double low, double high) {
  return Convert().TextToSIWithin(category, FromQString(text.trimmed()), low, high);
}

void ShowStatusMessage(QStatusBar* bar, const QString& message) {
  bar->setToolTip(message);
  if (message.isEmpty()) {
    bar->clearMessage();
    return;
  }
  // A bar not yet laid out has no width to cut to.
  if (!bar->isVisible()) {
    bar->showMessage(message);
    return;
  }
  // The bar draws its message from a margin of its own on either side.
  const QFontMetrics metrics = bar->fontMetrics();
  const int room = bar->contentsRect().width() - 2 * metrics.horizontalAdvance(QStringLiteral("xx"));
  bar->showMessage(metrics.elidedText(message, Qt::ElideRight, std::max(room, 0)));
}

TDialogStatus::TDialogStatus(QWidget* dialog) : QObject(dialog) {
  StatusBar1 = new QStatusBar(dialog);
  StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
  StatusBar1->setSizeGripEnabled(false);
  StatusBar1->setAutoFillBackground(true);
  Panel = new QLabel(StatusBar1);
  Panel->setObjectName(QStringLiteral("StatusPanel"));
  // A sunken panel, so the bar shows as one before its first message.
  Panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  // One line, empty or not: a message that wrapped would push the fields up under the pointer.
  // Its width follows the dialog's, never the message's.
  Panel->setWordWrap(false);
  Panel->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
  Panel->setFixedHeight(Panel->fontMetrics().height() + 2 * Panel->frameWidth() + 2);
  StatusBar1->addWidget(Panel, 1);
  Timer1 = new QTimer(dialog);
  Timer1->setObjectName(QStringLiteral("Timer1"));
  Timer1->setInterval(kRestoreMs);
  connect(Timer1, &QTimer::timeout, this, [this] { Timer1Timer(); });
}

void TDialogStatus::Clear() {
  Timer1->stop();
  Timer1->setInterval(kRestoreMs);
  StillRefused = nullptr;
  FText.clear();
  ShowPanelText(Panel, FText);
  SetHighlighted(false);
}

void TDialogStatus::Fail(const QString& message) { Fail(message, nullptr); }

void TDialogStatus::Fail(const QString& message, std::function<bool()> stillRefused) {
  StillRefused = std::move(stillRefused);
  FText = message;
  ShowPanelText(Panel, FText);
  SetHighlighted(true);
  Beep();
  Timer1->start();
}

void TDialogStatus::Watch(QLineEdit* edit) {
  connect(edit, &QLineEdit::textChanged, this, [this] { Recheck(); });
}

void TDialogStatus::Watch(QComboBox* box) {
  connect(box, &QComboBox::currentIndexChanged, this, [this] { Recheck(); });
}

void TDialogStatus::Recheck() {
  if (StillRefused && !StillRefused()) Clear();
}

void TDialogStatus::Timer1Timer() {
  Timer1->stop();
  SetHighlighted(false);
}

void TDialogStatus::SetHighlighted(bool on) {
  Highlighted = on;
  QPalette palette = StatusBar1->palette();
  palette.setColor(QPalette::Window,
                   on ? kFailColour : StatusBar1->style()->standardPalette().color(QPalette::Button));
  StatusBar1->setPalette(palette);
}

}  // namespace shared
