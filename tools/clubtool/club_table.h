// The lists of a data file as readable tables for a terminal.
#pragma once

#include <iosfwd>
#include <string>

#include "exchange/club_outline.h"

/// Prints the three lists as tables as they are walked (ions: position,
/// name, symbol, valence, flag; comments: position, text), each with its
/// Count, Limit, Delta and Duplicates, then the number of bytes after the
/// third object. The columns are as wide as the outline's longest texts.
/// The title is `fileName`, UTF-8 text fit for a terminal as it is.
class TClubTablePrinter final : public TClubPrinter {
 public:
  TClubTablePrinter(std::ostream& out, const std::string& fileName, const TClubOutline& outline);

  void ListBegins(TClubList list, const TListHead& head) override;
  void IonRead(int index, const TIonRecord& ion) override;
  void CommentRead(TClubList list, int index, std::string_view text) override;
  void ListEnds(TClubList list, uint8_t duplicates, bool inOrder) override;
  void FileEnds(int64_t trailingBytes) override;

 private:
  TClubOutline outline_;
  size_t nameWidth_;
  size_t symbolWidth_;
  // The number columns' widths, which their translated headings may widen:
  // looked up once, not for every row.
  size_t positionWidth_;
  size_t valenceWidth_;
  size_t flagWidth_;
};
