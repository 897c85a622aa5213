// TStrCollection (stream type 69): a sorted list of longer texts.
#pragma once

#include <string>

#include "tv/objects/sorted_collection.h"

/// Texts of up to 65535 characters, ordered like TStringCollection; an absent
/// item is the empty text. Each item is stored as a 16-bit length and its bytes.
class TStrCollection : public TSortedCollection<TLongStr, std::string_view> {
 public:
  TStrCollection(int16_t limit, int16_t delta) : TSortedCollection(limit, delta) {}
  /// Reads the stream record written by Store, keeping the stored order.
  explicit TStrCollection(TStream& stream) { LoadRecord(stream); }

  std::string_view KeyOf(const TLongStr* item) const override { return StrOf(item); }
  int Compare(std::string_view key1, std::string_view key2) const override {
    return CompareStr(key1, key2);
  }

 protected:
  std::unique_ptr<TLongStr> GetItem(TStream& stream) override {
    const std::string text = stream.ReadText();
    return text.empty() ? nullptr : TLongStr::Make(text);
  }
  void PutItem(TStream& stream, const TLongStr* item) const override {
    stream.WriteText(StrOf(item));
  }
};
