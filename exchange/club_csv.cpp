// The club lists as a CSV table and back. Rows are checked against what the
// editor can hold, so that a table from a spreadsheet never makes a file
// the editor would have to refuse or cut.
#include "exchange/club_csv.h"

#include <array>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <optional>
#include <ostream>
#include <vector>

#include "exchange/csv_dialect.h"
#include "exchange/csv_formula.h"
#include "exchange/csv_records.h"
#include "exchange/list_defaults.h"
#include "exchange/list_rules.h"
#include "io/visible_text.h"
#include "tv/platform/cp437.h"
#include "tv/platform/translation.h"

namespace {

enum TColumn : uint8_t { kList, kName, kSymbol, kValence, kFlag, kComment, kColumns };
constexpr std::array<std::string_view, kColumns> kColumnNames = {"list",    "name", "symbol",
                                                                 "valence", "flag", "comment"};
constexpr std::string_view kIonList = "ions";
constexpr std::string_view kFirstList = "first_comments";
constexpr std::string_view kSecondList = "second_comments";

using TFields = std::vector<std::string>;

// Where each column is in a row, or -1 when the table has no such column.
// Columns the header leaves unnamed (a spreadsheet's trailing separators)
// must stay empty: whatever they held would be lost.
struct TCsvHeader {
  std::array<int, kColumns> index{-1, -1, -1, -1, -1, -1};
  std::vector<bool> named;
};

std::string Lower(std::string_view text) {
  std::string out(text);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return out;
}

std::string_view Trimmed(std::string_view text) {
  const size_t start = text.find_first_not_of(" \t");
  if (start == std::string_view::npos) return {};
  return text.substr(start, text.find_last_not_of(" \t") - start + 1);
}

std::string ReadHeader(const TFields& fields, TCsvHeader& header) {
  for (size_t i = 0; i < fields.size(); ++i) {
    const std::string name = Lower(Trimmed(fields[i]));
    header.named.push_back(!name.empty());
    if (name.empty()) continue;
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
  }
  if (header.index[kList] < 0) return TrUtf8("the first row names no \"list\" column");
  return {};
}

// A field beyond the header, or under a column it leaves unnamed, has no
// place in the lists: refused unless empty.
std::string ListFullReason() {
  return FormatText(TrUtf8("the list is full: it holds %s items at most"),
                    {std::to_string(MaxCollectionSize)});
}

// The name of the column the first row names last.
std::string_view LastColumn(const TCsvHeader& header) {
  int last = -1;
  std::string_view name;
  for (size_t column = 0; column < kColumns; ++column) {
    if (header.index[column] > last) {
      last = header.index[column];
      name = kColumnNames[column];
    }
  }
  return name;
}

std::string UnnamedFields(const TFields& fields, const TCsvHeader& header) {
  for (size_t i = 0; i < fields.size(); ++i) {
    const bool named = i < header.named.size() && header.named[i];
    if (named || Trimmed(fields[i]).empty()) continue;
    // Past the last column, most often the rest of a text that holds an
    // unquoted comma.
    if (i >= header.named.size()) {
      return FormatText(TrUtf8("field %1$s lies past the last column (%2$s); a text that holds a "
                               "comma is quoted"),
                        {std::to_string(i + 1), LastColumn(header)});
    }
    return FormatText(TrUtf8("field %s stands in no column the first row names, and would be lost"),
                      {std::to_string(i + 1)});
  }
  return {};
}

const std::string& Field(const TFields& fields, const TCsvHeader& header, TColumn column) {
  static const std::string kNone;
  const int index = header.index[column];
  return index >= 0 && static_cast<size_t>(index) < fields.size()
             ? fields[static_cast<size_t>(index)]
             : kNone;
}

bool IsEmptyRow(const TFields& fields) {
  for (const std::string& field : fields)
    if (!Trimmed(field).empty()) return false;
  return true;
}

std::string CodeName(char32_t code) {
  char text[16];
  std::snprintf(text, sizeof text, "U+%04X", static_cast<unsigned>(code));
  return text;
}

// Whether every byte of `text` is printable ASCII, which CP437 holds as the
// same byte: most texts are, and are then taken as they are.
bool IsPrintableAscii(std::string_view text) {
  bool printable = true;
  for (char c : text) printable &= c >= 0x20 && c < 0x7F;
  return printable;
}

// `utf8` as the file's CP437 bytes in `out`, every character kept exactly
// (controls such as tab and line breaks have no place), at most as many as
// the file holds; else why not, naming the field as `what`. The apostrophe
// that `csv` puts before a formula-like text is taken away again
// (CellFromFormulaSafe), so that a table printed and read back gives the
// same bytes.
std::string StoredText(const std::string& field, std::string_view what, std::string& out) {
  std::string_view utf8 = field;
  if (IsFormulaSafeCell(utf8)) utf8.remove_prefix(1);
  if (IsPrintableAscii(utf8)) {
    out = utf8;
  } else {
    out.clear();
    for (size_t i = 0; i < utf8.size();) {
      const std::optional<TUtf8Char> ch = DecodeUtf8At(utf8, i);
      if (!ch) return FormatText(TrUtf8("the %s is not valid UTF-8"), {what});
      const std::optional<uint8_t> byte = UnicodeToCp437(ch->Code);
      if (!byte)
        return FormatText(TrUtf8("the %s \"%s\" holds %s, a character that CLUB.DTA cannot hold"),
                          {what, VisibleText(field), CodeName(ch->Code)});
      out.push_back(static_cast<char>(*byte));
      i += ch->Length;
    }
  }
  if (out.size() > TStr::kMaxLength)
    return FormatText(TrUtf8("the %s \"%s\" is longer than %d characters"),
                      {what, VisibleText(field), std::to_string(TStr::kMaxLength)});
  return {};
}

std::string WholeNumber(const std::string& field, std::string_view what, int low, int high,
                        int& out) {
  const std::string_view text = Trimmed(field);
  const auto [end, fault] = std::from_chars(text.data(), text.data() + text.size(), out);
  if (text.empty() || fault == std::errc::invalid_argument || end != text.data() + text.size())
    return FormatText(TrUtf8("the %s \"%s\" is not a whole number"), {what, VisibleText(field)});
  if (fault != std::errc() || out < low || out > high) {
    return FormatText(TrUtf8("the %s %d is outside %d to %d"),
                      {what, VisibleText(text), std::to_string(low), std::to_string(high)});
  }
  return {};
}

// A row of one list must leave the other list's columns empty, or what
// they hold would be lost without a word.
std::string OnlyColumns(const TFields& fields, const TCsvHeader& header,
                        std::initializer_list<TColumn> unused, std::string_view list) {
  for (TColumn column : unused) {
    if (!Trimmed(Field(fields, header, column)).empty()) {
      return FormatText(TrUtf8("a row of %s has nothing in the %s column"),
                        {list, kColumnNames[column]});
    }
  }
  return {};
}

// The reading of the rows after the header, into the three lists, with the
// rules every description is read by (list_rules.h).
class TCsvReader {
 public:
  TCsvReader(const TCsvHeader& header, TClubData& data, const std::array<bool, 3>& duplicates,
             TReadingWarnings& warnings)
      : header_(header),
        data_(data),
        warnings_(warnings),
        ions_{duplicates[0], "name"},
        first_{duplicates[1], "comment"},
        second_{duplicates[2], "comment"} {}

