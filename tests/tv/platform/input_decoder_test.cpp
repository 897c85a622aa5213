// Terminal input decoding: tables of {bytes, expected events}, then the
// behaviours that depend on time (Esc delay, double click, auto repeat).
#include "tv/platform/input_decoder.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

// Tests compare events through this text, so a field left out here goes unchecked wherever
// Describe is used. Mouse events are matched by mask because several event codes share evMouse.
std::string DescribeOne(const TEvent& e) {
  char text[128];
  if (e.what == evKeyDown) {
    std::snprintf(text, sizeof text, "key code=%#x char=%#x state=%d", e.keyDown.keyCode,
                  e.keyDown.charCode, e.keyDown.controlKeyState);
  } else if (e.what & evMouse) {
    std::snprintf(text, sizeof text,
                  "mouse what=%#x at=%d,%d buttons=%d double=%d wheel=%d state=%d", e.what,
                  e.mouse.where.x, e.mouse.where.y, e.mouse.buttons, e.mouse.doubleClick,
                  e.mouse.wheel, e.mouse.controlKeyState);
  } else {
    std::snprintf(text, sizeof text, "event what=%#x", e.what);
  }
  return text;
}

std::vector<std::string> Describe(const std::vector<TEvent>& events) {
  std::vector<std::string> out;
  for (const auto& e : events) out.push_back(DescribeOne(e));
  return out;
}

std::vector<TEvent> Drain(TInputDecoder& decoder) {
  std::vector<TEvent> events;
  TEvent e;
  while (decoder.Next(e)) events.push_back(e);
  return events;
}

/// Feeds the bytes at once, lets the Esc delay pass, and returns every event.
std::vector<TEvent> DecodeAll(TInputDecoder& decoder, std::string_view bytes) {
  decoder.Feed(bytes, 0);
  // By 1000 ms a lone Esc or a cut sequence is settled. A button still held would also have
  // repeated, so each press in the mouse table is followed by its release.
  decoder.Tick(1000);
  return Drain(decoder);
}

TEvent Key(uint16_t code, uint8_t state = 0) {
  return TEvent::Key(code, 0, state);
}
TEvent Char(uint8_t ch) {
  return TEvent::Char(ch);
}
TEvent Mouse(uint16_t what, int x, int y, uint8_t buttons, bool doubleClick = false) {
  return TEvent::Mouse(what, {x, y}, buttons, doubleClick);
}
TEvent Wheel(int x, int y, int8_t direction) {
  TEvent e = TEvent::Mouse(evMouseWheel, {x, y}, 0);
  e.mouse.wheel = direction;
  return e;
}
TEvent WithState(TEvent e, uint8_t state) {
  e.mouse.controlKeyState = state;
  return e;
}

struct TCase {
  const char* name;
  // A string built from a literal ends at its first zero byte, so the Ctrl+Space row gives its
  // length explicitly.
  std::string bytes;
  std::vector<TEvent> expected;
};

void RunTable(const std::vector<TCase>& cases, TInputDecoder::TOptions options = {}) {
  for (const auto& c : cases) {
    // A new decoder for each row keeps an open paste, a held button or the last click from
    // reaching the next row.
    TInputDecoder decoder(options);
    EXPECT_EQ(Describe(DecodeAll(decoder, c.bytes)), Describe(c.expected)) << c.name;
  }
}

constexpr uint8_t S = kbShiftState, C = kbCtrlState, A = kbAltState;

// A control byte means Ctrl and the letter at that place in the alphabet: 0x1a is 26, Ctrl+Z.
// Enter, Tab and Backspace take 13, 9 and 8 first, while line feed, 10, stays Ctrl+J.
TEST(InputDecoderTest, PlainKeysAndControls) {
  RunTable({
      {"letter", "a", {Char('a')}},
      {"text", "aB ~", {Char('a'), Char('B'), Char(' '), Char('~')}},
      {"enter", "\r", {Key(kbEnter)}},
      {"tab", "\t", {Key(kbTab)}},
      {"backspace as DEL", "\x7f", {Key(kbBack)}},
      {"backspace as ^H", "\x08", {Key(kbBack)}},
      {"ctrl+a", "\x01", {Key(kbCtrlA, C)}},
      {"ctrl+j", "\n", {Key(kbCtrlJ, C)}},
      {"ctrl+z", "\x1a", {Key(kbCtrlZ, C)}},
      {"ctrl+space has no key", std::string("\0", 1), {}},
      {"esc alone", "\x1b", {Key(kbEsc)}},
      {"esc twice", "\x1b\x1b", {Key(kbEsc), Key(kbEsc)}},
  });
}

