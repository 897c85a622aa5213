// TOutlineWalker: the heads, the Duplicates bytes, the widest ion texts and
// whether the ion names are in order.
#include "exchange/club_outline.h"

#include <algorithm>

void TOutlineWalker::ListBegins(TClubList list, const TListHead& head) {
  outline_.Heads[static_cast<size_t>(list)] = head;
}

void TOutlineWalker::IonRead(int, const TIonRecord& ion) {
  outline_.LongestName = std::max(outline_.LongestName, ion.Name.size());
  outline_.LongestSymbol = std::max(outline_.LongestSymbol, ion.Symbol.size());
}

void TOutlineWalker::ListEnds(TClubList list, uint8_t duplicates, bool inOrder) {
  outline_.Duplicates[static_cast<size_t>(list)] = duplicates;
  if (list == TClubList::Ions) outline_.IonsOutOfOrder = !inOrder;
}
