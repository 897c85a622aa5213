// TDrawBuffer: one row of cells that a view fills and then writes with
// TView::WriteLine; and the helpers for texts with a ~hot key~.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "tv/platform/driver.h"

class TDrawBuffer {
 public:
  /// A row wide enough for any screen.
  TDrawBuffer() : cells_(kMaxWidth) {}

  /// Puts `count` copies of ch (ch 0 keeps each cell's character) with attr
  /// (attr 0 keeps each cell's attribute) from column `indent`.
  void MoveChar(int indent, uint8_t ch, uint8_t attr, int count);
  /// Puts the characters of text from `indent`; attr 0 keeps attributes.
  /// Returns the number of cells written.
  int MoveStr(int indent, std::string_view text, uint8_t attr);
  /// Puts a text whose ~marked~ parts are shown in `hotAttr`; the tildes
  /// themselves are not shown. Returns the number of cells written.
  int MoveCStr(int indent, std::string_view text, uint8_t attr, uint8_t hotAttr);
  void MoveBuf(int indent, const TCell* cells, int count);
  void PutChar(int indent, uint8_t ch);
  void PutAttribute(int indent, uint8_t attr);

  const TCell* Data() const { return cells_.data(); }
  TCell& operator[](int index) { return cells_[static_cast<size_t>(index)]; }

  static constexpr int kMaxWidth = 512;

 private:
  bool InRange(int index) const { return index >= 0 && index < kMaxWidth; }
  std::vector<TCell> cells_;
};

/// The length of a text as shown, without its tildes.
int CStrLen(std::string_view text);
/// The hot key of a text: the upper-cased first character after a '~', or 0.
char HotKey(std::string_view text);
/// Upper case of an ASCII letter; other bytes unchanged.
char UpCase(char ch);
