// TObject, the root of every streamable object, and the heap strings that
// records, collections and views hold.
#pragma once

#include <cstddef>
#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>

#include "tv/objects/text_arena.h"

/// The root of the framework's object hierarchy. Objects are owned through
/// std::unique_ptr; the virtual destructor is the Pascal `Done`.
class TObject {
 public:
  TObject() = default;
  TObject(const TObject&) = delete;
  TObject& operator=(const TObject&) = delete;
  virtual ~TObject() = default;
};

/// The object of `object` as a T, with its ownership, when it is a T (or
/// derives from one); else nullptr, and the object is destroyed.
template <class T, class Base>
std::unique_ptr<T> DowncastOwned(std::unique_ptr<Base> object) {
  if (object == nullptr) return nullptr;
  // A final class has no kinds below it: comparing the kind itself is
  // enough, and lists of thousands of ions are read a good deal faster.
  if constexpr (std::is_final_v<T>) {
    const Base& held = *object;
    if (typeid(held) != typeid(T)) return nullptr;
  } else if (dynamic_cast<T*>(object.get()) == nullptr) {
    return nullptr;
  }
  return std::unique_ptr<T>(static_cast<T*>(object.release()));
}

/// A text on the heap in one block of exactly its size: its length (a
/// `Length`, little as the text allows), then its characters, with no record
/// of a capacity and no terminating zero. Lists of many texts keep them this
/// way, about a quarter smaller than a std::string each. Made only by Make,
/// held through std::unique_ptr, read through View.
template <class Length>
class TPackedText {
 public:
  /// The longest text one can hold.
  static constexpr size_t kMaxLength = static_cast<Length>(~Length{0});

  /// A block holding `text`, which must not be longer than kMaxLength.
  static std::unique_ptr<TPackedText> Make(std::string_view text) {
    std::unique_ptr<TPackedText> packed = MakeUninitialized(text.size());
    if (!text.empty()) std::memcpy(packed->Chars(), text.data(), text.size());
    return packed;
  }
  /// A block for `length` characters (at most kMaxLength), to be filled
  /// through Chars.
  static std::unique_ptr<TPackedText> MakeUninitialized(size_t length) {
    void* block = text_arena::Allocate(sizeof(Length) + length);
    auto* text = new (block) TPackedText;
    const auto stored = static_cast<Length>(length);
    std::memcpy(block, &stored, sizeof stored);
    return std::unique_ptr<TPackedText>(text);
  }
  /// The text that stands in `block` already, its length and characters in
  /// place: a block of the arena (text_arena::TReadSpace::Keep), which the
  /// text now owns.
  static std::unique_ptr<TPackedText> StandingAt(void* block) {
    Length stored = 0;
    std::memcpy(&stored, block, sizeof stored);
    auto* text = new (block) TPackedText;
    // The length again, now that the text's life has begun.
    std::memcpy(block, &stored, sizeof stored);
    return std::unique_ptr<TPackedText>(text);
  }
  /// Gives back the block that Make took.
  static void operator delete(void* block) { text_arena::Free(block); }

  size_t size() const {
    Length length = 0;
    std::memcpy(&length, reinterpret_cast<const char*>(this), sizeof length);
    return length;
  }
  std::string_view View() const { return {Chars(), size()}; }
  operator std::string_view() const { return View(); }  // NOLINT(google-explicit-constructor)
  char* Chars() { return reinterpret_cast<char*>(this) + sizeof(Length); }
  const char* Chars() const { return reinterpret_cast<const char*>(this) + sizeof(Length); }

  TPackedText(const TPackedText&) = delete;
  TPackedText& operator=(const TPackedText&) = delete;

 private:
  TPackedText() = default;
  ~TPackedText() = default;
  friend struct std::default_delete<TPackedText>;
};

/// A heap string of 0 to 255 one-byte (CP437) characters: a length byte and
/// the characters, in one block.
using TStr = TPackedText<uint8_t>;
/// A longer text of up to 65535 characters: a 16-bit length and the
/// characters, in one block.
using TLongStr = TPackedText<uint16_t>;

/// An owned heap string. An empty string is held as no string at all, so an
/// absent string and an empty one are the same everywhere: in comparisons,
/// in copies and on a stream.
using PString = std::unique_ptr<TStr>;

/// A new heap copy of `text`, or none for an empty text. Texts longer than
/// 255 characters keep their first 255.
PString NewStr(std::string_view text);

/// The characters of a heap string; an absent string reads as empty.
template <class Length>
std::string_view StrOf(const TPackedText<Length>* text) {
  return text ? text->View() : std::string_view();
}
inline std::string_view StrOf(const std::string* text) {
  return text ? std::string_view(*text) : std::string_view();
}

/// The ordering of heap strings: byte by byte as unsigned values over the
/// shorter length, the first difference deciding, else the shorter first. No
/// case folding. Gives the difference of the deciding bytes or of the lengths:
/// negative when `a` comes first, 0 when equal, positive when `b` does.
int CompareStr(std::string_view a, std::string_view b);
