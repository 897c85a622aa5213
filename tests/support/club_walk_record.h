// A walker that writes down everything it is told, a line each, so that two
// walks can be compared as texts; and the walk of lists already held, which
// tells what the walk of their file should.
#pragma once

#include <string>

#include "data/club_file.h"
#include "data/club_walker.h"

class TClubWalkRecord : public TClubWalker {
 public:
  std::string Text;

  void ListBegins(TClubList list, const TListHead& head) override {
    Text += "list " + Number(list) + " count " + std::to_string(head.Count) + " limit " +
            std::to_string(head.Limit) + " delta " + std::to_string(head.Delta) + "\n";
  }
  void IonRead(int index, const TIonRecord& ion) override {
    Text += "ion " + std::to_string(index) + " " + std::string(ion.Name) + "|" +
            std::string(ion.Symbol) + "|" + std::to_string(ion.Valence) + "|" +
            std::to_string(ion.Flag) + "\n";
  }
  void CommentRead(TClubList list, int index, std::string_view text) override {
    Text +=
        "comment " + Number(list) + " " + std::to_string(index) + " " + std::string(text) + "\n";
  }
  void ListEnds(TClubList list, uint8_t duplicates, bool inOrder) override {
    Text += "end " + Number(list) + " duplicates " + std::to_string(duplicates) +
            (inOrder ? " in order\n" : " out of order\n");
  }
  void FileEnds(int64_t trailingBytes) override {
    Text += "trailing " + std::to_string(trailingBytes) + "\n";
  }

 private:
  static std::string Number(TClubList list) { return std::to_string(static_cast<int>(list)); }
};

namespace club_walk {

template <class List>
TListHead HeadOf(const List& list) {
  return {static_cast<int16_t>(list.Count()), list.Limit, list.Delta};
}

/// Walks lists read from a file (no ion is absent) as the walk of the file
/// tells them.
inline void WalkClubData(const TClubData& data, TClubWalker& walker) {
  walker.ListBegins(TClubList::Ions, HeadOf(*data.Ions));
  for (int i = 0; i < data.Ions->Count(); ++i) {
    const TIon& held = *data.Ions->At(i);
    TIonRecord ion;
    ion.Name = StrOf(held.Name.get());
    ion.Symbol = StrOf(held.Symbol.get());
    ion.Valence = held.Valence;
    ion.Flag = held.Flag;
    walker.IonRead(i, ion);
  }
  walker.ListEnds(TClubList::Ions, data.Ions->Duplicates, data.Ions->IsSorted());
  const TClubList lists[] = {TClubList::FirstComments, TClubList::SecondComments};
  for (const TClubList which : lists) {
    const TStringCollection& list =
        which == TClubList::FirstComments ? *data.FirstComments : *data.SecondComments;
    walker.ListBegins(which, HeadOf(list));
    for (int i = 0; i < list.Count(); ++i) walker.CommentRead(which, i, StrOf(list.At(i)));
    walker.ListEnds(which, list.Duplicates, list.IsSorted());
  }
  walker.FileEnds(data.TrailingBytes);
}

}  // namespace club_walk
