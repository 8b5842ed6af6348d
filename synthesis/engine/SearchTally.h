// TSearchTally: what became of the candidates of one generation run, counted by the first check
// each failed, and the sentence that tells the user why a run listed nothing.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "synthesis/engine/Mechanism.h"

namespace vesk {

class TSearchTally {
 public:
  // A candidate after its Generate, by its Error.Valid and Refusal.
  void Count(const TMechanism& candidate);
  void Clear() { *this = TSearchTally(); }

  uint64_t Made() const { return fMade; }
  uint64_t Valid() const { return fValid; }
  // The invalid candidates that first failed the check.
  uint64_t Refused(TRefusal refusal) const { return fRefused[size_t(refusal)]; }
  // Ran the input's whole range: every refusal from PrecisionPoints on.
  uint64_t Ran() const;
  // Ran and passed the nine precision points: refused by a bound of the whole curve or the
  // transmission angle.
  uint64_t Near() const;

  // Empty when a candidate was valid. Otherwise one paragraph for the user: how many of the
  // candidates of the type (its Name) were made, how far they came, which bounds refused those
  // that came near, and what to try.
  std::string EmptyReason(const std::string& typeName) const;

 private:
  static constexpr size_t kRefusals = size_t(TRefusal::TransmissionAngle) + 1;
  uint64_t fMade = 0;
  uint64_t fValid = 0;
  std::array<uint64_t, kRefusals> fRefused{};
};

}  // namespace vesk
