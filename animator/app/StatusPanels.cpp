// Status bars of fixed read-out panels and one stretching panel.
#include "animator/app/StatusPanels.h"

#include <QFontMetrics>
#include <QLabel>
#include <QStatusBar>
#include <algorithm>

namespace quillon {

namespace {

// The widest text of a coordinate read-out.
constexpr const char* kWidestReadout = "Angle: -29091.23 mrad";

}  // namespace

// Adds two average character widths of margin to the advance of the widest text, then keeps at
// least `least`; an advance of 150 with a 7-pixel average character gives 164.
int PanelWidth(const QFontMetrics& metrics, const char* widest, int least) {
  return std::max(least, metrics.horizontalAdvance(QString::fromLatin1(widest)) + 2 * metrics.averageCharWidth());
}

int ReadoutWidth(const QFontMetrics& metrics) { return PanelWidth(metrics, kWidestReadout, 90); }

// Callers pass at least as many widths as panels, and each label pointer is written back into
// panels.
QStatusBar* NewPanelBar(QWidget* parent, std::span<QLabel*> panels, std::span<const int> widths) {
  auto* bar = new QStatusBar(parent);
  bar->setObjectName(QStringLiteral("StatusBar1"));
  bar->setSizeGripEnabled(false);
  const size_t last = panels.size() - 1;
  for (size_t i = 0; i < panels.size(); ++i) {
    QLabel* panel = new QLabel(bar);
    panel->setObjectName(QStringLiteral("StatusBar1Panel%1").arg(i));
    panels[i] = panel;
    if (i < last) {
      panel->setFixedWidth(widths[i]);
      panel->setAlignment(Qt::AlignCenter);
      bar->addWidget(panel);
    } else {
      // Stretch factor 1 gives this panel the leftover space; a width of 400 keeps at least 100.
      panel->setMinimumWidth(widths[i] / 4);
      bar->addWidget(panel, 1);
    }
  }
  return bar;
}

}  // namespace quillon
