// What dialog tests of both programs share: a sound that counts its beeps, the widget that Tab
// moves to, and the check that a long status-bar message moves no field.
#pragma once

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDialog>
#include <QLabel>
#include <QStatusBar>
#include <QWidget>
#include <functional>
#include <map>
#include <string>

#include "shared/Sound.h"
#include "shared/qt/DialogStatus.h"

namespace test_support {

class TCountingSound : public shared::TSound {
 public:
  int Beeps = 0;
  void Beep() override { ++Beeps; }

 protected:
  bool IsPlaying() const override { return false; }
  void Start(const std::string&) override {}
};

// The next widget in the focus chain that takes focus by Tab.
inline QWidget* NextTabStop(QWidget* w) {
  for (QWidget* next = w->nextInFocusChain(); next != w; next = next->nextInFocusChain())
    if ((next->focusPolicy() & Qt::TabFocus) && next->isEnabled() && next->isVisible()) return next;
  return nullptr;
}

// The shown dialog's refusal (`refuse`) leaves a message far wider than the bar, as a conversion
// message that repeats a long typed text: the bar keeps its height of one line and every widget
// of the dialog its place and size, the bar shows the message cut short with "..." (`shown`),
// and the tool tip of `tipped` holds the whole (`whole`); clearing it (`clear`) moves nothing
// either.
inline void ExpectLongStatusMessageMovesNothing(QDialog& dialog, QStatusBar& bar, QWidget& tipped,
                                                const std::function<void()>& refuse,
                                                const std::function<QString()>& shown,
                                                const std::function<QString()>& whole,
                                                const std::function<void()>& clear) {
  dialog.show();
  QCoreApplication::processEvents();
  const auto places = [&dialog] {
    std::map<QWidget*, QRect> at;
    for (QWidget* w : dialog.findChildren<QWidget*>())
      if (w->isVisible()) at[w] = w->geometry();
    return at;
  };
  const auto expectUnmoved = [&](const std::map<QWidget*, QRect>& before) {
    const auto after = places();
    for (const auto& [widget, rect] : before) {
      auto found = after.find(widget);
      ASSERT_NE(found, after.end()) << widget->objectName().toStdString() << " was hidden";
      EXPECT_TRUE(found->second == rect) << widget->metaObject()->className() << " "
                                         << widget->objectName().toStdString() << " moved or changed size";
    }
  };
  const auto before = places();
  const QSize size = dialog.size();
  const int barHeight = bar.height();
  refuse();
  QCoreApplication::processEvents();
  const QString message = whole();
  const QFontMetrics metrics = bar.fontMetrics();
  ASSERT_GT(metrics.horizontalAdvance(message), 2 * dialog.width()) << "not long enough";
  EXPECT_EQ(dialog.size(), size);
  EXPECT_EQ(bar.height(), barHeight);
  EXPECT_LT(barHeight, 2 * metrics.lineSpacing()) << "more than one line";
  expectUnmoved(before);
  EXPECT_EQ(tipped.toolTip(), message);
  EXPECT_TRUE(shown().endsWith(QChar(0x2026))) << shown().toStdString();
  EXPECT_TRUE(message.startsWith(shown().chopped(1)));
  EXPECT_LE(metrics.horizontalAdvance(shown()), bar.contentsRect().width());
  clear();
  QCoreApplication::processEvents();
  EXPECT_EQ(shown(), QString());
  EXPECT_EQ(tipped.toolTip(), QString());
  expectUnmoved(before);
}

// The same for the bar of the dialogs' shared status code.
inline void ExpectLongMessageMovesNothing(QDialog& dialog, shared::TDialogStatus& status,
                                          const std::function<void()>& refuse) {
  ExpectLongStatusMessageMovesNothing(
      dialog, *status.StatusBar1, *status.Panel, refuse, [&status] { return status.Panel->text(); },
      [&status] { return status.Text(); }, [&status] { status.Clear(); });
}

}  // namespace test_support
