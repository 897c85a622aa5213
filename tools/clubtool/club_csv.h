// The lists of a data file as one CSV table (RFC 4180, UTF-8) and back, for
// teachers who keep them in a spreadsheet. Each row is an ion or a comment;
// its "list" column says which list it belongs to.
#pragma once

#include <iosfwd>
#include <string_view>

#include "data/club_file.h"
#include "tools/clubtool/club_json.h"
#include "tools/clubtool/club_outline.h"

/// Prints the header "list,name,symbol,valence,flag,comment", then a row
/// per ion (list "ions") and per comment (lists "first_comments" and
/// "second_comments") as the lists are walked. Lines end in CRLF; a field
/// is quoted when it holds a comma, a quote, a line break or blanks at an
/// end. A cell that a spreadsheet would take as a formula gets an
/// apostrophe in front (FormulaSafeCell).
class TClubCsvPrinter final : public TClubPrinter {
 public:
  explicit TClubCsvPrinter(std::ostream& out);

  void ListBegins(TClubList, const TListHead&) override {}
  void IonRead(int index, const TIonRecord& ion) override;
  void CommentRead(TClubList list, int index, std::string_view text) override;
  void ListEnds(TClubList, uint8_t, bool) override {}
  void FileEnds(int64_t) override {}
};

/// The lists described by a CSV table as spreadsheets save it: a UTF-8
/// byte-order mark or none, CRLF, LF or CR line ends, quoted fields, the
/// columns in any order (the header row names them, letter case ignored),
/// empty rows skipped. Each list keeps its rows in the order given and the
/// limit and delta of a new list (as a JSON description without them gets).
/// The apostrophe that the printer puts before a formula-like cell is taken
/// away again (CellFromFormulaSafe), so that a table printed and read back
/// gives the same texts byte for byte.
/// Refuses, naming the row (the header is row 1) and why, any row that the
/// editor could not hold: an ion without a name or symbol, a name over 12
/// or a symbol over 7 characters, a valence outside 1 to 4, a flag other
/// than 0 or 1, a comment over 35 characters, a character CP437 cannot hold.
/// A field quoted in a reason is shown by VisibleText: escaped, on one line
/// and cut.
TClubFromJson ClubFromCsv(std::string_view text);
