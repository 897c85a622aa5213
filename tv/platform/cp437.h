// The CP437 character set: every byte of the original text screen as the
// Unicode character it showed, the way back for keyboard input, and a
// fallback for terminals that cannot show Unicode.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

/// The Unicode character that CP437 byte `byte` shows. All 256 bytes map to
/// distinct printable characters: 0x00 shows as U+2400 (a visible NUL), bytes
/// 0x01-0x1F and 0x7F as their classic glyphs (smileys, arrows, house), so no
/// byte ever becomes a terminal control.
char32_t Cp437ToUnicode(uint8_t byte);

/// The CP437 byte that shows `ch`, or nullopt when CP437 has no such
/// character. Exact inverse of Cp437ToUnicode, plus a few look-alikes that
/// keyboards produce (Greek small beta and mu, the ohm sign, ...). C0
/// controls and DEL are not characters here and give nullopt.
std::optional<uint8_t> UnicodeToCp437(char32_t ch);

/// Line-drawing and symbol glyphs that a terminal without Unicode may still
/// draw through its alternate character set. The terminal driver maps them
/// to its own ACS codes.
enum class TAcsGlyph : uint8_t {
  None,
  ULCorner,
  URCorner,
  LLCorner,
  LRCorner,
  LTee,
  RTee,
  BTee,
  TTee,
  HLine,
  VLine,
  Plus,
  Board,
  CheckerBoard,
  Block,
  Bullet,
  Diamond,
  Degree,
  PlusMinus,
  LArrow,
  RArrow,
  UArrow,
  DArrow,
  LessEqual,
  GreaterEqual,
  Pi,
  Sterling,
};

/// The alternate-character-set glyph for a CP437 byte (double lines fold
/// into single ones), or TAcsGlyph::None when the byte has none.
TAcsGlyph Cp437ToAcs(uint8_t byte);

/// The nearest printable ASCII character (0x20-0x7E) for a CP437 byte:
/// accented letters lose their accent, lines become - | +, shades # and so
/// on. Used where neither Unicode nor ACS can show the byte.
char Cp437ToAscii(uint8_t byte);

/// CP437 bytes as UTF-8 text, every byte through Cp437ToUnicode.
std::string Cp437ToUtf8(std::string_view bytes);

/// UTF-8 text as CP437 bytes; characters without a byte, and malformed
/// sequences, become `replacement`.
std::string Utf8ToCp437(std::string_view utf8, char replacement = '?');

/// A character read from UTF-8 text and the number of its bytes.
struct TUtf8Char {
  char32_t Code = 0;
  size_t Length = 0;
};
/// The character of the well-formed UTF-8 sequence that starts at
/// utf8[at]; nothing for a byte that starts none, a sequence cut short by
/// the end of the text, a continuation byte missing, a longer form than the
/// character needs, a UTF-16 surrogate or a value past U+10FFFF.
std::optional<TUtf8Char> DecodeUtf8At(std::string_view utf8, size_t at);

/// Appends the UTF-8 encoding of `ch` to `out`.
void AppendUtf8(std::string& out, char32_t ch);
