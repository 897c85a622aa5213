// Fuzz target: the terminal input decoder on arbitrary bytes, fed in chunks
// with time passing in between, as a terminal, a slow link or a hostile
// program on the other end of the pty could send them. Every event must be
// one the views know how to take, the decoder may hold back no more than
// one sequence, and after a silence it must decode keys again whatever came
// before.
//
// Input: a byte of settings, then steps. A step byte below 0x80 feeds the
// next 1 to 128 bytes, except that with bit 0x40 of the settings the first
// 0x7F feeds the next byte 64 KiB times over, so that a paste can run past
// its size bound. 0x80-0xBF lets 0-31 ms pass, 0xC0-0xFF 0-3100 ms, with a
// Tick unless bit 0x20 is set (the time passes unnoticed until the next
// bytes arrive).
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "tv/platform/input_decoder.h"

namespace {

// The longest escape sequence the decoder takes apart, with an Esc before
// it for Alt; a longer tail is garbage and must have been dropped.
constexpr size_t kLongestTail = 66;
// SGR reports carry numbers up to this; positions are cells, never negative.
constexpr int kLargestPosition = 1 << 20;
constexpr uint8_t kAnyShift = kbShiftState | kbCtrlState | kbAltState;

// Sequences a terminal description could teach, one of them long.
constexpr struct {
  std::string_view sequence;
  uint16_t keyCode;
  uint8_t shiftState;
} kTaughtKeys[] = {
    {"\x1b[23~", kbShiftF1, kbShiftState},
    {"\x1bOb", kbF9, 0},
    {"\x1b[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[A", kbF12, 0},
};

void Fail(const char* what, const TEvent& event) {
  std::fprintf(
      stderr, "input decoder: %s (what=%#x key=%#x char=%#x state=%#x at=%d,%d buttons=%#x)\n",
      what, event.what, event.keyDown.keyCode, event.keyDown.charCode,
      event.keyDown.controlKeyState, event.mouse.where.x, event.mouse.where.y, event.mouse.buttons);
  std::abort();
}

bool InRange(uint16_t code, uint16_t first, uint16_t last) {
  return code >= first && code <= last;
}

bool IsNamedKey(uint16_t code) {
  return InRange(code, kbEnter, kbAltBack) || code == kbRefusedChar || InRange(code, kbF1, kbF12) ||
         InRange(code, kbShiftF1, kbShiftF12) || InRange(code, kbAltF1, kbAltF12) ||
         InRange(code, kbCtrlA, kbCtrlZ) || InRange(code, kbAltA, kbAltZ) ||
         InRange(code, kbAlt0, kbAlt9) || code == kbAltSpace;
}

void CheckKey(const TEvent& event) {
  const auto& key = event.keyDown;
  if (key.controlKeyState & ~kAnyShift) Fail("unknown shift state", event);
  if (key.keyCode == kbNoKey) Fail("a key event without a key", event);
  if (key.keyCode < 0x100) {
    // A character types itself; with Alt it types nothing.
    bool typed = key.charCode == key.keyCode && key.controlKeyState == 0;
    bool alt = key.charCode == 0 && (key.controlKeyState & kbAltState);
    if (!typed && !alt) Fail("a character key that is neither typed nor Alt", event);
  } else if (!IsNamedKey(key.keyCode) || key.charCode != 0) {
    Fail("an unknown named key", event);
  }
}

void CheckMouse(const TEvent& event) {
  const auto& mouse = event.mouse;
  if (mouse.where.x < 0 || mouse.where.y < 0 || mouse.where.x > kLargestPosition ||
      mouse.where.y > kLargestPosition)
    Fail("a mouse position out of range", event);
  if (mouse.buttons & ~(mbLeftButton | mbMiddleButton | mbRightButton))
    Fail("unknown buttons", event);
  if (mouse.controlKeyState & ~kAnyShift) Fail("unknown shift state", event);
  if (mouse.doubleClick && event.what != evMouseDown)
    Fail("a double click that is no press", event);
  if (event.what == evMouseWheel) {
    if (mouse.wheel != mwUp && mouse.wheel != mwDown)
      Fail("a wheel event with no direction", event);
  } else if (mouse.wheel != mwNone) {
    Fail("a wheel direction on another mouse event", event);
  }
  if (event.what == evMouseDown && mouse.buttons == 0) Fail("a press of no button", event);
}

class TDriver {
 public:
  explicit TDriver(TInputDecoder::TOptions options) : decoder_(options) {}

