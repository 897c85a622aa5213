// Plain text tables, padded by characters (every CP437 glyph is one column).
#include "tools/clubtool/club_table.h"

#include <algorithm>
#include <ostream>
#include <sstream>

#include "tools/clubtool/utf8_out.h"

namespace {

// Left-aligned `text` (CP437 bytes) in `width` columns.
void Cell(TUtf8Out& out, std::string_view text, size_t width) {
  out.Cp437(text);
  out.Spaces(width > text.size() ? width - text.size() : 0);
}

// A number right-aligned in `width` columns.
void Right(TUtf8Out& out, int64_t number, size_t width) {
  const std::string text = std::to_string(number);
  out.Spaces(width > text.size() ? width - text.size() : 0);
  out << std::string_view(text);
}

std::string DuplicatesText(uint8_t stored) {
  if (stored == 0) return "false";
  if (stored == 1) return "true";
  return "byte " + std::to_string(stored);
}

template <class List>
void Head(TUtf8Out& out, const char* title, const List& list) {
  out << title << ": Count " << int64_t{list.Count()} << ", Limit " << int64_t{list.Limit}
      << ", Delta " << int64_t{list.Delta} << ", Duplicates "
      << std::string_view(DuplicatesText(list.Duplicates)) << "\n";
}

void WriteCommentTable(TUtf8Out& out, const char* title, const TStringCollection& list) {
  Head(out, title, list);
  if (list.Count() == 0) {
    out << "  (no comments)\n";
    return;
  }
  out << "  Pos  Text\n";
  for (int i = 0; i < list.Count(); ++i) {
    Right(out, i, 5);
    out << "  ";
    out.Cp437(StrOf(list.At(i)));
    out << "\n";
  }
}

void WriteIonTable(TUtf8Out& out, const TIonCollection& ions) {
  Head(out, "Ions", ions);
  if (ions.Count() == 0) {
    out << "  (no ions)\n";
    return;
  }
  size_t nameWidth = 4, symbolWidth = 6;
  for (int i = 0; i < ions.Count(); ++i) {
    nameWidth = std::max(nameWidth, StrOf(ions.At(i)->Name.get()).size());
    symbolWidth = std::max(symbolWidth, StrOf(ions.At(i)->Symbol.get()).size());
  }
  out << "  Pos  ";
  Cell(out, "Name", nameWidth);
  out << "  ";
  Cell(out, "Symbol", symbolWidth);
  out << "  Valence  Flag\n";
  for (int i = 0; i < ions.Count(); ++i) {
    const TIon& ion = *ions.At(i);
    Right(out, i, 5);
    out << "  ";
    Cell(out, StrOf(ion.Name.get()), nameWidth);
    out << "  ";
    Cell(out, StrOf(ion.Symbol.get()), symbolWidth);
    out << "  ";
    Right(out, ion.Valence, 7);
    out << "  ";
    Right(out, ion.Flag, 4);
    out << "\n";
  }
}

}  // namespace

void WriteClubTables(std::ostream& stream, const std::string& fileName, const TClubData& data) {
  TUtf8Out out(stream);
  out.Cp437(fileName);
  out << "\n\n";
  WriteIonTable(out, *data.Ions);
  if (data.IonsOutOfOrder)
    out << "  Note: the ion names are not in order; the editor sorts them when it reads the "
           "file.\n";
  out << "\n";
  WriteCommentTable(out, "First comments", *data.FirstComments);
  out << "\n";
  WriteCommentTable(out, "Second comments", *data.SecondComments);
  out << "\nBytes after the third object: " << int64_t{data.TrailingBytes} << "\n";
}

std::string ClubTables(const std::string& fileName, const TClubData& data) {
  std::ostringstream out;
  WriteClubTables(out, fileName, data);
  return std::move(out).str();
}
