// TStream: the sticky error state, the little-endian encoding of numbers and
// strings, and the registry of streamable kinds that Get and Put consult.
#include "tv/objects/stream.h"

#include <cstdio>
#include <cstring>
#include <map>
#include <unordered_map>

#include "dos/exit.h"

namespace {

// Records by type number; std::map keeps the records at stable addresses, so
// the class index can point into it.
struct TRegistry {
  std::map<uint16_t, TStreamRec> byNumber;
  std::unordered_map<std::type_index, const TStreamRec*> byClass;
};

TRegistry& Registry() {
  static TRegistry registry;
  return registry;
}

[[noreturn]] void RuntimeError212() {
  // Registration runs before the screen is set up; should it not, the exit
  // hooks restore the terminal first.
  std::fputs("Runtime error 212\n", stderr);
  std::fflush(stderr);
  DosExit(212);
}

// Objects nested deeper than this (a collection inside a collection inside
// ...) come only from a damaged file; refusing them keeps the stack bounded.
constexpr int kMaxGetDepth = 64;

}  // namespace

void RegisterType(const TStreamRec& rec) {
  TRegistry& registry = Registry();
  if (rec.ObjType == 0 || registry.byNumber.count(rec.ObjType) != 0 ||
      registry.byClass.count(rec.VmtLink) != 0) {
    RuntimeError212();
  }
  auto [it, inserted] = registry.byNumber.emplace(rec.ObjType, rec);
  registry.byClass.emplace(rec.VmtLink, &it->second);
}

const TStreamRec* FindStreamRec(uint16_t objType) {
  const TRegistry& registry = Registry();
  auto it = registry.byNumber.find(objType);
  return it == registry.byNumber.end() ? nullptr : &it->second;
}

const TStreamRec* FindStreamRec(const std::type_info& kind) {
  const TRegistry& registry = Registry();
  auto it = registry.byClass.find(std::type_index(kind));
  return it == registry.byClass.end() ? nullptr : it->second;
}

void ResetStreamRegistry() {
  Registry().byClass.clear();
  Registry().byNumber.clear();
}

void TStream::Error(int16_t code, int16_t info) {
  // Reads go through DoRead from now on, which zero-fills them; the bytes
  // taken from the window stay counted.
  readEnd_ = readNext_;
  windowSpace_ = nullptr;
  if (Status != stOk) return;
  Status = code;
  ErrorInfo = info;
}

void TStream::Reset() {
  Status = stOk;
  ErrorInfo = 0;
}

void TStream::ReadThroughMedium(void* buffer, size_t count) {
  if (count == 0) return;
  if (Status != stOk) {
    std::memset(buffer, 0, count);
    return;
  }
  DoRead(buffer, count);
}

void TStream::Write(const void* buffer, size_t count) {
  if (count == 0 || Status != stOk) return;
  DoWrite(buffer, count);
}

uint32_t TStream::ReadU32() {
  uint8_t bytes[4];
  Read(bytes, 4);
  return static_cast<uint32_t>(bytes[0]) | (static_cast<uint32_t>(bytes[1]) << 8) |
         (static_cast<uint32_t>(bytes[2]) << 16) | (static_cast<uint32_t>(bytes[3]) << 24);
}

int32_t TStream::ReadI32() {
  return static_cast<int32_t>(ReadU32());
}

void TStream::WriteU8(uint8_t value) {
  Write(&value, 1);
}

void TStream::WriteU16(uint16_t value) {
  const uint8_t bytes[2] = {static_cast<uint8_t>(value), static_cast<uint8_t>(value >> 8)};
  Write(bytes, 2);
}

void TStream::WriteI16(int16_t value) {
  WriteU16(static_cast<uint16_t>(value));
}

void TStream::WriteU32(uint32_t value) {
  const uint8_t bytes[4] = {static_cast<uint8_t>(value), static_cast<uint8_t>(value >> 8),
                            static_cast<uint8_t>(value >> 16), static_cast<uint8_t>(value >> 24)};
  Write(bytes, 4);
}

void TStream::WriteI32(int32_t value) {
  WriteU32(static_cast<uint32_t>(value));
}

bool TStream::KeepStrInWindow(PString& text) {
  if (!StrStandsInWindow() || windowSpace_ == nullptr) return false;
  const char* at = readNext_;
  const auto length = static_cast<uint8_t>(*at);
  readNext_ += 1 + length;
  text = length == 0 ? nullptr : TStr::StandingAt(windowSpace_->Keep(at));
  return true;
}

PString TStream::ReadStr() {
  if (PString text; windowSpace_ != nullptr && Status == stOk && KeepStrInWindow(text)) return text;
  const uint8_t length = ReadU8();
  if (length == 0) return nullptr;
  PString text = TStr::MakeUninitialized(length);
  Read(text->Chars(), length);
  return text;
}

std::string_view TStream::ReadStrView(std::string& spare) {
  if (Status == stOk && StrStandsInWindow()) {
    const char* at = readNext_ + 1;
    const auto length = static_cast<uint8_t>(*readNext_);
    readNext_ += 1 + length;
    return {at, length};
  }
  const uint8_t length = ReadU8();
  spare.resize(length);
  Read(spare.data(), length);
  return Status == stOk ? std::string_view(spare) : std::string_view();
}

void KeepInSpare(std::string_view& text, std::string& spare) {
  if (text.data() == spare.data()) return;
  spare.assign(text);
  text = spare;
}

void TStream::WriteStr(std::string_view text) {
  const size_t length = std::min<size_t>(text.size(), 255);
  WriteU8(static_cast<uint8_t>(length));
  Write(text.data(), length);
}

std::string TStream::ReadText() {
  const uint16_t length = ReadU16();
  if (length == 0 || Status != stOk) return {};
  // A length from a damaged stream must not make us allocate for bytes that
  // are not there.
  const int64_t position = GetPos();
  const int64_t size = GetSize();
  if (position < 0 || size < position || size - position < length) {
    Error(stReadError, 0);
    return {};
  }
  std::string text(length, '\0');
  Read(text.data(), length);
  if (Status != stOk) return {};
  return text;
}

void TStream::WriteText(std::string_view text) {
  const size_t length = std::min<size_t>(text.size(), 0xFFFF);
  WriteU16(static_cast<uint16_t>(length));
  Write(text.data(), length);
}

std::unique_ptr<TObject> TStream::Get() {
  const uint16_t objType = ReadU16();
  if (objType == 0) return nullptr;
  return Build(objType);
}

std::unique_ptr<TObject> TStream::GetOfType(uint16_t objType) {
  const uint16_t found = ReadU16();
  if (found == 0) return nullptr;
  if (found != objType) {
    Error(stGetError, static_cast<int16_t>(found));
    return nullptr;
  }
  return Build(found);
}

std::unique_ptr<TObject> TStream::Build(uint16_t objType) {
  const TStreamRec* rec = FindStreamRec(objType);
  if (rec == nullptr || getDepth_ >= kMaxGetDepth) {
    Error(stGetError, static_cast<int16_t>(objType));
    return nullptr;
  }
  ++getDepth_;
  std::unique_ptr<TObject> object = rec->Load(*this);
  --getDepth_;
  return object;
}

void TStream::Put(const TObject* object) {
  if (object == nullptr) {
    WriteU16(0);
    return;
  }
  const TStreamRec* rec = FindStreamRec(typeid(*object));
  if (rec == nullptr) {
    Error(stPutError, 0);
    return;
  }
  WriteU16(rec->ObjType);
  rec->Store(*object, *this);
}
