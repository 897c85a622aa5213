// Plain text tables, padded by characters (every CP437 glyph is one column).
#include "tools/clubtool/club_table.h"

#include <algorithm>
#include <ostream>
#include <sstream>
#include <vector>

#include "tv/platform/cp437.h"

namespace {

// Left-aligned `text` (CP437 bytes) in `width` columns, as UTF-8.
std::string Cell(std::string_view text, size_t width) {
  return Cp437ToUtf8(text) + std::string(width > text.size() ? width - text.size() : 0, ' ');
}

std::string Right(const std::string& text, size_t width) {
  return std::string(width > text.size() ? width - text.size() : 0, ' ') + text;
}

std::string DuplicatesText(uint8_t stored) {
  if (stored == 0) return "false";
  if (stored == 1) return "true";
  return "byte " + std::to_string(stored);
}

template <class List>
std::string Head(const char* title, const List& list) {
  return std::string(title) + ": Count " + std::to_string(list.Count()) + ", Limit " +
         std::to_string(list.Limit) + ", Delta " + std::to_string(list.Delta) + ", Duplicates " +
         DuplicatesText(list.Duplicates) + "\n";
}

void StreamComments(std::ostream& out, const char* title, const TStringCollection& list) {
  out << Head(title, list);
  if (list.Count() == 0) {
    out << "  (no comments)\n";
    return;
  }
  out << "  Pos  Text\n";
  for (int i = 0; i < list.Count(); ++i) {
    out << Right(std::to_string(i), 5) << "  " << Cp437ToUtf8(StrOf(list.At(i))) << "\n";
  }
}

}  // namespace

void WriteClubTables(std::ostream& out, const std::string& fileName, const TClubData& data) {
  out << Cp437ToUtf8(fileName) << "\n\n";
  const TIonCollection& ions = *data.Ions;
  out << Head("Ions", ions);
  if (ions.Count() == 0) {
    out << "  (no ions)\n";
  } else {
    size_t nameWidth = 4, symbolWidth = 6;
    for (int i = 0; i < ions.Count(); ++i) {
      nameWidth = std::max(nameWidth, StrOf(ions.At(i)->Name.get()).size());
      symbolWidth = std::max(symbolWidth, StrOf(ions.At(i)->Symbol.get()).size());
    }
    out << "  Pos  " << Cell("Name", nameWidth) << "  " << Cell("Symbol", symbolWidth)
        << "  Valence  Flag\n";
    for (int i = 0; i < ions.Count(); ++i) {
      const TIon& ion = *ions.At(i);
      out << Right(std::to_string(i), 5) << "  " << Cell(StrOf(ion.Name.get()), nameWidth) << "  "
          << Cell(StrOf(ion.Symbol.get()), symbolWidth) << "  "
          << Right(std::to_string(ion.Valence), 7) << "  " << Right(std::to_string(ion.Flag), 4)
          << "\n";
    }
  }
  if (data.IonsOutOfOrder)
    out << "  Note: the ion names are not in order; the editor sorts them when it reads the "
           "file.\n";
  out << "\n";
  StreamComments(out, "First comments", *data.FirstComments);
  out << "\n";
  StreamComments(out, "Second comments", *data.SecondComments);
  out << "\nBytes after the third object: " << data.TrailingBytes << "\n";
}

std::string ClubTables(const std::string& fileName, const TClubData& data) {
  std::ostringstream out;
  WriteClubTables(out, fileName, data);
  return std::move(out).str();
}
