// TUtf8Out: clubtool's output, buffered in large blocks: literal text,
// numbers, and CP437 texts as UTF-8, plain or inside a JSON string.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <iosfwd>
#include <memory>
#include <string_view>

class TUtf8Out {
 public:
  explicit TUtf8Out(std::ostream& out);
  /// Hands what is still buffered to the stream.
  ~TUtf8Out();
  TUtf8Out(const TUtf8Out&) = delete;
  TUtf8Out& operator=(const TUtf8Out&) = delete;

  /// The size of the buffer, and the most that Room gives.
  static constexpr size_t kBufferSize = 256 * 1024;

  /// UTF-8 text as it is. Inline: most texts are a few characters between
  /// two fields, whose copy the compiler then makes in place.
  TUtf8Out& operator<<(std::string_view text) {
    // An empty view may have no data at all, which memcpy may not be given.
    if (text.empty()) return *this;
    if (text.size() > kBufferSize - used_) return WriteThrough(text);
    std::memcpy(buffer_.get() + used_, text.data(), text.size());
    used_ += text.size();
    return *this;
  }
  TUtf8Out& operator<<(int64_t number);
  /// `number` right-aligned in `width` columns (at most 64).
  void Right(int64_t number, size_t width);
  /// CP437 bytes, each as the UTF-8 of its character.
  void Cp437(std::string_view bytes);
  /// CP437 bytes as a JSON string: quoted, each byte as the UTF-8 of its
  /// character, `"` and `\` escaped. No byte shows as a control character,
  /// so nothing else needs escaping.
  void JsonString(std::string_view bytes);
  /// `count` blanks.
  void Spaces(size_t count);
  void Flush();
  /// Drops what is still buffered: it never reaches the stream.
  void Discard() { used_ = 0; }

 private:
  /// Room for `count` more bytes in the buffer, which must not be more
  /// than it holds.
  char* Room(size_t count);
  /// Writes `text` after what is buffered, through the buffer or past it.
  TUtf8Out& WriteThrough(std::string_view text);
  void Encode(std::string_view bytes, bool json);

  std::ostream& out_;
  std::unique_ptr<char[]> buffer_;
  size_t used_ = 0;
};