// Esc O and Esc [ also begin longer sequences, so they become Alt keys only when the delay runs
// out with nothing after them. A second Esc before a whole sequence adds Alt to that key. The
// digit has a literal of its own because the compiler would take it as part of the hex escape.
TEST(InputDecoderTest, AltIsAnEscPrefix) {
  RunTable({
      {"alt+x", "\x1bx", {Key(kbAltX, A)}},
      {"alt+shift+x", "\x1bX", {Key(kbAltX, A | S)}},
      {"alt+digit",
       "\x1b"
       "3",
       {Key(kbAlt3, A)}},
      {"alt+space", "\x1b ", {Key(kbAltSpace, A)}},
      {"alt+o waits, then is a letter", "\x1bO", {Key(kbAltO, A | S)}},
      {"alt+[", "\x1b[", {Key('[', A)}},
      {"alt+minus types nothing", "\x1b-", {Key('-', A)}},
      {"alt+backspace", "\x1b\x7f", {Key(kbAltBack, A)}},
      {"alt+backspace as ^H", "\x1b\x08", {Key(kbAltBack, A)}},
      {"alt+up", "\x1b\x1b[A", {Key(kbUp, A)}},
      {"alt+f1 as esc prefix", "\x1b\x1bOP", {Key(kbAltF1, A)}},
      {"alt+e acute", "\x1b\xc3\xa9", {Key(0x82, A)}},
  });
}

// Valid UTF-8 becomes the CP437 byte of its character: c3 a9 is U+00E9, byte 0x82. Bytes that form
// no valid character come out one by one, so e2 94 cut short by an a gives three events. A valid
// character without a CP437 byte gives one kbRefusedChar.
TEST(InputDecoderTest, EightBitBytesAreCharactersNeverAlt) {
  RunTable({
      {"utf-8 e acute", "\xc3\xa9", {Char(0x82)}},
      {"utf-8 box line", "\xe2\x94\x80", {Char(0xC4)}},
      {"utf-8 smiley is byte 1", "\xe2\x98\xba", {Char(0x01)}},
      {"utf-8 mu", "\xce\xbc", {Char(0xE6)}},
      {"no CP437 byte: refused",
       "\xe2\x82\xac"
       "a",
       {Key(kbRefusedChar), Char('a')}},
      {"the symbol of byte 0 is refused",
       "\xe2\x90\x80"
       "a",
       {Key(kbRefusedChar), Char('a')}},
      {"lone lead byte", "\xe9", {Char(0xE9)}},
      {"stray continuation byte", "\x9b", {Char(0x9B)}},
      {"cut sequence",
       "\xe2\x94"
       "a",
       {Char(0xE2), Char(0x94), Char('a')}},
      {"overlong slash", "\xc0\xaf", {Char(0xC0), Char(0xAF)}},
  });
  RunTable({{"latin bytes are CP437 without UTF-8", "\xc3\xa9", {Char(0xC3), Char(0xA9)}}},
           {.utf8 = false});
}

