// Filling a row of cells.
#include "tv/views/draw_buffer.h"

// Fills one row of cells with characters and attributes, and measures texts in which '~' marks a
// highlighted part. Each write here is clipped: a column outside the row is skipped, so a start at
// a negative indent or a text running past the end is allowed. The two text writers return the
// columns the text takes, clipped ones included, so the result can be added to the indent.
void TDrawBuffer::MoveChar(int indent, uint8_t ch, uint8_t attr, int count) {
  for (int i = 0; i < count; ++i) {
    const int at = indent + i;
    if (!InRange(at)) continue;
    if (ch != 0) cells_[static_cast<size_t>(at)].ch = ch;
    if (attr != 0) cells_[static_cast<size_t>(at)].attr = attr;
  }
}

int TDrawBuffer::MoveStr(int indent, std::string_view text, uint8_t attr) {
  int written = 0;
  for (char c : text) {
    const int at = indent + written;
    if (InRange(at)) {
      cells_[static_cast<size_t>(at)].ch = static_cast<uint8_t>(c);
      if (attr != 0) cells_[static_cast<size_t>(at)].attr = attr;
    }
    ++written;
  }
  return written;
}

int TDrawBuffer::MoveCStr(int indent, std::string_view text, uint8_t attr, uint8_t hotAttr) {
  int written = 0;
  bool hot = false;
  for (char c : text) {
    if (c == '~') {
      hot = !hot;
      continue;
    }
    const int at = indent + written;
    if (InRange(at)) {
      // The whole cell is replaced, so unlike in MoveStr an attribute of 0 is stored as it is.
      cells_[static_cast<size_t>(at)] = TCell{static_cast<uint8_t>(c), hot ? hotAttr : attr};
    }
    ++written;
  }
  return written;
}

void TDrawBuffer::MoveBuf(int indent, const TCell* cells, int count) {
  for (int i = 0; i < count; ++i) {
    const int at = indent + i;
    if (InRange(at)) cells_[static_cast<size_t>(at)] = cells[i];
  }
}

void TDrawBuffer::PutChar(int indent, uint8_t ch) {
  if (InRange(indent)) cells_[static_cast<size_t>(indent)].ch = ch;
}

void TDrawBuffer::PutAttribute(int indent, uint8_t attr) {
  if (InRange(indent)) cells_[static_cast<size_t>(indent)].attr = attr;
}

int CStrLen(std::string_view text) {
  int length = 0;
  for (char c : text) {
    if (c != '~') ++length;
  }
  return length;
}

char UpCase(char ch) {
  return (ch >= 'a' && ch <= 'z') ? static_cast<char>(ch - 'a' + 'A') : ch;
}

char HotKey(std::string_view text) {
  const size_t at = text.find('~');
  // A tilde that ends the text has no character after it and gives 0; "E~x~it" gives 'X'.
  if (at == std::string_view::npos || at + 1 >= text.size()) return 0;
  return UpCase(text[at + 1]);
}
