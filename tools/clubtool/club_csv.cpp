// The club lists as a CSV table and back. Rows are checked against what the
// editor can hold, so that a table from a spreadsheet never makes a file
// the editor would have to refuse or cut.
#include "tools/clubtool/club_csv.h"

#include <array>
#include <charconv>
#include <cstdio>
#include <optional>
#include <ostream>
#include <vector>

#include "io/visible_text.h"
#include "tools/clubtool/csv_formula.h"
#include "tools/clubtool/csv_records.h"
#include "tools/clubtool/list_defaults.h"
#include "tv/platform/cp437.h"
#include "tv/platform/translation.h"

namespace {

// Writes club lists as CSV rows and reads such a table into a new TClubData. On the way out, the
// printer's constructor emits the header row and each ion or comment becomes one row. On the way
// in, the header is read first and maps column names to positions, so columns may come in another
// order or, except for the list column, be absent; each later row is sent to its list by that
// column. Checks return an error text, empty for success, and the first error ends the reading
// with no data returned.
enum TColumn : uint8_t { kList, kName, kSymbol, kValence, kFlag, kComment, kColumns };
// In the order of TColumn, which indexes this array; the reader matches header cells against these
// names and the printer writes them.
constexpr std::array<std::string_view, kColumns> kColumnNames = {"list",    "name", "symbol",
                                                                 "valence", "flag", "comment"};
constexpr std::string_view kIonList = "ions";
constexpr std::string_view kFirstList = "first_comments";
constexpr std::string_view kSecondList = "second_comments";

// The editor's limits, in characters of the file (CP437 bytes).
constexpr size_t kMaxName = 12;
constexpr size_t kMaxSymbol = 7;
constexpr size_t kMaxComment = 35;

using TFields = std::vector<std::string>;

// Where each column is in a row, or -1 when the table has no such column.
struct TCsvHeader {
  // Needs one -1 for each column: an element left out would become 0, which means the first field
  // of the row.
  std::array<int, kColumns> index{-1, -1, -1, -1, -1, -1};
  // How many columns the first row names, and the last of them.
  size_t count = 0;
  // Views a name in kColumnNames, not the header's cells, whose vector is filled again by the next
  // record.
  std::string_view last;
};

// Changes ASCII letters only, whatever the locale, so the bytes of a longer UTF-8 character pass
// unchanged.
std::string Lower(std::string_view text) {
  std::string out(text);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return out;
}

// The result views `text` and must not outlive it.
std::string_view Trimmed(std::string_view text) {
  const size_t start = text.find_first_not_of(" \t");
  if (start == std::string_view::npos) return {};
  return text.substr(start, text.find_last_not_of(" \t") - start + 1);
}

// Case and surrounding blanks do not matter, so " Name " is the name column. An empty header cell
// matches no column and is refused, even at the end of the row.
std::string ReadHeader(const TFields& fields, TCsvHeader& header) {
  for (size_t i = 0; i < fields.size(); ++i) {
    const std::string name = Lower(Trimmed(fields[i]));
    size_t column = 0;
    while (column < kColumns && kColumnNames[column] != name) ++column;
    if (column == kColumns) {
      return FormatText(
          TrUtf8("the column \"%s\" is none of list, name, symbol, valence, flag, comment"),
          {VisibleText(fields[i])});
    }
    if (header.index[column] >= 0)
      return FormatText(TrUtf8("the column \"%s\" comes twice"), {name});
    header.index[column] = static_cast<int>(i);
    header.count = i + 1;
    header.last = kColumnNames[column];
  }
  if (header.index[kList] < 0) return TrUtf8("the first row names no \"list\" column");
  return {};
}

// A row shorter than the header and a column missing from the table both read as empty. The static
// string lets a reference be returned in that case too.
const std::string& Field(const TFields& fields, const TCsvHeader& header, TColumn column) {
  static const std::string kNone;
  const int index = header.index[column];
  return index >= 0 && static_cast<size_t>(index) < fields.size()
             ? fields[static_cast<size_t>(index)]
             : kNone;
}

// A field past the last column would be dropped unseen: most often the
// rest of a text that holds an unquoted comma. Empty ones, as spreadsheets
// may add, are no loss.
std::string NothingPastTheLastColumn(const TFields& fields, const TCsvHeader& header) {
  // With the header "list,comment" the count is 2, so the row "first_comments,Hello, world" is
  // refused for its field 3, " world".
  for (size_t i = header.count; i < fields.size(); ++i) {
    if (!Trimmed(fields[i]).empty()) {
      return FormatText(TrUtf8("field %1$s lies past the last column (%2$s); a text that holds a "
                               "comma is quoted"),
                        {std::to_string(i + 1), header.last});
    }
  }
  return {};
}

bool IsEmptyRow(const TFields& fields) {
  for (const std::string& field : fields)
    if (!Trimmed(field).empty()) return false;
  return true;
}

std::string CodeName(char32_t code) {
  // Room for the longest result: "U+", eight hex digits and the closing null make 11.
  char text[16];
  std::snprintf(text, sizeof text, "U+%04X", static_cast<unsigned>(code));
  return text;
}

// `utf8` as the file's CP437 bytes in `out`, every character kept exactly
// (controls such as tab and line breaks have no place), at most `maxLength`
// of them; else why not, naming the field as `what`.
std::string StoredText(const std::string& utf8, std::string_view what, size_t maxLength,
                       std::string& out) {
  out.clear();
  for (size_t i = 0; i < utf8.size();) {
    const std::optional<TUtf8Char> ch = DecodeUtf8At(utf8, i);
    if (!ch) return FormatText(TrUtf8("the %s is not valid UTF-8"), {what});
    const std::optional<uint8_t> byte = UnicodeToCp437(ch->Code);
    if (!byte)
      return FormatText(TrUtf8("the %s \"%s\" holds %s, a character that CLUB.DTA cannot hold"),
                        {what, VisibleText(utf8), CodeName(ch->Code)});
    out.push_back(static_cast<char>(*byte));
    i += ch->Length;
  }
  // Counted after conversion, because the limit is in CP437 bytes: "Käse" is 5 bytes in UTF-8 but
  // counts as 4.
  if (out.size() > maxLength)
    return FormatText(TrUtf8("the %s \"%s\" is longer than %d characters"),
                      {what, VisibleText(utf8), std::to_string(maxLength)});
  return {};
}

std::string WholeNumber(const std::string& field, std::string_view what, int low, int high,
                        int& out) {
  const std::string_view text = Trimmed(field);
  // Parsing stops at the first character that is no digit, so `end` has to be compared with the
  // end of the text; otherwise "2x" or "1.5" would pass as 2 or 1.
  const auto [end, fault] = std::from_chars(text.data(), text.data() + text.size(), out);
  if (text.empty() || fault != std::errc() || end != text.data() + text.size())
    return FormatText(TrUtf8("the %s \"%s\" is not a whole number"), {what, VisibleText(field)});
  if (out < low || out > high) {
    return FormatText(TrUtf8("the %s %d is outside %d to %d"),
                      {what, std::to_string(out), std::to_string(low), std::to_string(high)});
  }
  return {};
}

// A row of one list must leave the other list's columns empty, or what
// they hold would be lost without a word.
std::string OnlyColumns(const TFields& fields, const TCsvHeader& header,
                        std::initializer_list<TColumn> unused, std::string_view list) {
  // A column the table lacks reads as empty and passes, so a table of comments needs only the list
  // and comment columns.
  for (TColumn column : unused) {
    if (!Trimmed(Field(fields, header, column)).empty()) {
      return FormatText(TrUtf8("a row of %s has nothing in the %s column"),
                        {list, kColumnNames[column]});
    }
  }
  return {};
}

std::string ReadIonRow(const TFields& fields, const TCsvHeader& header, TIonCollection& ions) {
  if (std::string error = OnlyColumns(fields, header, {kComment}, kIonList); !error.empty())
    return error;
  std::string name, symbol;
  int valence = 0, flag = 0;
  const std::string& flagField = Field(fields, header, kFlag);
  // From here each step runs only while `error` is empty, so the first fault in the row is the one
  // reported. Blanks around a name or symbol are kept and count towards its length.
  std::string error = StoredText(Field(fields, header, kName), "name", kMaxName, name);
  if (error.empty())
    error = StoredText(Field(fields, header, kSymbol), "symbol", kMaxSymbol, symbol);
  if (error.empty() && (name.empty() || symbol.empty()))
    error = TrUtf8("an ion needs a name, a symbol and a valence from 1 to 4");
  if (error.empty()) error = WholeNumber(Field(fields, header, kValence), "valence", 1, 4, valence);
  // An empty or missing flag means 0, while an empty valence is refused by the step before.
  if (error.empty() && !Trimmed(flagField).empty())
    error = WholeNumber(flagField, "flag", 0, 1, flag);
  if (!error.empty()) return error;
  // Inserting at Count() appends, so the list keeps the order of the table's rows.
  TInsertResult result = ions.AtInsert(
      ions.Count(), std::make_unique<TIon>(name, symbol, static_cast<int16_t>(valence), flag == 1));
  return result.Added() ? std::string() : ListFullReason();
}

std::string ReadCommentRow(const TFields& fields, const TCsvHeader& header, std::string_view list,
                           TStringCollection& comments) {
  if (std::string error = OnlyColumns(fields, header, {kName, kSymbol, kValence, kFlag}, list);
      !error.empty())
    return error;
  std::string text;
  // Unlike an ion's name, an empty comment passes this check.
  if (std::string error = StoredText(Field(fields, header, kComment), "comment", kMaxComment, text);
      !error.empty())
    return error;
  TInsertResult result = comments.AtInsert(comments.Count(), NewStr(text));
  return result.Added() ? std::string() : ListFullReason();
}

std::string ReadRow(const TFields& fields, const TCsvHeader& header, TClubData& data) {
  // The list is found without regard to case or blanks, but the message below shows the cell as it
  // was written.
  const std::string list = Lower(Trimmed(Field(fields, header, kList)));
  if (list == kIonList) return ReadIonRow(fields, header, *data.Ions);
  if (list == kFirstList) return ReadCommentRow(fields, header, list, *data.FirstComments);
  if (list == kSecondList) return ReadCommentRow(fields, header, list, *data.SecondComments);
  return FormatText(TrUtf8("the list \"%s\" is none of ions, first_comments, second_comments"),
                    {VisibleText(Field(fields, header, kList))});
}

void WriteRow(TUtf8Out& out, std::initializer_list<std::string_view> fields) {
  bool first = true;
  for (std::string_view field : fields) {
    if (!first) out << ",";
    // The formula guard goes on before the CSV quoting; reading undoes them in reverse, with the
    // records split first and the guard taken off each cell after.
    out << std::string_view(CsvField(FormulaSafeCell(field)));
    first = false;
  }
  out << "\r\n";
}

// Indexed by the number of a TClubList value, so the order here has to follow that enum.
constexpr std::string_view kListOf[3] = {kIonList, kFirstList, kSecondList};

// The next record's cells as they were before `csv` made them safe for a
// spreadsheet.
bool NextCells(TCsvRecords& records, TFields& fields, std::string& error) {
  if (!records.Next(fields, error)) return false;
  // Applies to the header row as well, since it is read through this function too.
  for (std::string& field : fields) CellFromFormulaSafe(field);
  return true;
}

}  // namespace

