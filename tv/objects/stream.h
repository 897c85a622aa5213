// TStream: the object stream of the framework. Numbers are little-endian,
// strings are a length byte and their characters, objects are a registered
// type number and their stream record.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <typeinfo>

#include "tv/objects/object.h"

/// Stream status values (`Status`); `ErrorInfo` carries the detail.
enum : int16_t {
  stOk = 0,
  stError = -1,       // DOS reported an error reading, writing or seeking; info: DOS code
  stInitError = -2,   // cannot open the file, or a buffer size of 0; info: DOS code or 0
  stReadError = -3,   // read beyond the end of the stream
  stWriteError = -4,  // DOS wrote fewer bytes than it was given
  stGetError = -5,    // Get read a type number that is not registered (or, GetOfType, not the one
                      // expected); info: the number
  stPutError = -6,    // Put was given an object whose kind is not registered
};

class TStream;

/// How one streamable kind is read and written: its type number, the C++
/// class it stands for, its `Load` (a stream constructor) and its `Store`.
struct TStreamRec {
  uint16_t ObjType;
  std::type_index VmtLink;
  std::unique_ptr<TObject> (*Load)(TStream& stream);
  void (*Store)(const TObject& object, TStream& stream);
};

/// The stream record of class T under type number `objType`. T needs a
/// constructor T(TStream&) (its Load) and a member `void Store(TStream&) const`.
template <class T>
TStreamRec StreamRecOf(uint16_t objType) {
  return TStreamRec{
      objType, std::type_index(typeid(T)),
      [](TStream& stream) -> std::unique_ptr<TObject> { return std::make_unique<T>(stream); },
      [](const TObject& object, TStream& stream) { static_cast<const T&>(object).Store(stream); }};
}

/// Adds a kind to the registry. Type number 0, or a number or class already
/// registered, is a programming error: the program stops with
/// "Runtime error 212" and exit code 212.
void RegisterType(const TStreamRec& rec);

/// The record registered under `objType`, or nullptr.
const TStreamRec* FindStreamRec(uint16_t objType);
/// The record registered for the class `kind` (exactly that class), or nullptr.
const TStreamRec* FindStreamRec(const std::type_info& kind);

/// Empties the registry. For tests that register their own kinds only.
void ResetStreamRegistry();

/// The base of every stream. Once `Status` is not stOk, every read fills its
/// destination with zero bytes without touching the medium and every write is
/// dropped; neither changes `Status` again. A read that runs into the end
/// zero-fills its whole destination and sets stReadError.
class TStream : public TObject {
 public:
  int16_t Status = stOk;
  int16_t ErrorInfo = 0;

  /// Records the first failure; later calls do not overwrite it.
  void Error(int16_t code, int16_t info);
  /// Clears the error state.
  void Reset();

  /// Bytes that a buffered stream already holds are copied here at once;
  /// the rest goes through DoRead.
  void Read(void* buffer, size_t count) {
    if (count != 0 && count <= static_cast<size_t>(readEnd_ - readNext_)) {
      std::memcpy(buffer, readNext_, count);
      readNext_ += count;
      return;
    }
    ReadThroughMedium(buffer, count);
  }
  void Write(const void* buffer, size_t count);

  virtual int64_t GetPos() = 0;
  virtual int64_t GetSize() = 0;
  virtual void Seek(int64_t position) = 0;
  /// Hands buffered bytes to the medium.
  virtual void Flush() {}

  // Inline, as Read is: a list of thousands of items reads a few of these
  // for each.
  uint8_t ReadU8() {
    uint8_t value = 0;
    Read(&value, 1);
    return value;
  }
  uint16_t ReadU16() {
    uint8_t bytes[2] = {};
    Read(bytes, 2);
    return static_cast<uint16_t>(bytes[0] | (bytes[1] << 8));
  }
  int16_t ReadI16() { return static_cast<int16_t>(ReadU16()); }
  uint32_t ReadU32();
  int32_t ReadI32();
  void WriteU8(uint8_t value);
  void WriteU16(uint16_t value);
  void WriteI16(int16_t value);
  void WriteU32(uint32_t value);
  void WriteI32(int32_t value);

  /// A length byte L, then L characters; L = 0 gives no string.
  PString ReadStr();
  /// The same text for a reader that only looks at it, without making a
  /// string: where it stands in the stream's window, else copied into
  /// `spare`. Valid until the next read; empty when the stream fails.
  std::string_view ReadStrView(std::string& spare);
  /// Whether the next `count` bytes stand in the window already: then the
  /// reads that take them leave every view of the window in place.
  bool WindowHolds(size_t count) const {
    return static_cast<size_t>(readEnd_ - readNext_) >= count;
  }
  /// The length byte and the characters; no string is the single byte 0.
  /// A text longer than 255 characters is written cut to 255.
  void WriteStr(std::string_view text);
  void WriteStr(const TStr* text) { WriteStr(StrOf(text)); }

