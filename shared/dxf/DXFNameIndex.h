// The items of a list by name, for binding many references at once: each name finds what the
// list's FindByName finds (the first item of exactly that name, only if it is of the type
// asked for), without a search through the whole list for each reference.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>

#include "shared/GeneralObject.h"

namespace shared {

// The list must stay as it is, names included, while the index is used.
template <typename T>
class TDXFNameIndex {
 public:
  explicit TDXFNameIndex(const TGeneralList& list) {
    FItems.reserve(size_t(list.Count()));
    // emplace keeps the first item of a name.
    for (int32_t i = 0; i < list.Count(); ++i) FItems.emplace(list.Items(i)->Name, list.Items(i));
  }
  T* Find(const std::string& name) const {
    const auto found = FItems.find(name);
    return found == FItems.end() ? nullptr : dynamic_cast<T*>(found->second);
  }

 private:
  std::unordered_map<std::string_view, TGeneralObject*> FItems;
};

}  // namespace shared
