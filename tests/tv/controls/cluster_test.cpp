// Check boxes and radio buttons: layout in columns, keys, hot keys, mouse
// and the 16-bit value on the transfer record.
#include "tv/controls/cluster.h"

#include <gtest/gtest.h>

#include <cstring>

#include "tests/tv/controls/controls_fixture.h"
#include "tv/controls/button.h"
#include "tv/controls/input_line.h"

namespace controls_test {
namespace {

// Drives a check box cluster and a radio cluster in one dialog through the program's event path
// and checks the picture, the focused item and the value. The fixture builds the dialog, a test
// pushes scripted events, and the pump hands them on and repaints. Results are read through the
// screen picture, Sel, and the two-byte record that this helper puts together low byte first. Its
// 0xEE filler makes a byte that GetData leaves unwritten show up in the result.
uint16_t Word(TCluster& cluster) {
  uint8_t bytes[2] = {0xEE, 0xEE};
  EXPECT_EQ(cluster.DataSize(), 2u);
  cluster.GetData(bytes);
  return static_cast<uint16_t>(bytes[0] | bytes[1] << 8);
}

struct ClusterTest : ControlsTest {
  void SetUp() override {
    // The base fixture goes first because it creates the program whose desktop takes the dialog.
    ControlsTest::SetUp();
    dialog = OpenDialog(TRect(0, 0, 50, 12));
    input = dialog->Insert(std::make_unique<TInputLine>(TRect(2, 1, 20, 2), 20));
    // Five boxes in two rows: three columns.
    boxes = dialog->Insert(std::make_unique<TCheckBoxes>(
        TRect(2, 3, 46, 5), std::initializer_list<std::string_view>{
                                "~P~ositive", "~N~egative", "~F~lag", "~L~ong name", "~Z~ero"}));
    // Three items in three rows fill a single column, which the Left key test relies on.
    radios = dialog->Insert(std::make_unique<TRadioButtons>(
        TRect(2, 6, 20, 9), std::initializer_list<std::string_view>{"~O~ne", "~T~wo", "T~h~ree"}));
    ok = dialog->Insert(std::make_unique<TButton>(TRect(30, 8, 40, 10), "O~k~", cmOK, bfDefault));
  }
  // Reads one full-width row of the view from the screen, so it shows only what the last Paint
  // drew.
  std::string Row(const TView* view, int y) {
    const TPoint at = At(view, 0, y);
    return app->screen->Picture(TRect(at.x, at.y, at.x + view->Size.x, at.y + 1));
  }
  // Pump runs until the queue is empty, so the effect of the event is complete, and painted, when
  // this returns.
  void Press(TEvent event) {
    app->screen->Push(event);
    Pump();
  }

