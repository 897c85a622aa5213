// TIonCollection (stream type 101): the ion list, ordered by name.
#pragma once

#include <string>

#include "data/ion.h"
#include "tv/objects/sorted_collection.h"

/// The game's ions, ordered by name with the same rule as the string lists,
/// so that the list of their names sorts alike. Each item is stored as an
/// object (type 100 and the ion's record; an absent item as type 0 alone).
class TIonCollection : public TSortedCollection<TIon, std::string_view> {
 public:
  TIonCollection(int16_t limit, int16_t delta) : TSortedCollection(limit, delta) {}
  /// Reads the stream record, keeping the stored order. An absent item is
  /// held as absent; any type number but an ion's stops the reading with
  /// stGetError before that object is built. The first such item is recorded
  /// in LoadFault.
  explicit TIonCollection(TStream& stream) { LoadRecord(stream); }

  /// The ion's name; an absent ion or name is the empty name.
  std::string_view KeyOf(const TIon* item) const override {
    return item ? StrOf(item->Name.get()) : std::string_view();
  }
  /// Exactly -1, 0 or +1.
  int Compare(std::string_view key1, std::string_view key2) const override;

  /// Reads item `index` of a stored ion list: an ion object, and nothing
  /// else is built. Any other type number, or none, gives no ion and is
  /// recorded in `fault` unless a fault is there already; another kind's
  /// number also leaves the stream in stGetError.
  static std::unique_ptr<TIon> ReadItem(TStream& stream, int index, TLoadFault& fault);
  /// The same item read into `record`, without making an ion: the kinds
  /// that ReadItem refuses are refused alike. False when no ion was read.
  static bool ReadItemRecord(TStream& stream, int index, TLoadFault& fault, TIonRecord& record);

 protected:
  std::unique_ptr<TIon> GetItem(TStream& stream) override;
  void PutItem(TStream& stream, const TIon* item) const override { stream.Put(item); }
};
