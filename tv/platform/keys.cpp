// Conversions between hot-key letters and their Alt and Ctrl key codes.
#include "tv/platform/keys.h"

namespace {
// Only ASCII letters change, whatever the locale; CP437 letters above 0x7F pass through and so get
// no Alt or Ctrl code.
char Upper(char c) {
  return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}
}  // namespace

uint16_t GetAltCode(char letter) {
  char c = Upper(letter);
  if (c >= 'A' && c <= 'Z') return static_cast<uint16_t>(kbAltA + (c - 'A'));
  if (c >= '0' && c <= '9') return static_cast<uint16_t>(kbAlt0 + (c - '0'));
  if (c == ' ') return kbAltSpace;
  // Zero, so TInputDecoder::AddAlt can test the result and leave such a key its own code.
  return kbNoKey;
}

char GetAltChar(uint16_t keyCode) {
  // Relies on consecutive codes in the enum: 0x318 is kbAltA + 23, hence 'X'.
  if (keyCode >= kbAltA && keyCode <= kbAltZ) return static_cast<char>('A' + (keyCode - kbAltA));
  if (keyCode >= kbAlt0 && keyCode <= kbAlt9) return static_cast<char>('0' + (keyCode - kbAlt0));
  if (keyCode == kbAltSpace) return ' ';
  return 0;
}

uint16_t GetCtrlCode(char letter) {
  char c = Upper(letter);
  if (c >= 'A' && c <= 'Z') return static_cast<uint16_t>(kbCtrlA + (c - 'A'));
  return kbNoKey;
}
