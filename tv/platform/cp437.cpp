// The CP437 table and its fallbacks.
#include "tv/platform/cp437.h"

#include <algorithm>
#include <array>
#include <optional>
#include <utility>

namespace {

// Unicode for every CP437 byte, in byte order.
// clang-format off
constexpr std::array<char32_t, 256> kUnicode = {
    0x2400, 0x263A, 0x263B, 0x2665, 0x2666, 0x2663, 0x2660, 0x2022,  // 00
    0x25D8, 0x25CB, 0x25D9, 0x2642, 0x2640, 0x266A, 0x266B, 0x263C,  // 08
    0x25BA, 0x25C4, 0x2195, 0x203C, 0x00B6, 0x00A7, 0x25AC, 0x21A8,  // 10
    0x2191, 0x2193, 0x2192, 0x2190, 0x221F, 0x2194, 0x25B2, 0x25BC,  // 18
    0x0020, 0x0021, 0x0022, 0x0023, 0x0024, 0x0025, 0x0026, 0x0027,  // 20
    0x0028, 0x0029, 0x002A, 0x002B, 0x002C, 0x002D, 0x002E, 0x002F,  // 28
    0x0030, 0x0031, 0x0032, 0x0033, 0x0034, 0x0035, 0x0036, 0x0037,  // 30
    0x0038, 0x0039, 0x003A, 0x003B, 0x003C, 0x003D, 0x003E, 0x003F,  // 38
    0x0040, 0x0041, 0x0042, 0x0043, 0x0044, 0x0045, 0x0046, 0x0047,  // 40
    0x0048, 0x0049, 0x004A, 0x004B, 0x004C, 0x004D, 0x004E, 0x004F,  // 48
    0x0050, 0x0051, 0x0052, 0x0053, 0x0054, 0x0055, 0x0056, 0x0057,  // 50
    0x0058, 0x0059, 0x005A, 0x005B, 0x005C, 0x005D, 0x005E, 0x005F,  // 58
    0x0060, 0x0061, 0x0062, 0x0063, 0x0064, 0x0065, 0x0066, 0x0067,  // 60
    0x0068, 0x0069, 0x006A, 0x006B, 0x006C, 0x006D, 0x006E, 0x006F,  // 68
    0x0070, 0x0071, 0x0072, 0x0073, 0x0074, 0x0075, 0x0076, 0x0077,  // 70
    0x0078, 0x0079, 0x007A, 0x007B, 0x007C, 0x007D, 0x007E, 0x2302,  // 78
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7,  // 80
    0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE, 0x00EC, 0x00C4, 0x00C5,  // 88
    0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9,  // 90
    0x00FF, 0x00D6, 0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192,  // 98
    0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA,  // A0
    0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,  // A8
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556,  // B0
    0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510,  // B8
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F,  // C0
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567,  // C8
    0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B,  // D0
    0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,  // D8
    0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4,  // E0
    0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6, 0x03B5, 0x2229,  // E8
    0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248,  // F0
    0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0,  // F8
};

// The nearest ASCII for every byte, in byte order. Lines fold into - | + =,
// shades and blocks into #, accented letters into their base letter.
constexpr char kAscii[257] =
    " @@****o#o#*****><|!PS_|^v><L-^v"  // 00-1F
    " !\"#$%&'()*+,-./0123456789:;<=>?"
    "@ABCDEFGHIJKLMNOPQRSTUVWXYZ[\\]^_"
    "`abcdefghijklmnopqrstuvwxyz{|}~^"
    "CueaaaaceeeiiiAA"  // 80
    "EaAooouuyOUcLYPf"  // 90
    "aiounNao?--%%!<>"  // A0
    "###||+++++|+++++"  // B0
    "++++-++++++++=++"  // C0
    "+++++++++++#####"  // D0
    "aBGpSsutFOOd8fen"  // E0
    "=+><()/~o..vn2# "; // F0
// clang-format on

// Look-alikes that keyboards and input methods send for CP437 characters.
constexpr std::pair<char32_t, uint8_t> kAliases[] = {
    {0x03B2, 0xE1},  // Greek small beta, shown by the sharp s
    {0x03BC, 0xE6},  // Greek small mu, shown by the micro sign
    {0x2126, 0xEA},  // ohm sign
    {0x2205, 0xED},  // empty set, shown by phi
    {0x2208, 0xEE},  // element of, shown by epsilon
    {0x2211, 0xE4},  // n-ary sum, shown by Sigma
};

struct TReverseTable {
  std::array<std::pair<char32_t, uint8_t>, 256 + std::size(kAliases)> entries{};
  TReverseTable() {
    size_t n = 0;
    for (int b = 0; b < 256; ++b) entries[n++] = {kUnicode[b], static_cast<uint8_t>(b)};
    for (const auto& alias : kAliases) entries[n++] = alias;
    std::sort(entries.begin(), entries.end());
  }
};

}  // namespace

static_assert(sizeof(kAscii) == 257, "one ASCII fallback per byte");

char32_t Cp437ToUnicode(uint8_t byte) {
  return kUnicode[byte];
}

std::optional<uint8_t> UnicodeToCp437(char32_t ch) {
  if (ch >= 0x20 && ch < 0x7F) return static_cast<uint8_t>(ch);
  if (ch < 0x20 || ch == 0x7F) return std::nullopt;
  static const TReverseTable table;
  auto it = std::lower_bound(table.entries.begin(), table.entries.end(),
                             std::pair<char32_t, uint8_t>{ch, 0});
  if (it == table.entries.end() || it->first != ch) return std::nullopt;
  return it->second;
}

