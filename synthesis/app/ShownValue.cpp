// The values the dialogs' edits show, kept on the edits themselves.
#include "synthesis/app/ShownValue.h"

#include <QLineEdit>
#include <QPointF>
#include <QVariant>

#include "shared/Convert.h"
#include "shared/qt/DialogStatus.h"
#include "shared/qt/QtText.h"

namespace vesk {

namespace {

// The three property names under which each edit carries the text and SI value ShowValue put
// there, and the point KeepShownPoint kept, so the edit itself knows what it showed.
constexpr const char* kShownText = "ShownText";
constexpr const char* kShownValue = "ShownValue";
constexpr const char* kShownPoint = "ShownPoint";

}  // namespace

void ShowValue(QLineEdit* edit, int category, double si) {
  const QString text = shared::ToQString(shared::Convert().FormatSI(category, si));
  edit->setText(text);
  edit->setProperty(kShownText, text);
  edit->setProperty(kShownValue, si);
}

// An edit ShowValue never filled has no kept text, so it counts as edited and ReadValue converts
// its text instead of returning an unset value.
bool IsEdited(const QLineEdit* edit) {
  const QVariant shown = edit->property(kShownText);
  return !shown.isValid() || shown.toString() != edit->text();
}

double ShownValue(const QLineEdit* edit) { return edit->property(kShownValue).toDouble(); }

double ReadValue(const QLineEdit* edit, int category, double min, double max) {
  if (!IsEdited(edit)) return ShownValue(edit);
  return shared::EditToSIWithin(category, edit->text(), min, max);
}

void KeepShownPoint(QLineEdit* first, const shared::TComplex& p) { first->setProperty(kShownPoint, QPointF(p.X, p.Y)); }

// Typing in either edit drops the kept point; the caller must then convert the two texts.
bool ShownPoint(const QLineEdit* first, const QLineEdit* second, shared::TComplex& p) {
  const QVariant kept = first->property(kShownPoint);
  if (!kept.isValid() || IsEdited(first) || IsEdited(second)) return false;
  const QPointF point = kept.toPointF();
  p.SetXY(point.x(), point.y());
  return true;
}

}  // namespace vesk