// The number after the semicolon is 1 plus the modifiers, with Shift 1, Alt 2 and Ctrl 4: 6 is 1 +
// 1 + 4, Ctrl+Shift. Ctrl gives Left, Right, Del and the page keys their own codes, and the state
// is reported as well.
TEST(InputDecoderTest, NamedKeys) {
  RunTable({
      {"up", "\x1b[A", {Key(kbUp)}},
      {"up, application mode", "\x1bOA", {Key(kbUp)}},
      {"down right left", "\x1b[B\x1b[C\x1b[D", {Key(kbDown), Key(kbRight), Key(kbLeft)}},
      {"shift+up", "\x1b[1;2A", {Key(kbUp, S)}},
      {"shift+end", "\x1b[1;2F", {Key(kbEnd, S)}},
      {"shift+home", "\x1b[1;2H", {Key(kbHome, S)}},
      {"rxvt shift+left", "\x1b[d", {Key(kbLeft, S)}},
      {"ctrl+left", "\x1b[1;5D", {Key(kbCtrlLeft, C)}},
      {"ctrl+shift+right", "\x1b[1;6C", {Key(kbCtrlRight, C | S)}},
      {"rxvt ctrl+right", "\x1bOc", {Key(kbCtrlRight, C)}},
      {"alt+down", "\x1b[1;3B", {Key(kbDown, A)}},
      {"home variants",
       "\x1b[H\x1b[1~\x1b[7~\x1bOH",
       {Key(kbHome), Key(kbHome), Key(kbHome), Key(kbHome)}},
      {"end variants",
       "\x1b[F\x1b[4~\x1b[8~\x1bOF",
       {Key(kbEnd), Key(kbEnd), Key(kbEnd), Key(kbEnd)}},
      {"ins del", "\x1b[2~\x1b[3~", {Key(kbIns), Key(kbDel)}},
      {"ctrl+del", "\x1b[3;5~", {Key(kbCtrlDel, C)}},
      {"page keys", "\x1b[5~\x1b[6~", {Key(kbPgUp), Key(kbPgDn)}},
      {"ctrl+page keys", "\x1b[5;5~\x1b[6;5~", {Key(kbCtrlPgUp, C), Key(kbCtrlPgDn, C)}},
      {"rxvt ctrl+pgup", "\x1b[5^", {Key(kbCtrlPgUp, C)}},
      {"shift+tab", "\x1b[Z", {Key(kbShiftTab, S)}},
      {"keypad enter", "\x1bOM", {Key(kbEnter)}},
      {"keypad digit", "\x1bOq", {Char('1')}},
  });
}

// In the Linux console form the second [ belongs to the sequence; ending there would leave the A
// to be typed. Ctrl+F5 differs from F5 by its state alone, while Shift+F1 and Alt+F3 have their
// own codes.
TEST(InputDecoderTest, FunctionKeys) {
  RunTable({
      {"f1-f4 ss3", "\x1bOP\x1bOQ\x1bOR\x1bOS", {Key(kbF1), Key(kbF2), Key(kbF3), Key(kbF4)}},
      {"f1 vt", "\x1b[11~", {Key(kbF1)}},
      {"f1 linux", "\x1b[[A", {Key(kbF1)}},
      {"f5 linux", "\x1b[[E", {Key(kbF5)}},
      {"f5 f6", "\x1b[15~\x1b[17~", {Key(kbF5), Key(kbF6)}},
      {"f10 f11 f12", "\x1b[21~\x1b[23~\x1b[24~", {Key(kbF10), Key(kbF11), Key(kbF12)}},
      {"shift+f1", "\x1b[1;2P", {Key(kbShiftF1, S)}},
      {"shift+f10", "\x1b[21;2~", {Key(kbShiftF10, S)}},
      {"alt+f3", "\x1b[1;3R", {Key(kbAltF3, A)}},
      {"ctrl+f5 keeps its key", "\x1b[15;5~", {Key(kbF5, C)}},
  });
}

// A complete sequence that names no key must vanish whole, or its tail would be typed. A control
// byte or an Esc inside a sequence drops what came before it and is then read itself.
TEST(InputDecoderTest, WhatIsNotAKeyIsSwallowed) {
  RunTable({
      {"focus in and out", "\x1b[I\x1b[O", {}},
      {"unknown tilde code", "\x1b[99~", {}},
      {"cursor report", "\x1b[?1;2c", {}},
      {"cut sequence after the delay", "\x1b[1;2", {}},
      {"garbage inside a sequence", "\x1b[1\x01x", {Key(kbCtrlA, C), Char('x')}},
      {"garbage inside an ss3 sequence", "\x1bO1\x01x", {Key(kbCtrlA, C), Char('x')}},
      {"a key cutting an ss3 sequence short", "\x1bO\x1b[24~", {Key(kbF12)}},
      {"a key cutting a csi sequence short", "\x1b[1;\x1bOP", {Key(kbF1)}},
      {"sequence then text", "\x1b[Ax", {Key(kbUp), Char('x')}},
  });
}

