// The integer input line: converting its text, its 16-bit transfer record
// and the check that keeps its dialog open on a text that is no integer.
#include "edit/int_input_line.h"

#include <string>

#include "tv/dialogs/message_box.h"
#include "tv/platform/translation.h"

namespace {

int DigitValue(char c, bool hexadecimal) {
  if (c >= '0' && c <= '9') return c - '0';
  if (!hexadecimal) return -1;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

}  // namespace

std::optional<int32_t> IntegerValueOf(std::string_view text) {
  size_t at = 0;
  while (at < text.size() && text[at] == ' ') ++at;
  bool negative = false;
  if (at < text.size() && (text[at] == '+' || text[at] == '-')) {
    negative = text[at] == '-';
    ++at;
  }
  const bool hexadecimal = at < text.size() && text[at] == '$';
  if (hexadecimal) ++at;
  if (at == text.size()) return std::nullopt;  // no digit at all
  // The magnitude may reach 2^31 only for a negative value; it is checked
  // after each digit, so it never grows past what int64_t holds.
  const int64_t limit = negative ? int64_t{1} << 31 : (int64_t{1} << 31) - 1;
  const int base = hexadecimal ? 16 : 10;
  int64_t magnitude = 0;
  for (; at < text.size(); ++at) {
    const int digit = DigitValue(text[at], hexadecimal);
    if (digit < 0) return std::nullopt;
    magnitude = magnitude * base + digit;
    if (magnitude > limit) return std::nullopt;
  }
  return static_cast<int32_t>(negative ? -magnitude : magnitude);
}

bool IsAcceptableInteger(std::string_view text) {
  const std::optional<int32_t> value = IntegerValueOf(text);
  return value && *value >= 0 && *value <= 32767;
}

TIntInputLine::TIntInputLine(const TRect& bounds, int maxLen) : TInputLine(bounds, maxLen) {}

TIntInputLine::TIntInputLine(TStream& stream) : TInputLine(stream) {
  Reserved1 = stream.ReadU16();
  Reserved2 = stream.ReadU16();
}

void TIntInputLine::Store(TStream& stream) const {
  TInputLine::Store(stream);
  stream.WriteU16(Reserved1);
  stream.WriteU16(Reserved2);
}

size_t TIntInputLine::DataSize() {
  return 2;
}

void TIntInputLine::GetData(void* record) {
  const uint16_t value =
      IsAcceptableInteger(Data) ? static_cast<uint16_t>(*IntegerValueOf(Data)) : 0;
  auto* bytes = static_cast<uint8_t*>(record);
  bytes[0] = static_cast<uint8_t>(value & 0xFF);
  bytes[1] = static_cast<uint8_t>(value >> 8);
}

void TIntInputLine::SetData(const void* record) {
  const auto* bytes = static_cast<const uint8_t*>(record);
  const auto value = static_cast<int16_t>(static_cast<uint16_t>(bytes[0] | (bytes[1] << 8)));
  SetText(std::to_string(value));  // cuts to MaxLen and selects the whole text
}

bool TIntInputLine::Valid(uint16_t command) {
  if (command == cmValid || command == cmCancel) return true;
  if (IsAcceptableInteger(Data)) return true;
  MessageBox(Tr("Only an integer may be entered here."), mfError | mfOKButton);
  return false;
}

void RegisterIntInputLine() {
  RegisterType(StreamRecOf<TIntInputLine>(kIntInputLineType));
}
