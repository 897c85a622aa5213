// TUtf8Out: clubtool's output, buffered in large blocks: literal text,
// numbers, and CP437 texts as UTF-8, plain or inside a JSON string.
#pragma once

#include <cstddef>
#include <cstdint>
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

  /// UTF-8 text as it is.
  TUtf8Out& operator<<(std::string_view text);
  TUtf8Out& operator<<(int64_t number);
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
  void Encode(std::string_view bytes, bool json);

  std::ostream& out_;
  std::unique_ptr<char[]> buffer_;
  size_t used_ = 0;
};
