// Decoding of terminal input: control bytes, escape sequences of the
// xterm family (with the VT, rxvt and Linux console variants), UTF-8,
// bracketed paste and SGR mouse reports.
#include "tv/platform/input_decoder.h"

#include <algorithm>
#include <cstring>

#include "tv/platform/cp437.h"

namespace {

constexpr char kEsc = '\x1b';
constexpr std::string_view kPasteEnd = "\x1b[201~";
// A sequence longer than this without its final byte is garbage, not a key.
constexpr size_t kLongestSequence = 64;

/// The shift state of an xterm modifier parameter (1 + shift 1, alt 2,
/// ctrl 4, meta 8; meta counts as Alt).
uint8_t ModifierState(int modifier) {
  if (modifier < 2) return 0;
  int bits = modifier - 1;
  uint8_t state = 0;
  if (bits & 1) state |= kbShiftState;
  if (bits & (2 | 8)) state |= kbAltState;
  if (bits & 4) state |= kbCtrlState;
  return state;
}

bool IsFunctionKey(uint16_t key) {
  return key >= kbF1 && key <= kbF12;
}

// clang-format off
/// The named key of a "CSI number ~" sequence, or kbNoKey.
uint16_t TildeKey(int code) {
  switch (code) {
    case 1: case 7: return kbHome;
    case 2: return kbIns;
    case 3: return kbDel;
    case 4: case 8: return kbEnd;
    case 5: return kbPgUp;
    case 6: return kbPgDn;
    case 11: case 12: case 13: case 14: case 15: return static_cast<uint16_t>(kbF1 + code - 11);
    case 17: case 18: case 19: case 20: case 21: return static_cast<uint16_t>(kbF6 + code - 17);
    case 23: return kbF11;
    case 24: return kbF12;
    default: return kbNoKey;
  }
}
// clang-format on

// clang-format off
/// The key of a final byte shared by CSI and SS3 sequences, or kbNoKey.
uint16_t FinalKey(char final) {
  switch (final) {
    case 'A': return kbUp;
    case 'B': return kbDown;
    case 'C': return kbRight;
    case 'D': return kbLeft;
    case 'H': return kbHome;
    case 'F': return kbEnd;
    case 'P': return kbF1;
    case 'Q': return kbF2;
    case 'R': return kbF3;
    case 'S': return kbF4;
    default: return kbNoKey;
  }
}
// clang-format on

/// The length of a UTF-8 sequence from its first byte; 0 for a byte that
/// cannot start one.
int Utf8Length(uint8_t lead) {
  if (lead >= 0xC2 && lead <= 0xDF) return 2;
  if (lead >= 0xE0 && lead <= 0xEF) return 3;
  if (lead >= 0xF0 && lead <= 0xF4) return 4;
  return 0;
}

}  // namespace

TInputDecoder::TInputDecoder() : TInputDecoder(TOptions{}) {}

TInputDecoder::TInputDecoder(TOptions options) : options_(options) {}

void TInputDecoder::AddKey(std::string_view sequence, uint16_t keyCode, uint8_t shiftState) {
  if (sequence.empty()) return;
  for (auto& key : known_) {
    if (key.sequence == sequence) {
      key.keyCode = keyCode;
      key.shiftState = shiftState;
      return;
    }
  }
  known_.push_back({std::string(sequence), keyCode, shiftState});
}

void TInputDecoder::Feed(std::string_view bytes, int64_t nowMs) {
  now_ = nowMs;
  if (bytes.empty()) return;
  size_t before = pending_.size();
  if (pending_.empty()) pendingSince_ = nowMs;
  pasteQuietSince_ = nowMs;
  pending_.append(bytes);
  Decode(false);
  // Decoding stops at the first incomplete unit, so when anything was
  // taken the old tail went with it and what waits now arrived just now.
  if (!pending_.empty() && pending_.size() < before + bytes.size()) pendingSince_ = nowMs;
}

