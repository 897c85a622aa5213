// TObject, the root of every streamable object, and the heap strings that
// records, collections and views hold.
#pragma once

#include <memory>
#include <string>
#include <string_view>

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
  if (dynamic_cast<T*>(object.get()) == nullptr) return nullptr;
  return std::unique_ptr<T>(static_cast<T*>(object.release()));
}

/// A heap string of 0 to 255 one-byte (CP437) characters. An empty string is
/// held as no string at all, so an absent string and an empty one are the
/// same everywhere: in comparisons, in copies and on a stream.
using PString = std::unique_ptr<std::string>;

/// A new heap copy of `text`, or none for an empty text. Texts longer than
/// 255 characters keep their first 255.
PString NewStr(std::string_view text);

/// The characters of a heap string; an absent string reads as empty.
inline std::string_view StrOf(const std::string* text) {
  return text ? std::string_view(*text) : std::string_view();
}

/// The ordering of heap strings: byte by byte as unsigned values over the
/// shorter length, the first difference deciding, else the shorter first. No
/// case folding. Gives the difference of the deciding bytes or of the lengths:
/// negative when `a` comes first, 0 when equal, positive when `b` does.
int CompareStr(std::string_view a, std::string_view b);