  TInputDecoder& Decoder() { return decoder_; }

  /// Feeds bytes now; returns how many keys they made at once.
  int Feed(std::string_view bytes) {
    bytesFed_ += bytes.size();
    decoder_.Feed(bytes, now_);
    return Drain();
  }

  void Wait(int64_t ms, bool tick) {
    now_ += ms;
    if (!tick) return;
    decoder_.Tick(now_);
    Drain();
    // Whatever was due has been done.
    int64_t deadline = decoder_.NextDeadline();
    if (deadline >= 0 && deadline <= now_) Fail("a deadline already past after Tick", TEvent{});
  }

  /// Takes every event, checks it, and returns how many keys there were.
  int Drain() {
    int keys = 0;
    TEvent event;
    while (decoder_.Next(event)) {
      if (event.what == evKeyDown) {
        CheckKey(event);
        ++keys;
        lastKey_ = event.keyDown.keyCode;
      } else if (event.what & evMouse) {
        CheckMouse(event);
      } else {
        Fail("an event of an unknown kind", event);
      }
      if (event.what != evMouseAuto) ++eventsMade_;
    }
    // Every event but a repeat comes from at least one byte.
    if (eventsMade_ > bytesFed_) Fail("more events than bytes", event);
    if (decoder_.PendingBytes() > kLongestTail) Fail("too many bytes held back", event);
    return keys;
  }

  uint16_t LastKey() const { return lastKey_; }

 private:
  TInputDecoder decoder_;
  int64_t now_ = 1000;
  size_t bytesFed_ = 0;
  size_t eventsMade_ = 0;
  uint16_t lastKey_ = kbNoKey;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
  if (size == 0) return 0;
  const uint8_t settings = bytes[0];
  static constexpr int kEscDelays[] = {50, 1, 25, 300};
  static constexpr int kPasteTimeouts[] = {500, 1, 100, 2000};
  TInputDecoder::TOptions options;
  options.utf8 = !(settings & 0x01);
  options.escDelayMs = kEscDelays[(settings >> 2) & 3];
  options.pasteTimeoutMs = kPasteTimeouts[(settings >> 4) & 3];
  TDriver driver(options);
  if (settings & 0x02) {
    for (const auto& key : kTaughtKeys)
      driver.Decoder().AddKey(key.sequence, key.keyCode, key.shiftState);
  }

  bool floodAllowed = (settings & 0x40) != 0;
  size_t pos = 1;
  while (pos < size) {
    const uint8_t step = bytes[pos++];
    if (step == 0x7F && floodAllowed) {
      if (pos == size) break;
      floodAllowed = false;  // one is enough, and each is slow
      const std::string flood(4096, static_cast<char>(bytes[pos++]));
      for (size_t fed = 0; fed < TInputDecoder::kLongestPaste; fed += flood.size())
        driver.Feed(flood);
    } else if (step < 0x80) {
      size_t length = std::min<size_t>(step + 1u, size - pos);
      driver.Feed(std::string_view(reinterpret_cast<const char*>(bytes + pos), length));
      pos += length;
    } else {
      int64_t ms = step & 0x1F;
      if (step >= 0xC0) ms *= 100;
      driver.Wait(ms, !(step & 0x20));
    }
  }

  // A long silence ends whatever was unfinished, a paste included: nothing
  // is held, and the next key is a key.
  driver.Wait(10000, true);
  if (driver.Decoder().PendingBytes() != 0) Fail("bytes held after a silence", TEvent{});
  if (driver.Feed("\r") != 1 || driver.LastKey() != kbEnter)
    Fail("Enter after a silence is not Enter", TEvent{});
  return 0;
}