  TRecordingDialog* dialog;
  TInputLine* input;
  TCheckBoxes* boxes;
  TRadioButtons* radios;
  TButton* ok;
};

TEST_F(ClusterTest, ItemsStandInColumnsAsWideAsTheirLongestText) {
  // Bits 0 and 4 tick Positive and Zero, while the radio value is an index, so 1 marks Two.
  boxes->Value = 0b10001;
  radios->Value = 1;
  dialog->SetCurrent(input);
  app->Paint();
  EXPECT_EQ(Row(boxes, 0), " [X] Positive  [ ] Flag       [X] Zero      ");
  EXPECT_EQ(Row(boxes, 1), " [ ] Negative  [ ] Long name                ");
  EXPECT_EQ(Row(radios, 0), " ( ) One          ");
  EXPECT_EQ(Row(radios, 1), " (•) Two          ");
  const TPoint hot = At(boxes, 5, 0);
  EXPECT_EQ(app->screen->AttrAt(hot.x, hot.y), GetColor(TColor::ClusterHotKey));

  // The focused item is highlighted and carries the cursor on its mark.
  dialog->SetCurrent(boxes);
  // Item 3 is row 1 of the second column. The first column is 14 wide (8 for "Positive" plus 6),
  // so the second starts at x = 14 and its mark is at x = 16.
  boxes->Sel = 3;
  app->Paint();
  const TPoint item = At(boxes, 20, 1);
  EXPECT_EQ(app->screen->AttrAt(item.x, item.y), GetColor(TColor::ClusterSelected));
  EXPECT_EQ(app->screen->CursorPos(), At(boxes, 16, 1));
  EXPECT_EQ(boxes->FindItem({14, 1}), 3);
  EXPECT_EQ(boxes->FindItem({13, 1}), 1);
  // Column three, row two would be item 5, but the items end at 4.
  EXPECT_EQ(boxes->FindItem({40, 1}), -1) << "no item under the last column's second row";
}

TEST_F(ClusterTest, ArrowsMoveThroughRowsAndColumnsAndSpaceToggles) {
  dialog->SetCurrent(boxes);
  // Up and Down wrap round the items; Right goes to the same row of the next
  // column and from the last column to the next row of the first; Left the
  // other way.
  struct TCase {
    int from;
    uint16_t key;
    int to;
  };
  // With two rows, Right adds 2: from 2 to 4. From 4 that gives 6, past the end, so the focus goes
  // to row 1 of the first column, item 1. From 3 the next row wraps to row 0, item 0. Left from 0
  // wraps back to item 3, the last one in row 1.
  const TCase cases[] = {
      {0, kbDown, 1},  {1, kbDown, 2},  {4, kbDown, 0},  {0, kbUp, 4},    {2, kbUp, 1},
      {0, kbRight, 2}, {2, kbRight, 4}, {4, kbRight, 1}, {3, kbRight, 0}, {1, kbRight, 3},
      {3, kbLeft, 1},  {1, kbLeft, 4},  {0, kbLeft, 3},
  };
  for (const TCase& c : cases) {
    boxes->Sel = c.from;
    Press(TEvent::Key(c.key));
    EXPECT_EQ(boxes->Sel, c.to) << "from " << c.from << " key " << c.key;
  }
  // Item 2 owns bit 2, so the first space gives 0b100 and the second clears it again.
  boxes->Sel = 2;
  Press(TEvent::Char(' '));
  EXPECT_EQ(Word(*boxes), 0b100);
  Press(TEvent::Char(' '));
  EXPECT_EQ(Word(*boxes), 0);
}

TEST_F(ClusterTest, RadioButtonsChooseTheButtonMovedTo) {
  dialog->SetCurrent(radios);
  Press(TEvent::Key(kbDown));
  EXPECT_EQ(Word(*radios), 1);
  // From item 1 the two presses go to 2 and then round to 0, and the value follows the focus
  // without a space.
  Press(TEvent::Key(kbDown));
  Press(TEvent::Key(kbDown));
  EXPECT_EQ(Word(*radios), 0) << "wraps round";
  Press(TEvent::Key(kbLeft));
  EXPECT_EQ(radios->Sel, 2) << "a single column: Left goes to the previous item";
  EXPECT_EQ(Word(*radios), 2);
}

TEST_F(ClusterTest, HotKeys) {
  dialog->SetCurrent(input);
  // The F of Flag is the hot key of item 2, so one key moves the focus and ticks bit 2.
  Press(TEvent::Key(kbAltF));
  EXPECT_EQ(dialog->Current, boxes) << "Alt+letter from anywhere focuses the cluster";
  EXPECT_EQ(Word(*boxes), 0b100);
  EXPECT_EQ(boxes->Sel, 2);

  Press(TEvent::Char('p'));
  EXPECT_EQ(Word(*boxes), 0b101) << "the plain letter while the cluster has the focus";

  Press(TEvent::Char('h'));
  EXPECT_EQ(Word(*radios), 0) << "another cluster's plain letter does not reach it";

  dialog->SetCurrent(ok);
  Press(TEvent::Char('h'));
  EXPECT_EQ(dialog->Current, radios) << "the plain letter while a button has the focus";
  EXPECT_EQ(Word(*radios), 2);

  dialog->SetCurrent(input);
  Press(TEvent::Char('z'));
  EXPECT_EQ(Word(*boxes), 0b101) << "a letter typed into an input line";
  EXPECT_EQ(input->Data, "z");
}

TEST_F(ClusterTest, ClickActsOnReleaseOverTheSameItem) {
  dialog->SetCurrent(input);
  app->screen->PushMouseClick(At(boxes, 18, 1));  // "Long name"
  Pump();
  EXPECT_EQ(dialog->Current, boxes);
  EXPECT_EQ(boxes->Sel, 3);
  EXPECT_EQ(Word(*boxes), 0b1000);

  // The press is on item 0 and the release on item 1. Neither bit changes, so the value keeps the
  // 0b1000 of the click before. All three events are queued before pumping, so a loop that tracks
  // the mouse finds its release.
  app->screen->Push(TEvent::Mouse(evMouseDown, At(boxes, 2, 0)));
  app->screen->Push(TEvent::Mouse(evMouseMove, At(boxes, 2, 1)));
  app->screen->Push(TEvent::Mouse(evMouseUp, At(boxes, 2, 1)));
  Pump();
  EXPECT_EQ(Word(*boxes), 0b1000) << "released over another item";

  app->screen->PushMouseClick(At(radios, 8, 2));
  Pump();
  EXPECT_EQ(Word(*radios), 2);
}

TEST_F(ClusterTest, TransferRecordIsOneWord) {
  // Low byte first this is 0x8005: bits 0, 2 and 15. No item owns bit 15, yet it must come back
  // unchanged.
  const uint8_t record[2] = {0x05, 0x80};
  boxes->SetData(record);
  EXPECT_EQ(boxes->Value, 0x8005);
  EXPECT_TRUE(boxes->Mark(0));
  EXPECT_FALSE(boxes->Mark(1));
  EXPECT_TRUE(boxes->Mark(2));
  EXPECT_EQ(Word(*boxes), 0x8005);

  const uint8_t second[2] = {2, 0};
  radios->SetData(second);
  EXPECT_EQ(radios->Sel, 2) << "the chosen radio button gets the focus";
  EXPECT_TRUE(radios->Mark(2));
  // 0x1234 is far beyond the three buttons, so it tests that the value and the focused item are
  // handled apart.
  const uint8_t beyond[2] = {0x34, 0x12};
  radios->SetData(beyond);
  EXPECT_EQ(Word(*radios), 0x1234) << "the value is kept as given";
  EXPECT_EQ(radios->Sel, 2) << "the focus stays on an item";
}

}  // namespace
}  // namespace controls_test