  std::string ReadRow(const TFields& fields, int row) {
    row_ = row;
    if (std::string error = UnnamedFields(fields, header_); !error.empty()) return error;
    const std::string list = Lower(Trimmed(Field(fields, header_, kList)));
    if (list == kIonList) return ReadIonRow(fields);
    if (list == kFirstList) return ReadCommentRow(fields, list, *data_.FirstComments, first_);
    if (list == kSecondList) return ReadCommentRow(fields, list, *data_.SecondComments, second_);
    return FormatText(TrUtf8("the list \"%s\" is none of ions, first_comments, second_comments"),
                      {VisibleText(Field(fields, header_, kList))});
  }

 private:
  std::string Place() const { return FormatText(TrUtf8("row %s"), {std::to_string(row_)}); }

  std::string ReadIonRow(const TFields& fields) {
    if (std::string error = OnlyColumns(fields, header_, {kComment}, kIonList); !error.empty())
      return error;
    std::string name, symbol;
    int valence = 0, flag = 0;
    const std::string& flagField = Field(fields, header_, kFlag);
    std::string error = StoredText(Field(fields, header_, kName), "name", name);
    if (error.empty()) error = StoredText(Field(fields, header_, kSymbol), "symbol", symbol);
    if (error.empty())
      error =
          WholeNumber(Field(fields, header_, kValence), "valence", INT16_MIN, INT16_MAX, valence);
    if (error.empty() && !Trimmed(flagField).empty())
      error = WholeNumber(flagField, "flag", 0, 1, flag);
    if (error.empty()) error = ions_.Add(name, Place());
    if (!error.empty()) return error;
    WarnOfIon(warnings_, Place(), name, symbol, valence);
    TInsertResult result = data_.Ions->AtInsert(
        data_.Ions->Count(),
        std::make_unique<TIon>(name, symbol, static_cast<int16_t>(valence), flag == 1));
    return result.Added() ? std::string() : ListFullReason();
  }

