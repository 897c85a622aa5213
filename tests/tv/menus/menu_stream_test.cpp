// The menu views on a stream: round trips of whole trees and status
// definitions, loaded views that work like the originals, and damaged
// streams that are refused without harm.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>

#include "tests/support/stream_round_trip.h"
#include "tests/tv/menus/menu_test_screen.h"
#include "tests/tv/menus/test_menus.h"
#include "tv/menus/menu_bar.h"
#include "tv/menus/menu_box.h"
#include "tv/menus/register_menus.h"
#include "tv/menus/status_line.h"
#include "tv/objects/memory_stream.h"
#include "tv/objects/register_objects.h"
#include "tv/views/register_views.h"

namespace {

// Compares menus and views field by field, sends them through RoundTrip, and feeds hand-built byte
// strings straight to the stream constructors. The fixture starts each test from a registry that
// holds the menu types alone, and one test that needs groups clears it and registers a wider set.
// ViewBytes and U16 build the damaged records: the stored fields of a view first, then counts and
// item fields with the low byte in front. The last test works on records with their type numbers,
// cut short or filled with noise, and draws whatever view comes out.
void ExpectSameMenu(const TMenu& a, const TMenu& b, const std::string& path = "") {
  // Must stop here on a difference: the loop indexes both menus with the size of the first.
  ASSERT_EQ(a.Items.size(), b.Items.size()) << path;
  EXPECT_EQ(a.Default, b.Default) << path;
  for (size_t i = 0; i < a.Items.size(); ++i) {
    const TMenuItem& x = a.Items[i];
    const TMenuItem& y = b.Items[i];
    // The path grows with each level, so a failure names its item: Beta is reported as "/1
    // ~E~dit/2 ~M~ore/1 ~B~eta".
    const std::string where = path + "/" + std::to_string(i) + " " + x.Name;
    EXPECT_EQ(x.Name, y.Name) << where;
    EXPECT_EQ(x.Command, y.Command) << where;
    EXPECT_EQ(x.KeyCode, y.KeyCode) << where;
    EXPECT_EQ(x.Param, y.Param) << where;
    EXPECT_EQ(x.HelpCtx, y.HelpCtx) << where;
    // Guards the dereference below. A failed ASSERT leaves only the current call, so the menus
    // further up the recursion are still compared to their end.
    ASSERT_EQ(x.SubMenu != nullptr, y.SubMenu != nullptr) << where;
    if (x.SubMenu) ExpectSameMenu(*x.SubMenu, *y.SubMenu, where);
  }
}

// Uses EXPECT throughout, so one run reports all the fields that differ.
void ExpectSameView(const TView& a, const TView& b) {
  EXPECT_EQ(a.GetBounds(), b.GetBounds());
  EXPECT_EQ(a.State, b.State);
  EXPECT_EQ(a.Options, b.Options);
  EXPECT_EQ(a.EventMask, b.EventMask);
  EXPECT_EQ(a.GrowMode, b.GrowMode);
  EXPECT_EQ(a.HelpCtx, b.HelpCtx);
}

struct MenuStreamTest : ::testing::Test {
  void SetUp() override {
    ResetCommands();
    ResetStreamRegistry();
    RegisterMenus();
  }
  void TearDown() override { ResetStreamRegistry(); }
};

TEST_F(MenuStreamTest, MenuBarKeepsItsWholeTree) {
  auto menu = TestMenu();
  // The outer and the nested menu get different defaults, so a loader that mixed up the levels
  // would be noticed.
  menu->Default = 1;
  menu->Items[0].HelpCtx = 77;
  menu->Items[1].SubMenu->Default = 2;
  TMenuBar bar(TRect(0, 0, 80, 1), std::move(menu));
  bar.HelpCtx = 5;

  std::unique_ptr<TMenuBar> copy = RoundTrip(bar);
  ASSERT_NE(copy, nullptr);
  ExpectSameView(bar, *copy);
  // Checked by itself because the comparison above would also pass if both bars lacked the flag.
  EXPECT_TRUE(copy->Options & ofPreProcess);
  ExpectSameMenu(*bar.Menu, *copy->Menu);
  EXPECT_EQ(copy->Current, -1);
}

TEST_F(MenuStreamTest, MenuBoxKeepsItsMenu) {
  TMenuBox box(TRect(5, 2, 25, 8), TestMenu());
  std::unique_ptr<TMenuBox> copy = RoundTrip(box);
  ASSERT_NE(copy, nullptr);
  ExpectSameView(box, *copy);
  EXPECT_TRUE(copy->GetState(sfShadow));
  ExpectSameMenu(*box.Menu, *copy->Menu);
}

TEST_F(MenuStreamTest, StatusLineKeepsEveryDefinition) {
  std::vector<TStatusDef> defs = TestStatusDefs();
  // Adds an item without text, then a range of a single context without items, which must survive
  // as an empty list.
  defs.push_back({100, 200, {{"~F5~ Zoom", kbF5, cmAlpha}, {"", kbF6, cmBeta}}});
  defs.push_back({300, 300, {}});
  // The definitions are passed as a copy, not moved, because the loops below compare against them.
  TStatusLine status(TRect(0, 24, 80, 25), defs);

  std::unique_ptr<TStatusLine> copy = RoundTrip(status);
  ASSERT_NE(copy, nullptr);
  ExpectSameView(status, *copy);
  ASSERT_EQ(copy->Defs.size(), defs.size());
  for (size_t d = 0; d < defs.size(); ++d) {
    EXPECT_EQ(copy->Defs[d].Min, defs[d].Min);
    EXPECT_EQ(copy->Defs[d].Max, defs[d].Max);
    ASSERT_EQ(copy->Defs[d].Items.size(), defs[d].Items.size());
    for (size_t i = 0; i < defs[d].Items.size(); ++i) {
      EXPECT_EQ(copy->Defs[d].Items[i].Text, defs[d].Items[i].Text);
      EXPECT_EQ(copy->Defs[d].Items[i].KeyCode, defs[d].Items[i].KeyCode);
      EXPECT_EQ(copy->Defs[d].Items[i].Command, defs[d].Items[i].Command);
    }
  }
}

TEST_F(MenuStreamTest, LoadedBarsWorkLikeTheOriginals) {
  TMenuBar bar(TRect(0, 0, 80, 1), TestMenu());
  TStatusLine status(TRect(0, 24, 80, 25), TestStatusDefs());
  TTestScreen screen;
  screen.AddBars(RoundTrip(status), RoundTrip(bar));
  // Alt-E, m and b walk through Edit and More to Beta. F1 is a key of the status line, and F3 is
  // known only to the menu bar, so both loaded views must act.
  for (uint16_t key : std::vector<uint16_t>{kbAltE, 'm', 'b', kbF1, kbF3})
    screen.driver.PushKey(key);
  // The first click opens File. Exit is its fourth entry, counting the line, so row 5 hits it when
  // the first entry is on row 2.
  screen.driver.PushMouseClick({3, 0});
  screen.driver.PushMouseClick({4, 5});
  screen.RunScript();
  EXPECT_EQ(screen.commands, (std::vector<uint16_t>{cmBeta, cmHelpKey, cmOpen, cmQuit}));
  screen.Paint();
  EXPECT_EQ(screen.driver.RowUtf8(0).substr(0, 20), "  File  Edit  Quick ");
  EXPECT_EQ(screen.driver.RowUtf8(24).substr(0, 30), " F1 Help  F2 Open  Alt-X Exit ");
}

TEST_F(MenuStreamTest, BarsInsideAGroupComeBackInPlace) {
  // Registered beside the other framework types, as a program does.
  ResetStreamRegistry();
  RegisterObjects();
  RegisterViews();
  RegisterMenus();
  TGroup group(TRect(0, 0, 80, 25));
  group.Insert(std::make_unique<TStatusLine>(TRect(0, 24, 80, 25), TestStatusDefs()));
  group.Insert(std::make_unique<TMenuBar>(TRect(0, 0, 80, 1), TestMenu()));

  std::unique_ptr<TGroup> copy = RoundTrip(group);
  ASSERT_NE(copy, nullptr);
  ASSERT_EQ(copy->SubViews().size(), 2u);
  auto* status = dynamic_cast<TStatusLine*>(copy->SubViews()[0].get());
  auto* bar = dynamic_cast<TMenuBar*>(copy->SubViews()[1].get());
  ASSERT_NE(status, nullptr);
  ASSERT_NE(bar, nullptr);
  // The owner must be the loaded group and not the one that was stored.
  EXPECT_EQ(bar->Owner, copy.get());
  EXPECT_EQ(status->GetBounds(), TRect(0, 24, 80, 25));
  // Compares with a freshly built tree, since the stored one was moved into its bar.
  ExpectSameMenu(*TestMenu(), *bar->Menu);
}

// The stream record of a TView with zero bounds, as the menu records begin.
std::string ViewBytes() {
  TMemoryStream stream;
  // Store is called directly, so there is no type number in front; the constructors that take a
  // stream expect none.
  TView(TRect(0, 0, 10, 1)).Store(stream);
  return stream.Bytes();
}

std::string U16(uint16_t value) {
  // 60000 is 0xEA60 and becomes the bytes 0x60, 0xEA. The list of two characters keeps zero bytes,
  // which a C string would end at.
  return std::string{static_cast<char>(value & 0xFF), static_cast<char>(value >> 8)};
}

TEST_F(MenuStreamTest, DamagedMenuTreesAreRefused) {
  // A sub-menu inside a sub-menu, 20 deep: more than any tree we write.
  std::string deep = ViewBytes();
  for (int level = 0; level < 20; ++level) {
    // One level takes 14 bytes: a count of 1, the default, the name X behind its length, two
    // words, an empty string, the help context and the sub-menu flag 1, which announces the next
    // level.
    deep += U16(1) + U16(0) + std::string("\x01X", 2) + U16(0) + U16(0) + std::string(1, '\0') +
            U16(0) + std::string(1, '\x01');
  }
  // An empty menu ends the nesting properly, which leaves the depth as the reason for the refusal.
  deep += U16(0) + U16(0);
  // An item count far beyond what the stream holds.
  const std::string huge = ViewBytes() + U16(60000) + U16(0);
  // A sub-menu flag that is neither 0 nor 1.
  const std::string flag = ViewBytes() + U16(1) + U16(0) + std::string("\x01X", 2) + U16(0) +
                           U16(0) + std::string(1, '\0') + U16(0) + std::string(1, '\x07');
  for (const std::string& bytes : {deep, huge, flag}) {
    TMemoryStream stream(bytes);
    TMenuBar bar(stream);
    EXPECT_NE(stream.Status, stOk);
    // A refused load must still leave a menu to look at. Two of the records announce one item at
    // the top, and the third announces 60000 without holding any.
    EXPECT_LE(bar.Menu->Items.size(), 1u);
  }
}

TEST_F(MenuStreamTest, DamagedStatusDefinitionsAreRefused) {
  const std::string manyDefs = ViewBytes() + U16(1000);
  // The definition itself is readable, with the range 0 to 10, and only its item count is wrong.
  // It must be dropped all the same.
  const std::string manyItems = ViewBytes() + U16(1) + U16(0) + U16(10) + U16(1000);
  for (const std::string& bytes : {manyDefs, manyItems}) {
    TMemoryStream stream(bytes);
    TStatusLine status(stream);
    EXPECT_NE(stream.Status, stOk);
    EXPECT_TRUE(status.Defs.empty());
  }
}

TEST_F(MenuStreamTest, TruncatedAndRandomStreamsDoNoHarm) {
  TMemoryStream whole;
  TMenuBar bar(TRect(0, 0, 80, 1), TestMenu());
  TStatusLine status(TRect(0, 24, 80, 25), TestStatusDefs());
  TMenuBox box(TRect(0, 0, 20, 6), TestMenu());
  whole.Put(&bar);
  whole.Put(&status);
  whole.Put(&box);
  const std::string bytes = whole.Bytes();

  // Cut anywhere: each object is either read whole or the stream says so.
  for (size_t length = 0; length < bytes.size(); ++length) {
    TMemoryStream cut(bytes.substr(0, length));
    for (int i = 0; i < 3; ++i) {
      std::unique_ptr<TObject> object = cut.Get();
      if (cut.Status != stOk) break;
    }
    EXPECT_NE(cut.Status, stOk) << length;
  }

  // Random bytes behind a valid type number, and drawing what comes out.
  std::mt19937 random(12345);
  for (int round = 0; round < 2000; ++round) {
    std::string noise = U16(static_cast<uint16_t>(40 + round % 3));
    const size_t length = random() % 300;
    for (size_t i = 0; i < length; ++i) noise += static_cast<char>(random() & 0xFF);
    TMemoryStream stream(noise);
    std::unique_ptr<TObject> object = stream.Get();
    // A refused stream may give no object; the cast of a null pointer is null and skips the
    // drawing.
    if (auto* view = dynamic_cast<TView*>(object.get())) {
      // The buffer has a fixed size whatever bounds the noise gave the view, so drawing has to
      // clip by itself.
      ScreenBuffer().Resize({80, 25});
      view->Draw();
    }
  }
}

}  // namespace
