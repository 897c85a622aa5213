// Heap strings: the one place where the 255-character limit and the
// "empty is absent" rule are applied.
#include "tv/objects/object.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

PString NewStr(std::string_view text) {
  if (text.empty()) return nullptr;
  return TStr::Make(text.substr(0, std::min(text.size(), TStr::kMaxLength)));
}

int CompareStr(std::string_view a, std::string_view b) {
  const size_t shorter = std::min(a.size(), b.size());
  // An absent string's view has no data pointer, which memcmp may not see.
  if (shorter == 0 || std::memcmp(a.data(), b.data(), shorter) == 0) {
    return static_cast<int>(a.size()) - static_cast<int>(b.size());
  }
  size_t i = 0;
  while (a[i] == b[i]) ++i;
  return static_cast<uint8_t>(a[i]) - static_cast<uint8_t>(b[i]);
}