// A return and line feed together make one space, not two. A control byte is dropped alone, so an
// arrow sequence leaves its [A as text, and an Esc just before the end marker doesn't hide the
// marker.
TEST(InputDecoderTest, BracketedPasteIsLiteralText) {
  RunTable({
      {"text", "\x1b[200~ab\x1b[201~", {Char('a'), Char('b')}},
      {"line breaks become spaces",
       "\x1b[200~a\r\nb\nc\rd\te\x1b[201~",
       {Char('a'), Char(' '), Char('b'), Char(' '), Char('c'), Char(' '), Char('d'), Char(' '),
        Char('e')}},
      {"controls and escapes are not acted on",
       "\x1b[200~\x03\x1b[Ax\x1b\x1b[201~",
       {Char('['), Char('A'), Char('x')}},
      {"utf-8 inside", "\x1b[200~\xc3\xa9\x1b[201~", {Char(0x82)}},
      {"characters without a CP437 byte are refused in place",
       "\x1b[200~\xc3\x84pf\xe2\x82\xac\xe4\xb8\xadx\x1b[201~",
       {Char(0x8E), Char('p'), Char('f'), Key(kbRefusedChar), Key(kbRefusedChar), Char('x')}},
      {"keys again after the paste",
       "\x1b[200~a\x1b[201~\r\x1b[A",
       {Char('a'), Key(kbEnter), Key(kbUp)}},
  });
}

TEST(InputDecoderTest, PasteEndMarkerSplitAcrossReads) {
  TInputDecoder decoder({.pasteTimeoutMs = 500});
  // The tail could be the start of the end marker, so it is held back and only a and b come out.
  // Once 1~ completes the marker, the return is Enter again, not a space.
  decoder.Feed("\x1b[200~ab\x1b[20", 0);
  decoder.Tick(400);
  EXPECT_EQ(Describe(Drain(decoder)), Describe({Char('a'), Char('b')}));
  decoder.Feed("1~\r", 450);
  EXPECT_EQ(Describe(Drain(decoder)), Describe({Key(kbEnter)}));
  EXPECT_EQ(decoder.NextDeadline(), -1);
}

TEST(InputDecoderTest, UnfinishedPasteEndsAfterASilence) {
  const std::vector<TCase> cases = {
      {"plain text", "\x1b[200~ab", {Char('a'), Char('b')}},
      {"start of the end marker held",
       "\x1b[200~a\x1b[20",
       {Char('a'), Char('['), Char('2'), Char('0')}},
      {"start of a UTF-8 character held", "\x1b[200~a\xc3", {Char('a'), Char(0xC3)}},
      {"line break at the end", "\x1b[200~a\r", {Char('a'), Char(' ')}},
      {"nothing pasted", "\x1b[200~", {}},
  };
  for (const auto& c : cases) {
    TInputDecoder decoder({.pasteTimeoutMs = 500});
    decoder.Feed(c.bytes, 1000);
    std::vector<TEvent> events = Drain(decoder);
    // The silence runs from the last bytes: 1000 + 500. Held bytes are not given up at 1499; at
    // 1500 they come out as pasted text, without the Esc.
    EXPECT_EQ(decoder.NextDeadline(), 1500) << c.name;
    decoder.Tick(1499);
    EXPECT_FALSE(decoder.HasEvents()) << c.name;
    decoder.Tick(1500);
    for (const TEvent& e : Drain(decoder)) events.push_back(e);
    EXPECT_EQ(Describe(events), Describe(c.expected)) << c.name;
    EXPECT_EQ(decoder.NextDeadline(), -1) << c.name;
    // Keys again, Esc and Ctrl+C included.
    decoder.Feed("\x1b[A\x03\x1bx\x1b", 2000);
    decoder.Tick(3000);
    EXPECT_EQ(Describe(Drain(decoder)),
              Describe({Key(kbUp), Key(kbCtrlC, C), Key(kbAltX, A), Key(kbEsc)}))
        << c.name;
  }
}

TEST(InputDecoderTest, PasteIsNotCutWhileTheCallerIsBehind) {
  // Events not yet taken mean the caller has not read the rest yet: the
  // silence is counted from when it caught up.
  TInputDecoder decoder({.pasteTimeoutMs = 500});
  decoder.Feed("\x1b[200~ab", 0);
  // Nothing has been drained yet, so this Tick doesn't end the paste although 2000 ms have passed.
  // Counted from here, 2400 is only 400 ms in, and the return fed then is still pasted as a space.
  decoder.Tick(2000);
  EXPECT_EQ(Drain(decoder).size(), 2u);
  decoder.Tick(2400);
  decoder.Feed("c\r\x1b[201~\r", 2400);
  EXPECT_EQ(Describe(Drain(decoder)), Describe({Char('c'), Char(' '), Key(kbEnter)}));
}

