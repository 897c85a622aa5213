// The status line: its picture, keys and clicks, disabled items, and the
// definition chosen by the help context.
#include "tv/menus/status_line.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/tv/menus/menu_test_screen.h"
#include "tests/tv/menus/test_menus.h"

namespace {

// Drives a status line on an 80 by 25 headless screen and checks its text and colours, the
// commands it makes of keys and clicks, and how it shares the row with a note. Keys go straight to
// the status line through Key, while clicks are scripted on the driver and pass through the
// screen's event loop, which records the commands that come out. With the usual definition the
// items cover columns 0 to 8, 9 to 17 and 18 to 29, blanks included, and the column numbers in the
// tests rest on that.
constexpr uint8_t kNormal = 0x70, kHot = 0x74, kSelected = 0x20, kSelectedHot = 0x24,
                  kDisabled = 0x78;

// The set of enabled commands is shared state that some tests change with DisableCommand, so it is
// reset before and after each one. No menu bar is added.
struct StatusLineTest : ::testing::Test {
  void SetUp() override {
    ResetCommands();
    screen.AddBars(std::make_unique<TStatusLine>(TRect(0, 24, 80, 25), TestStatusDefs()), nullptr);
  }
  void TearDown() override { ResetCommands(); }

  // Returns the event as the status line left it, so a test can see whether the key was turned
  // into a command or passed through.
  TEvent Key(uint16_t keyCode) {
    TEvent event = TEvent::Key(keyCode);
    screen.status->HandleEvent(event);
    return event;
  }