void TInputDecoder::Tick(int64_t nowMs) {
  now_ = nowMs;
  if (inPaste_) {
    // While the caller has events still to take it is the caller that is
    // slow, and the rest of the paste may be waiting unread.
    if (!events_.empty()) {
      pasteQuietSince_ = std::max(pasteQuietSince_, nowMs);
    } else if (nowMs - pasteQuietSince_ >= options_.pasteTimeoutMs) {
      EndPaste();
    }
  }
  if (!pending_.empty() && !inPaste_ && nowMs - pendingSince_ >= options_.escDelayMs) Decode(true);
  if (heldButtons_ && autoDue_ >= 0 && nowMs >= autoDue_) {
    TEvent event = TEvent::Mouse(evMouseAuto, mouseWhere_, heldButtons_);
    events_.push_back(event);
    autoDue_ = nowMs + options_.autoRepeatMs;
  }
}

int64_t TInputDecoder::NextDeadline() const {
  int64_t deadline = -1;
  if (inPaste_) {
    deadline = pasteQuietSince_ + options_.pasteTimeoutMs;
  } else if (!pending_.empty()) {
    deadline = pendingSince_ + options_.escDelayMs;
  }
  if (heldButtons_ && autoDue_ >= 0 && (deadline < 0 || autoDue_ < deadline)) deadline = autoDue_;
  return deadline;
}

bool TInputDecoder::Next(TEvent& event) {
  if (events_.empty()) {
    event = TEvent{};
    return false;
  }
  event = events_.front();
  events_.pop_front();
  return true;
}

void TInputDecoder::Reset() {
  pending_.clear();
  inPaste_ = false;
  pasteAfterCr_ = false;
  pasteBytes_ = 0;
  heldButtons_ = 0;
  autoDue_ = -1;
  lastPressButton_ = 0;
}

void TInputDecoder::Decode(bool timedOut) {
  size_t pos = 0;
  while (pos < pending_.size()) {
    size_t used = DecodeOne(std::string_view(pending_).substr(pos), timedOut);
    if (used == 0) break;
    pos += used;
  }
  pending_.erase(0, pos);
}

size_t TInputDecoder::DecodeOne(std::string_view s, bool timedOut) {
  if (inPaste_) return DecodePaste(s, timedOut);
  bool matched = false;
  size_t used = MatchKnown(s, timedOut, matched);
  if (matched) return used;
  auto byte = static_cast<uint8_t>(s[0]);
  if (byte == kEsc) return DecodeEscape(s, timedOut);
  if (byte < 0x20 || byte == 0x7F) {
    DecodeControl(byte);
    return 1;
  }
  return DecodeCharacter(s, timedOut);
}

size_t TInputDecoder::MatchKnown(std::string_view s, bool timedOut, bool& matched) {
  const TKey* best = nullptr;
  for (const auto& key : known_) {
    if (s.substr(0, key.sequence.size()) == key.sequence) {
      if (!best || key.sequence.size() > best->sequence.size()) best = &key;
    } else if (!timedOut && s.size() < key.sequence.size() &&
               std::string_view(key.sequence).substr(0, s.size()) == s) {
      matched = true;  // the start of a known sequence: wait for the rest
      return 0;
    }
  }
  if (!best) return 0;
  matched = true;
  EmitNamedKey(best->keyCode, best->shiftState);
  return best->sequence.size();
}

void TInputDecoder::DecodeControl(uint8_t byte) {
  switch (byte) {
    case '\r':
      EmitKey(kbEnter, 0, 0);
      return;
    case '\t':
      EmitKey(kbTab, 0, 0);
      return;
    case 0x08:
    case 0x7F:
      EmitKey(kbBack, 0, 0);
      return;
    default:
      break;
  }
  // Ctrl+Space (NUL) and Ctrl+\ ] ^ _ have no key of their own here.
  if (byte >= 0x01 && byte <= 0x1A) {
    EmitKey(static_cast<uint16_t>(kbCtrlA + byte - 1), 0, kbCtrlState);
  }
}