TClubCsvPrinter::TClubCsvPrinter(std::ostream& out) : TClubPrinter(out) {
  WriteRow(out_, {kColumnNames[kList], kColumnNames[kName], kColumnNames[kSymbol],
                  kColumnNames[kValence], kColumnNames[kFlag], kColumnNames[kComment]});
}

void TClubCsvPrinter::IonRead(int, const TIonRecord& ion) {
  // The values follow the header's column order. The converted strings are temporaries that live
  // until the call ends, which is long enough for the views WriteRow takes.
  WriteRow(out_, {kIonList, Cp437ToUtf8(ion.Name), Cp437ToUtf8(ion.Symbol),
                  std::to_string(ion.Valence), std::to_string(ion.Flag), ""});
}

void TClubCsvPrinter::CommentRead(TClubList list, int, std::string_view text) {
  WriteRow(out_, {kListOf[static_cast<size_t>(list)], "", "", "", "", Cp437ToUtf8(text)});
}

TClubFromJson ClubFromCsv(std::string_view text) {
  auto data = std::make_unique<TClubData>();
  // All three lists must exist before the first row, as ReadRow dereferences them; a table with
  // only a header gives three empty lists.
  data->Ions = std::make_unique<TIonCollection>(kIonListDefaults.Limit, kIonListDefaults.Delta);
  data->FirstComments =
      std::make_unique<TStringCollection>(kCommentListDefaults.Limit, kCommentListDefaults.Delta);
  data->SecondComments =
      std::make_unique<TStringCollection>(kCommentListDefaults.Limit, kCommentListDefaults.Delta);

  TCsvRecords records(text);
  TFields fields;
  std::string error;
  TCsvHeader header;
  if (!NextCells(records, fields, error)) return {nullptr, TrUtf8("the table is empty")};
  if (error.empty()) error = ReadHeader(fields, header);
  // Testing `error` first means no record is read after a failure, so Row() below still refers to
  // the one that failed. A record can also arrive with `error` set, which is why the body tests it
  // again.
  while (error.empty() && NextCells(records, fields, error)) {
    if (error.empty()) error = NothingPastTheLastColumn(fields, header);
    if (error.empty() && !IsEmptyRow(fields)) error = ReadRow(fields, header, *data);
  }
  // The rows already taken in are freed with `data`, so a caller gets the whole table or nothing.
  if (!error.empty())
    return {nullptr, FormatText(TrUtf8("row %d: %s"), {std::to_string(records.Row()), error})};
  return {std::move(data), {}};
}
