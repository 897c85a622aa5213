// The glyph and pen tables of the terminal driver.
#include "tv/platform/terminal_look.h"

#include <wchar.h>

#include <algorithm>
#include <cstring>

#include "tv/platform/cp437.h"

namespace {

/// The ANSI colour number of a colour of the original screen, whose order
/// is black, blue, green, cyan, red, magenta, brown, white.
int16_t AnsiColor(int dosColor) {
  static constexpr int16_t kColors[8] = {0, 4, 2, 6, 1, 5, 3, 7};
  return kColors[dosColor & 7];
}

/// The VT100 graphics character of a line-drawing glyph (its name in
/// terminfo's acsc), and what stands in for it where the terminal has none.
struct TAcsCode {
  char code;
  char fallback;
};

// clang-format off
TAcsCode AcsCode(TAcsGlyph glyph) {
  switch (glyph) {
    case TAcsGlyph::ULCorner: return {'l', '+'};
    case TAcsGlyph::URCorner: return {'k', '+'};
    case TAcsGlyph::LLCorner: return {'m', '+'};
    case TAcsGlyph::LRCorner: return {'j', '+'};
    case TAcsGlyph::LTee: return {'t', '+'};
    case TAcsGlyph::RTee: return {'u', '+'};
    case TAcsGlyph::BTee: return {'v', '+'};
    case TAcsGlyph::TTee: return {'w', '+'};
    case TAcsGlyph::HLine: return {'q', '-'};
    case TAcsGlyph::VLine: return {'x', '|'};
    case TAcsGlyph::Plus: return {'n', '+'};
    case TAcsGlyph::Board: return {'h', '#'};
    case TAcsGlyph::CheckerBoard: return {'a', ':'};
    case TAcsGlyph::Block: return {'0', '#'};
    case TAcsGlyph::Bullet: return {'~', 'o'};
    case TAcsGlyph::Diamond: return {'`', '+'};
    case TAcsGlyph::Degree: return {'f', '\''};
    case TAcsGlyph::PlusMinus: return {'g', '#'};
    case TAcsGlyph::LArrow: return {',', '<'};
    case TAcsGlyph::RArrow: return {'+', '>'};
    case TAcsGlyph::UArrow: return {'-', '^'};
    case TAcsGlyph::DArrow: return {'.', 'v'};
    case TAcsGlyph::LessEqual: return {'y', '<'};
    case TAcsGlyph::GreaterEqual: return {'z', '>'};
    case TAcsGlyph::Pi: return {'{', '*'};
    case TAcsGlyph::Sterling: return {'}', 'f'};
    case TAcsGlyph::None: break;
  }
  return {0, 0};
}
// clang-format on

TPen ColourPen(int attr, bool sixteen) {
  int fg = attr & 0x0F;
  TPen pen;
  pen.bg = AnsiColor((attr >> 4) & 0x07);  // the blink bit does not blink here
  if (sixteen) {
    pen.fg = static_cast<int16_t>(AnsiColor(fg) + (fg & 8));
  } else {
    // Eight colours: a bright foreground is the dark one in bold.
    pen.fg = AnsiColor(fg);
    pen.modes = (fg & 8) ? kPenBold : 0;
  }
  return pen;
}

// The monochrome screen: a background means reverse video (highlights),
// dark grey dim (what cannot be chosen), another bright foreground bold,
// and blue on black (the old underline) underline.
TPen MonochromePen(int attr) {
  int fg = attr & 0x0F;
  int bg = (attr >> 4) & 0x07;
  uint8_t modes = 0;
  if (bg != 0) modes |= kPenReverse;
  if (fg == 8) {
    modes |= kPenDim;
  } else if (fg & 8) {
    modes |= kPenBold;
  }
  if (bg == 0 && (fg & 7) == 1) modes |= kPenUnderline;
  return TPen{.modes = modes};
}

/// A line-drawing glyph from the alternate character set, or its ASCII
/// stand-in.
TGlyph AcsGlyph(TAcsCode code, const std::string& acsc, bool haveAcs) {
  TGlyph glyph;
  glyph.length = 1;
  glyph.bytes[0] = code.fallback;
  for (size_t i = 0; haveAcs && i + 1 < acsc.size(); i += 2) {
    if (acsc[i] == code.code) {
      glyph.bytes[0] = acsc[i + 1];
      glyph.acs = true;
      break;
    }
  }
  return glyph;
}

TGlyph TextGlyph(const std::string& text) {
  TGlyph glyph;
  glyph.length = static_cast<uint8_t>(std::min(text.size(), glyph.bytes.size()));
  std::memcpy(glyph.bytes.data(), text.data(), glyph.length);
  return glyph;
}

TGlyph GlyphOf(uint8_t byte, bool utf8, const std::string& acsc, bool haveAcs) {
  if (utf8) {
    // A glyph the locale does not know as one column would break the
    // layout; it falls back to ASCII.
    if (wcwidth(static_cast<wchar_t>(Cp437ToUnicode(byte))) != 1) {
      return TextGlyph(std::string(1, Cp437ToAscii(byte)));
    }
    std::string text;
    AppendUtf8(text, Cp437ToUnicode(byte));
    return TextGlyph(text);
  }
  if (TAcsCode code = AcsCode(Cp437ToAcs(byte)); code.code != 0) {
    return AcsGlyph(code, acsc, haveAcs);
  }
  return TextGlyph(std::string(1, Cp437ToAscii(byte)));
}

}  // namespace

std::array<TPen, 256> MakePens(bool colours, bool sixteen) {
  std::array<TPen, 256> pens{};
  for (int attr = 0; attr < 256; ++attr) {
    pens[static_cast<size_t>(attr)] = colours ? ColourPen(attr, sixteen) : MonochromePen(attr);
  }
  return pens;
}

std::array<TGlyph, 256> MakeGlyphs(bool utf8, const std::string& acsc, bool haveAcs) {
  std::array<TGlyph, 256> glyphs{};
  for (int byte = 0; byte < 256; ++byte) {
    glyphs[static_cast<size_t>(byte)] = GlyphOf(static_cast<uint8_t>(byte), utf8, acsc, haveAcs);
  }
  return glyphs;
}
