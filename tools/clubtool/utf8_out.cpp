// TUtf8Out: a block buffer in front of the stream, and the CP437 to UTF-8
// conversion through a table of every byte's encoding, with printable ASCII
// copied eight bytes at a time.
#include "tools/clubtool/utf8_out.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstring>
#include <iterator>
#include <ostream>

#include "tv/platform/cp437.h"

namespace {

// The longest encoding of one byte: a character of the Basic Multilingual
// Plane in UTF-8.
constexpr size_t kMaxBytesPerByte = 3;

// The UTF-8 of one CP437 byte, padded to a fixed size.
struct TEncoded {
  std::array<char, kMaxBytesPerByte> bytes{};
  uint8_t length = 0;
};

using TTable = std::array<TEncoded, 256>;

TTable MakeTable(bool json) {
  TTable table{};
  for (int b = 0; b < 256; ++b) {
    std::string utf8;
    AppendUtf8(utf8, Cp437ToUnicode(static_cast<uint8_t>(b)));
    if (json && (b == '"' || b == '\\')) utf8.insert(utf8.begin(), '\\');
    TEncoded& entry = table[static_cast<size_t>(b)];
    std::memcpy(entry.bytes.data(), utf8.data(), utf8.size());
    entry.length = static_cast<uint8_t>(utf8.size());
  }
  return table;
}

const TTable& TableFor(bool json) {
  static const TTable plain = MakeTable(false);
  static const TTable escaped = MakeTable(true);
  return json ? escaped : plain;
}

constexpr uint64_t kOnes = 0x0101010101010101u;
constexpr uint64_t kHighs = 0x8080808080808080u;

constexpr bool HasZeroByte(uint64_t v) {
  return ((v - kOnes) & ~v & kHighs) != 0;
}

// Whether all eight bytes are printable ASCII (0x20 to 0x7E) that stand for
// themselves: CP437 shows its bytes below 0x20 and 0x7F as other
// characters, and JSON escapes the quote and the backslash.
constexpr bool AllAsThemselves(uint64_t v, bool json) {
  const uint64_t below = (v - 0x20 * kOnes) & ~v & kHighs;
  const uint64_t above = ((v + 0x01 * kOnes) | v) & kHighs;
  if ((below | above) != 0) return false;
  return !json || (!HasZeroByte(v ^ ('"' * kOnes)) && !HasZeroByte(v ^ ('\\' * kOnes)));
}

// Sixteen bytes at once, in the compilers' portable vector type.
using TBytes16 = unsigned char __attribute__((vector_size(16)));

// Copies sixteen bytes from `from` to `to`, and gives those that do not
// stand for themselves as nonzero bytes.
inline TBytes16 CopySixteen(const char* from, char* to, bool json) {
  TBytes16 v;
  std::memcpy(&v, from, 16);
  std::memcpy(to, &v, 16);
  // Below 0x20 wraps round to the top: one comparison finds both ends.
  TBytes16 special = reinterpret_cast<TBytes16>(v - 0x20 >= 0x5F);
  if (json) special |= reinterpret_cast<TBytes16>((v == '"') | (v == '\\'));
  return special;
}

// Copies `bytes` to `out` sixteen bytes at a time, without an early end,
// and tells whether every byte stands for itself: when one does not, what
// was copied is to be written over. One pass over the text, where a check
// and then a copy would take two; the last sixteen bytes are taken
// together, over some already copied, rather than one by one.
bool CopyIfAsThemselves(std::string_view bytes, char* out, bool json) {
  const size_t size = bytes.size();
  if (size < 16) {
    bool all = true;
    for (size_t i = 0; i < size; ++i) {
      const auto byte = static_cast<unsigned char>(bytes[i]);
      out[i] = bytes[i];
      all &= byte >= 0x20 && byte < 0x7F && (!json || (byte != '"' && byte != '\\'));
    }
    return all;
  }
  TBytes16 special{};
  for (size_t i = 0; i + 16 <= size; i += 16)
    special |= CopySixteen(bytes.data() + i, out + i, json);
  special |= CopySixteen(bytes.data() + size - 16, out + size - 16, json);
  uint64_t halves[2];
  std::memcpy(halves, &special, sizeof halves);
  return (halves[0] | halves[1]) == 0;
}

}  // namespace

