// TIonCollection: its comparison and the reading of its items.
#include "data/ion_collection.h"

int TIonCollection::Compare(const std::string* key1, const std::string* key2) const {
  const int order = CompareStr(StrOf(key1), StrOf(key2));
  return (order > 0) - (order < 0);
}

std::unique_ptr<TIon> TIonCollection::GetItem(TStream& stream) {
  const int64_t position = stream.GetPos();
  std::unique_ptr<TObject> object = stream.Get();
  if (stream.Status != stOk) return nullptr;
  if (std::unique_ptr<TIon> ion = DowncastOwned<TIon>(std::move(object))) return ion;
  if (LoadFault.Kind == TLoadFault::TKind::None) {
    LoadFault.Kind = TLoadFault::TKind::WrongItem;
    LoadFault.Position = position;
    LoadFault.Index = Count();
  }
  return nullptr;
}
