// TIonList: the ions in name order, and the changes that keep them so.
#include "data/ion_list.h"

#include <string>

TIonList::TIonList(std::unique_ptr<TIonCollection> ions) : ions_(std::move(ions)) {
  if (ions_ == nullptr) ions_ = std::make_unique<TIonCollection>(60, 10);
  Sorted = ions_->SortStable();
}

std::string_view TIonList::NameAt(int index) const {
  const TIon* ion = At(index);
  return StrOf(ion != nullptr ? ion->Name.get() : nullptr);
}

int TIonList::Find(std::string_view name) const {
  int index = 0;
  if (!ions_->Search(name, index)) return -1;
  // Without Duplicates the search stops at any equal name; the first one
  // is the one shown first.
  while (index > 0 && NameAt(index - 1) == name) --index;
  return index;
}

TInsertResult TIonList::Add(std::unique_ptr<TIon> ion) {
  const int present = Find(StrOf(ion != nullptr ? ion->Name.get() : nullptr));
  if (present >= 0) return {TInsertOutcome::KeyPresent, present};
  const TIon* placed = ion.get();
  TInsertResult result = ions_->Insert(std::move(ion));
  if (result.Added()) result.Index = KeepInOrder(placed, result.Index);
  return result;
}

TIonReplaceResult TIonList::Replace(int index, std::unique_ptr<TIon> ion) {
  if (index < 0 || index >= Count() || ion == nullptr) return {{TInsertOutcome::ListFull, -1}, {}};
  const std::string_view name = StrOf(ion->Name.get());
  // The same name keeps the same place, whatever ions of that name stand
  // beside it; a new name must be free.
  const bool sameName = name == NameAt(index);
  if (const int present = sameName ? -1 : Find(name); present >= 0)
    return {{TInsertOutcome::KeyPresent, present}, {}};
  const TIon* placed = ion.get();
  std::unique_ptr<TIon> replaced = ions_->AtDelete(index);
  TInsertResult place =
      sameName ? ions_->AtInsert(index, std::move(ion)) : ions_->Insert(std::move(ion));
  if (!place.Added()) {
    // Only a list that cannot take back what it just gave up gets here: the
    // old ion returns, so nothing is lost.
    (void)ions_->AtInsert(index, std::move(replaced));
    return {place, {}};
  }
  place.Index = KeepInOrder(placed, place.Index);
  return {place, std::move(replaced)};
}

std::unique_ptr<TIon> TIonList::AtDelete(int index) {
  if (index < 0 || index >= Count()) return nullptr;
  return ions_->AtDelete(index);
}

TInsertResult TIonList::AtInsert(int index, std::unique_ptr<TIon> ion) {
  if (index < 0 || index > Count()) return {TInsertOutcome::ListFull, -1};
  const TIon* placed = ion.get();
  TInsertResult result = ions_->AtInsert(index, std::move(ion));
  if (result.Added()) result.Index = KeepInOrder(placed, index);
  return result;
}

bool TIonList::InOrderAt(int index) const {
  // Whether the ion at `index` follows the one before it.
  if (index <= 0 || index >= Count()) return true;
  const TIon* before = At(index - 1);
  const TIon* ion = At(index);
  return ions_->Compare(ions_->KeyOf(before), ions_->KeyOf(ion)) <= 0;
}

int TIonList::KeepInOrder(const TIon* ion, int index) {
  if (InOrderAt(index) && InOrderAt(index + 1)) return index;
  (void)ions_->SortStable();
  return ions_->TCollectionOf<TIon>::IndexOf(ion);
}
