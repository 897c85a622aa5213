// The menu bar: its picture, the keyboard and mouse paths through its menus,
// disabled items, shortcut keys and the layout on screens of several sizes.
#include "tv/menus/menu_bar.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/tv/menus/menu_test_screen.h"
#include "tests/tv/menus/test_menus.h"
#include "tv/menus/menu_box.h"

namespace {

// Drives a menu bar and a status line on a scripted screen. A test pushes events into
// screen.driver, RunScript plays them, and the chosen commands collect in screen.commands in the
// order they came. Once the events run out with a menu still open, the driver calls OnIdle, where
// a test can look at the open boxes and push more events.
struct MenuBarTest : ::testing::Test {
  void SetUp() override {
    ResetCommands();
    screen.AddBars(std::make_unique<TStatusLine>(TRect(0, 24, 80, 25), TestStatusDefs()),
                   std::make_unique<TMenuBar>(TRect(0, 0, 80, 1), TestMenu()));
  }
  // Which commands are enabled is shared by the whole program, and a test may end with some of
  // them still disabled; without this they would stay dim in the next one.
  void TearDown() override { ResetCommands(); }

  /// Runs the keys, then checks that the menu is closed again.
  std::vector<uint16_t> Run(const std::vector<uint16_t>& keys) {
    // The list of commands is not cleared here, so a test that runs several scripts and wants the
    // result of each must clear it in between.
    for (uint16_t key : keys) screen.driver.PushKey(key);
    screen.RunScript();
    EXPECT_EQ(screen.OpenBoxes(), 0) << "the menu closes";
    EXPECT_EQ(screen.bar->Current, -1);
    return screen.commands;
  }

  /// The screen as it is once the script has run out, while the menu is
  /// still open; `then` is pushed after to close it.
  std::string PictureWhileOpen(TRect area, const std::vector<uint16_t>& then = {kbF10}) {
    std::string picture;
    bool taken = false;
    screen.driver.OnIdle = [&] {
      // The driver asks again after the keys pushed below are used up. Without this check the
      // second call would replace the picture with one of the closed menu and push the keys once
      // more.
      if (taken) return;
      taken = true;
      picture = screen.driver.Picture(area);
      // Emptied first because a test may take several pictures, on screens with different numbers
      // of rows. Afterwards attrs[y][x] is the colour of column x in row y.
      attrs.clear();
      for (int y = 0; y < screen.Size.y; ++y) attrs.push_back(screen.driver.RowAttrs(y));
      for (uint16_t key : then) screen.driver.PushKey(key);
    };
    screen.RunScript();
    // The lambda refers to the locals of this call, so it must not stay in the driver after the
    // return.
    screen.driver.OnIdle = nullptr;
    return picture;
  }