  TTestScreen screen;
};

TEST_F(StatusLineTest, ItemsShowTheirKeysInRed) {
  DisableCommand(cmOpen);
  screen.Paint();
  EXPECT_EQ(screen.driver.RowUtf8(24).substr(0, 32), " F1 Help  F2 Open  Alt-X Exit   ");
  const std::vector<uint8_t> attrs = screen.driver.RowAttrs(24);
  EXPECT_EQ(attrs[0], kNormal);
  EXPECT_EQ(attrs[1], kHot);  // F1
  EXPECT_EQ(attrs[2], kHot);
  EXPECT_EQ(attrs[3], kNormal);
  EXPECT_EQ(attrs[8], kNormal);
  // A disabled item has one colour throughout, its key and both blanks included.
  for (int x = 9; x <= 17; ++x) EXPECT_EQ(attrs[x], kDisabled) << x;  // " F2 Open "
  EXPECT_EQ(attrs[19], kHot);                                         // Alt-X
  EXPECT_EQ(attrs[79], kNormal) << "the line spans the width";
}

TEST_F(StatusLineTest, KeysBecomeCommandsInPlace) {
  struct TCase {
    uint16_t key;
    uint16_t what;
    uint16_t command;
  };
  DisableCommand(cmOpen);
  for (const TCase& c : std::vector<TCase>{{kbF1, evCommand, cmHelpKey},
                                           {kbAltX, evCommand, cmQuit},
                                           {kbF9, evCommand, cmHidden},  // an item without text
                                           {kbF2, evKeyDown, 0},         // disabled: left alone
                                           {kbF3, evKeyDown, 0},
                                           {'a', evKeyDown, 0}}) {
    SCOPED_TRACE(c.key);
    const TEvent event = Key(c.key);
    EXPECT_EQ(event.what, c.what);
    // what decides which part of the event holds meaning, so the command is read only after a
    // conversion and the key code only when the key was left alone.
    if (c.what == evCommand) {
      EXPECT_EQ(event.message.command, c.command);
    } else {
      EXPECT_EQ(event.keyDown.keyCode, c.key);
    }
  }
}

TEST_F(StatusLineTest, ClickActsOnReleaseOverAnEnabledItem) {
  struct TCase {
    const char* what;
    TPoint press, release;
    std::vector<uint16_t> commands;
  };
  DisableCommand(cmOpen);
  // The item under the release decides, not the one pressed: down at column 3 on F1 and up at
  // column 22 on Alt-X gives cmQuit. Columns 50 and 60 lie past the last item, which ends at 29.
  for (const TCase& c : std::vector<TCase>{
           {"on an item", {3, 24}, {3, 24}, {cmHelpKey}},
           {"its blanks count", {0, 24}, {8, 24}, {cmHelpKey}},
           {"released on another item", {3, 24}, {22, 24}, {cmQuit}},
           {"released off the line", {3, 24}, {3, 20}, {}},
           {"released beyond the items", {3, 24}, {50, 24}, {}},
           {"on a disabled item", {12, 24}, {12, 24}, {}},
           {"beyond the items", {60, 24}, {60, 24}, {}},
       }) {
    SCOPED_TRACE(c.what);
    screen.commands.clear();
    screen.driver.Push(TEvent::Mouse(evMouseDown, c.press));
    screen.driver.Push(TEvent::Mouse(evMouseMove, c.release));
    screen.driver.Push(TEvent::Mouse(evMouseUp, c.release));
    screen.RunScript();
    EXPECT_EQ(screen.commands, c.commands);
  }
}

TEST_F(StatusLineTest, PressedItemIsHighlightedWhileTheButtonIsDown) {
  std::vector<uint8_t> held;
  screen.driver.Push(TEvent::Mouse(evMouseDown, {21, 24}));
  // Only the press is scripted at first. The screen paints before it waits, so when the driver
  // runs dry the row already shows the pressed item; the hook copies its colours and then sends
  // the release. The test on held keeps later waits from sending another.
  screen.driver.OnIdle = [&] {
    if (!held.empty()) return;
    held = screen.driver.RowAttrs(24);
    screen.driver.Push(TEvent::Mouse(evMouseUp, {21, 24}));
  };
  screen.RunScript();
  // The hook refers to the local held, while the driver outlives this function, so it is taken off
  // here.
  screen.driver.OnIdle = nullptr;
  ASSERT_FALSE(held.empty());
  EXPECT_EQ(held[18], kSelected);
  EXPECT_EQ(held[19], kSelectedHot);  // Alt-X
  EXPECT_EQ(held[25], kSelected);
  EXPECT_EQ(held[1], kHot) << "the others stay as they are";
  EXPECT_EQ(screen.commands, std::vector<uint16_t>{cmQuit});
  screen.Paint();
  EXPECT_EQ(screen.driver.AttrAt(19, 24), kHot) << "released";
}

TEST_F(StatusLineTest, HelpContextPicksTheDefinition) {
  // Both ends of a range belong to it: 99 still picks the first definition, and 200 is past the
  // second, which leaves the line blank and its keys without effect.
  screen.status->Defs = {{0, 99, {{"~F1~ Help", kbF1, cmHelpKey}}},
                         {100, 199, {{"~F5~ Zoom", kbF5, cmAlpha}}}};
  TView* focused = screen.Insert(std::make_unique<TView>(TRect(10, 10, 20, 11)));
  focused->Options |= ofSelectable;
  // With the focus on this view, its HelpCtx is the context the status line reports, so the loop
  // switches definitions by changing that one field.
  focused->Select();

  struct TCase {
    uint16_t context;
    const char* shown;
    uint16_t key;
    uint16_t command;  // 0: the key is left alone
  };
  for (const TCase& c : std::vector<TCase>{{0, " F1 Help ", kbF1, cmHelpKey},
                                           {99, " F1 Help ", kbF5, 0},
                                           {150, " F5 Zoom ", kbF5, cmAlpha},
                                           {150, " F5 Zoom ", kbF1, 0},
                                           {200, "         ", kbF1, 0}}) {
    SCOPED_TRACE(c.context);
    focused->HelpCtx = c.context;
    EXPECT_EQ(screen.status->HelpContext(), c.context);
    screen.Paint();
    EXPECT_EQ(screen.driver.RowUtf8(24).substr(0, 9), c.shown);
    const TEvent event = Key(c.key);
    EXPECT_EQ(event.what, c.command != 0 ? evCommand : evKeyDown);
    if (c.command != 0) {
      EXPECT_EQ(event.message.command, c.command);
    }
  }
}

TEST_F(StatusLineTest, NarrowScreenShowsTheItemsThatFit) {
  screen.driver.PushResize({20, 25});
  // Lets the screen take the resize event and lay the status line out anew. The first two items
  // need 18 of the 20 columns; Alt-X would need 12 more.
  screen.RunScript();
  screen.Paint();
  EXPECT_EQ(screen.driver.RowUtf8(24), " F1 Help  F2 Open   ");
  EXPECT_EQ(screen.status->ItemAt(22), -1);
  EXPECT_EQ(Key(kbAltX).what, evCommand) << "an item left out keeps its key";
}

TEST_F(StatusLineTest, ALongNoteIsShownWholeAndTheItemsMakeWayTheLastFirst) {
  const std::string note(60, 'n');
  screen.status->ShowNote(note);
  screen.Paint();
  // Two items take 18 columns, and the note with a blank on either side takes 62, which makes
  // exactly 80. Alt-X would bring it to 92.
  EXPECT_EQ(screen.driver.RowUtf8(24), " F1 Help  F2 Open  " + note + " ");
  EXPECT_EQ(screen.status->ItemAt(20), -1) << "Alt-X makes way";
  EXPECT_EQ(screen.status->ItemAt(10), 1);
  // This key also ends the note, which is why the next paint shows the items again.
  EXPECT_EQ(Key(kbAltX).what, evCommand) << "the key of an item that made way still works";
  screen.Paint();
  EXPECT_EQ(screen.driver.RowUtf8(24).substr(0, 30), " F1 Help  F2 Open  Alt-X Exit ")
      << "back after the note";
  // The longest note that fits beside the three items: 30 columns for them, 48 for the note and 2
  // for its blanks.
  screen.status->ShowNote(std::string(48, 'n'));
  screen.Paint();
  EXPECT_EQ(screen.driver.RowUtf8(24),
            " F1 Help  F2 Open  Alt-X Exit  " + std::string(48, 'n') + " ")
      << "a note that fits leaves every item";
  screen.status->ShowNote(std::string(79, 'n'));
  screen.Paint();
  EXPECT_EQ(screen.driver.RowUtf8(24), " " + std::string(79, 'n'))
      << "the line less one: whole, without the right blank";
}

TEST_F(StatusLineTest, ANoteEndsAtTheKeysItsKindSays) {
  using TEnd = TStatusLine::TNoteEnd;
  const TEvent typed = TEvent::Char('x');
  const TEvent refused = TEvent::Key(kbRefusedChar);
  const TEvent named = TEvent::Key(kbRight);
  struct {
    TEnd ends;
    const TEvent& key;
    bool stays;
  } const cases[] = {
      {TEnd::AnyKey, typed, false},
      {TEnd::AnyKey, refused, false},
      {TEnd::AnyKey, named, false},
      {TEnd::KeyOtherThanTyping, typed, true},
      {TEnd::KeyOtherThanTyping, refused, true},
      {TEnd::KeyOtherThanTyping, named, false},
  };
  for (const auto& c : cases) {
    screen.status->ShowNote("A note.", c.ends);
    // Handled as a copy, because HandleEvent may change the event and the rows share the three
    // above by reference.
    TEvent event = c.key;
    screen.status->HandleEvent(event);
    EXPECT_EQ(screen.status->Note().empty(), !c.stays)
        << static_cast<int>(c.ends) << " key " << c.key.keyDown.keyCode;
  }
}

}  // namespace
