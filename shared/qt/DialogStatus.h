// TDialogStatus: the one-panel status bar of the programs' dialogs that reports a refused input:
// the message, a yellow bar and a beep, and a timer that gives the bar its normal colour back.
#pragma once

#include <QObject>
#include <QString>
#include <functional>

class QComboBox;
class QLabel;
class QLineEdit;
class QStatusBar;
class QTimer;
class QWidget;

namespace shared {

// The text of an edit as a value in SI units. Raises shared::EConvertError with the unit
// service's message for a text that is not a number, and for one whose value is not finite once
// converted.
double EditToSI(int category, const QString& text);
// EditToSI that also refuses a value outside low..high (SI, both taken) with the unit service's
// message naming the range (TConvert::TextToSIWithin).
double EditToSIWithin(int category, const QString& text, double low, double high);

// An edit remembers the text it was given, so a value shown rounded and left as it was is not
// read back rounded.
void ShowEditText(QLineEdit* edit, const QString& text);
bool EditUnchanged(const QLineEdit* edit);

// The message of a dialog that writes to its QStatusBar itself: one line, cut with "..." to the
// bar's width, the whole in the bar's tool tip. An empty message clears both.
void ShowStatusMessage(QStatusBar* bar, const QString& message);

// The message of a one-line status panel, the dialogs' and the main windows' alike: cut with
// "..." to the panel's width, the whole in the panel's tool tip, and cut again whenever the
// panel's width changes. An empty message clears both.
void ShowPanelText(QLabel* panel, const QString& text);
// The whole message the panel was last given.
QString PanelText(const QLabel* panel);

class TDialogStatus : public QObject {
  Q_OBJECT

 public:
  // The bar and its timer are children of the dialog and named StatusBar1 and Timer1.
  explicit TDialogStatus(QWidget* dialog);

  // Text cleared, button-face colour, timer stopped (the dialog's showing).
  void Clear();
  // The message, the bar $00FFFF (yellow), a beep, and the timer started. The bar keeps the
  // height of one line, so the fields above it never move: a message too long for it is cut
  // with "..." and read whole in the panel's tool tip.
  void Fail(const QString& message);
  // The same for a message about what the fields hold: at each change of a watched field
  // `stillRefused` is asked, and once it answers false the message goes, so no message names a
  // value that has been mended.
  void Fail(const QString& message, std::function<bool()> stillRefused);
  // Changes of the field make the bar ask whether its message still holds.
  void Watch(QLineEdit* edit);
  void Watch(QComboBox* box);
  // The timer's end: stopped, the bar back to the button-face colour. The text stays.
  void Timer1Timer();

  // The whole message, as Fail was given it.
  QString Text() const { return FText; }
  bool IsHighlighted() const { return Highlighted; }

  QStatusBar* StatusBar1;
  QLabel* Panel;
  QTimer* Timer1;

 private:
  void SetHighlighted(bool on);
  void Recheck();

  QString FText;
  std::function<bool()> StillRefused;
  bool Highlighted = false;
};

}  // namespace shared
