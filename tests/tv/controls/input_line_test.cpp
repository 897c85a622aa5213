// Input lines: editing keys (a table of key sequences and what they leave),
// scrolling, the mouse and the transfer record.
#include "tv/controls/input_line.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "tests/tv/controls/controls_fixture.h"

namespace controls_test {
namespace {

// Feeds keys and mouse events to input lines and checks the text, the cursor, the selection and
// the visible part. The small builders here make key events and join them into sequences, which a
// table runs against a fresh line per case by calling HandleEvent directly. The data tests call
// the line's methods without a program. The screen tests go through the whole program instead, so
// that focus, painting and mouse tracking take part.
TEvent Key(uint16_t code) {
  return TEvent::Key(code);
}
TEvent Shift(uint16_t code) {
  return TEvent::Key(code, 0, kbShiftState);
}
std::vector<TEvent> Text(std::string_view text) {
  std::vector<TEvent> keys;
  // The cast keeps bytes above 0x7F in the range 128 to 255. Where char is signed, "\x82" would
  // otherwise reach the event as a negative number.
  for (char c : text) keys.push_back(TEvent::Char(static_cast<uint8_t>(c)));
  return keys;
}
// Joins the parts in order, so that a case can mix single keys with typed text.
std::vector<TEvent> Keys(std::initializer_list<std::vector<TEvent>> parts) {
  std::vector<TEvent> keys;
  for (const auto& part : parts) keys.insert(keys.end(), part.begin(), part.end());
  return keys;
}

// A record of the input line's transfer layout holding `text`.
std::vector<uint8_t> Record(std::string_view text, size_t maxLen) {
  // The text must not be longer than maxLen, or the copy would run past the end. Record("Na", 7)
  // gives eight bytes: 2, N, a and five zeros.
  std::vector<uint8_t> record(maxLen + 1, 0);
  record[0] = static_cast<uint8_t>(text.size());
  std::memcpy(record.data() + 1, text.data(), text.size());
  return record;
}

// One row of the table: the start, the keys, and the state they must leave. A selection runs from
// selStart up to but not including selEnd, and the table writes 0, 0 for none.
struct TKeyCase {
  const char* name;
  const char* initial;  // set with SetData, which selects it all
  int maxLen;
  std::vector<TEvent> keys;
  const char* text;
  int curPos;
  int selStart;
  int selEnd;
};

TEST(InputLineKeys, SequencesLeaveTextCursorAndSelection) {
  // Each case starts with the whole text selected and the cursor at its end, so one without Home
  // or End first acts on that selection. In the anchor case the cursor goes to 1, Shift+End
  // selects 1 to 5, and Shift+Home turns round the anchor at 1 to select 0 to 1. The word case
  // goes from 7 to 4, to 0, and forward to 4.
  const TKeyCase cases[] = {
      {"typing into an empty line", "", 20, Text("abc"), "abc", 3, 0, 0},
      {"typing replaces the text selected by SetData", "hello", 20, Text("x"), "x", 1, 0, 0},
      {"insert in the middle", "hello", 20,
       Keys({{Key(kbHome), Key(kbRight), Key(kbRight)}, Text("XY")}), "heXYllo", 4, 0, 0},
      {"Backspace before the cursor",
       "hello",
       20,
       {Key(kbEnd), Key(kbBack), Key(kbBack)},
       "hel",
       3,
       0,
       0},
      {"Backspace at the start does nothing", "hi", 20, {Key(kbHome), Key(kbBack)}, "hi", 0, 0, 0},
      {"Del at the cursor", "hello", 20, {Key(kbHome), Key(kbDel)}, "ello", 0, 0, 0},
      {"Del at the end does nothing", "hi", 20, {Key(kbEnd), Key(kbDel)}, "hi", 2, 0, 0},
      {"Backspace removes the selection", "hello", 20, {Key(kbBack)}, "", 0, 0, 0},
      {"Del removes the selection", "hello", 20, {Key(kbDel)}, "", 0, 0, 0},
      {"Left drops the selection", "hello", 20, {Key(kbLeft)}, "hello", 4, 0, 0},
      {"Right stops at the end", "ab", 20, {Key(kbRight), Key(kbRight)}, "ab", 2, 0, 0},
      {"Ins toggles overwrite", "hello", 20, Keys({{Key(kbHome), Key(kbIns)}, Text("AB")}), "ABllo",
       2, 0, 0},
      {"overwrite at the end appends", "ab", 20, Keys({{Key(kbEnd), Key(kbIns)}, Text("cd")}),
       "abcd", 4, 0, 0},
      {"Ins twice is insert again", "ab", 20,
       Keys({{Key(kbHome), Key(kbIns), Key(kbIns)}, Text("x")}), "xab", 1, 0, 0},
      {"Shift+Right selects",
       "hello",
       20,
       {Key(kbHome), Shift(kbRight), Shift(kbRight)},
       "hello",
       2,
       0,
       2},
      {"typing replaces a Shift selection", "hello", 20,
       Keys({{Key(kbHome), Shift(kbRight), Shift(kbRight)}, Text("Z")}), "Zllo", 1, 0, 0},
      {"Shift+End then Shift+Home keeps the anchor",
       "hello",
       20,
       {Key(kbHome), Key(kbRight), Shift(kbEnd), Shift(kbHome)},
       "hello",
       0,
       0,
       1},
      {"Shift+Left shrinks the whole selection", "hello", 20, {Shift(kbLeft)}, "hello", 4, 0, 4},
      {"selecting back to the anchor selects nothing",
       "hello",
       20,
       {Key(kbHome), Shift(kbRight), Shift(kbLeft)},
       "hello",
       0,
       0,
       0},
      {"the maximum length stops typing", "", 5, Text("abcdefg"), "abcde", 5, 0, 0},
      {"a full line takes no insert", "abcde", 5, Keys({{Key(kbHome)}, Text("x")}), "abcde", 0, 0,
       0},
      {"but overwrites in a full line", "abcde", 5, Keys({{Key(kbHome), Key(kbIns)}, Text("x")}),
       "xbcde", 1, 0, 0},
      {"control bytes are not typed",
       "",
       20,
       {TEvent::Key(0x07, 0x07), TEvent::Key(0x1B, 0x1B)},
       "",
       0,
       0,
       0},
      {"CP437 letters are typed", "", 20, Text("\x82\x94"), "\x82\x94", 2, 0, 0},
      {"Ctrl+Left and Ctrl+Right move by words",
       "one two",
       20,
       {Key(kbEnd), Key(kbCtrlLeft), Key(kbCtrlLeft), Key(kbCtrlRight)},
       "one two",
       4,
       0,
       0},
      {"Ctrl+Y clears the line", "hello", 20, {Key(kbCtrlY)}, "", 0, 0, 0},
  };
  for (const TKeyCase& c : cases) {
    SCOPED_TRACE(c.name);
    // A new group and line per case keep overwrite mode and scrolling from leaking into the next
    // one. The group is focused so that the line inside it behaves as the active control.
    TGroup group(TRect(0, 0, 40, 3));
    group.SetState(sfFocused, true);
    auto* line = group.Insert(std::make_unique<TInputLine>(TRect(1, 1, 30, 2), c.maxLen));
    line->SetData(Record(c.initial, static_cast<size_t>(c.maxLen)).data());
    // HandleEvent takes a reference and may clear the event, so each key is copied out of the
    // constant table.
    for (TEvent key : c.keys) line->HandleEvent(key);
    EXPECT_EQ(line->Data, c.text);
    EXPECT_EQ(line->CurPos, c.curPos);
    EXPECT_EQ(line->SelStart, c.selStart);
    EXPECT_EQ(line->SelEnd, c.selEnd);
    // The added 1 is the column kept for the left arrow, so the text starts at column 1.
    EXPECT_EQ(line->Cursor.x, line->CurPos - line->FirstPos + 1);
  }
}

TEST(InputLineKeys, LeavesDialogKeysAlone) {
  TGroup group(TRect(0, 0, 40, 3));
  group.SetState(sfFocused, true);
  auto* line = group.Insert(std::make_unique<TInputLine>(TRect(1, 1, 30, 2), 20));
  for (uint16_t code : {kbEnter, kbEsc, kbTab, kbShiftTab, kbDown, kbUp, kbAltX, kbF2}) {
    TEvent key = TEvent::Key(code);
    line->HandleEvent(key);
    // An event that still is evKeyDown was not consumed. The dialog needs Tab and Enter, and the
    // history button needs Down, so the line must let them pass.
    EXPECT_EQ(key.what, evKeyDown) << "key " << code;
  }
}

TEST(InputLineKeys, OverwriteModeShowsABlockCursor) {
  TInputLine line(TRect(0, 0, 10, 1), 10);
  EXPECT_TRUE(line.GetState(sfCursorVis));
  // The line has no owner that could select it, so the test sets the state itself.
  line.SetState(sfSelected, true);
  TEvent ins = TEvent::Key(kbIns);
  line.HandleEvent(ins);
  EXPECT_TRUE(line.GetState(sfCursorIns));
  EXPECT_FALSE(line.Inserting());
}

TEST(InputLineData, RecordIsALengthByteAndMaxLenBytes) {
  TInputLine line(TRect(0, 0, 10, 1), 7);
  EXPECT_EQ(line.DataSize(), 8u);
  // A longer text keeps its first MaxLen characters.
  const std::vector<uint8_t> longer = Record("NaCl-and-more", 13);
  line.SetData(longer.data());
  EXPECT_EQ(line.Data, "NaCl-an");
  EXPECT_EQ(line.SelStart, 0);
  EXPECT_EQ(line.SelEnd, 7) << "SetData selects the whole text";

  // The filler shows whether GetData clears the five bytes behind "Na" or leaves them as they
  // were.
  std::vector<uint8_t> out(line.DataSize(), 0xEE);
  line.Data = "Na";
  line.GetData(out.data());
  EXPECT_EQ(out, Record("Na", 7)) << "the unused bytes are zero";

  TInputLine empty(TRect(0, 0, 10, 1), 0);
  EXPECT_EQ(empty.DataSize(), 1u);
  // 255 is the largest length that one byte can state, so a larger maximum could not be
  // transferred.
  EXPECT_EQ(TInputLine(TRect(0, 0, 10, 1), 999).MaxLen, 255) << "the length byte caps it";
}

struct InputLineScreenTest : ControlsTest {
  void SetUp() override {
    ControlsTest::SetUp();
    dialog = OpenDialog();
    // 11 columns: 9 for the text between the arrow columns.
    line = dialog->Insert(std::make_unique<TInputLine>(TRect(2, 2, 13, 3), 30));
  }
  // The width of 11 repeats the bounds given in SetUp, so the two must be changed together.
  std::string Shown() {
    const TPoint at = At(line, 0, 0);
    return app->screen->Picture(TRect(at.x, at.y, at.x + 11, at.y + 1));
  }
  TRecordingDialog* dialog;
  TInputLine* line;
};

TEST_F(InputLineScreenTest, ScrollsWithArrowMarksWhenTheTextIsWider) {
  app->screen->PushText("abcdefghijkl");  // 12 characters in 9 columns
  Pump();
  // The cursor stands at position 12, and with FirstPos 3 it falls in column 12 - 3 + 1 = 10, the
  // last one. The nine text columns then show d to l.
  EXPECT_EQ(line->FirstPos, 3);
  EXPECT_EQ(Shown(), "◄defghijkl ");
  const TPoint at = At(line, 0, 0);
  EXPECT_EQ(app->screen->AttrAt(at.x, at.y), GetColor(TColor::InputArrow));
  EXPECT_EQ(app->screen->CursorPos(), At(line, 10, 0)) << "the cursor after the last character";
  EXPECT_EQ(app->screen->CursorShape(), TCursorShape::Underline);

  app->screen->PushKey(kbHome);
  Pump();
  EXPECT_EQ(Shown(), " abcdefghi►");
  EXPECT_EQ(app->screen->CursorPos(), At(line, 1, 0));

  // Deleting at the end scrolls back rather than leave a gap at the right.
  app->screen->PushKey(kbEnd);
  // End scrolls to the right again, and four deletions leave eight characters. Those fit in nine
  // columns, so FirstPos has to go back to 0 and both arrows disappear.
  for (int i = 0; i < 4; ++i) app->screen->PushKey(kbBack);
  Pump();
  EXPECT_EQ(line->Data, "abcdefgh");
  EXPECT_EQ(Shown(), " abcdefgh  ");
}

TEST_F(InputLineScreenTest, SelectionIsShownInItsColour) {
  line->SetText("abc");
  // Home drops any selection, so that Shift+Right selects just the "a" in column 1. The "b" in
  // column 2 must keep the colour of a focused line.
  app->screen->PushKey(kbHome);
  app->screen->Push(TEvent::Key(kbRight, 0, kbShiftState));
  Pump();
  const TPoint at = At(line, 0, 0);
  EXPECT_EQ(app->screen->AttrAt(at.x + 1, at.y), GetColor(TColor::InputSelection));
  EXPECT_EQ(app->screen->AttrAt(at.x + 2, at.y), GetColor(TColor::InputSelected));
}

TEST_F(InputLineScreenTest, MouseClickPlacesTheCursorDragSelectsDoubleClickSelectsAll) {
  line->SetText("hello world");
  app->screen->PushKey(kbHome);
  // Column 3 less the arrow column is position 2, as nothing is scrolled yet.
  app->screen->PushMouseClick(At(line, 3, 0));  // on the third character
  Pump();
  EXPECT_EQ(line->CurPos, 2);
  EXPECT_EQ(line->SelEnd, line->SelStart) << "a click selects nothing";

  // Columns 2 and 6 are positions 1 and 5. The press sets the anchor and each move carries the
  // cursor along. The release is queued too, because the nested drag loop ends with it.
  app->screen->Push(TEvent::Mouse(evMouseDown, At(line, 2, 0)));
  app->screen->Push(TEvent::Mouse(evMouseMove, At(line, 4, 0)));
  app->screen->Push(TEvent::Mouse(evMouseMove, At(line, 6, 0)));
  app->screen->Push(TEvent::Mouse(evMouseUp, At(line, 6, 0)));
  Pump();
  EXPECT_EQ(line->SelStart, 1);
  EXPECT_EQ(line->SelEnd, 5);
  EXPECT_EQ(line->CurPos, 5);

  // Dragging past the right end scrolls on, one character per event.
  line->SelectAll(false);
  app->screen->Push(TEvent::Mouse(evMouseDown, At(line, 1, 0)));
  // Column 12 lies outside the 11 columns of the line. The text has 11 characters and 9 are
  // visible, so FirstPos stops at 2 and the remaining events change nothing.
  for (int i = 0; i < 5; ++i) app->screen->Push(TEvent::Mouse(evMouseAuto, At(line, 12, 0)));
  app->screen->Push(TEvent::Mouse(evMouseUp, At(line, 12, 0)));
  Pump();
  EXPECT_EQ(line->SelStart, 0);
  EXPECT_EQ(line->SelEnd, 11);
  EXPECT_EQ(line->FirstPos, 2);

  // A double click arrives as a plain click followed by one with the double flag, and the second
  // must replace the cursor placed by the first with a full selection.
  app->screen->PushMouseClick(At(line, 3, 0));
  app->screen->PushMouseClick(At(line, 3, 0), mbLeftButton, true);
  Pump();
  EXPECT_EQ(line->SelStart, 0);
  EXPECT_EQ(line->SelEnd, 11);
}

TEST_F(InputLineScreenTest, GainingTheFocusSelectsAllSoTypingReplaces) {
  // Data is assigned directly, which selects nothing, so a selection can come only from the change
  // of focus.
  line->Data = "old";
  // Inserting the second line takes the focus away from the first. With two controls in the
  // dialog, Tab then leads back to it.
  auto* other = dialog->Insert(std::make_unique<TInputLine>(TRect(2, 4, 13, 5), 30));
  EXPECT_EQ(dialog->Current, other);
  app->screen->PushKey(kbTab);
  app->screen->PushText("new");
  Pump();
  // Without the selection the typed letters would be added to "old".
  EXPECT_EQ(line->Data, "new");
}

}  // namespace
}  // namespace controls_test