size_t TInputDecoder::DecodeEscape(std::string_view s, bool timedOut) {
  if (s.size() == 1) {
    if (!timedOut) return 0;
    EmitKey(kbEsc, 0, 0);
    return 1;
  }
  auto next = static_cast<uint8_t>(s[1]);
  if (next == '[') return DecodeCsi(s, timedOut);
  if (next == 'O') return DecodeSs3(s, timedOut);
  size_t from = events_.size();
  if (next == kEsc) {
    // Esc before a whole sequence is Alt with that key (Esc Esc [ A).
    if (s.size() == 2 && !timedOut) return 0;
    if (s.size() > 2 && (s[2] == '[' || s[2] == 'O')) {
      size_t used = DecodeEscape(s.substr(1), timedOut);
      if (used == 0) return 0;
      AddAlt(from);
      return used + 1;
    }
    EmitKey(kbEsc, 0, 0);
    return 1;
  }
  // Esc and one more key: Alt with that key.
  size_t used;
  if (next < 0x20 || next == 0x7F) {
    DecodeControl(next);
    used = 1;
  } else {
    used = DecodeCharacter(s.substr(1), timedOut);
    if (used == 0) return 0;
  }
  AddAlt(from);
  return used + 1;
}

size_t TInputDecoder::DecodeX10Mouse(std::string_view s, bool timedOut) {
  if (s.size() < 6) return timedOut ? s.size() : 0;
  int code = static_cast<uint8_t>(s[3]) - 32;
  int x = static_cast<uint8_t>(s[4]) - 33;
  int y = static_cast<uint8_t>(s[5]) - 33;
  bool release = (code & 3) == 3 && !(code & (32 | 64));
  Mouse(code, x, y, release);
  return 6;
}

size_t TInputDecoder::DecodeConsoleFunctionKey(std::string_view s, bool timedOut) {
  if (s.size() < 4) return timedOut ? s.size() : 0;
  if (s[3] >= 'A' && s[3] <= 'E') EmitNamedKey(static_cast<uint16_t>(kbF1 + s[3] - 'A'), 0);
  return 4;
}

TInputDecoder::TCsi TInputDecoder::ParseCsi(std::string_view s) {
  TCsi csi;
  size_t i = 2;
  if (i < s.size() && std::strchr("<=>?", s[i]) && s[i] != 0) csi.marker = s[i++];
  int current = -1;  // -1: the parameter was left out
  for (; i < s.size(); ++i) {
    auto c = static_cast<uint8_t>(s[i]);
    if (c >= 0x40 && c <= 0x7E) break;
    if (c >= '0' && c <= '9') {
      current = std::min((current < 0 ? 0 : current) * 10 + (c - '0'), 1 << 20);
    } else if (c == ';' || c == ':') {
      csi.params.push_back(current);
      current = -1;
    } else if (c < 0x20 || c > 0x2F) {  // intermediate bytes: none of the keys use them
      csi.end = i;                      // not a sequence after all: drop what came so far
      csi.state = TCsi::TState::Broken;
      return csi;
    }
    if (i >= kLongestSequence) {
      csi.end = i + 1;
      csi.state = TCsi::TState::Broken;
      return csi;
    }
  }
  if (i >= s.size()) {
    csi.state = TCsi::TState::Unfinished;
    return csi;
  }
  csi.params.push_back(current);
  csi.final = s[i];
  csi.end = i + 1;
  return csi;
}

size_t TInputDecoder::DecodeCsi(std::string_view s, bool timedOut) {
  // The old X10 mouse report carries three raw bytes after ESC [ M.
  if (s.size() > 2 && s[2] == 'M') return DecodeX10Mouse(s, timedOut);
  // The Linux console's F1-F5: ESC [ [ A to E.
  if (s.size() > 2 && s[2] == '[') return DecodeConsoleFunctionKey(s, timedOut);

  TCsi csi = ParseCsi(s);
  if (csi.state == TCsi::TState::Broken) return csi.end;
  if (csi.state == TCsi::TState::Unfinished) {
    if (!timedOut) return 0;
    if (s.size() == 2) {  // Esc [ alone: Alt+[
      size_t from = events_.size();
      EmitCharacter('[');
      AddAlt(from);
      return 2;
    }
    return s.size();
  }
  if (csi.marker == '<') {
    if (csi.final == 'M' || csi.final == 'm') {
      Mouse(csi.Param(0, 0), csi.Param(1, 1) - 1, csi.Param(2, 1) - 1, csi.final == 'm');
    }
  } else if (!csi.marker) {  // replies to queries carry a marker: nothing asked for them
    DecodeCsiKey(csi);
  }
  return csi.end;
}