  TTestScreen screen;
  std::vector<std::vector<uint8_t>> attrs;  // of every row, with the picture
};

// Text mode colours: the high digit is the background and the low digit the ink. So 0x74 is red on
// light grey, and 0x24 the same red on the green of the highlight.
constexpr uint8_t kNormal = 0x70, kHot = 0x74, kSelected = 0x20, kSelectedHot = 0x24,
                  kDisabled = 0x78, kSelectedDisabled = 0x28, kShadow = 0x08;

TEST_F(MenuBarTest, BarAndOpenBoxPicture) {
  // Alt-F opens the box with New highlighted and Down moves on to Open, so the green row below is
  // row 3.
  screen.driver.PushKey(kbAltF);
  screen.driver.PushKey(kbDown);
  const std::string picture = PictureWhileOpen(TRect(0, 0, 20, 8));
  EXPECT_EQ(picture,
            "  File  Edit  Quick \n"
            "░┌─────────────┐░░░░\n"
            "░│ New         │░░░░\n"
            "░│ Open...  F3 │░░░░\n"
            "░├─────────────┤░░░░\n"
            "░│ Exit  Alt-X │░░░░\n"
            "░└─────────────┘░░░░\n"
            "░░░░░░░░░░░░░░░░░░░░");
  EXPECT_TRUE(screen.commands.empty());

  // The open menu's title and the highlighted item are green, hot keys red.
  EXPECT_EQ(attrs[0][1], kSelected);
  EXPECT_EQ(attrs[0][2], kSelectedHot);  // F
  EXPECT_EQ(attrs[0][6], kSelected);
  EXPECT_EQ(attrs[0][7], kNormal);
  EXPECT_EQ(attrs[0][8], kHot);  // E
  EXPECT_EQ(attrs[2][3], kHot);  // N of New
  EXPECT_EQ(attrs[2][4], kNormal);
  EXPECT_EQ(attrs[3][1], kNormal) << "the frame";
  // In the box the highlight runs from frame to frame, columns 2 to 14, with the frame's own
  // columns 1 and 15 left normal.
  EXPECT_EQ(attrs[3][2], kSelected);
  EXPECT_EQ(attrs[3][3], kSelectedHot);  // O of Open
  EXPECT_EQ(attrs[3][14], kSelected);
  EXPECT_EQ(attrs[3][15], kNormal);
  // The shadow: two columns at the right, one row below.
  for (int y = 2; y <= 7; ++y) {
    // A shadow changes the colour and keeps the character, which is why the picture above still
    // has the desktop's pattern in these columns. It starts one row below the box's top edge, at
    // row 2.
    EXPECT_EQ(attrs[y][16], kShadow) << y;
    EXPECT_EQ(attrs[y][17], kShadow) << y;
    EXPECT_NE(attrs[y][18], kShadow) << y;
  }
  EXPECT_EQ(attrs[7][3], kShadow);
  EXPECT_NE(attrs[7][2], kShadow);
  EXPECT_NE(attrs[1][16], kShadow);
}

TEST_F(MenuBarTest, SubMenuOpensBesideItsItem) {
  // End goes to More, the last item, and Right opens its box. Edit's box fills columns 7 to 22, so
  // the sub-menu starts at column 23, one row higher than More, which puts Alpha level with it.
  for (uint16_t key : {kbAltE, kbEnd, kbRight}) screen.driver.PushKey(key);
  const std::string picture = PictureWhileOpen(TRect(0, 0, 36, 8));
  EXPECT_EQ(picture,
            "  File  Edit  Quick                 \n"
            "░░░░░░░┌──────────────┐░░░░░░░░░░░░░\n"
            "░░░░░░░│ Undo  Ctrl-Z │░░░░░░░░░░░░░\n"
            "░░░░░░░│ Cut          │┌──────────┐░\n"
            "░░░░░░░│ More       ► ││ Alpha    │░\n"
            "░░░░░░░└──────────────┘│ Beta  F5 │░\n"
            "░░░░░░░░░░░░░░░░░░░░░░░└──────────┘░\n"
            "░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░");
  EXPECT_EQ(screen.OpenBoxes(), 0);
}

// One row of the keyboard table: the keys to press and the commands they must give, in order; an
// empty list means that nothing is chosen.
struct TKeyPath {
  const char* what;
  std::vector<uint16_t> keys;
  std::vector<uint16_t> commands;
};

TEST_F(MenuBarTest, KeyboardPaths) {
  // File holds New, Open and Exit with a line before Exit; Edit holds Undo, Cut and More. In "Left
  // closes a sub-menu", m opens More, Left comes back with More still highlighted, Up goes to Cut
  // and Enter chooses it.
  const std::vector<TKeyPath> paths = {
      {"F10 highlights, Down drops the box, Enter chooses", {kbF10, kbDown, kbEnter}, {cmNew}},
      {"Down moves in the box", {kbF10, kbDown, kbDown, kbEnter}, {cmOpen}},
      {"Up wraps to the last item, over the line", {kbF10, kbDown, kbUp, kbEnter}, {cmQuit}},
      {"Down skips the line", {kbAltF, kbDown, kbDown, kbEnter}, {cmQuit}},
      {"Home and End", {kbAltF, kbEnd, kbHome, kbEnter}, {cmNew}},
      {"Alt and a hot key open a menu; a letter chooses", {kbAltF, 'x'}, {cmQuit}},
      {"hot letters ignore case", {kbAltF, 'O'}, {cmOpen}},
      {"Right follows with the box open", {kbAltF, kbRight, kbEnter}, {cmUndo}},
      {"Left wraps to a command on the bar", {kbAltF, kbLeft, kbEnter}, {cmQuick}},
      {"Right opens a sub-menu", {kbAltE, kbEnd, kbRight, kbDown, kbEnter}, {cmBeta}},
      {"hot letters through a sub-menu", {kbAltE, 'm', 'b'}, {cmBeta}},
      {"Left closes a sub-menu", {kbAltE, 'm', kbLeft, kbUp, kbEnter}, {cmCut}},
      {"Esc closes one level", {kbAltF, kbEsc, kbDown, kbEnter}, {cmNew}},
      {"Esc twice closes the menu", {kbAltF, kbEsc, kbEsc}, {}},
      {"Esc in a sub-menu goes back to its parent", {kbAltE, 'm', kbEsc, kbUp, kbEnter}, {cmCut}},
      {"F10 closes the menu", {kbF10, kbDown, kbF10}, {}},
      {"Esc on the bar", {kbF10, kbEsc}, {}},
      {"Alt jumps between menus", {kbAltF, kbAltE, kbEnter}, {cmUndo}},
      {"Alt on a command of the bar", {kbAltQ}, {cmQuick}},
      {"a shortcut while the menu is open", {kbAltE, kbF3}, {cmOpen}},
      {"a shortcut in a sub-menu", {kbF5}, {cmBeta}},
      {"keys of no item change nothing", {kbAltF, 'z', kbTab, kbEnter}, {cmNew}},
      {"a letter on the highlighted bar opens its menu", {kbF10, 'e', kbEnter}, {cmUndo}},
      {"a letter of a command on the bar chooses it", {kbF10, 'q'}, {cmQuick}},
  };
  for (const TKeyPath& path : paths) {
    // The checks inside Run do not know the path, so the trace adds its name to their failures
    // too.
    SCOPED_TRACE(path.what);
    // All paths share one screen; without this a path would also be given the commands of those
    // before it.
    screen.commands.clear();
    EXPECT_EQ(Run(path.keys), path.commands);
  }
}

TEST_F(MenuBarTest, ClosedMenuAnswersShortcutsAndLeavesOtherKeys) {
  EXPECT_EQ(Run({kbF3, kbAltX, kbCtrlZ}), (std::vector<uint16_t>{cmOpen, cmQuit, cmUndo}));

  TEvent key = TEvent::Key(kbF4);
  // The bar is called directly because the event has to be looked at afterwards: a view that uses
  // an event changes its what, so evKeyDown means the key was left for others.
  screen.bar->HandleEvent(key);
  EXPECT_EQ(key.what, evKeyDown) << "a key of no item goes on";
  // The hot letter of File, chosen because it would open that menu if the bar were highlighted;
  // with the menu closed it needs Alt.
  TEvent letter = TEvent::Char('f');
  screen.bar->HandleEvent(letter);
  EXPECT_EQ(letter.what, evKeyDown) << "a plain letter belongs to the focused view";
}

TEST_F(MenuBarTest, DisabledItemsAreDimAndCannotBeChosen) {
  DisableCommand(cmUndo);
  DisableCommand(cmQuick);

  // The highlight may rest on a dim item, but Enter, its letter, its
  // shortcut and a click do nothing.
  screen.driver.PushKey(kbAltE);
  // Enter and u are tried on the dim Undo while its box is open. Neither may close it, so two Escs
  // follow: one for the box and one for the bar.
  const std::string picture = PictureWhileOpen(TRect(7, 2, 23, 3), {kbEnter, 'u', kbEsc, kbEsc});
  EXPECT_EQ(picture, "│ Undo  Ctrl-Z │");
  EXPECT_EQ(attrs[2][7], kNormal) << "frame";
  EXPECT_EQ(attrs[2][8], kSelectedDisabled);
  EXPECT_EQ(attrs[2][9], kSelectedDisabled) << "no hot key colour";
  // This is the t of Cut, its hot letter.
  EXPECT_EQ(attrs[3][11], kHot) << "Cut stays normal";
  EXPECT_EQ(attrs[0][15], kDisabled) << "Quick on the bar";
  // The Q itself: a disabled title loses its red letter just as a disabled item does.
  EXPECT_EQ(attrs[0][14], kDisabled);
  EXPECT_TRUE(screen.commands.empty());

  // Down and Up leave Undo and come back to it, so Enter is tried on a dim item that the highlight
  // was moved to as well as on one it started on.
  EXPECT_EQ(Run({kbAltQ, kbCtrlZ, kbAltE, kbDown, kbUp, kbEnter, kbEsc, kbEsc}),
            std::vector<uint16_t>{});
  TEvent key = TEvent::Key(kbCtrlZ);
  screen.bar->HandleEvent(key);
  EXPECT_EQ(key.what, evKeyDown) << "a disabled shortcut leaves the key to others";

  screen.driver.PushMouseClick({9, 0});   // Edit
  // The click on the dim item must leave the Edit box open, so that the next click, on the equally
  // dim Quick, is what closes it.
  screen.driver.PushMouseClick({9, 2});   // Undo
  screen.driver.PushMouseClick({15, 0});  // Quick
  screen.RunScript();
  EXPECT_TRUE(screen.commands.empty());
  EXPECT_EQ(screen.OpenBoxes(), 0) << "the click on Quick closed the Edit menu";

  // Enabled again, the same paths choose.
  EnableCommand(cmUndo);
  EXPECT_EQ(Run({kbAltE, kbEnter}), std::vector<uint16_t>{cmUndo});
}

TEST_F(MenuBarTest, MousePaths) {
  struct TClickPath {
    const char* what;
    std::vector<TPoint> clicks;
    std::vector<uint16_t> commands;
    // Boxes open when the clicks have run out, counted before F10 closes the menu.
    int boxesLeft;
  };
  const std::vector<TClickPath> paths = {
      {"a click on a title opens its box and it stays open", {{3, 0}}, {}, 1},
      {"then a click on an item chooses it", {{3, 0}, {4, 3}}, {cmOpen}, 0},
      {"a click on the line does nothing", {{3, 0}, {4, 4}}, {}, 1},
      {"a click on the frame does nothing", {{3, 0}, {1, 3}}, {}, 1},
      {"a click outside closes the menu", {{3, 0}, {40, 12}}, {}, 0},
      {"a click on the open title closes it", {{3, 0}, {3, 0}}, {}, 0},
      {"a click on another title switches", {{3, 0}, {9, 0}, {10, 3}}, {cmCut}, 0},
      {"a sub-menu opens on a click", {{9, 0}, {10, 4}, {26, 5}}, {cmBeta}, 0},
      {"a command on the bar", {{15, 0}}, {cmQuick}, 0},
      {"the bar beyond its titles", {{60, 0}}, {}, 0},
  };
  for (const TClickPath& path : paths) {
    SCOPED_TRACE(path.what);
    screen.commands.clear();
    // The clicks aim at the layout of the pictures above: in File's box Open is row 3 and the line
    // row 4, with the frame in column 1; Beta is row 5 of the sub-menu that starts at column 23.
    for (TPoint where : path.clicks) screen.driver.PushMouseClick(where);
    // The script runs out with the menu still open, or closed (and then
    // nobody asks for more).
    int boxes = 0;
    bool asked = false;
    screen.driver.OnIdle = [&] {
      // Just the first call counts: a later one would come after F10 and find the boxes already
      // gone.
      if (asked) return;
      asked = true;
      boxes = screen.OpenBoxes();
      screen.driver.PushKey(kbF10);
    };
    screen.RunScript();
    screen.driver.OnIdle = nullptr;
    EXPECT_EQ(screen.commands, path.commands);
    EXPECT_EQ(boxes, path.boxesLeft);
    EXPECT_EQ(screen.OpenBoxes(), 0);
  }
}

TEST_F(MenuBarTest, DraggingFollowsThePointerAndTheReleaseChooses) {
  auto& driver = screen.driver;
  // Press, moves and release are pushed one by one, as PushMouseClick would let go of the button
  // at once. The press opens File's box, Edit's then takes its place, More adds a second, and
  // going back to Undo leaves one.
  driver.Push(TEvent::Mouse(evMouseDown, {3, 0}));
  driver.Push(TEvent::Mouse(evMouseMove, {9, 0}));   // over to Edit: its box
  driver.Push(TEvent::Mouse(evMouseMove, {10, 4}));  // down to More: the sub-menu
  driver.Push(TEvent::Mouse(evMouseMove, {26, 5}));  // into it, on Beta
  driver.Push(TEvent::Mouse(evMouseMove, {10, 2}));  // back to Undo: the sub-menu closes
  // Stays at -1 until the driver asks for more, so it also tells whether the boxes have been
  // counted yet.
  int boxes = -1;
  driver.OnIdle = [&] {
    if (boxes >= 0) return;
    boxes = screen.OpenBoxes();
    // The release is held back until here, so that the count above is taken with the button still
    // down.
    driver.Push(TEvent::Mouse(evMouseUp, {10, 3}));  // released on Cut
  };
  screen.RunScript();
  EXPECT_EQ(boxes, 1);
  EXPECT_EQ(screen.commands, std::vector<uint16_t>{cmCut});
  EXPECT_EQ(screen.OpenBoxes(), 0);

  // A move without a button held is no drag.
  screen.commands.clear();
  driver.OnIdle = nullptr;
  driver.PushMouseClick({3, 0});
  // The last argument says that no button is held. If this move counted as a drag, Edit's box
  // would open and Enter would give cmUndo instead of cmNew.
  driver.Push(TEvent::Mouse(evMouseMove, {9, 0}, 0));
  driver.PushKey(kbEnter);
  screen.RunScript();
  EXPECT_EQ(screen.commands, std::vector<uint16_t>{cmNew});
}

TEST_F(MenuBarTest, CommandFromTheStatusLineClosesTheMenu) {
  // F2 is the status line's: the menu closes and the command is handled.
  EXPECT_EQ(Run({kbAltE, kbF2, kbEnter}), std::vector<uint16_t>{cmOpen});
}

TEST_F(MenuBarTest, MenuCommandRunsTheMenu) {
  // The command does the work of F10: it highlights File on the bar without opening its box, so
  // Down is needed before Enter can choose New.
  screen.driver.PushCommand(cmMenu);
  screen.driver.PushKey(kbDown);
  screen.driver.PushKey(kbEnter);
  screen.RunScript();
  EXPECT_EQ(screen.commands, std::vector<uint16_t>{cmNew});
}

TEST_F(MenuBarTest, AScriptThatRunsOutClosesTheMenu) {
  screen.driver.PushKey(kbAltF);
  // No OnIdle is set, so nothing pushes a closing key; RunScript must shut the open box itself and
  // return.
  screen.RunScript();
  EXPECT_EQ(screen.OpenBoxes(), 0);
  EXPECT_TRUE(screen.commands.empty());
}

TEST_F(MenuBarTest, BarAndStatusLineFollowTheScreenSize) {
  for (TPoint size : {TPoint{80, 25}, TPoint{80, 43}, TPoint{80, 50}, TPoint{132, 50}}) {
    SCOPED_TRACE(std::to_string(size.x) + "x" + std::to_string(size.y));
    // The resize goes ahead of Alt-F in the queue, so the menu opens on a bar that already has its
    // new width.
    screen.driver.PushResize(size);
    screen.driver.PushKey(kbAltF);
    const std::string picture = PictureWhileOpen(TRect(0, 0, 20, 2));
    EXPECT_EQ(picture, "  File  Edit  Quick \n░┌─────────────┐░░░░");
    EXPECT_EQ(screen.bar->GetBounds(), TRect(0, 0, size.x, 1));
    EXPECT_EQ(screen.status->GetBounds(), TRect(0, size.y - 1, size.x, size.y));
    EXPECT_EQ(attrs[0][size.x - 1], kNormal) << "the bar spans the width";
    EXPECT_EQ(attrs[size.y - 1][size.x - 1], kNormal) << "so does the status line";
    // The cut counts bytes, which here equal columns because the status line's 30 characters are
    // plain ASCII.
    EXPECT_EQ(screen.driver.RowUtf8(size.y - 1).substr(0, 30), " F1 Help  F2 Open  Alt-X Exit ");
  }
}

TEST_F(MenuBarTest, OpenBoxesMoveWhenTheScreenShrinks) {
  screen.driver.PushKey(kbAltE);
  screen.driver.PushKey('m');
  // The resize comes while both boxes are open. The sub-menu is 12 columns wide and would reach
  // column 34, so on 30 columns it moves left to column 18 and covers part of its parent; Edit's
  // box still fits and stays.
  screen.driver.PushResize({30, 12});
  const std::string picture = PictureWhileOpen(TRect(0, 0, 30, 7));
  EXPECT_EQ(picture,
            "  File  Edit  Quick           \n"
            "░░░░░░░┌──────────────┐░░░░░░░\n"
            "░░░░░░░│ Undo  Ctrl-Z │░░░░░░░\n"
            "░░░░░░░│ Cut      ┌──────────┐\n"
            "░░░░░░░│ More     │ Alpha    │\n"
            "░░░░░░░└──────────│ Beta  F5 │\n"
            "░░░░░░░░░░░░░░░░░░└──────────┘");
}

TEST_F(MenuBarTest, BoxesOnAShortScreenStayAboveTheStatusLine) {
  // Seven rows: the bar, five rows of desktop, the status line. Edit's box
  // just fits; its sub-menu would reach the status line and moves up.
  screen.driver.PushResize({80, 7});
  screen.driver.PushKey(kbAltE);
  screen.driver.PushKey(kbEnd);
  // The sub-menu is four rows high. Level with More it would take rows 3 to 6, but row 6 is the
  // status line, so it starts at row 2 instead.
  screen.driver.PushKey(kbRight);
  const std::string picture = PictureWhileOpen(TRect(0, 0, 36, 7));
  EXPECT_EQ(picture,
            "  File  Edit  Quick                 \n"
            "░░░░░░░┌──────────────┐░░░░░░░░░░░░░\n"
            "░░░░░░░│ Undo  Ctrl-Z │┌──────────┐░\n"
            "░░░░░░░│ Cut          ││ Alpha    │░\n"
            "░░░░░░░│ More       ► ││ Beta  F5 │░\n"
            "░░░░░░░└──────────────┘└──────────┘░\n"
            " F1 Help  F2 Open  Alt-X Exit       ");
}

TEST_F(MenuBarTest, NarrowScreenShowsTheTitlesThatFit) {
  screen.driver.PushResize({16, 25});
  screen.driver.PushKey(kbAltQ);  // not shown, still reachable by its key
  screen.driver.PushKey(kbAltF);
  const std::string picture = PictureWhileOpen(TRect(0, 0, 16, 3));
  EXPECT_EQ(picture,
            "  File  Edit    \n"
            "░┌─────────────┐\n"
            "░│ New         │");
  EXPECT_EQ(screen.commands, std::vector<uint16_t>{cmQuick});
  // On a wide screen column 15 belongs to Quick; a title that is not drawn must not answer to the
  // mouse either.
  EXPECT_EQ(screen.bar->ItemAt({15, 0}), -1);
}

TEST_F(MenuBarTest, TheNoteKeepsItsEndAtEveryWidth) {
  // The titles take 20 columns and a blank on each side of the note 2 more. The path has 27
  // characters: a width of 50 leaves 28, enough for all of it; 40 leaves 18, three dots and the
  // last 15 characters; 25 leaves 3, which the dots alone would fill, so nothing is shown.
  screen.bar->SetNote("/home/teacher/game/CLUB.DTA");
  // Set off from the titles by a blank, and one blank ends the row.
  const std::pair<int, const char*> cases[] = {
      {50, "  File  Edit  Quick   /home/teacher/game/CLUB.DTA "},
      {40, "  File  Edit  Quick  ...r/game/CLUB.DTA "},
      {25, "  File  Edit  Quick      "},  // no room for more than the cut
  };
  for (const auto& [width, row] : cases) {
    SCOPED_TRACE(width);
    screen.driver.PushResize({width, 25});
    screen.RunScript();
    // The resize is the script's one event and no menu is open, so the row is painted here before
    // it is read.
    screen.Paint();
    EXPECT_EQ(screen.driver.RowUtf8(0), row);
  }
}

TEST_F(MenuBarTest, BoxNearTheRightEdgeMovesLeft) {
  // The Edit menu of a 20-column bar does not fit below its title.
  screen.driver.PushResize({20, 25});
  screen.driver.PushKey(kbAltE);
  const std::string picture = PictureWhileOpen(TRect(0, 0, 20, 2));
  EXPECT_EQ(picture, "  File  Edit  Quick \n░░░░┌──────────────┐");
}

}  // namespace
