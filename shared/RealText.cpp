// Number notations of the text files: the 23-character and %g writers and the locale-free readers.
#include "shared/RealText.h"

#include <algorithm>
#include <cassert>
#include <charconv>
#include <cmath>
#include <cstdlib>

namespace shared {

namespace {

// Most characters are above the blank: one comparison tells them.
bool IsBlank(char c) {
  return static_cast<unsigned char>(c) <= ' ' && (c == ' ' || c == '\t' || c == '\r' || c == '\n');
}

// Stepped over by hand: a field holds at most a blank or two around its number.
std::string_view Trim(std::string_view text) {
  size_t first = 0, last = text.size();
  while (first < last && IsBlank(text[first])) ++first;
  while (last > first && IsBlank(text[last - 1])) --last;
  return text.substr(first, last - first);
}

// For a decimal number that from_chars found beyond the double range: whether it lies above the
// largest double rather than below the smallest. The text is the pattern from_chars matched,
// [-]digits[.digits][(e|E)[sign]digits]; such a number is either beyond 1e308 or below 1e-308,
// so the sign of the decimal exponent of its first significant digit tells.
bool BeyondLargest(std::string_view number) {
  size_t at = number.empty() || number.front() != '-' ? 0 : 1;
  int64_t exponent = 0;
  bool significant = false, fraction = false;
  for (; at < number.size(); ++at) {
    const char c = number[at];
    if (c == '.') {
      fraction = true;
    } else if (c < '0' || c > '9') {
      break;
    } else if (significant) {
      if (!fraction) ++exponent;
    } else if (fraction) {
      // Each zero after the point moves the first significant digit one place further down.
      --exponent;
      significant = c != '0';
    } else {
      significant = c != '0';
    }
  }
  if (at < number.size()) {
    ++at;
    const bool negative = at < number.size() && number[at] == '-';
    if (at < number.size() && (number[at] == '-' || number[at] == '+')) ++at;
    // Saturated: a written exponent may have any number of digits.
    int64_t written = 0;
    for (; at < number.size() && written < 1'000'000'000; ++at) written = written * 10 + (number[at] - '0');
    exponent += negative ? -written : written;
  }
  return exponent > 0;
}

}  // namespace

std::string_view FormatReal(double value, char (&text)[kRealTextSize]) {
  constexpr size_t kWidth = kRealTextSize - 1;
  if (!std::isfinite(value)) {
    const std::string_view word = std::isnan(value) ? " NAN" : (value < 0 ? "-INF" : " INF");
    std::fill(std::copy(word.begin(), word.end(), text), text + kWidth, ' ');
    return {text, kWidth};
  }
  // -0 is written as 0; a document holds many zeros, and they need no digits worked out.
  if (value == 0) {
    constexpr std::string_view kZero = " 0.00000000000000E+0000";
    std::copy(kZero.begin(), kZero.end(), text);
    return {text, kZero.size()};
  }
  // Rounded to 15 digits, the largest doubles would come out above the largest double and
  // no longer read; they are written rounded down instead.
  constexpr double kLargestWritten = 1.79769313486231e308;
  if (std::fabs(value) > kLargestWritten) value = std::copysign(kLargestWritten, value);
  // to_chars gives "d.dddddddddddddde+xx" with at least two exponent digits, whatever the
  // process locale (printf would follow LC_NUMERIC); widen the exponent to four.
  char buffer[40];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, std::fabs(value),
                                    std::chars_format::scientific, 14);
  // "d." and 14 digits, "e", the exponent's sign and two or three digits: every document value
  // passes here, so the parts are taken by place rather than searched for.
  constexpr ptrdiff_t kMantissa = 16;
  assert(result.ptr - buffer >= kMantissa + 4 && buffer[kMantissa] == 'e');
  const char* expDigits = buffer + kMantissa + 2;
  char* out = text;
  *out++ = value < 0 ? '-' : ' ';
  out = std::copy(buffer, buffer + kMantissa, out);
  *out++ = 'E';
  *out++ = buffer[kMantissa + 1];
  for (ptrdiff_t i = result.ptr - expDigits; i < 4; ++i) *out++ = '0';
  out = std::copy(expDigits, static_cast<const char*>(result.ptr), out);
  return {text, static_cast<size_t>(out - text)};
}

std::string FormatReal(double value) {
  char text[kRealTextSize];
  return std::string(FormatReal(value, text));
}

double AsWritten(double value) {
  double read = 0;
  char text[kRealTextSize];
  return ParseReal(FormatReal(value, text), read) ? read : 0.0;
}

std::string FormatRecordReal(double value) { return FormatReal(std::isfinite(value) ? value : 0.0); }

std::string FormatGeneral(double value, int significant) {
  // "-1.2345678901234567e-308" is the longest at 17 digits; to_chars refuses a precision beyond
  // the buffer rather than overrunning it.
  char buffer[64];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general,
                                    std::clamp(significant, 0, 40));
  return std::string(buffer, result.ptr);
}

TRealText ClassifyReal(std::string_view text, double& value) {
  text = Trim(text);
  // One sign at most: from_chars takes a "-" of its own, so none may follow a "+".
  if (!text.empty() && text.front() == '+') {
    text.remove_prefix(1);
    if (!text.empty() && text.front() == '-') return TRealText::NoNumber;
  }
  if (text.empty()) return TRealText::NoNumber;
  double parsed = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), parsed);
  if (end != text.data() + text.size()) return TRealText::NoNumber;
  if (error == std::errc::result_out_of_range) {
    // Below the smallest double a number is zero to every computation, as a file that wrote it
    // meant.
    const double magnitude = BeyondLargest(text) ? HUGE_VAL : 0.0;
    parsed = text.front() == '-' ? -magnitude : magnitude;
  } else if (error != std::errc()) {
    return TRealText::NoNumber;
  }
  value = parsed;
  // from_chars reads "nan" and "inf" too, which are no decimal notation.
  return std::isfinite(parsed) ? TRealText::Finite : TRealText::NotFinite;
}

bool ParseReal(std::string_view text, double& value) {
  double parsed = 0;
  if (ClassifyReal(text, parsed) != TRealText::Finite) return false;
  value = parsed;
  return true;
}

bool ParseInt(std::string_view text, int32_t& value) {
  text = Trim(text);
  bool negative = false;
  if (!text.empty() && (text.front() == '-' || text.front() == '+')) {
    negative = text.front() == '-';
    text.remove_prefix(1);
  }
  int base = 10;
  if (!text.empty() && text.front() == '$') {
    base = 16;
    text.remove_prefix(1);
  }
  // One sign, and only before the "$": from_chars would take another "-" of its own.
  if (text.empty() || text.front() == '-' || text.front() == '+') return false;
  int64_t parsed = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), parsed, base);
  if (error != std::errc() || end != text.data() + text.size()) return false;
  if (negative) parsed = -parsed;
  // Hexadecimal text may spell the bit pattern of a negative number ($FFFFFFFF is -1).
  if (base == 16 && parsed > INT32_MAX && parsed <= UINT32_MAX) parsed -= int64_t(1) << 32;
  if (parsed < INT32_MIN || parsed > INT32_MAX) return false;
  value = static_cast<int32_t>(parsed);
  return true;
}

double RealOr(std::string_view text, double fallback) {
  ParseReal(text, fallback);
  return fallback;
}

int32_t IntOr(std::string_view text, int32_t fallback) {
  ParseInt(text, fallback);
  return fallback;
}

}  // namespace shared
