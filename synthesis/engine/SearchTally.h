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
  // A valid candidate the list took (a better one may have pushed it out since).
  void CountListed() { ++fListed; }
  void Clear() { *this = TSearchTally(); }

  uint64_t Made() const { return fMade; }
  uint64_t Valid() const { return fValid; }
  uint64_t ListedCount() const { return fListed; }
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
  // Empty when a candidate was listed or none was valid (EmptyReason tells that). Otherwise one
  // paragraph: how many valid candidates of the type were found, that none was better than the
  // last of the full list of count solutions (its total given), and what to do.
  std::string UnrankedReason(const std::string& typeName, int32_t count, double lastTotal) const;

 private:
  static constexpr size_t kRefusals = size_t(TRefusal::TransmissionAngle) + 1;
  uint64_t fMade = 0;
  uint64_t fValid = 0;
  uint64_t fListed = 0;
  std::array<uint64_t, kRefusals> fRefused{};
};

}  // namespace vesk
