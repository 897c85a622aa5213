// The ion list editor's list box and the text of its items.
#include "edit/ion_list_box.h"

#include <algorithm>
#include <string_view>

#include "edit/comment_list_box.h"
#include "edit/ion_columns.h"

namespace {

constexpr char kCutMark = '\x10';  // the right-pointing triangle, as lists mark a cut

void AppendPadded(std::string& text, std::string_view field, size_t columns) {
  text += field;
  if (field.size() < columns) text.append(columns - field.size(), ' ');
  text += ' ';
}

// The first letters of `name` and the mark, in `columns` in all.
std::string MarkedCut(std::string_view name, size_t columns) {
  if (columns == 0) return "";
  return std::string(name.substr(0, std::min(name.size(), columns - 1))) + kCutMark;
}

// The narrowest column that shows a whole ion as the dialog takes it: a
// letter of the name, the mark, a blank, the symbol, a blank, "4+".
constexpr int kNarrowestColumn = 3 + static_cast<int>(kIonSymbolColumns) + 1 + 2;

}  // namespace

std::string IonItemText(const TIon& ion, size_t width) {
  const std::string_view name = StrOf(ion.Name.get());
  const std::string_view symbol = StrOf(ion.Symbol.get());
  // A stored valence may have up to six characters; it is never cut, since
  // a cut number reads as another number.
  const std::string valence = std::to_string(ion.Valence) + (ion.Flag != 0 ? '+' : '-');
  std::string text;
  AppendPadded(text, name, kIonNameColumns);
  AppendPadded(text, symbol, kIonSymbolColumns);
  if (text.size() + valence.size() <= width) return text + valence;
  // Too narrow: the blanks after the symbol give way first, one kept, so
  // that the symbols stay in their column.
  const size_t symbolEnd = std::max(name.size(), kIonNameColumns) + 1 + symbol.size();
  if (symbolEnd + 1 + valence.size() <= width) {
    text.resize(width - valence.size());
    return text + valence;
  }
  // Then the symbol and the valence close up at the right, a blank apart,
  // and the name gives way before them. A cut symbol would run into the
  // valence and read as another formula, so it is never cut.
  const std::string formula =
      symbol.empty() ? valence : std::string(symbol).append(" ").append(valence);
  if (formula.size() + 3 <= width) {  // a letter of the name, the mark, a blank
    const size_t nameColumns = width - formula.size() - 1;
    std::string shown =
        name.size() <= nameColumns ? std::string(name) : MarkedCut(name, nameColumns);
    shown.resize(nameColumns, ' ');
    return shown + ' ' + formula;
  }
  // Not even the formula fits: the name alone, marked as not the whole.
  return MarkedCut(name, width);
}

TIonListBox::TIonListBox(const TRect& bounds, uint16_t numCols, TScrollBar* vScrollBar,
                         const TIonList* ions)
    : TListBox(bounds, numCols, vScrollBar), ions_(ions), designedColumns_(NumCols) {
  NumCols = FittingColumns();
  NewList(nullptr);
}

uint16_t TIonListBox::FittingColumns() const {
  return ColumnsFitting(designedColumns_, Size.x, kNarrowestColumn);
}

void TIonListBox::ChangeBounds(const TRect& bounds) {
  SetBounds(bounds);
  NumCols = FittingColumns();
  TListBox::ChangeBounds(bounds);
  // Fewer columns show fewer items: the first shown is brought back so
  // that the view ends with the list, not with empty rows.
  SetRange(Range);
}

std::string TIonListBox::GetText(int item, int maxLen) {
  if (ions_ == nullptr || item < 0 || item >= ions_->Count() || maxLen <= 0) return "";
  const TIon* ion = ions_->At(item);
  if (ion == nullptr) return "";
  // A column shows its text between a blank and the divider.
  const int shown = HScrollBar == nullptr ? std::min(maxLen, ItemTextWidth(item)) : maxLen;
  std::string text = IonItemText(*ion, static_cast<size_t>(std::max(shown, 1)));
  if (text.size() > static_cast<size_t>(maxLen)) text.resize(static_cast<size_t>(maxLen));
  return text;
}

std::string TIonListBox::SearchText(int item) {
  const TIon* ion = item >= 0 && item < ItemCount() ? ions_->At(item) : nullptr;
  return ion != nullptr ? IonItemText(*ion) : "";
}

std::string TIonListBox::FallbackSearchText(int item) {
  const TIon* ion = item >= 0 && item < ItemCount() ? ions_->At(item) : nullptr;
  return ion != nullptr ? std::string(StrOf(ion->Symbol.get())) : "";
}

void TIonListBox::NewList(TStringCollection* /*list*/) {
  TListBox::NewList(nullptr);
  SetRange(ItemCount());
  if (Range > 0) FocusItem(0);
  DrawView();
}
