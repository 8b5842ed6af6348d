// The ranges of the animator's numeric fields, read through the unit service.
#include "animator/app/FieldRange.h"

#include <cmath>

#include "shared/qt/DialogStatus.h"

namespace quillon {

namespace {

// Within the range, as TConvert::TextToSIWithin takes it: a bound typed as shown may land a
// rounding off it in SI.
bool Obeys(const TFieldRule& rule, double si) {
  const TFieldRange& r = rule.Range;
  const bool aboveLow = rule.LowExcluded ? si > r.Low : si >= r.Low - 1e-12 * std::fabs(r.Low);
  return aboveLow && si <= r.High + 1e-12 * std::fabs(r.High);
}

double Checked(const TFieldRule& rule, double si) {
  if (!Obeys(rule, si)) throw shared::EConvertError(RuleText(rule));
  return si;
}

}  // namespace

std::string RuleText(const TFieldRule& rule) {
  const shared::TConvert& convert = shared::Convert();
  const TFieldRange& r = rule.Range;
  const std::string high = convert.BoundText(r.Category, r.High) + " " + convert.UnitSymbol(r.Category);
  if (rule.LowExcluded) return std::string(rule.Words) + " > " + convert.BoundText(r.Category, r.Low) + " and at most " + high;
  return std::string(rule.Words) + " between " + convert.BoundText(r.Category, r.Low) + " and " + high;
}

double TextToSIByRule(const TFieldRule& rule, const std::string& text) {
  return Checked(rule, shared::Convert().TextToSI(rule.Range.Category, text));
}

double EditToSIByRule(const TFieldRule& rule, const QString& text) {
  return Checked(rule, shared::EditToSI(rule.Range.Category, text));
}

const TFieldRange& TravelRange(int category) {
  return category == shared::cuLength ? kLengthRange : kRotationRange;
}

double TextToSIWithin(const TFieldRange& range, const std::string& text) {
  return shared::Convert().TextToSIWithin(range.Category, text, range.Low, range.High);
}

double EditToSIWithin(const TFieldRange& range, const QString& text) {
  return shared::EditToSIWithin(range.Category, text, range.Low, range.High);
}

}  // namespace quillon