  /// Long texts of views (a help box's text): a 16-bit length and the bytes.
  /// A length that runs past the end of the stream gives an empty text and
  /// stReadError, never a large allocation.
  std::string ReadText();
  void WriteText(std::string_view text);

  /// Reads a type number and creates the object with its kind's Load; 0 gives
  /// no object, an unregistered number sets stGetError and gives none. Objects
  /// nested more than 64 deep are refused the same way (only a damaged stream
  /// holds them), so a hostile file cannot exhaust the stack.
  std::unique_ptr<TObject> Get();
  /// Get for a place where only kind `objType` may stand: the object is
  /// built only when the stream holds that type number. 0 gives no object;
  /// any other number, registered or not, builds nothing (a kind foreign to
  /// the place never reads its record from these bytes) and sets stGetError
  /// with that number.
  std::unique_ptr<TObject> GetOfType(uint16_t objType);
  /// GetOfType, typed: nullptr also when the kind registered under `objType`
  /// is not a T.
  template <class T>
  std::unique_ptr<T> GetOfType(uint16_t objType) {
    return DowncastOwned<T>(GetOfType(objType));
  }
  /// Writes 00 00 for no object; an unregistered kind sets stPutError and
  /// writes nothing; else the type number and the stream record.
  void Put(const TObject* object);

  /// Get, then a check that the object is a T. An object of another kind is
  /// disposed and gives nullptr (the stream status is left as it is).
  template <class T>
  std::unique_ptr<T> GetAs() {
    return DowncastOwned<T>(Get());
  }

 protected:
  /// Move bytes to or from the medium; called only while Status is stOk.
  /// A short read must zero-fill the rest of `buffer` and call Error.
  virtual void DoRead(void* buffer, size_t count) = 0;
  virtual void DoWrite(const void* buffer, size_t count) = 0;

  /// The read window: bytes at the stream position that Read may copy
  /// without asking the medium (a buffered stream's buffer after a read).
  /// Empty unless a kind sets it; an error empties it. The bytes Read took
  /// from it are TakenFromWindow(); the stream's own position has not moved
  /// by them yet.
  /// When the window lies in a read space that keeps texts (`space`),
  /// ReadStr keeps a text that stands whole in the window where it is
  /// instead of copying it.
  void SetReadWindow(const char* begin, const char* end, text_arena::TReadSpace* space = nullptr) {
    windowStart_ = readNext_ = begin;
    readEnd_ = end;
    windowSpace_ = text_arena::TReadSpace::kKeeps ? space : nullptr;
  }
  /// Called by ReadStr, while the window lies in a read space and holds
  /// fewer bytes than the longest text takes: a kind may move its window
  /// on so that the next text stands in it whole, for it to be kept.
  virtual void TopUpWindow() {}
  /// Gives the bytes taken from the window to the caller, who moves its
  /// position by them, and empties the window.
  size_t CloseReadWindow() {
    const auto taken = static_cast<size_t>(readNext_ - windowStart_);
    windowStart_ = readNext_ = readEnd_ = nullptr;
    windowSpace_ = nullptr;
    return taken;
  }
  size_t TakenFromWindow() const { return static_cast<size_t>(readNext_ - windowStart_); }

 private:
  void ReadThroughMedium(void* buffer, size_t count);
  /// Whether the text at the window's start stands whole in it, once a
  /// kind has had the chance to top the window up. Inline: every text read
  /// asks it.
  bool StrStandsInWindow() {
    if (static_cast<size_t>(readEnd_ - readNext_) <= TStr::kMaxLength) TopUpWindow();
    return readNext_ != readEnd_ &&
           static_cast<uint8_t>(*readNext_) < static_cast<size_t>(readEnd_ - readNext_);
  }
  /// The text at the window's start, kept where it stands; false when it
  /// does not stand whole in a read space's window.
  bool KeepStrInWindow(PString& text);

  const char* windowStart_ = nullptr;
  const char* readNext_ = nullptr;
  const char* readEnd_ = nullptr;
  text_arena::TReadSpace* windowSpace_ = nullptr;

  std::unique_ptr<TObject> Build(uint16_t objType);

  int getDepth_ = 0;  // objects being read by Get, one inside the other
};

/// Makes `text`, a view that ReadStrView gave, a copy in `spare` unless it
/// is one already: for a view that must outlive a read which may move the
/// window (see WindowHolds).
void KeepInSpare(std::string_view& text, std::string& spare);
