// The headless driver: clipping, reading back, the script and resizes.
#include "tv/platform/headless_driver.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Exercises a driver that keeps its screen in memory and takes its input from a queue, so drawing
// and events can be checked without a terminal. Cells turns CP437 bytes into cells of one
// attribute, WriteRow puts them on the screen, and Picture, RowText and At read them back. Events
// pushed beforehand come out of NextEvent in order; a timeout of -1 waits and 0 merely polls, a
// difference that matters once the queue is empty.
std::vector<TCell> Cells(std::string_view text, uint8_t attr) {
  std::vector<TCell> cells;
  // The cast goes through uint8_t because a plain char such as 0xC9 may be negative.
  for (char c : text) cells.push_back({static_cast<uint8_t>(c), attr});
  return cells;
}

TEST(HeadlessDriverTest, WritesAreClippedToTheScreen) {
  THeadlessDriver driver({6, 3});
  auto box = Cells("\xC9\xCD\xCD\xCD\xCD\xCD\xCD\xBB", 0x1F);
  // Eight cells cover columns -1 to 6 of a screen six wide, so both corners are lost and the six
  // bars remain.
  driver.WriteRow(-1, 0, box.data(), static_cast<int>(box.size()));  // both ends stick out
  auto text = Cells("ab\x1B", 0x70);
  // Columns 4 and 5 take the letters; the third cell would land in column 6 and is dropped.
  driver.WriteRow(4, 1, text.data(), 3);
  driver.WriteRow(0, 3, text.data(), 3);   // below the screen
  driver.WriteRow(0, -1, text.data(), 3);  // above it
  EXPECT_EQ(driver.Picture(),
            "══════\n"
            "    ab\n"
            "      ");
  EXPECT_EQ(driver.RowText(1), "    ab");
  EXPECT_EQ(driver.At(0, 0), (TCell{0xCD, 0x1F}));
  EXPECT_EQ(driver.AttrAt(4, 1), 0x70);
  EXPECT_EQ(driver.AttrAt(3, 1), 0x07);
  // Outside the screen a blank with attribute 0 comes back, unlike the 0x07 of a cell that was
  // never written.
  EXPECT_EQ(driver.At(6, 0), (TCell{' ', 0}));
  // The right and bottom edges are exclusive and the rest is clipped: columns 3 to 5 of row 1.
  EXPECT_EQ(driver.Picture(TRect(3, 1, 10, 2)), " ab");
}

TEST(HeadlessDriverTest, ControlBytesReadBackAsGlyphs) {
  THeadlessDriver driver({3, 1});
  auto text = Cells("\x1B\x9B\x01", 0x07);
  driver.WriteRow(0, 0, text.data(), 3);
  EXPECT_EQ(driver.RowUtf8(0), "←¢☺");
}

TEST(HeadlessDriverTest, ScriptIsTakenInOrderThenIdleHookRuns) {
  THeadlessDriver driver({10, 5});
  driver.PushKey('a');
  driver.PushKey(kbF10);
  // Becomes one key event for each byte, and 0x82 arrives unchanged as a CP437 code.
  driver.PushText("x\x82");
  // One click queues two events, the press and then the release.
  driver.PushMouseClick({3, 2}, mbRightButton);
  int idleCalls = 0;
  driver.OnIdle = [&] {
    // Pushes on the first call only, so that the wait after it finds the script empty.
    if (++idleCalls == 1) driver.PushCommand(42);
  };

  TEvent e;
  ASSERT_TRUE(driver.NextEvent(e, -1));
  EXPECT_EQ(e.what, evKeyDown);
  EXPECT_EQ(e.keyDown.keyCode, 'a');
  EXPECT_EQ(e.keyDown.charCode, 'a');
  ASSERT_TRUE(driver.NextEvent(e, -1));
  EXPECT_EQ(e.keyDown.keyCode, kbF10);
  EXPECT_EQ(e.keyDown.charCode, 0);
  ASSERT_TRUE(driver.NextEvent(e, -1));
  EXPECT_EQ(e.keyDown.charCode, 'x');
  ASSERT_TRUE(driver.NextEvent(e, -1));
  EXPECT_EQ(e.keyDown.charCode, 0x82);
  ASSERT_TRUE(driver.NextEvent(e, -1));
  EXPECT_EQ(e.what, evMouseDown);
  EXPECT_EQ(e.mouse.where, (TPoint{3, 2}));
  EXPECT_EQ(e.mouse.buttons, mbRightButton);
  ASSERT_TRUE(driver.NextEvent(e, -1));
  EXPECT_EQ(e.what, evMouseUp);
  EXPECT_EQ(idleCalls, 0);

  // The hook runs inside this call, and the command it pushes is returned by the same call.
  ASSERT_TRUE(driver.NextEvent(e, -1));  // pushed by the hook
  EXPECT_EQ(e.what, evCommand);
  EXPECT_EQ(e.message.command, 42);
  EXPECT_FALSE(driver.NextEvent(e, -1));
  // A call without an event also clears the caller's event, so the old command cannot be handled
  // twice.
  EXPECT_EQ(e.what, evNothing);
  EXPECT_EQ(idleCalls, 2);
}

