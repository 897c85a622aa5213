// The lists of a data file as one CSV table (RFC 4180, UTF-8) and back, for
// teachers who keep them in a spreadsheet. Each row is an ion or a comment;
// its "list" column says which list it belongs to.
#pragma once

#include <array>
#include <iosfwd>
#include <string_view>

#include "data/club_file.h"
#include "exchange/club_json.h"
#include "exchange/club_outline.h"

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

/// The lists described by a CSV table as spreadsheets save it: UTF-8 with
/// a byte-order mark or without, else Windows-1252 (with a Notice); the
/// separator a comma, a semicolon or a tab, as the header row has it;
/// CRLF, LF or CR line ends, quoted fields, the columns in any order (the
/// header row names them, letter case ignored), empty rows skipped. Each
/// list keeps its rows in the order given and the limit and delta of a new
/// list (as a JSON description without them gets).
/// Refuses, naming the row (the header is row 1) and why, any row that
/// CLUB.DTA could not hold: a text over 255 characters or with a character
/// CP437 cannot hold, a valence that is no 16-bit whole number, a flag
/// other than 0 or 1, a second entry of a list with the same name or text,
/// a field in no named column. What the file can hold but the editor's
/// boxes would not take is kept, with a warning by row (list_rules.h).
/// The apostrophe that the printer puts before a formula-like text is taken
/// away again (CellFromFormulaSafe). A field quoted in a reason is shown by
/// VisibleText: escaped, on one line and cut.
/// A table gives no Duplicates: its lists take no two equal entries unless
/// `duplicates` says which do (those of the file it is to go into).
TClubFromJson ClubFromCsv(std::string_view bytes, const std::array<bool, 3>& duplicates = {});
