// TStrCollection (stream type 69): a sorted list of longer texts.
#pragma once

#include <string>

#include "tv/objects/sorted_collection.h"

/// Texts of up to 65535 characters, ordered like TStringCollection; an absent
/// item is the empty text. Each item is stored as a 16-bit length and its bytes.
class TStrCollection : public TSortedCollection<std::string, const std::string*> {
 public:
  TStrCollection(int16_t limit, int16_t delta) : TSortedCollection(limit, delta) {}
  /// Reads the stream record written by Store, keeping the stored order.
  explicit TStrCollection(TStream& stream) { LoadRecord(stream); }

  const std::string* KeyOf(const std::string* item) const override { return item; }
  int Compare(const std::string* key1, const std::string* key2) const override {
    return CompareStr(StrOf(key1), StrOf(key2));
  }

 protected:
  std::unique_ptr<std::string> GetItem(TStream& stream) override {
    std::string text = stream.ReadText();
    return text.empty() ? nullptr : std::make_unique<std::string>(std::move(text));
  }
  void PutItem(TStream& stream, const std::string* item) const override {
    stream.WriteText(StrOf(item));
  }
};