TEST(InputDecoderTest, APasteIsCutAtItsSizeBoundAndItsRestIsNeverReadAsKeys) {
  TInputDecoder decoder;
  // One short of the bound, so the y is the last character accepted. The return, the arrow and the
  // z after it are dropped and never show up as keys.
  decoder.Feed("\x1b[200~" + std::string(TInputDecoder::kLongestPaste - 1, 'x'), 0);
  decoder.Feed("y\r\x1b[Bz", 1);
  std::vector<TEvent> events = Drain(decoder);
  ASSERT_EQ(events.size(), TInputDecoder::kLongestPaste);
  EXPECT_EQ(DescribeOne(events.back()), DescribeOne(Char('y')));
  // The end marker still ends it; keys come next.
  decoder.Feed("more\r\x1b[201~\x1b[B", 2);
  EXPECT_EQ(Describe(Drain(decoder)), Describe({Key(kbDown)}));
  // So does a silence, for a paste whose end marker never comes.
  decoder.Feed("\x1b[200~" + std::string(TInputDecoder::kLongestPaste + 10, '\r'), 10);
  // Each return counts as one space, so ten fall past the bound. The Drain matters too: events not
  // taken would put off the silence that ends this paste.
  EXPECT_EQ(Drain(decoder).size(), TInputDecoder::kLongestPaste);
  decoder.Tick(10 + 1000);
  decoder.Feed("\x1b[B", 1010);
  EXPECT_EQ(Describe(Drain(decoder)), Describe({Key(kbDown)}));
}

// Positions count from 1 in the bytes and from 0 in events: 5;3 is 4,2. In the button number 32
// means motion, so 32 is a left drag and 35, motion with no button, is hover; 20 is 4 + 16, Shift
// and Ctrl. The x10 form adds 32 to each value: ! is 33, column 1. Its release, #, is value 3 and
// names no button, so the decoder must remember the one held.
TEST(InputDecoderTest, SgrMouse) {
  RunTable({
      {"left press and release",
       "\x1b[<0;5;3M\x1b[<0;5;3m",
       {Mouse(evMouseDown, 4, 2, mbLeftButton), Mouse(evMouseUp, 4, 2, mbLeftButton)}},
      {"right press",
       "\x1b[<2;1;1M\x1b[<2;1;1m",
       {Mouse(evMouseDown, 0, 0, mbRightButton), Mouse(evMouseUp, 0, 0, mbRightButton)}},
      {"drag",
       "\x1b[<0;1;1M\x1b[<32;2;1M\x1b[<32;3;2M\x1b[<0;3;2m",
       {Mouse(evMouseDown, 0, 0, mbLeftButton), Mouse(evMouseMove, 1, 0, mbLeftButton),
        Mouse(evMouseMove, 2, 1, mbLeftButton), Mouse(evMouseUp, 2, 1, mbLeftButton)}},
      {"hover is ignored", "\x1b[<35;6;3M", {}},
      {"wheel", "\x1b[<64;10;5M\x1b[<65;10;5M", {Wheel(9, 4, mwUp), Wheel(9, 4, mwDown)}},
      {"sideways wheel is ignored", "\x1b[<66;10;5M", {}},
      {"far column",
       "\x1b[<0;300;60M\x1b[<0;300;60m",
       {Mouse(evMouseDown, 299, 59, mbLeftButton), Mouse(evMouseUp, 299, 59, mbLeftButton)}},
      {"shift and ctrl",
       "\x1b[<20;1;1M\x1b[<0;1;1m",
       {WithState(Mouse(evMouseDown, 0, 0, mbLeftButton), S | C),
        Mouse(evMouseUp, 0, 0, mbLeftButton)}},
      {"x10 press and release",
       "\x1b[M !!\x1b[M#!!",
       {Mouse(evMouseDown, 0, 0, mbLeftButton), Mouse(evMouseUp, 0, 0, mbLeftButton)}},
  });
}

TEST(InputDecoderTest, EscWaitsForTheRestOfASequence) {
  TInputDecoder decoder({.escDelayMs = 50});
  decoder.Feed("\x1b", 100);
  EXPECT_FALSE(decoder.HasEvents());
  EXPECT_EQ(decoder.NextDeadline(), 150);
  decoder.Tick(149);
  EXPECT_FALSE(decoder.HasEvents());
  decoder.Feed("[1;2", 120);  // the sequence arrives in pieces
  decoder.Feed("A", 130);
  EXPECT_EQ(Describe(Drain(decoder)), Describe({Key(kbUp, S)}));
  EXPECT_EQ(decoder.NextDeadline(), -1);

  decoder.Feed("x\x1b", 200);
  EXPECT_EQ(Describe(Drain(decoder)), Describe({Char('x')}));
  EXPECT_EQ(decoder.NextDeadline(), 250);  // counted from the Esc's own arrival
  decoder.Tick(250);
  EXPECT_EQ(Describe(Drain(decoder)), Describe({Key(kbEsc)}));
}

