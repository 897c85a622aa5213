// Plain text tables, padded by characters (every CP437 glyph is one column).
#include "tools/clubtool/club_table.h"

#include <algorithm>
#include <ostream>

namespace {

constexpr const char* kTitles[3] = {"Ions", "First comments", "Second comments"};

// Left-aligned `text` (CP437 bytes) in `width` columns.
void Cell(TUtf8Out& out, std::string_view text, size_t width) {
  out.Cp437(text);
  out.Spaces(width > text.size() ? width - text.size() : 0);
}

std::string DuplicatesText(uint8_t stored) {
  if (stored == 0) return "false";
  if (stored == 1) return "true";
  return "byte " + std::to_string(stored);
}

}  // namespace

TClubTablePrinter::TClubTablePrinter(std::ostream& out, const std::string& fileName,
                                     const TClubOutline& outline)
    : TClubPrinter(out),
      outline_(outline),
      nameWidth_(std::max<size_t>(4, outline.LongestName)),
      symbolWidth_(std::max<size_t>(6, outline.LongestSymbol)) {
  out_ << std::string_view(fileName) << "\n\n";
}

void TClubTablePrinter::ListBegins(TClubList list, const TListHead& head) {
  const auto at = static_cast<size_t>(list);
  if (list != TClubList::Ions) out_ << "\n";
  out_ << kTitles[at] << ": Count " << int64_t{head.Count} << ", Limit " << int64_t{head.Limit}
       << ", Delta " << int64_t{head.Delta} << ", Duplicates "
       << std::string_view(DuplicatesText(outline_.Duplicates[at])) << "\n";
  if (list == TClubList::Ions && head.Count == 0) {
    out_ << "  (no ions)\n";
  } else if (head.Count == 0) {
    out_ << "  (no comments)\n";
  } else if (list == TClubList::Ions) {
    out_ << "  Pos  ";
    Cell(out_, "Name", nameWidth_);
    out_ << "  ";
    Cell(out_, "Symbol", symbolWidth_);
    out_ << "  Valence  Flag\n";
  } else {
    out_ << "  Pos  Text\n";
  }
}

void TClubTablePrinter::IonRead(int index, const TIonRecord& ion) {
  out_.Right(index, 5);
  out_ << "  ";
  Cell(out_, ion.Name, nameWidth_);
  out_ << "  ";
  Cell(out_, ion.Symbol, symbolWidth_);
  out_ << "  ";
  out_.Right(ion.Valence, 7);
  out_ << "  ";
  out_.Right(ion.Flag, 4);
  out_ << "\n";
}

void TClubTablePrinter::CommentRead(TClubList, int index, std::string_view text) {
  out_.Right(index, 5);
  out_ << "  ";
  out_.Cp437(text);
  out_ << "\n";
}

void TClubTablePrinter::ListEnds(TClubList list, uint8_t, bool) {
  if (list == TClubList::Ions && outline_.IonsOutOfOrder)
    out_ << "  Note: the ion names are not in order; the editor sorts them when it reads the "
            "file.\n";
}

void TClubTablePrinter::FileEnds(int64_t trailingBytes) {
  out_ << "\nBytes after the third object: " << trailingBytes << "\n";
}
