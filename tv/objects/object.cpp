// Heap strings: the one place where the 255-character limit and the
// "empty is absent" rule are applied.
#include "tv/objects/object.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>

PString NewStr(std::string_view text) {
  if (text.empty()) return nullptr;
  return TStr::Make(text.substr(0, std::min(text.size(), TStr::kMaxLength)));
}

namespace {

uint64_t Word(const char* at) {
  uint64_t word = 0;
  std::memcpy(&word, at, sizeof word);
  return word;
}

// The first of eight bytes at which two words differ (`difference`, their
// exclusive or, is not 0).
size_t FirstDifferentByte(uint64_t difference) {
  if constexpr (std::endian::native == std::endian::little)
    return static_cast<size_t>(std::countr_zero(difference)) / 8;
  else
    return static_cast<size_t>(std::countl_zero(difference)) / 8;
}

}  // namespace

int CompareStr(std::string_view a, std::string_view b) {
  const size_t shorter = std::min(a.size(), b.size());
  // Eight bytes at a time up to the first difference: texts of a list
  // mostly differ within their first few.
  size_t i = 0;
  for (; i + sizeof(uint64_t) <= shorter; i += sizeof(uint64_t)) {
    if (const uint64_t difference = Word(a.data() + i) ^ Word(b.data() + i); difference != 0) {
      i += FirstDifferentByte(difference);
      return static_cast<uint8_t>(a[i]) - static_cast<uint8_t>(b[i]);
    }
  }
  for (; i < shorter; ++i) {
    if (a[i] != b[i]) return static_cast<uint8_t>(a[i]) - static_cast<uint8_t>(b[i]);
  }
  return static_cast<int>(a.size()) - static_cast<int>(b.size());
}
