// TStringCollection (stream type 51): the sorted list of heap strings that
// holds the comment lists and the ion names.
#pragma once

#include <string>

#include "tv/objects/sorted_collection.h"

/// Heap strings of 0 to 255 characters, ordered by CompareStr; an absent item
/// is the empty string. Each item is stored as a length byte and its bytes.
class TStringCollection : public TSortedCollection<TStr, std::string_view> {
 public:
  TStringCollection(int16_t limit, int16_t delta) : TSortedCollection(limit, delta) {}
  /// Reads the stream record written by Store, keeping the stored order.
  explicit TStringCollection(TStream& stream) { LoadRecord(stream); }

  std::string_view KeyOf(const TStr* item) const override { return StrOf(item); }
  int Compare(std::string_view key1, std::string_view key2) const override {
    return CompareStr(key1, key2);
  }

 protected:
  std::unique_ptr<TStr> GetItem(TStream& stream) override { return stream.ReadStr(); }
  void PutItem(TStream& stream, const TStr* item) const override { stream.WriteStr(item); }
};
