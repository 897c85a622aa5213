// Heap strings: the one place where the 255-character limit and the
// "empty is absent" rule are applied.
#include "tv/objects/object.h"

#include <algorithm>
#include <cstdint>

PString NewStr(std::string_view text) {
  if (text.empty()) return nullptr;
  return std::make_unique<std::string>(text.substr(0, std::min<size_t>(text.size(), 255)));
}

int CompareStr(std::string_view a, std::string_view b) {
  const size_t shorter = std::min(a.size(), b.size());
  for (size_t i = 0; i < shorter; ++i) {
    const int difference = static_cast<uint8_t>(a[i]) - static_cast<uint8_t>(b[i]);
    if (difference != 0) return difference;
  }
  return static_cast<int>(a.size()) - static_cast<int>(b.size());
}