TEST(HeadlessDriverTest, ResizeKeepsWhatFitsAndAnnouncesItself) {
  THeadlessDriver driver({4, 2});
  auto text = Cells("abcd", 0x1E);
  driver.WriteRow(0, 0, text.data(), 4);
  driver.WriteRow(0, 1, text.data(), 4);

  // Takes effect at once: two columns are cut off and a blank third row is added, while the
  // announcement waits in the queue.
  driver.Resize({2, 3});
  EXPECT_EQ(driver.Size(), (TPoint{2, 3}));
  EXPECT_EQ(driver.Picture(), "ab\nab\n  ");
  TEvent e;
  ASSERT_TRUE(driver.NextEvent(e, 0));
  EXPECT_EQ(e.what, evCommand);
  EXPECT_EQ(e.message.command, cmScreenResized);
}

TEST(HeadlessDriverTest, ScriptedResizeTakesEffectInTurn) {
  THeadlessDriver driver({80, 25});
  driver.PushKey(kbF2);
  driver.PushResize({132, 50});
  TEvent e;
  ASSERT_TRUE(driver.NextEvent(e, 0));
  // The key was queued first, so the old size still holds; the switch comes when the resize itself
  // is taken.
  EXPECT_EQ(driver.Size(), (TPoint{80, 25}));
  ASSERT_TRUE(driver.NextEvent(e, 0));
  EXPECT_EQ(e.message.command, cmScreenResized);
  EXPECT_EQ(driver.Size(), (TPoint{132, 50}));
}

TEST(HeadlessDriverTest, CursorAndColours) {
  THeadlessDriver mono({2, 2}, false);
  EXPECT_FALSE(mono.HasColors());
  mono.SetCursor({1, 1}, TCursorShape::Block);
  EXPECT_EQ(mono.CursorPos(), (TPoint{1, 1}));
  EXPECT_EQ(mono.CursorShape(), TCursorShape::Block);
  mono.Flush();
  EXPECT_EQ(mono.FlushCount(), 1);
}

TEST(HeadlessDriverDeathTest, OnlyWaitsOnAnEmptyScriptCountTowardsTheStop) {
  THeadlessDriver driver({8, 1});
  TEvent e;
  // Polling with 0 on an empty script may go on for any number of calls here without using up the
  // allowance.
  for (int i = 0; i < 1000; ++i) ASSERT_FALSE(driver.NextEvent(e, 0)) << "polls that do not wait";
  // Three full allowances in a row pass only because the key between them sets the count back to
  // zero.
  for (int round = 0; round < 3; ++round) {
    for (int i = 0; i < THeadlessDriver::MaxDryWaits; ++i) ASSERT_FALSE(driver.NextEvent(e, -1));
    driver.PushKey('a');
    ASSERT_TRUE(driver.NextEvent(e, -1)) << "an event starts the count again";
  }
  for (int i = 0; i < THeadlessDriver::MaxDryWaits; ++i) ASSERT_FALSE(driver.NextEvent(e, -1));
  // Exactly MaxDryWaits waits are tolerated and this is one more. The death check runs it in a
  // child process.
  EXPECT_DEATH(driver.NextEvent(e, -1), "script ran out");
}

}  // namespace
