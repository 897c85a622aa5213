// TByteObject (stream type 102): a record of one byte. Registered with the
// club types; no list of the data file holds one.
#pragma once

#include <cstdint>

#include "tv/objects/stream.h"

class TByteObject : public TObject {
 public:
  uint8_t Value = 0;

  explicit TByteObject(uint8_t value) : Value(value) {}
  /// Reads the one byte.
  explicit TByteObject(TStream& stream) : Value(stream.ReadU8()) {}
  /// Writes the one byte.
  void Store(TStream& stream) const { stream.WriteU8(Value); }
};
