// VisibleText: outside texts made safe for a terminal, a character at a
// time.
#include "io/visible_text.h"

#include <cstdint>
#include <cstdio>

namespace {

// The length of the well-formed UTF-8 sequence at `at` and its code point;
// 0 when none starts there (a stray byte, an overlong or surrogate form, a
// sequence cut short).
size_t DecodeAt(std::string_view text, size_t at, char32_t& code) {
  const auto lead = static_cast<unsigned char>(text[at]);
  size_t length = 0;
  char32_t least = 0;
  if (lead < 0x80) {
    code = lead;
    return 1;
  }
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2, code = lead & 0x1F, least = 0x80;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3, code = lead & 0x0F, least = 0x800;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4, code = lead & 0x07, least = 0x10000;
  } else {
    return 0;
  }
  if (at + length > text.size()) return 0;
  for (size_t i = 1; i < length; ++i) {
    const auto next = static_cast<unsigned char>(text[at + i]);
    if ((next & 0xC0) != 0x80) return 0;
    code = (code << 6) | (next & 0x3F);
  }
  if (code < least || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return 0;
  return length;
}

bool TakenAsCommand(char32_t code) {
  return code < 0x20 || (code >= 0x7F && code <= 0x9F) || (code >= 0x202A && code <= 0x202E) ||
         (code >= 0x2066 && code <= 0x2069);
}

void AppendEscape(std::string& out, const char* format, unsigned value) {
  char escape[16];
  std::snprintf(escape, sizeof escape, format, value);
  out += escape;
}

// `text` with the escapes of VisibleText, a backslash doubled when
// `doubleBackslash`, cut after `limit` characters.
std::string Visible(std::string_view text, size_t limit, bool doubleBackslash) {
  std::string out;
  out.reserve(text.size() < limit ? text.size() : limit);
  size_t shown = 0;
  for (size_t at = 0; at < text.size();) {
    if (shown == limit) return out + "…";
    char32_t code = 0;
    const size_t length = DecodeAt(text, at, code);
    if (length == 0) {
      AppendEscape(out, "\\x%02X", static_cast<unsigned char>(text[at]));
      at += 1;
    } else {
      if (code == '\\' && doubleBackslash) {
        out += "\\\\";
      } else if (!TakenAsCommand(code)) {
        out.append(text.substr(at, length));
      } else if (code < 0x80) {
        AppendEscape(out, "\\x%02X", static_cast<unsigned>(code));
      } else {
        AppendEscape(out, "\\u%04X", static_cast<unsigned>(code));
      }
      at += length;
    }
    ++shown;
  }
  return out;
}

}  // namespace

std::string VisibleText(std::string_view text, size_t limit) {
  return Visible(text, limit, true);
}

std::string VisibleLine(std::string_view message, size_t limit) {
  return Visible(message, limit, false);
}
