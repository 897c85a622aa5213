// TInputDecoder: turns the bytes a terminal sends into key and mouse
// events. It knows nothing of the terminal itself, takes the time from its
// caller, and so runs in tests from tables of bytes.
//
// The events it makes:
// - A character: keyCode and charCode are its CP437 byte. UTF-8 is mapped
//   to CP437 (a character CP437 lacks is dropped); a byte that is not
//   UTF-8 is the CP437 character of that byte, never Alt.
// - A named key: its kb code, charCode 0, Shift/Ctrl/Alt in
//   controlKeyState. Ctrl with an arrow, Home, End, PgUp, PgDn, Del,
//   Backspace or Enter gives the kbCtrl code; Shift or Alt with F1-F12
//   gives kbShiftF or kbAltF.
// - Ctrl+letter: kbCtrlA..kbCtrlZ with kbCtrlState, except Ctrl+I, Ctrl+M
//   and Ctrl+H, which are kbTab, kbEnter and kbBack (Ctrl+J is kbCtrlJ).
// - Alt+key is Esc followed by the key: letters, digits and space give
//   kbAltA.., kbAlt0.., kbAltSpace; any other key keeps its code, gets
//   kbAltState and types nothing (charCode 0).
// - A bracketed paste arrives as characters only: line breaks and tabs
//   become one space each (CR LF one space), other controls are dropped.
//   A terminal sends a paste in one burst, so a paste whose end marker
//   has not come after pasteTimeoutMs of silence ends there and keys are
//   decoded again; past kLongestPaste bytes the rest of a paste is dropped.
// - Mouse (SGR reports, X10 understood too): evMouseDown carries every
//   button held, evMouseUp the button let go, evMouseMove comes only while
//   a button is held, evMouseAuto repeats while one is held, evMouseWheel
//   has mouse.wheel mwUp or mwDown. Positions are 0-based cells.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "tv/platform/event.h"

class TInputDecoder {
 public:
  struct TOptions {
    /// How long a lone Esc waits for the rest of an escape sequence before
    /// it counts as the Esc key (and Esc + a letter as Alt+letter).
    int escDelayMs = 50;
    /// Two presses of one button on one cell within this time: a double click.
    int doubleClickMs = 400;
    /// A button held still repeats evMouseAuto first after autoDelayMs,
    /// then every autoRepeatMs.
    int autoDelayMs = 300;
    int autoRepeatMs = 100;
    /// Bytes of 0x80 and above are UTF-8 (else each is one CP437 character).
    bool utf8 = true;
    /// How long a paste may fall silent before it counts as ended without
    /// its end marker.
    int pasteTimeoutMs = 500;
  };

  /// A paste delivers at most this many bytes; the rest is dropped until
  /// its end marker or a silence.
  static constexpr size_t kLongestPaste = 64 * 1024;

  TInputDecoder();
  explicit TInputDecoder(TOptions options);

  /// Teaches the decoder a terminal-specific sequence (from terminfo, say).
  /// Such sequences win over the built-in parsing of the same bytes.
  void AddKey(std::string_view sequence, uint16_t keyCode, uint8_t shiftState = 0);

  /// Takes bytes that arrived at nowMs (a steady clock in milliseconds) and
  /// decodes what is complete; an incomplete tail waits for more bytes or
  /// for Tick.
  void Feed(std::string_view bytes, int64_t nowMs);
  /// Lets time pass: a tail that has waited escDelayMs is decoded as it is,
  /// a paste silent for pasteTimeoutMs ends with its tail as text, and a
  /// held button produces its evMouseAuto events.
  void Tick(int64_t nowMs);
  /// When Tick next has something to do (absolute milliseconds), or -1.
  int64_t NextDeadline() const;

  /// Takes the oldest decoded event; false when there is none.
  bool Next(TEvent& event);
  bool HasEvents() const { return !events_.empty(); }
  /// The bytes held back as the start of an unfinished sequence; never
  /// more than the longest sequence the decoder knows.
  size_t PendingBytes() const { return pending_.size(); }

  /// Forgets held buttons and any partial input (after a suspend, when the
  /// terminal's state is no longer known).
  void Reset();

 private:
  struct TKey {
    std::string sequence;
    uint16_t keyCode;
    uint8_t shiftState;
  };

  /// A control sequence, ESC [ marker parameters final, as far as it came.
  struct TCsi {
    enum class TState : uint8_t { Complete, Unfinished, Broken };
    TState state = TState::Complete;
    size_t end = 0;  // the bytes it takes (Complete and Broken)
    char marker = 0;
    char final = 0;
    std::vector<int> params;  // -1 where a parameter was left out
    int Param(size_t k, int fallback) const {
      return k < params.size() && params[k] >= 0 ? params[k] : fallback;
    }
  };

  void Decode(bool timedOut);
  size_t DecodeOne(std::string_view s, bool timedOut);
  size_t DecodePaste(std::string_view s, bool timedOut);
  void EndPaste();
  size_t DecodeEscape(std::string_view s, bool timedOut);
  size_t DecodeCsi(std::string_view s, bool timedOut);
  size_t DecodeX10Mouse(std::string_view s, bool timedOut);
  size_t DecodeConsoleFunctionKey(std::string_view s, bool timedOut);
  static TCsi ParseCsi(std::string_view s);
  void DecodeCsiKey(const TCsi& csi);
  void DecodeTildeKey(int code, char final, uint8_t state);
  size_t DecodeSs3(std::string_view s, bool timedOut);
  /// The key of a whole Esc O sequence with its final byte.
  void DecodeSs3Key(char final, uint8_t state);
  size_t DecodeCharacter(std::string_view s, bool timedOut);
  size_t MatchKnown(std::string_view s, bool timedOut, bool& matched);

  void EmitKey(uint16_t keyCode, uint8_t charCode, uint8_t shiftState);
  void EmitNamedKey(uint16_t keyCode, uint8_t state);
  void DecodeControl(uint8_t byte);
  void EmitCharacter(uint8_t ch);
  void Mouse(int code, int x, int y, bool release);
  void AddAlt(size_t from);

  TOptions options_;
  std::vector<TKey> known_;
  std::string pending_;
  int64_t pendingSince_ = 0;
  int64_t now_ = 0;
  std::deque<TEvent> events_;

  bool inPaste_ = false;
  bool pasteAfterCr_ = false;
  size_t pasteBytes_ = 0;
  // Since when a paste has had neither new bytes nor events waiting to be
  // taken: only then is the terminal silent rather than the caller slow.
  int64_t pasteQuietSince_ = 0;

  uint8_t heldButtons_ = 0;
  TPoint mouseWhere_;
  int64_t autoDue_ = -1;
  uint8_t lastPressButton_ = 0;
  TPoint lastPressWhere_{-1, -1};
  int64_t lastPressTime_ = 0;
  bool lastPressWasDouble_ = false;
};
