// The ion list editor's list box and the text of its items.
#include "edit/ion_list_box.h"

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

std::string IonItemText(const TIon& ion) {
  std::string text;
  AppendPadded(text, StrOf(ion.Name.get()), kNameColumns);
  AppendPadded(text, StrOf(ion.Symbol.get()), kSymbolColumns);
  text += std::to_string(ion.Valence);
  text += ion.Flag != 0 ? '+' : '-';
  return text;
}

TIonListBox::TIonListBox(const TRect& bounds, uint16_t numCols, TScrollBar* vScrollBar,
                         const TIonCollection* ions)
    : TListBox(bounds, numCols, vScrollBar), ions_(ions) {}

std::string TIonListBox::GetText(int item, int maxLen) {
  if (ions_ == nullptr || item < 0 || item >= ions_->Count() || ions_->At(item) == nullptr ||
      maxLen <= 0)
    return TListBox::GetText(item, maxLen);
  std::string text = IonItemText(*ions_->At(item));
  if (text.size() > static_cast<size_t>(maxLen)) text.resize(static_cast<size_t>(maxLen));
  return text;
}