TEST(InputDecoderTest, CompleteSequencesDoNotWait) {
  TInputDecoder decoder;
  decoder.Feed("\x1b[A\x1bOP\x1b[<0;1;1M", 0);
  EXPECT_EQ(Drain(decoder).size(), 3u);
  EXPECT_EQ(decoder.NextDeadline(), 300);  // only the held button's repeat
}

TEST(InputDecoderTest, DoubleClick) {
  TInputDecoder decoder({.doubleClickMs = 400});
  // Presses at the given time and releases 50 ms later, at a column counted from 0. The flag
  // returned is that of the press, the first event; at() throws if there is none.
  auto click = [&](int64_t at, int x) {
    std::string col = std::to_string(x + 1);
    decoder.Feed("\x1b[<0;" + col + ";1M", at);
    decoder.Feed("\x1b[<0;" + col + ";1m", at + 50);
    auto events = Drain(decoder);
    return events.at(0).mouse.doubleClick;
  };
  EXPECT_FALSE(click(0, 5));
  EXPECT_TRUE(click(300, 5));
  // This is 100 ms after the last press, but that one completed a double click. It counts as a
  // first press, and the one at 600 pairs with it.
  EXPECT_FALSE(click(400, 5));  // a third press starts over
  EXPECT_TRUE(click(600, 5));
  EXPECT_FALSE(click(1100, 5));                    // too slow
  EXPECT_FALSE(click(1200, 6));                    // another cell
  // Column 7 is x 6, the cell of the last click, and only 100 ms have passed, so just the button
  // differs.
  decoder.Feed("\x1b[<2;7;1M\x1b[<2;7;1m", 1300);  // another button
  EXPECT_FALSE(Drain(decoder).at(0).mouse.doubleClick);
}

TEST(InputDecoderTest, HeldButtonRepeats) {
  TInputDecoder decoder({.autoDelayMs = 300, .autoRepeatMs = 100});
  decoder.Feed("\x1b[<0;3;4M", 0);
  Drain(decoder);
  decoder.Tick(299);
  EXPECT_FALSE(decoder.HasEvents());
  decoder.Tick(300);
  EXPECT_EQ(Describe(Drain(decoder)), Describe({Mouse(evMouseAuto, 2, 3, mbLeftButton)}));
  // The longer delay applies once; after that the step is 100 ms: 300 + 100.
  EXPECT_EQ(decoder.NextDeadline(), 400);
  decoder.Tick(400);
  EXPECT_EQ(Drain(decoder).size(), 1u);
  decoder.Feed("\x1b[<0;3;4m", 450);
  Drain(decoder);
  EXPECT_EQ(decoder.NextDeadline(), -1);
  decoder.Tick(1000);
  EXPECT_FALSE(decoder.HasEvents());
}

TEST(InputDecoderTest, TerminalSpecificKeysWin) {
  TInputDecoder decoder;
  decoder.AddKey("\x1b[23~", kbShiftF1, kbShiftState);  // rxvt's Shift+F1
  // These bytes begin with the focus-out report, which is otherwise swallowed by itself. The
  // longer added sequence has to win, or the b would be typed.
  decoder.AddKey("\x1b[Ob", kbF9);
  EXPECT_EQ(Describe(DecodeAll(decoder, "\x1b[23~\x1b[24~\x1b[Ob")),
            Describe({Key(kbShiftF1, S), Key(kbF12), Key(kbF9)}));
}

TEST(InputDecoderTest, ResetForgetsHeldButtonsAndPartialInput) {
  TInputDecoder decoder;
  // Leaves two things pending, the button's repeat and an open paste. If Reset kept them, the
  // return below would come out as a space or with a repeat beside it.
  decoder.Feed("\x1b[<0;1;1M\x1b[200~", 0);
  Drain(decoder);
  decoder.Reset();
  EXPECT_EQ(decoder.NextDeadline(), -1);
  EXPECT_EQ(Describe(DecodeAll(decoder, "\r")), Describe({Key(kbEnter)}));
}

}  // namespace
