// The lists of a data file as JSON and back: strings in UTF-8 through the
// CP437 table, numbers as the file holds them.
#pragma once

#include <array>
#include <iosfwd>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "data/club_file.h"
#include "data/list_diff.h"
#include "exchange/club_outline.h"
#include "exchange/list_rules.h"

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
  /// What the lists hold that the editor's boxes would not take, each with
  /// its place ("row 4: the valence 0 is outside 1 to 4").
  TReadingWarnings Warnings{};
  /// Empty, or how the text was read when that is not as given
  /// ("the file is not UTF-8; it was read as Windows-1252"), also when the
  /// lists were refused.
  std::string Notice{};
  /// For each list: the fields of its head that the description gave; the
  /// others are the defaults of a new list.
  TClubHeadFields HeadGiven{};
};

/// The lists described by the JSON text `text`, as WriteClubJson writes
/// them (NotJson when the text is no JSON at all); a list's count,
/// limit, delta and duplicates may be left out (the count is then that of
/// its items, limit and delta those of a new list, duplicates false).
/// Refuses a count that does not match the items, counts and limits a reader would refuse,
/// numbers out of range, and characters that CP437 cannot hold.
/// A list that leaves its duplicates out takes no equal entries, unless
/// `duplicates` says it does (as the file it is to go into does).
TClubFromJson ClubFromJson(std::string_view text, const std::array<bool, 3>& duplicates = {});