TUtf8Out::TUtf8Out(std::ostream& out) : out_(out), buffer_(new char[kBufferSize]) {}

TUtf8Out::~TUtf8Out() {
  Flush();
}

void TUtf8Out::Flush() {
  out_.write(buffer_.get(), static_cast<std::streamsize>(used_));
  used_ = 0;
}

char* TUtf8Out::Room(size_t count) {
  if (kBufferSize - used_ < count) Flush();
  return buffer_.get() + used_;
}

TUtf8Out& TUtf8Out::WriteThrough(std::string_view text) {
  if (text.size() > kBufferSize) {
    Flush();
    out_.write(text.data(), static_cast<std::streamsize>(text.size()));
    return *this;
  }
  std::memcpy(Room(text.size()), text.data(), text.size());
  used_ += text.size();
  return *this;
}

TUtf8Out& TUtf8Out::operator<<(int64_t number) {
  constexpr size_t kDigits = 24;
  char* at = Room(kDigits);
  used_ = static_cast<size_t>(std::to_chars(at, at + kDigits, number).ptr - buffer_.get());
  return *this;
}

void TUtf8Out::Right(int64_t number, size_t width) {
  constexpr size_t kMaxWidth = 64;
  char digits[24];
  const auto length =
      static_cast<size_t>(std::to_chars(digits, std::end(digits), number).ptr - digits);
  width = std::min(std::max(width, length), kMaxWidth);
  char* at = Room(width);
  std::memset(at, ' ', width - length);
  std::memcpy(at + width - length, digits, length);
  used_ += width;
}

void TUtf8Out::Spaces(size_t count) {
  while (count > 0) {
    const size_t step = std::min(count, kBufferSize);
    std::memset(Room(step), ' ', step);
    used_ += step;
    count -= step;
  }
}

void TUtf8Out::Cp437(std::string_view bytes) {
  Encode(bytes, false);
}

void TUtf8Out::JsonString(std::string_view bytes) {
  *this << "\"";
  Encode(bytes, true);
  *this << "\"";
}

void TUtf8Out::Encode(std::string_view bytes, bool json) {
  if (bytes.empty()) return;  // an absent text has no characters to copy
  // Texts of plain ASCII, the most common kind, are copied whole.
  if (bytes.size() <= kBufferSize && CopyIfAsThemselves(bytes, Room(bytes.size()), json)) {
    used_ += bytes.size();
    return;
  }
  const TTable& table = TableFor(json);
  // Piece by piece, so that each piece's worst case fits the buffer.
  constexpr size_t kPiece = kBufferSize / kMaxBytesPerByte / 2;
  for (size_t start = 0; start < bytes.size(); start += kPiece) {
    const std::string_view piece = bytes.substr(start, kPiece);
    char* out = Room(piece.size() * kMaxBytesPerByte);
    size_t i = 0;
    while (i < piece.size()) {
      uint64_t eight = 0;
      if (piece.size() - i >= 8) std::memcpy(&eight, piece.data() + i, 8);
      if (piece.size() - i >= 8 && AllAsThemselves(eight, json)) {
        std::memcpy(out, &eight, 8);
        out += 8;
        i += 8;
        continue;
      }
      const size_t end = std::min(piece.size(), i + 8);
      for (; i < end; ++i) {
        const TEncoded& encoded = table[static_cast<uint8_t>(piece[i])];
        std::memcpy(out, encoded.bytes.data(), kMaxBytesPerByte);
        out += encoded.length;
      }
    }
    used_ = static_cast<size_t>(out - buffer_.get());
  }
}
