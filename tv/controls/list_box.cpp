// The list box: a list viewer over a string list it does not own.
#include "tv/controls/list_box.h"

#include <algorithm>
#include <cstring>

TListBox::TListBox(const TRect& bounds, uint16_t numCols, TScrollBar* vScrollBar)
    : TListViewer(bounds, numCols, nullptr, vScrollBar) {
  FindsByTyping = true;
  SetRange(0);
}

TListBox::TListBox(TStream& stream) : TListViewer(stream) {
  FindsByTyping = true;
  // Whatever range was stored, there is no list to show yet.
  SetRange(0);
}

void TListBox::Store(TStream& stream) const {
  TListViewer::Store(stream);
}

void TListBox::GetData(void* record) {
  TListBoxRec rec;
  rec.List = list_;
  rec.Selection = static_cast<int16_t>(std::clamp(Focused, 0, static_cast<int>(INT16_MAX)));
  std::memcpy(record, &rec, sizeof rec);
}

void TListBox::SetData(const void* record) {
  TListBoxRec rec;
  std::memcpy(&rec, record, sizeof rec);
  NewList(rec.List);
  FocusItemNum(rec.Selection);
}

std::string TListBox::GetText(int item, int maxLen) {
  // The list may have changed behind the box's back: only items it still
  // holds are read.
  if (list_ == nullptr || item < 0 || item >= list_->Count() || maxLen <= 0) return "";
  const std::string_view text = StrOf(list_->At(item));
  return std::string(text.substr(0, static_cast<size_t>(maxLen)));
}

void TListBox::NewList(TStringCollection* list) {
  list_ = list;
  Focused = 0;
  TopItem = 0;
  SetRange(list_ != nullptr ? list_->Count() : 0);
  if (Range > 0) FocusItem(0);
  DrawView();
}
