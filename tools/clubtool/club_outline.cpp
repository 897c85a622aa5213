// TOutlineWalker: the heads, the Duplicates bytes, the widest ion texts and
// the order of the ion names.
#include "tools/clubtool/club_outline.h"

#include <algorithm>

void TOutlineWalker::ListBegins(TClubList list, const TListHead& head) {
  outline_.Heads[static_cast<size_t>(list)] = head;
}

void TOutlineWalker::IonRead(int index, const TIon& ion) {
  const std::string_view name = StrOf(ion.Name.get());
  outline_.LongestName = std::max(outline_.LongestName, name.size());
  outline_.LongestSymbol = std::max(outline_.LongestSymbol, StrOf(ion.Symbol.get()).size());
  // The order the editor keeps: each name no lower than the one before.
  if (index > 0 && CompareStr(lastName_, name) > 0) outline_.IonsOutOfOrder = true;
  lastName_.assign(name);
}

void TOutlineWalker::ListEnds(TClubList list, uint8_t duplicates) {
  outline_.Duplicates[static_cast<size_t>(list)] = duplicates;
}
