// Reading lists to import, and printing lists as CSV.
#include "exchange/lists_import.h"

#include <algorithm>
#include <array>
#include <sstream>

#include "exchange/club_csv.h"
#include "exchange/lists_file.h"

namespace {

// Prepares the lists of a description to replace those in `now`, and prints lists as CSV.
// ListsToImport reads the file, lets KeepHead fill in the head fields that it did not give, and
// sorts each list. ListsAsCsv calls a TClubCsvPrinter directly, list by list, without a walk over
// a data file.
template <class List>
void KeepHead(const List& old, const THeadFields& given, List& now) {
  if (!given.Limit) now.Limit = static_cast<int16_t>(std::max<int>(old.Limit, now.Count()));
  if (!given.Delta) now.Delta = old.Delta;
  if (!given.Duplicates) now.Duplicates = old.Duplicates;
}

void PrintComments(TClubCsvPrinter& printer, TClubList list, const TStringCollection& comments) {
  for (int i = 0; i < comments.Count(); ++i) {
    printer.CommentRead(list, i, StrOf(comments.At(i)));
  }
}

}  // namespace

TClubFromJson ListsToImport(const std::string& path, const TClubLists& now) {
  // Taken from `now` before the reading, because equal entries are refused while the description
  // is read. The order is that of HeadGiven below: ions, first comments, second comments.
  const std::array<bool, 3> duplicates = {now.Ions->Duplicates != 0,
                                          now.FirstComments->Duplicates != 0,
                                          now.SecondComments->Duplicates != 0};
  TClubFromJson lists = ListsFromDescription(path, duplicates);
  // On failure there are no lists to adjust, and the result goes back with its error.
  if (!lists.Data) return lists;
  TClubData& data = *lists.Data;
  KeepHead(*now.Ions, lists.HeadGiven[0], *data.Ions);
  KeepHead(*now.FirstComments, lists.HeadGiven[1], *data.FirstComments);
  KeepHead(*now.SecondComments, lists.HeadGiven[2], *data.SecondComments);
  (void)data.Ions->SortStable();
  (void)data.FirstComments->SortStable();
  (void)data.SecondComments->SortStable();
  return lists;
}

std::string ListsAsCsv(const TClubLists& lists) {
  std::ostringstream out;
  {
    TClubCsvPrinter printer(out);
    for (int i = 0; i < lists.Ions->Count(); ++i) {
      const TIon* ion = lists.Ions->At(i);
      // An empty slot is passed over, and the ions after it keep their own index.
      if (ion == nullptr) continue;
      TIonRecord record;
      record.Name = StrOf(ion->Name.get());
      record.Symbol = StrOf(ion->Symbol.get());
      record.Valence = ion->Valence;
      record.Flag = ion->Flag;
      printer.IonRead(i, record);
    }
    PrintComments(printer, TClubList::FirstComments, *lists.FirstComments);
    PrintComments(printer, TClubList::SecondComments, *lists.SecondComments);
    // Finish has to come before the printer goes out of scope: its destructor discards what is
    // still buffered, and the table would be cut short.
    printer.Finish();
  }
  return out.str();
}
