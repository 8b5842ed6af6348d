// libFuzzer target of the number rule that every reader follows: the bytes as the text of one
// number field. A finite number writes and reads back to itself within the 15 written digits; one
// that is not finite is NaN or an infinity, beyond the double range by C's own reader when no
// "nan" or "inf" spells it; text that is no number leaves the value alone. Anything else is a
// finding.
#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "shared/RealText.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  constexpr double kUntouched = 7.25;
  double value = kUntouched;
  const shared::TRealText kind = shared::ClassifyReal(text, value);
  double parsed = kUntouched;
  const bool taken = shared::ParseReal(text, parsed);
  if (taken != (kind == shared::TRealText::Finite)) __builtin_trap();
  switch (kind) {
    case shared::TRealText::Finite: {
      if (!std::isfinite(value) || parsed != value) __builtin_trap();
      double back = 0;
      if (!shared::ParseReal(shared::FormatReal(value), back)) __builtin_trap();
      if (std::fabs(back - value) > std::max(1e-14 * std::fabs(value), 1e-300)) __builtin_trap();
      if (shared::FormatRecordReal(value) != shared::FormatReal(value)) __builtin_trap();
      break;
    }
    case shared::TRealText::NotFinite: {
      if (std::isfinite(value) || parsed != kUntouched) __builtin_trap();
      // A spelled-out word is no decimal number; a decimal one lies beyond the largest double,
      // with its sign, as C's reader (the "C" locale: a decimal point) finds it too.
      if (text.find_first_of("nNiI") == std::string::npos) {
        errno = 0;
        const double strtodValue = std::strtod(text.c_str(), nullptr);
        if (errno != ERANGE || std::fabs(strtodValue) != HUGE_VAL || strtodValue != value) __builtin_trap();
      }
      double back = 0;
      if (!shared::ParseReal(shared::FormatRecordReal(value), back) || back != 0) __builtin_trap();
      break;
    }
    case shared::TRealText::NoNumber:
      if (value != kUntouched || parsed != kUntouched) __builtin_trap();
      break;
  }
  return 0;
}