  std::string ReadCommentRow(const TFields& fields, std::string_view list,
                             TStringCollection& comments, TEntryNames& seen) {
    if (std::string error = OnlyColumns(fields, header_, {kName, kSymbol, kValence, kFlag}, list);
        !error.empty())
      return error;
    std::string text;
    std::string error = StoredText(Field(fields, header_, kComment), "comment", text);
    if (error.empty()) error = seen.Add(text, Place());
    if (!error.empty()) return error;
    WarnOfComment(warnings_, Place(), text);
    TInsertResult result = comments.AtInsert(comments.Count(), NewStr(text));
    return result.Added() ? std::string() : ListFullReason();
  }

  const TCsvHeader& header_;
  TClubData& data_;
  TReadingWarnings& warnings_;
  int row_ = 0;
  TEntryNames ions_, first_, second_;
};

void WriteRow(TUtf8Out& out, std::initializer_list<std::string_view> fields) {
  bool first = true;
  for (std::string_view field : fields) {
    if (!first) out << ",";
    out << std::string_view(CsvField(FormulaSafeCell(field)));
    first = false;
  }
  out << "\r\n";
}

// A text of the file (CP437) as a CSV field, straight into the output: the
// rule of CsvField, told from the CP437 bytes, since no byte but the comma,
// the quote and the blank stands for a character that needs quoting (line
// breaks are shown as their CP437 glyphs).
// Sixteen bytes at once, in the compilers' portable vector type: a search
// for each of the two characters in turn took longer than all the rest of
// the printing.
using TBytes16 = unsigned char __attribute__((vector_size(16)));

bool HoldsCommaOrQuote(std::string_view bytes) {
  TBytes16 found{};
  size_t at = 0;
  for (; at + 16 <= bytes.size(); at += 16) {
    TBytes16 v;
    std::memcpy(&v, bytes.data() + at, 16);
    found |= reinterpret_cast<TBytes16>((v == ',') | (v == '"'));
  }
  uint64_t halves[2];
  std::memcpy(halves, &found, sizeof halves);
  if ((halves[0] | halves[1]) != 0) return true;
  for (; at < bytes.size(); ++at)
    if (bytes[at] == ',' || bytes[at] == '"') return true;
  return false;
}

bool NeedsQuotes(std::string_view bytes) {
  if (bytes.empty()) return false;
  return bytes.front() == ' ' || bytes.back() == ' ' || HoldsCommaOrQuote(bytes);
}

// A text that a spreadsheet would take as a formula gets an apostrophe in
// front (FormulaSafeCell). Only = + - @ count here: a tab or a carriage
// return byte of the file stands for a glyph and is printed as one.
bool BeginsAsFormula(std::string_view bytes) {
  const size_t first = bytes.find_first_not_of('\'');
  return first != std::string_view::npos &&
         std::string_view("=+-@").find(bytes[first]) != std::string_view::npos;
}

void WriteTextField(TUtf8Out& out, std::string_view bytes) {
  const bool quote = NeedsQuotes(bytes);
  const std::string_view apostrophe = BeginsAsFormula(bytes) ? "'" : "";
  if (!quote) {
    out << apostrophe;
    out.Cp437(bytes);
    return;
  }
  out << "\"" << apostrophe;
  for (size_t quoteAt; (quoteAt = bytes.find('"')) != std::string_view::npos;) {
    out.Cp437(bytes.substr(0, quoteAt));
    out << "\"\"";
    bytes.remove_prefix(quoteAt + 1);
  }
  out.Cp437(bytes);
  out << "\"";
}

constexpr std::string_view kListOf[3] = {kIonList, kFirstList, kSecondList};

}  // namespace

