// The watch over what a dialog may change.
#include "synthesis/engine/EditWatch.h"

#include <sstream>
#include <utility>

namespace vesk {

TEditWatch::TEditWatch(std::vector<TPart> parts) : fParts(std::move(parts)) {
  for (const TPart& part : fParts) fModified.push_back(part.Modified());
  for (const TPart& part : fParts) fRecords.push_back(Record(part));
}

std::string TEditWatch::Record(const TPart& part) const {
  std::ostringstream out;
  part.Write(out);
  return out.str();
}

bool TEditWatch::Finish() {
  std::vector<bool> changed;
  // Every record is compared first, since writing one may clear modified states that the next loop
  // restores.
  for (size_t i = 0; i < fParts.size(); ++i) changed.push_back(Record(fParts[i]) != fRecords[i]);
  for (size_t i = 0; i < fParts.size(); ++i)
    if (!changed[i]) fParts[i].SetModified(fModified[i]);
  bool any = false;
  for (size_t i = 0; i < fParts.size(); ++i) {
    if (!changed[i]) continue;
    // Changed parts are marked after all restores, so a modified state shared with an unchanged
    // part ends true.
    any = true;
    fParts[i].SetModified(true);
    if (fParts[i].Changed) fParts[i].Changed();
  }
  return any;
}

}  // namespace vesk
