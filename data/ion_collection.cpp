// TIonCollection: its comparison and the reading of its items.
#include "data/ion_collection.h"

#include "data/club_type_numbers.h"

int TIonCollection::Compare(std::string_view key1, std::string_view key2) const {
  const int order = CompareStr(key1, key2);
  return (order > 0) - (order < 0);
}

std::unique_ptr<TIon> TIonCollection::ReadItem(TStream& stream, int index, TLoadFault& fault) {
  const int64_t position = stream.GetPos();
  // Only an ion is built here: another kind, even a registered one, would
  // read its own record from the ion's bytes.
  std::unique_ptr<TIon> ion = stream.GetOfType<TIon>(kIonType);
  if (ion != nullptr || (stream.Status != stOk && stream.Status != stGetError)) return ion;
  if (fault.Kind == TLoadFault::TKind::None) {
    fault.Kind = TLoadFault::TKind::WrongItem;
    fault.Position = position;
    fault.Index = index;
    fault.ObjType = stream.Status == stGetError ? static_cast<uint16_t>(stream.ErrorInfo) : 0;
  }
  return nullptr;
}

bool TIonCollection::ReadItemRecord(TStream& stream, int index, TLoadFault& fault,
                                    TIonRecord& record) {
  const int64_t position = stream.GetPos();
  // As GetOfType would take it: no object, another kind or an unknown one.
  const uint16_t found = stream.ReadU16();
  if (stream.Status != stOk) return false;
  if (found == kIonType && FindStreamRec(kIonType) != nullptr)
    return TIon::ReadRecord(stream, record);
  if (found != 0) stream.Error(stGetError, static_cast<int16_t>(found));
  if (fault.Kind == TLoadFault::TKind::None) {
    fault.Kind = TLoadFault::TKind::WrongItem;
    fault.Position = position;
    fault.Index = index;
    fault.ObjType = found;
  }
  return false;
}

std::unique_ptr<TIon> TIonCollection::GetItem(TStream& stream) {
  return ReadItem(stream, Count(), LoadFault);
}
