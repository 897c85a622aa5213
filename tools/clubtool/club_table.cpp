// Plain text tables, padded by characters (every CP437 glyph is one column).
#include "tools/clubtool/club_table.h"

#include <algorithm>
#include <ostream>

#include "tv/platform/translation.h"

namespace {

// Prints the lists of a data file as aligned text tables while a walk hands them over one item at
// a time. Column widths have to be known before the first row goes out, so the constructor takes
// them from an outline gathered beforehand and from the translated headings. ListBegins then
// writes a title and headings, IonRead and CommentRead write a row each, and ListEnds and FileEnds
// add the closing notes. The titles stand in the order of TClubList's values, because ListBegins
// uses the list as an index.
constexpr const char* kTitles[3] = {N_("Ions"), N_("First comments"), N_("Second comments")};

// The columns of the ion table: a heading, translated, over numbers at
// least as wide as the English heading.
struct TNumberColumn {
  const char* Heading;
  size_t Width;
};
constexpr TNumberColumn kPositionColumn{N_("Pos"), 5};
constexpr TNumberColumn kValenceColumn{N_("Valence"), 7};
constexpr TNumberColumn kFlagColumn{N_("Flag"), 4};

// Heading relies on this being no less than the translated heading's size, since it subtracts the
// one from the other as unsigned numbers.
size_t WidthOf(const TNumberColumn& column) {
  return std::max(column.Width, Tr(column.Heading).size());
}

// `heading` (CP437 bytes) right-aligned in the column's width.
void Heading(TUtf8Out& out, const TNumberColumn& column) {
  const std::string heading = Tr(column.Heading);
  out.Spaces(WidthOf(column) - heading.size());
  out.Cp437(heading);
}

// Left-aligned `text` (CP437 bytes) in `width` columns.
void Cell(TUtf8Out& out, std::string_view text, size_t width) {
  out.Cp437(text);
  // A text wider than the column is printed whole without padding; the test keeps the unsigned
  // subtraction from wrapping.
  out.Spaces(width > text.size() ? width - text.size() : 0);
}

// A stored byte other than 0 or 1 is shown as it is: 7 gives "byte 7".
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
      nameWidth_(std::max<size_t>(Tr("Name").size(), outline.LongestName)),
      symbolWidth_(std::max<size_t>(Tr("Symbol").size(), outline.LongestSymbol)),
      positionWidth_(WidthOf(kPositionColumn)),
      valenceWidth_(WidthOf(kValenceColumn)),
      flagWidth_(WidthOf(kFlagColumn)) {
  out_ << std::string_view(fileName) << "\n\n";
}

void TClubTablePrinter::ListBegins(TClubList list, const TListHead& head) {
  const auto at = static_cast<size_t>(list);
  if (list != TClubList::Ions) out_ << "\n";
  // The Duplicates byte comes from the outline, because the walk hands it over only in ListEnds,
  // after this line is printed.
  out_ << TrUtf8(kTitles[at]) << ": Count " << int64_t{head.Count} << ", Limit "
       << int64_t{head.Limit} << ", Delta " << int64_t{head.Delta} << ", Duplicates "
       << std::string_view(DuplicatesText(outline_.Duplicates[at])) << "\n";
  // An empty list gets a remark in place of the column headings, so no heading stands over
  // nothing.
  if (list == TClubList::Ions && head.Count == 0) {
    out_ << "  " << TrUtf8("(no ions)") << "\n";
  } else if (head.Count == 0) {
    out_ << "  " << TrUtf8("(no comments)") << "\n";
  } else if (list == TClubList::Ions) {
    Heading(out_, kPositionColumn);
    out_ << "  ";
    Cell(out_, Tr("Name"), nameWidth_);
    out_ << "  ";
    Cell(out_, Tr("Symbol"), symbolWidth_);
    out_ << "  ";
    Heading(out_, kValenceColumn);
    out_ << "  ";
    Heading(out_, kFlagColumn);
    out_ << "\n";
  } else {
    Heading(out_, kPositionColumn);
    out_ << "  " << TrUtf8("Text") << "\n";
  }
}

void TClubTablePrinter::IonRead(int index, const TIonRecord& ion) {
  out_.Right(index, positionWidth_);
  out_ << "  ";
  Cell(out_, ion.Name, nameWidth_);
  out_ << "  ";
  Cell(out_, ion.Symbol, symbolWidth_);
  out_ << "  ";
  out_.Right(ion.Valence, valenceWidth_);
  out_ << "  ";
  out_.Right(ion.Flag, flagWidth_);
  out_ << "\n";
}

void TClubTablePrinter::CommentRead(TClubList, int index, std::string_view text) {
  out_.Right(index, positionWidth_);
  out_ << "  ";
  out_.Cp437(text);
  out_ << "\n";
}

void TClubTablePrinter::ListEnds(TClubList list, uint8_t, bool) {
  // The outline has seen the names of the ions, so its finding is used here and the walk's own
  // arguments stay unnamed.
  if (list == TClubList::Ions && outline_.IonsOutOfOrder)
    out_ << "  "
         << TrUtf8(
                "Note: the ion names are not in order; the editor sorts them when it reads the "
                "file.")
         << "\n";
}

void TClubTablePrinter::FileEnds(int64_t trailingBytes) {
  out_ << "\n"
       << FormatText(TrUtf8("Bytes after the third object: %d"), {std::to_string(trailingBytes)})
       << "\n";
}
