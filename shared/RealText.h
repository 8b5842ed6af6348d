// The number notations of the suite's text files: the 23-character real notation that every
// writer uses, printf's %g for the tools and logs, and locale-independent readers for reals and
// integers.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace shared {

// " 1.50000000000000E+0000": sign or blank, one digit, ".", 14 digits, "E", sign, 4 digits.
std::string FormatReal(double value);
// The same text in the caller's buffer, for writers that build many without an allocation each.
inline constexpr size_t kRealTextSize = 24;
std::string_view FormatReal(double value, char (&text)[kRealTextSize]);

// The value a reader gets back from FormatReal's notation: 15 digits, and 0 for what is no number.
double AsWritten(double value);

// FormatReal for the records of files whose readers refuse what is not a finite number: such a
// value (one that went wrong in a computation) is written as 0, so that what is saved opens again.
std::string FormatRecordReal(double value);

// What printf's "%.<significant>g" writes in the "C" locale, always with "." as the decimal
// mark: printf itself follows LC_NUMERIC, which Qt sets from the environment.
std::string FormatGeneral(double value, int significant);

// What the text of a number field holds, by the one rule that every reader of numbers follows.
enum class TRealText {
  // Any decimal notation with "." as the decimal point, within the double range.
  Finite,
  // "NAN", "INF" or "INFINITY" in any case and with either sign, or a decimal number beyond the
  // largest double: no value of a file or a dialog may be one.
  NotFinite,
  // Anything else. A decimal number too small for a double is Finite: zero, of its sign.
  NoNumber,
};

// Surrounding blanks allowed, whatever the process locale is. Value is set for Finite, and for
// NotFinite to NaN or an infinity of the text's sign: a number that is not finite is told apart
// so that a reader that skips what holds one (a DXF entity) still refuses text that is no number.
TRealText ClassifyReal(std::string_view text, double& value);

// True (and value set) only for Finite text of ClassifyReal; value is untouched otherwise.
bool ParseReal(std::string_view text, double& value);

// A decimal integer, or hexadecimal after a leading "$"; surrounding blanks allowed.
// False (and value untouched) when the text is not a 32-bit integer.
bool ParseInt(std::string_view text, int32_t& value);

// Convenience forms that give fallback when the text does not parse.
double RealOr(std::string_view text, double fallback);
int32_t IntOr(std::string_view text, int32_t fallback);

}  // namespace shared