TClubCsvPrinter::TClubCsvPrinter(std::ostream& out) : TClubPrinter(out) {
  WriteRow(out_, {kColumnNames[kList], kColumnNames[kName], kColumnNames[kSymbol],
                  kColumnNames[kValence], kColumnNames[kFlag], kColumnNames[kComment]});
}

// Each row goes field by field into the output buffer, with no text made
// on the way: the lists may hold tens of thousands of rows.
void TClubCsvPrinter::IonRead(int, const TIonRecord& ion) {
  out_ << kIonList << ",";
  WriteTextField(out_, ion.Name);
  out_ << ",";
  WriteTextField(out_, ion.Symbol);
  out_ << "," << int64_t{ion.Valence} << "," << int64_t{ion.Flag} << ",\r\n";
}

void TClubCsvPrinter::CommentRead(TClubList list, int, std::string_view text) {
  out_ << kListOf[static_cast<size_t>(list)] << ",,,,,";
  WriteTextField(out_, text);
  out_ << "\r\n";
}

TClubFromJson ClubFromCsv(std::string_view bytes, const std::array<bool, 3>& duplicates) {
  auto data = std::make_unique<TClubData>();
  data->Ions = std::make_unique<TIonCollection>(kIonListDefaults.Limit, kIonListDefaults.Delta);
  data->FirstComments =
      std::make_unique<TStringCollection>(kCommentListDefaults.Limit, kCommentListDefaults.Delta);
  data->SecondComments =
      std::make_unique<TStringCollection>(kCommentListDefaults.Limit, kCommentListDefaults.Delta);

  // A spreadsheet's "Unicode text" is UTF-16, marked so: read as a code
  // page, each of its letters would be two.
  if (bytes.starts_with("\xFF\xFE") || bytes.starts_with("\xFE\xFF")) {
    TClubFromJson refused;
    refused.Error = TrUtf8("the file is UTF-16, which is not read; save it as CSV UTF-8");
    return refused;
  }
  // UTF-8 is read where it stands; only another code page is converted.
  std::string converted;
  std::optional<std::string_view> text = AsUtf8(bytes);
  if (!text) {
    converted = Windows1252ToUtf8(bytes);
    text = converted;
  }
  TCsvRecords records(*text, FindSeparator(*text));
  TFields fields;
  std::string error;
  TCsvHeader header;
  TClubFromJson lists;
  if (!converted.empty())
    lists.Notice = TrUtf8("the file is not UTF-8; it was read as Windows-1252");
  if (!records.Next(fields, error)) {
    lists.Error = TrUtf8("the table is empty");
    return lists;
  }
  if (error.empty()) error = ReadHeader(fields, header);
  data->Ions->Duplicates = duplicates[0] ? 1 : 0;
  data->FirstComments->Duplicates = duplicates[1] ? 1 : 0;
  data->SecondComments->Duplicates = duplicates[2] ? 1 : 0;
  TCsvReader reader(header, *data, duplicates, lists.Warnings);
  while (error.empty() && records.Next(fields, error)) {
    if (error.empty() && !IsEmptyRow(fields)) error = reader.ReadRow(fields, records.Row());
  }
  if (!error.empty()) {
    lists.Error = FormatText(TrUtf8("row %1$s: %2$s"), {std::to_string(records.Row()), error});
    return lists;
  }
  lists.Data = std::move(data);
  return lists;
}
