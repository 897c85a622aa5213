// Separators and code pages of the CSV files spreadsheets write.
#include "exchange/csv_dialect.h"

#include <array>
#include <cstdint>
#include <optional>

#include "tv/platform/cp437.h"

namespace {

// Works out how the bytes of a spreadsheet's CSV are to be read. SpreadsheetText asks AsUtf8 first
// and falls back to Windows1252ToUtf8, which has a character for every byte, so the choice never
// ends in a refusal. FindSeparator stands apart from them and keeps nothing between calls.
constexpr std::string_view kUtf8ByteOrderMark = "\xEF\xBB\xBF";

// Windows-1252 from 0x80 to 0x9F; the rest of its upper half is Latin-1.
constexpr std::array<char16_t, 32> kWindows1252High = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

bool IsUtf8(std::string_view text) {
  for (size_t i = 0; i < text.size();) {
    if (static_cast<uint8_t>(text[i]) < 0x80) {  // most of a table is ASCII
      ++i;
      continue;
    }
    const std::optional<TUtf8Char> ch = DecodeUtf8At(text, i);
    if (!ch) return false;
    i += ch->Length;
  }
  return true;
}

// Latin-1 bytes have the same number in Unicode, so only 0x80 to 0x9F go through the table: 0x80
// gives U+20AC, while 0xE9 stays U+00E9.
char32_t Windows1252ToUnicode(uint8_t byte) {
  if (byte >= 0x80 && byte < 0xA0) return kWindows1252High[byte - 0x80];
  return byte;
}

}  // namespace

char FindSeparator(std::string_view text) {
  std::array<int, 3> seen{};
  constexpr std::array<char, 3> kSeparators = {',', ';', '\t'};
  bool quoted = false;
  for (char c : text) {
    if (c == '"') quoted = !quoted;  // a doubled quote turns it off and on again
    if (quoted) continue;
    // Reached only outside quotes, so a line break inside a quoted field does not end the first
    // line.
    if (c == '\r' || c == '\n') break;
    for (size_t k = 0; k < kSeparators.size(); ++k) seen[k] += c == kSeparators[k] ? 1 : 0;
  }
  size_t best = 0;
  // Only a higher count replaces the best so far, so a tie goes to the earlier separator: "a;b,c"
  // holds one of each and gives the comma.
  for (size_t k = 1; k < kSeparators.size(); ++k)
    if (seen[k] > seen[best]) best = k;
  return kSeparators[best];
}

std::optional<std::string_view> AsUtf8(std::string_view bytes) {
  // The mark alone decides; what follows it is not checked. The result is a view into `bytes` and
  // must not outlive them.
  if (bytes.starts_with(kUtf8ByteOrderMark)) return bytes.substr(kUtf8ByteOrderMark.size());
  if (IsUtf8(bytes)) return bytes;
  return std::nullopt;
}

std::string Windows1252ToUtf8(std::string_view bytes) {
  std::string utf8;
  utf8.reserve(bytes.size() + bytes.size() / 4);
  for (char c : bytes) AppendUtf8(utf8, Windows1252ToUnicode(static_cast<uint8_t>(c)));
  return utf8;
}

TSpreadsheetText SpreadsheetText(std::string_view bytes) {
  if (const std::optional<std::string_view> utf8 = AsUtf8(bytes))
    return {std::string(*utf8), false};
  return {Windows1252ToUtf8(bytes), true};
}
