// The lists of a data file as JSON and back: strings in UTF-8 through the
// CP437 table, numbers as the file holds them.
#pragma once

#include <iosfwd>
#include <memory>
#include <string>
#include <string_view>

#include "data/club_file.h"
#include "tools/clubtool/club_outline.h"

/// Prints {"ions": {...}, "first_comments": {...}, "second_comments":
/// {...}, "trailing_bytes": N} as the lists are walked; each list with
/// count, limit, delta, duplicates (false/true, or the stored byte when it
/// is neither 0 nor 1, from the outline) and items. The layout is the JSON
/// library's dump(2), byte for byte, and a line end; but the document is
/// never built.
class TClubJsonPrinter final : public TClubPrinter {
 public:
  TClubJsonPrinter(std::ostream& out, const TClubOutline& outline);

  void ListBegins(TClubList list, const TListHead& head) override;
  void IonRead(int index, const TIonRecord& ion) override;
  void CommentRead(TClubList list, int index, std::string_view text) override;
  void ListEnds(TClubList list, uint8_t duplicates, bool inOrder) override;
  void FileEnds(int64_t trailingBytes) override;

 private:
  std::string_view Closing() const override { return "\n}\n"; }

  TClubOutline outline_;
  int items_ = 0;  // of the list being printed
};

/// Why an item was not added to a list being built, as part of a sentence:
/// a list holds MaxCollectionSize items at most.
std::string ListFullReason();

struct [[nodiscard]] TClubFromJson {
  std::unique_ptr<TClubData> Data;  // the three lists, in the order given
  std::string Error;                // else what is wrong, and where
  bool NotJson = false;             // set when the text is no JSON at all
};

/// The lists described by the JSON text `text`, as WriteClubJson writes
/// them (NotJson when the text is no JSON at all); a list's count,
/// limit, delta and duplicates may be left out (the count is then that of
/// its items, limit and delta those of a new list, duplicates false).
/// Refuses a count that does not match the items, counts and limits a reader would refuse,
/// numbers out of range, and characters that CP437 cannot hold.
TClubFromJson ClubFromJson(std::string_view text);
