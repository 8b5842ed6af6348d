// TEditWatch: the parts of a project that a dialog may change, watched from before it opens until
// the command that opened it has taken its choice, so that a dialog left without a change leaves
// the project as it found it.
#pragma once

#include <functional>
#include <ostream>
#include <string>
#include <vector>

namespace vesk {

class TEditWatch {
 public:
  // One part: its record, its modified state, and what a change of it asks for besides being
  // marked modified (the curve's new measures and identity).
  struct TPart {
    std::function<void(std::ostream&)> Write;
    std::function<bool()> Modified;
    std::function<void(bool)> SetModified;
    std::function<void()> Changed;
  };

  // The parts' modified states, then their records, as they are now. Several parts may share a
  // modified state: every state is read before any record is written (a writer may clear it).
  explicit TEditWatch(std::vector<TPart> parts);

  // After the dialog: a part whose record is as it was gets its modified state back, whatever the
  // dialog or the writers did to it; a changed part is marked modified, after every part has its
  // state back, and then its Changed runs. True when any part changed.
  bool Finish();

 private:
  std::string Record(const TPart& part) const;

  std::vector<TPart> fParts;
  std::vector<bool> fModified;
  std::vector<std::string> fRecords;
};

}  // namespace vesk
