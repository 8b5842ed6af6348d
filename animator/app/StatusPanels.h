// The status bars of the animation view and of the DXF preview: coordinate read-outs (and other
// panels) of fixed width, then one panel that takes what is left.
#pragma once

#include <span>

class QFontMetrics;
class QLabel;
class QStatusBar;
class QWidget;

namespace quillon {

// The width a panel needs for its widest text in the bar's font, never below `least`.
int PanelWidth(const QFontMetrics& metrics, const char* widest, int least);
// The width of an x or y read-out of the canvas.
int ReadoutWidth(const QFontMetrics& metrics);

// A bar named StatusBar1 with one label per width, named StatusBar1Panel0, 1, ...: every panel but
// the last at its width with centred text, the last stretching, at least a quarter of its width.
QStatusBar* NewPanelBar(QWidget* parent, std::span<QLabel*> panels, std::span<const int> widths);

}  // namespace quillon
