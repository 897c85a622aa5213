// TUtf8Out: a block buffer in front of the stream, and the CP437 to UTF-8
// conversion through a table of every byte's encoding, with printable ASCII
// copied sixteen bytes at a time.
#include "exchange/utf8_out.h"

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

bool IsNone(TBytes16 special) {
  uint64_t halves[2];
  std::memcpy(halves, &special, sizeof halves);
  return (halves[0] | halves[1]) == 0;
}

// Copies `bytes` to `out` sixteen bytes at a time, without an early end,
// and tells whether every byte stands for itself: when one does not, what
// was copied is to be written over. One pass over the text, where a check
// and then a copy would take two; the last sixteen bytes are taken
// together, over some already copied, rather than one by one. A text of
// fewer than sixteen is left to the table.
bool CopyIfAsThemselves(std::string_view bytes, char* out, bool json) {
  const size_t size = bytes.size();
  if (size < 16) return false;
  TBytes16 special{};
  for (size_t i = 0; i + 16 <= size; i += 16)
    special |= CopySixteen(bytes.data() + i, out + i, json);
  special |= CopySixteen(bytes.data() + size - 16, out + size - 16, json);
  return IsNone(special);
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
  Right(number, 0);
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
      // Sixteen that stand for themselves are copied at once; the room of
      // their worst case holds the copy.
      if (piece.size() - i >= 16 && IsNone(CopySixteen(piece.data() + i, out, json))) {
        out += 16;
        i += 16;
        continue;
      }
      const size_t end = std::min(piece.size(), i + 16);
      for (; i < end; ++i) {
        const TEncoded& encoded = table[static_cast<uint8_t>(piece[i])];
        std::memcpy(out, encoded.bytes.data(), kMaxBytesPerByte);
        out += encoded.length;
      }
    }
    used_ = static_cast<size_t>(out - buffer_.get());
  }
}