void TInputDecoder::DecodeCsiKey(const TCsi& csi) {
  uint8_t state = ModifierState(csi.Param(1, 1));
  switch (csi.final) {
    case '~':
    case '^':
    case '$':
    case '@':
      DecodeTildeKey(csi.Param(0, 0), csi.final, state);
      break;
    case 'Z':
      EmitKey(kbShiftTab, 0, kbShiftState);
      break;
    case 'a':
    case 'b':
    case 'c':
    case 'd': {  // rxvt's Shift+arrows
      static constexpr uint16_t arrows[] = {kbUp, kbDown, kbRight, kbLeft};
      EmitNamedKey(arrows[csi.final - 'a'], kbShiftState);
      break;
    }
    default:
      if (uint16_t key = FinalKey(csi.final)) EmitNamedKey(key, state);
      break;  // focus reports, cursor reports and the like are not keys
  }
}

void TInputDecoder::DecodeTildeKey(int code, char final, uint8_t state) {
  if (code == 200) {
    inPaste_ = true;
    pasteAfterCr_ = false;
    pasteBytes_ = 0;
    pasteQuietSince_ = now_;
    return;
  }
  // rxvt marks Ctrl and Shift by the final byte.
  if (final == '^') state |= kbCtrlState;
  if (final == '$') state |= kbShiftState;
  if (final == '@') state |= kbCtrlState | kbShiftState;
  if (uint16_t key = TildeKey(code)) EmitNamedKey(key, state);
}

size_t TInputDecoder::DecodeSs3(std::string_view s, bool timedOut) {
  size_t i = 2;
  int modifier = 1;
  int current = -1;
  while (i < s.size() && ((s[i] >= '0' && s[i] <= '9') || s[i] == ';')) {
    if (s[i] == ';') {
      current = -1;
    } else {
      current = std::min((current < 0 ? 0 : current) * 10 + (s[i] - '0'), 1000);
      modifier = current;
    }
    if (++i >= kLongestSequence) return i;
  }
  if (i >= s.size()) {
    if (!timedOut) return 0;
    if (s.size() == 2) {  // Esc O alone: Alt+O
      size_t from = events_.size();
      EmitCharacter('O');
      AddAlt(from);
      return 2;
    }
    return s.size();
  }
  const char final = s[i];
  // No final byte (an Esc that starts the next key, a control, a letter of
  // a text): the sequence was cut short. What came of it is dropped, and
  // that byte begins the next key instead of being swallowed.
  if (static_cast<uint8_t>(final) < 0x40 || static_cast<uint8_t>(final) > 0x7E) return i;
  DecodeSs3Key(final, ModifierState(modifier));
  return i + 1;
}

void TInputDecoder::DecodeSs3Key(char final, uint8_t state) {
  if (uint16_t key = FinalKey(final)) {
    EmitNamedKey(key, state);
  } else if (final == 'M') {
    EmitNamedKey(kbEnter, state);
  } else if (final >= 'a' && final <= 'd') {  // rxvt's Ctrl+arrows
    static constexpr uint16_t arrows[] = {kbUp, kbDown, kbRight, kbLeft};
    EmitNamedKey(arrows[final - 'a'], kbCtrlState);
  } else if (final >= 'j' && final <= 'y') {
    // The keypad in application mode sends its own sequences.
    static constexpr char keypad[] = "*+,-./0123456789";
    EmitCharacter(static_cast<uint8_t>(keypad[final - 'j']));
  } else if (final == 'X') {
    EmitCharacter('=');
  }
}

