// The ion list editor's list box and the text of its items.
#include "edit/ion_list_box.h"

#include <algorithm>
#include <string_view>

namespace {

constexpr size_t kNameColumns = 12;
constexpr size_t kSymbolColumns = 7;

void AppendPadded(std::string& text, std::string_view field, size_t columns) {
  text += field;
  if (field.size() < columns) text.append(columns - field.size(), ' ');
  text += ' ';
}

}  // namespace

std::string IonItemText(const TIon& ion, size_t width) {
  std::string text;
  AppendPadded(text, StrOf(ion.Name.get()), kNameColumns);
  AppendPadded(text, StrOf(ion.Symbol.get()), kSymbolColumns);
  const std::string valence = std::to_string(ion.Valence) + (ion.Flag != 0 ? '+' : '-');
  // A stored valence may have up to six characters; it is never cut, since
  // a cut number reads as another number.
  if (text.size() + valence.size() > width && width >= valence.size()) {
    text.resize(width - valence.size());
  }
  return text + valence;
}

TIonListBox::TIonListBox(const TRect& bounds, uint16_t numCols, TScrollBar* vScrollBar,
                         const TIonList* ions)
    : TListBox(bounds, numCols, vScrollBar), ions_(ions) {
  NewList(nullptr);
}

std::string TIonListBox::GetText(int item, int maxLen) {
  if (ions_ == nullptr || item < 0 || item >= ions_->Count() || maxLen <= 0) return "";
  const TIon* ion = ions_->At(item);
  if (ion == nullptr) return "";
  // A column shows its text between a blank and the divider.
  const int shown = HScrollBar == nullptr ? std::min(maxLen, ColumnWidth() - 2) : maxLen;
  std::string text = IonItemText(*ion, static_cast<size_t>(std::max(shown, 1)));
  if (text.size() > static_cast<size_t>(maxLen)) text.resize(static_cast<size_t>(maxLen));
  return text;
}

void TIonListBox::NewList(TStringCollection* /*list*/) {
  TListBox::NewList(nullptr);
  SetRange(ItemCount());
  if (Range > 0) FocusItem(0);
  DrawView();
}
