// How the terminal shows a cell: its character as the bytes sent for it and
// its attribute as a pen (colours and modes). The tables are built once per
// terminal, from its capabilities and the locale.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "tv/platform/driver.h"

// What the terminal needs to be told about a cell besides its character.
constexpr uint8_t kPenBold = 1;
constexpr uint8_t kPenDim = 2;
constexpr uint8_t kPenReverse = 4;
constexpr uint8_t kPenUnderline = 8;

struct TPen {
  int16_t fg = -1;  // terminal colour number; -1 the terminal's own
  int16_t bg = -1;
  uint8_t modes = 0;  // kPenBold, kPenDim, kPenReverse, kPenUnderline
  bool acs = false;   // drawn from the alternate character set
  friend bool operator==(const TPen&, const TPen&) = default;
};

/// A cell's character as the bytes sent for it.
struct TGlyph {
  std::array<char, 4> bytes{};
  uint8_t length = 0;
  bool acs = false;
  std::string_view Text() const { return {bytes.data(), length}; }
};

struct TTerminalLook {
  std::array<TGlyph, 256> glyph{};
  std::array<TPen, 256> pen{};

  TPen PenOf(const TCell& cell) const {
    TPen result = pen[cell.attr];
    result.acs = glyph[cell.ch].acs;
    return result;
  }
};

/// The pens of the 256 attributes. With colours, the sixteen of the
/// original screen (bright foregrounds as bold where the terminal has only
/// eight); without, reverse video, dim, bold and underline.
[[nodiscard]] std::array<TPen, 256> MakePens(bool colours, bool sixteen);

/// The glyphs of the 256 CP437 bytes: Unicode in UTF-8 (where the locale
/// knows the character as one column wide), else the alternate character
/// set as `acsc` maps it (when `haveAcs`), else ASCII.
[[nodiscard]] std::array<TGlyph, 256> MakeGlyphs(bool utf8, const std::string& acsc, bool haveAcs);
