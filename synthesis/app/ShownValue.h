// Edits that show a value in the user's units and keep it: an edit whose text the user left as it
// was shown gives back the value itself, not its rounded text, so that OK without a change
// changes nothing.
#pragma once

#include "shared/Complex.h"

class QLineEdit;

namespace vesk {

// The value in the category's display unit, kept with the text shown.
void ShowValue(QLineEdit* edit, int category, double si);
// The text is no longer what ShowValue put there (or ShowValue never filled the edit).
bool IsEdited(const QLineEdit* edit);
// The value ShowValue kept; 0 for an edit it never filled.
double ShownValue(const QLineEdit* edit);
// The kept value while the text is as shown, else the text converted within [min, max]
// (shared::EditToSIWithin, which raises shared::EConvertError).
double ReadValue(const QLineEdit* edit, int category, double min, double max);
// A point shown in two edits: kept with the first, as only its two values would not give it back
// exactly in polar form.
void KeepShownPoint(QLineEdit* first, const shared::TComplex& p);
// The kept point while neither edit was edited.
bool ShownPoint(const QLineEdit* first, const QLineEdit* second, shared::TComplex& p);

}  // namespace vesk
