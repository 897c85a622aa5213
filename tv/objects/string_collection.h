// TStringCollection (stream type 51): the sorted list of heap strings that
// holds the comment lists and the ion names.
#pragma once

#include <string>

#include "tv/objects/sorted_collection.h"

/// Heap strings of 0 to 255 characters, ordered by CompareStr; an absent item
/// is the empty string. Each item is stored as a length byte and its bytes.
class TStringCollection : public TSortedCollection<std::string, const std::string*> {
 public:
  TStringCollection(int16_t limit, int16_t delta) : TSortedCollection(limit, delta) {}
  /// Reads the stream record written by Store, keeping the stored order.
  explicit TStringCollection(TStream& stream) { LoadRecord(stream); }

  const std::string* KeyOf(const std::string* item) const override { return item; }
  int Compare(const std::string* key1, const std::string* key2) const override {
    return CompareStr(StrOf(key1), StrOf(key2));
  }

 protected:
  std::unique_ptr<std::string> GetItem(TStream& stream) override { return stream.ReadStr(); }
  void PutItem(TStream& stream, const std::string* item) const override { stream.WriteStr(item); }
};
