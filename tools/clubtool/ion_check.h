// The ions of a data file held against the reference of school ions.
#pragma once

#include <iosfwd>
#include <string>

#include "data/club_walker.h"

/// Gathers, as the ion list is walked, one line for every ion whose name
/// the reference knows but whose symbol, valence or sign differ from it,
/// with what the reference says. Ions the reference does not know are
/// counted, never judged.
class TIonDifferences : public TClubWalker {
 public:
  void ListBegins(TClubList list, const TListHead& head) override;
  void IonRead(int index, const TIonRecord& ion) override;
  void CommentRead(TClubList, int, std::string_view) override {}
  void ListEnds(TClubList, uint8_t, bool) override {}
  void FileEnds(int64_t) override {}

  /// Writes the lines, then a summary naming `fileName`; gives the number
  /// of ions that differ.
  int Write(std::ostream& out, const std::string& fileName) const;

 private:
  std::string lines_;
  int ions_ = 0;
  int known_ = 0;
  int differing_ = 0;
};