size_t TInputDecoder::DecodeCharacter(std::string_view s, bool timedOut) {
  auto lead = static_cast<uint8_t>(s[0]);
  if (lead < 0x80 || !options_.utf8) {
    EmitCharacter(lead);
    return 1;
  }
  // A byte that does not start well-formed UTF-8 is taken as the CP437
  // character it is, never as a prefix or a control.
  int length = Utf8Length(lead);
  if (length == 0) {
    EmitCharacter(lead);
    return 1;
  }
  if (s.size() < static_cast<size_t>(length)) {
    bool continuing = true;
    for (size_t k = 1; k < s.size(); ++k) continuing &= (static_cast<uint8_t>(s[k]) & 0xC0) == 0x80;
    if (continuing && !timedOut) return 0;
    EmitCharacter(lead);
    return 1;
  }
  char32_t ch = lead & (0x7F >> length);
  for (int k = 1; k < length; ++k) {
    auto next = static_cast<uint8_t>(s[k]);
    if ((next & 0xC0) != 0x80) {
      EmitCharacter(lead);
      return 1;
    }
    ch = (ch << 6) | (next & 0x3F);
  }
  bool overlong = (length == 3 && ch < 0x800) || (length == 4 && ch < 0x10000);
  if (overlong || ch > 0x10FFFF || (ch >= 0xD800 && ch <= 0xDFFF)) {
    EmitCharacter(lead);
    return 1;
  }
  // A character that CP437 cannot hold has no byte to show it: it comes as
  // kbRefusedChar, so that the refusal can be told. So does the symbol of
  // byte 0, whose key code would be no key at all.
  if (auto byte = UnicodeToCp437(ch); byte && *byte != 0) {
    EmitCharacter(*byte);
  } else {
    EmitKey(kbRefusedChar, 0, 0);
  }
  return static_cast<size_t>(length);
}

size_t TInputDecoder::DecodePaste(std::string_view s, bool timedOut) {
  const size_t eventsBefore = events_.size();
  auto byte = static_cast<uint8_t>(s[0]);
  size_t used = 1;
  if (byte == kEsc) {
    pasteAfterCr_ = false;
    if (s.substr(0, kPasteEnd.size()) == kPasteEnd) {
      inPaste_ = false;
      return kPasteEnd.size();
    }
    // The start of the end marker waits for its rest, unless the paste is
    // over anyway; an Esc inside a paste is not a key.
    if (!timedOut && s.size() < kPasteEnd.size() && kPasteEnd.substr(0, s.size()) == s) return 0;
  } else if (byte == '\r' || byte == '\n' || byte == '\t') {
    // Line breaks and tabs become one space each (CR LF counts once); other
    // controls are dropped, so a paste never presses Enter or Tab.
    bool secondHalfOfCrLf = byte == '\n' && pasteAfterCr_;
    pasteAfterCr_ = byte == '\r';
    if (!secondHalfOfCrLf) EmitCharacter(' ');
  } else {
    pasteAfterCr_ = false;
    if (byte >= 0x20 && byte != 0x7F) used = DecodeCharacter(s, timedOut);
    if (used == 0) return 0;
  }
  // Past its bound the rest of a paste is dropped until its end marker or
  // a silence: what waits for the program stays bounded, and no pasted line
  // break is ever read as Enter.
  if (pasteBytes_ >= kLongestPaste) events_.resize(eventsBefore);
  pasteBytes_ += used;
  return used;
}

void TInputDecoder::EndPaste() {
  Decode(true);  // in a paste, so what it held comes out as text
  inPaste_ = false;
  pasteAfterCr_ = false;
}

void TInputDecoder::EmitKey(uint16_t keyCode, uint8_t charCode, uint8_t shiftState) {
  events_.push_back(TEvent::Key(keyCode, charCode, shiftState));
}