// clang-format off
TAcsGlyph Cp437ToAcs(uint8_t byte) {
  using G = TAcsGlyph;
  switch (byte) {
    case 0xB3: case 0xBA: return G::VLine;
    case 0xC4: case 0xCD: return G::HLine;
    case 0xDA: case 0xC9: case 0xD5: case 0xD6: return G::ULCorner;
    case 0xBF: case 0xBB: case 0xB8: case 0xB7: return G::URCorner;
    case 0xC0: case 0xC8: case 0xD4: case 0xD3: return G::LLCorner;
    case 0xD9: case 0xBC: case 0xBE: case 0xBD: return G::LRCorner;
    case 0xC3: case 0xCC: case 0xC6: case 0xC7: return G::LTee;
    case 0xB4: case 0xB9: case 0xB5: case 0xB6: return G::RTee;
    case 0xC1: case 0xCA: case 0xCF: case 0xD0: return G::BTee;
    case 0xC2: case 0xCB: case 0xD1: case 0xD2: return G::TTee;
    case 0xC5: case 0xCE: case 0xD8: case 0xD7: return G::Plus;
    case 0xB0: return G::Board;
    case 0xB1: case 0xB2: return G::CheckerBoard;
    case 0xDB: case 0xFE: return G::Block;
    case 0x07: case 0xF9: case 0xFA: return G::Bullet;
    case 0x04: return G::Diamond;
    case 0xF8: return G::Degree;
    case 0xF1: return G::PlusMinus;
    case 0x1B: case 0x11: return G::LArrow;
    case 0x1A: case 0x10: return G::RArrow;
    case 0x18: case 0x1E: return G::UArrow;
    case 0x19: case 0x1F: return G::DArrow;
    case 0xF3: return G::LessEqual;
    case 0xF2: return G::GreaterEqual;
    case 0xE3: return G::Pi;
    case 0x9C: return G::Sterling;
    default: return G::None;
  }
}
// clang-format on

char Cp437ToAscii(uint8_t byte) {
  return kAscii[byte];
}

void AppendUtf8(std::string& out, char32_t ch) {
  if (ch < 0x80) {
    out += static_cast<char>(ch);
  } else if (ch < 0x800) {
    out += static_cast<char>(0xC0 | (ch >> 6));
    out += static_cast<char>(0x80 | (ch & 0x3F));
  } else if (ch < 0x10000) {
    out += static_cast<char>(0xE0 | (ch >> 12));
    out += static_cast<char>(0x80 | ((ch >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (ch & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (ch >> 18));
    out += static_cast<char>(0x80 | ((ch >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((ch >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (ch & 0x3F));
  }
}

std::string Cp437ToUtf8(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size() * 3);
  for (char c : bytes) AppendUtf8(out, Cp437ToUnicode(static_cast<uint8_t>(c)));
  return out;
}

namespace {

/// The length of the UTF-8 sequence that `lead` starts, 0 for a byte that
/// starts none.
int SequenceLength(uint8_t lead) {
  if (lead < 0x80) return 1;
  if ((lead >> 5) == 0x6) return 2;
  if ((lead >> 4) == 0xE) return 3;
  if ((lead >> 3) == 0x1E) return 4;
  return 0;
}

/// The character of the well-formed sequence of `length` bytes at the start
/// of `utf8`, or nothing.
std::optional<char32_t> DecodeSequence(std::string_view utf8, int length) {
  if (length == 0 || utf8.size() < static_cast<size_t>(length)) return std::nullopt;
  static constexpr uint8_t kLeadBits[5] = {0, 0x7F, 0x1F, 0x0F, 0x07};
  char32_t ch = static_cast<uint8_t>(utf8[0]) & kLeadBits[length];
  for (size_t k = 1; k < static_cast<size_t>(length); ++k) {
    auto next = static_cast<uint8_t>(utf8[k]);
    if ((next & 0xC0) != 0x80) return std::nullopt;
    ch = (ch << 6) | (next & 0x3F);
  }
  // Only the shortest form of a character is UTF-8: a longer one (C0 AF
  // for "/") would let a text slip past a check of its characters. UTF-16
  // surrogates and values past U+10FFFF are no characters at all.
  static constexpr char32_t kLowestOf[5] = {0, 0, 0x80, 0x800, 0x10000};
  if (ch < kLowestOf[length]) return std::nullopt;
  if ((ch >= 0xD800 && ch <= 0xDFFF) || ch > 0x10FFFF) return std::nullopt;
  return ch;
}

}  // namespace

std::optional<TUtf8Char> DecodeUtf8At(std::string_view utf8, size_t at) {
  if (at >= utf8.size()) return std::nullopt;
  const int length = SequenceLength(static_cast<uint8_t>(utf8[at]));
  const std::optional<char32_t> ch = DecodeSequence(utf8.substr(at), length);
  if (!ch) return std::nullopt;
  return TUtf8Char{*ch, static_cast<size_t>(length)};
}

std::string Utf8ToCp437(std::string_view utf8, char replacement) {
  std::string out;
  size_t i = 0;
  while (i < utf8.size()) {
    const std::optional<TUtf8Char> ch = DecodeUtf8At(utf8, i);
    if (!ch) {
      out += replacement;
      ++i;
      continue;
    }
    // Plain ASCII controls pass through as the same byte: callers that
    // convert text want tabs and newlines kept.
    auto byte = ch->Code < 0x80 ? std::optional<uint8_t>(static_cast<uint8_t>(ch->Code))
                                : UnicodeToCp437(ch->Code);
    out += byte ? static_cast<char>(*byte) : replacement;
    i += ch->Length;
  }
  return out;
}
