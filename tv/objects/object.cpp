// Heap strings: the one place where the 255-character limit and the
// "empty is absent" rule are applied.
#include "tv/objects/object.h"

#include <algorithm>

PString NewStr(std::string_view text) {
  if (text.empty()) return nullptr;
  return std::make_unique<std::string>(text.substr(0, std::min<size_t>(text.size(), 255)));
}