void TInputDecoder::EmitNamedKey(uint16_t keyCode, uint8_t state) {
  if (IsFunctionKey(keyCode)) {
    if (state & kbAltState) {
      keyCode = static_cast<uint16_t>(kbAltF1 + keyCode - kbF1);
    } else if (state & kbShiftState) {
      keyCode = static_cast<uint16_t>(kbShiftF1 + keyCode - kbF1);
    }
  } else if (state & kbCtrlState) {
    switch (keyCode) {
      case kbLeft:
        keyCode = kbCtrlLeft;
        break;
      case kbRight:
        keyCode = kbCtrlRight;
        break;
      case kbHome:
        keyCode = kbCtrlHome;
        break;
      case kbEnd:
        keyCode = kbCtrlEnd;
        break;
      case kbPgUp:
        keyCode = kbCtrlPgUp;
        break;
      case kbPgDn:
        keyCode = kbCtrlPgDn;
        break;
      case kbDel:
        keyCode = kbCtrlDel;
        break;
      case kbBack:
        keyCode = kbCtrlBack;
        break;
      case kbEnter:
        keyCode = kbCtrlEnter;
        break;
      default:
        break;
    }
  }
  EmitKey(keyCode, 0, state);
}

void TInputDecoder::EmitCharacter(uint8_t ch) {
  events_.push_back(TEvent::Char(ch));
}

void TInputDecoder::AddAlt(size_t from) {
  for (size_t i = from; i < events_.size(); ++i) {
    auto& key = events_[i].keyDown;
    if (events_[i].what != evKeyDown) continue;
    if (key.keyCode < 0x100) {
      char c = static_cast<char>(key.keyCode);
      if (uint16_t alt = GetAltCode(c)) {
        if (c >= 'A' && c <= 'Z') key.controlKeyState |= kbShiftState;
        key.keyCode = alt;
      }
      key.charCode = 0;  // Alt+key types nothing
    } else if (IsFunctionKey(key.keyCode)) {
      key.keyCode = static_cast<uint16_t>(kbAltF1 + key.keyCode - kbF1);
    } else if (key.keyCode >= kbShiftF1 && key.keyCode <= kbShiftF12) {
      key.keyCode = static_cast<uint16_t>(kbAltF1 + key.keyCode - kbShiftF1);
    } else if (key.keyCode == kbBack) {
      key.keyCode = kbAltBack;
    }
    key.controlKeyState |= kbAltState;
  }
}

void TInputDecoder::Mouse(int code, int x, int y, bool release) {
  uint8_t state = 0;
  if (code & 4) state |= kbShiftState;
  if (code & 8) state |= kbAltState;
  if (code & 16) state |= kbCtrlState;
  TPoint where{std::max(x, 0), std::max(y, 0)};
  auto emit = [&](uint16_t what, uint8_t buttons, bool doubleClick = false) {
    TEvent event = TEvent::Mouse(what, where, buttons, doubleClick);
    event.mouse.controlKeyState = state;
    events_.push_back(event);
    return &events_.back();
  };

  if (code & 128) return;  // buttons 8 to 11: nothing uses them
  if (code & 64) {
    int direction = code & 3;  // 0 up, 1 down, 2 and 3 sideways
    if (direction < 2)
      emit(evMouseWheel, heldButtons_)->mouse.wheel = direction == 0 ? mwUp : mwDown;
    return;
  }
  static constexpr uint8_t masks[] = {mbLeftButton, mbMiddleButton, mbRightButton, 0};
  uint8_t button = masks[code & 3];
  mouseWhere_ = where;

  if (code & 32) {
    // Movement: a drag while a button is held; bare hovering is not asked for.
    if (!heldButtons_) return;
    emit(evMouseMove, heldButtons_);
    autoDue_ = now_ + options_.autoRepeatMs;
    return;
  }
  if (release) {
    uint8_t released = button ? button : heldButtons_;  // X10 does not say which
    heldButtons_ &= static_cast<uint8_t>(~released);
    if (!heldButtons_) autoDue_ = -1;
    emit(evMouseUp, released);
    return;
  }
  if (!button) return;
  // A third quick press starts a new click rather than another double.
  bool doubleClick = !lastPressWasDouble_ && button == lastPressButton_ &&
                     where == lastPressWhere_ && now_ - lastPressTime_ <= options_.doubleClickMs;
  lastPressButton_ = button;
  lastPressWhere_ = where;
  lastPressTime_ = now_;
  lastPressWasDouble_ = doubleClick;
  heldButtons_ |= button;
  autoDue_ = now_ + options_.autoDelayMs;
  emit(evMouseDown, heldButtons_, doubleClick);
}
