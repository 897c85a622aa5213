// TIon (stream type 100): one ion of the game, with its name, symbol,
// valence and flag.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "tv/objects/object.h"
#include "tv/objects/stream.h"

/// An ion's stream record as it stands in a stream, for a reader that only
/// looks at it: the texts are views, valid until the next read.
struct TIonRecord {
  std::string_view Name;
  std::string_view Symbol;
  int16_t Valence = 0;
  uint8_t Flag = 0;
  /// Where texts that do not stand whole in the stream's window are copied.
  std::string SpareName;
  std::string SpareSymbol;

  /// The most bytes a record takes: two texts at their longest, the
  /// valence and the flag.
  static constexpr size_t kLongest = 2 * (1 + TStr::kMaxLength) + 3;
};

/// An ion record. A record read from a file carries whatever the file holds
/// (any valence, strings of up to 255 characters, any flag byte) and is
/// written back unchanged.
class TIon final : public TObject {
 public:
  PString Name;
  PString Symbol;
  int16_t Valence = 0;
  /// The stored byte: the program writes 1 for a ticked flag, 0 otherwise.
  uint8_t Flag = 0;

  /// Copies of `name` and `symbol` (none for an empty one, at most 255
  /// characters each).
  TIon(std::string_view name, std::string_view symbol, int16_t valence, bool flag);
  /// Reads Name, Symbol, Valence (2 bytes) and Flag (1 byte).
  explicit TIon(TStream& stream);
  /// Reads the same record into `record` without making an ion (false when
  /// the stream fails).
  static bool ReadRecord(TStream& stream, TIonRecord& record);

  /// Writes the record read by the stream constructor: 5 + N + M bytes.
  virtual void Store(TStream& stream) const;

  /// Ions come by the thousand, from the store that the texts come from:
  /// made and given back at a fraction of a heap block's cost.
  static void* operator new(size_t size) { return text_arena::AllocateAligned(size); }
  static void operator delete(void* block) { text_arena::Free(block); }
};
