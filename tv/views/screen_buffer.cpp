// The screen picture shared by all views.
#include "tv/views/screen_buffer.h"

#include <algorithm>

void TScreenBuffer::Resize(TPoint size) {
  // A negative side counts as 0, so the product below cannot turn into a huge cell count.
  size_ = {std::max(size.x, 0), std::max(size.y, 0)};
  // The old picture is dropped, since with a new width the same index means another place.
  cells_.assign(static_cast<size_t>(size_.x) * static_cast<size_t>(size_.y), TCell{});
}

void TScreenBuffer::Clear() {
  std::fill(cells_.begin(), cells_.end(), TCell{' ', 0x07});
}

std::string TScreenBuffer::RowText(int y) const {
  std::string text;
  if (y < 0 || y >= size_.y) return text;
  for (int x = 0; x < size_.x; ++x) text += static_cast<char>(At(x, y).ch);
  return text;
}

TScreenBuffer& ScreenBuffer() {
  static TScreenBuffer buffer;
  return buffer;
}
