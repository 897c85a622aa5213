// The scroll bar: its picture, clicks on arrows and page areas (held down
// too), thumb drags, the wheel, the keys it takes for its window, the value's
// limits and its stream record.
#include "tv/views/scroll_bar.h"

#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

#include "tests/support/stream_round_trip.h"
#include "tv/objects/memory_stream.h"
#include "tv/views/register_views.h"
#include "tv/views/screen_buffer.h"
#include "tv/views/window.h"

namespace {

// A window that hands out scripted events to the views that follow a drag
// (MouseEvent), and records the scroll bar broadcasts its subviews send.
class TScriptedWindow : public TWindow {
 public:
  TScriptedWindow() : TWindow(TRect(0, 0, 30, 14), "W", 0) {
    SetState(sfSelected | sfFocused, true);
  }
  void GetEvent(TEvent& event) override {
    if (script.empty()) {
      event = TEvent();
      return;
    }
    event = script.front();
    script.pop_front();
  }
  void HandleEvent(TEvent& event) override {
    if (event.what == evBroadcast) broadcasts.push_back(event.message.command);
    TWindow::HandleEvent(event);
  }
  std::deque<TEvent> script;
  std::vector<uint16_t> broadcasts;
};

// A focused control that takes the keys in `taken` and leaves the others.
class TKeyTaker : public TView {
 public:
  explicit TKeyTaker(std::vector<uint16_t> taken)
      : TView(TRect(1, 1, 5, 2)), taken_(std::move(taken)) {
    Options |= ofSelectable;
  }
  void HandleEvent(TEvent& event) override {
    TView::HandleEvent(event);
    if (event.what != evKeyDown) return;
    for (uint16_t key : taken_) {
      if (event.keyDown.keyCode == key) ClearEvent(event);
    }
  }

 private:
  std::vector<uint16_t> taken_;
};

struct ScrollBarTest : ::testing::Test {
  ScrollBarTest() {
    // A vertical bar on the window's right edge: rows 1 to 12, the thumb
    // travelling over rows 2 to 11.
    bar = window.StandardScrollBar(sbVertical);
    bar->SetParams(50, 0, 100, 10, 1);
    window.broadcasts.clear();
    ScreenBuffer().Resize({30, 14});
  }

  // Where a point of the bar lies on the screen (the window is at 0,0).
  TPoint At(int along) const { return bar->MakeGlobal({0, along}); }

  void Press(int along, int holdFor = 0) {
    TEvent press = TEvent::Mouse(evMouseDown, At(along));
    for (int i = 0; i < holdFor; ++i)
      window.script.push_back(TEvent::Mouse(evMouseAuto, At(along)));
    window.script.push_back(TEvent::Mouse(evMouseUp, At(along), 0));
    window.HandleEvent(press);
  }

  std::string Column() {
    ScreenBuffer().Clear();
    bar->Draw();
    std::string column;
    for (int y = 1; y <= 12; ++y) column += static_cast<char>(ScreenBuffer().At(29, y).ch);
    return column;
  }

  TScriptedWindow window;
  TScrollBar* bar;
};

std::string Glyphs(int thumbAt, int length) {
  std::string column(static_cast<size_t>(length), '\xB1');
  column.front() = '\x1E';
  column.back() = '\x1F';
  column[static_cast<size_t>(thumbAt)] = '\xFE';
  return column;
}

TEST_F(ScrollBarTest, StandardBarsSitOnTheFrame) {
  EXPECT_EQ(bar->GetBounds(), TRect(29, 1, 30, 13));
  EXPECT_TRUE(bar->IsVertical());
  EXPECT_FALSE(bar->Options & ofPostProcess);
  TScrollBar* across = window.StandardScrollBar(sbHorizontal | sbHandleKeyboard);
  EXPECT_EQ(across->GetBounds(), TRect(2, 13, 28, 14));
  EXPECT_FALSE(across->IsVertical());
  EXPECT_TRUE(across->Options & ofPostProcess);
}

TEST_F(ScrollBarTest, ThumbShowsTheValueBetweenTheArrows) {
  bar->SetValue(0);
  EXPECT_EQ(Column(), Glyphs(1, 12));
  bar->SetValue(100);
  EXPECT_EQ(Column(), Glyphs(10, 12));
  bar->SetValue(50);
  EXPECT_EQ(Column(), Glyphs(6, 12));  // (50 * 9 + 50) / 100 + 1
  bar->SetRange(0, 0);
  EXPECT_EQ(Column(), Glyphs(1, 12));  // an empty range parks the thumb at the start

  TScrollBar* across = window.StandardScrollBar(sbHorizontal);
  ScreenBuffer().Clear();
  across->Draw();
  EXPECT_EQ(ScreenBuffer().At(2, 13).ch, 0x11);
  EXPECT_EQ(ScreenBuffer().At(3, 13).ch, 0xFE);
  EXPECT_EQ(ScreenBuffer().At(27, 13).ch, 0x10);
}

TEST_F(ScrollBarTest, ValueStaysWithinTheRangeAndEveryChangeIsBroadcast) {
  bar->SetValue(500);
  EXPECT_EQ(bar->Value, 100);
  bar->SetValue(-5);
  EXPECT_EQ(bar->Value, 0);
  bar->SetValue(0);  // no change, no broadcast
  EXPECT_EQ(window.broadcasts, (std::vector<uint16_t>{cmScrollBarChanged, cmScrollBarChanged}));

  bar->SetParams(5, 10, 3, 1, 1);  // a maximum below the minimum is the minimum
  EXPECT_EQ(bar->Min, 10);
  EXPECT_EQ(bar->Max, 10);
  EXPECT_EQ(bar->Value, 10);
  bar->SetRange(0, 4);
  EXPECT_EQ(bar->Value, 4);
}

TEST_F(ScrollBarTest, ClicksOnArrowsAndPageAreasStepTheValue) {
  struct Case {
    int along;
    int expected;
  } cases[] = {
      {0, 49},   // up arrow: one arrow step
      {11, 51},  // down arrow
      {2, 40},   // page area above the thumb (row 6): one page
      {9, 60},   // page area below it
      {6, 50},   // a click on the thumb that does not move leaves the value
  };
  for (const Case& c : cases) {
    bar->SetValue(50);
    Press(c.along);
    EXPECT_EQ(bar->Value, c.expected) << "at " << c.along;
    EXPECT_TRUE(window.script.empty());
  }
  bar->SetValue(0);
  Press(0);
  EXPECT_EQ(bar->Value, 0) << "the minimum holds";
  EXPECT_EQ(window.broadcasts.front(), cmScrollBarClicked);
}

TEST_F(ScrollBarTest, HeldArrowRepeatsAndHeldPageStopsAtThePointer) {
  bar->SetValue(50);
  Press(11, 3);
  EXPECT_EQ(bar->Value, 54);  // the press and three repeats

  // Paging towards the pointer on row 9 stops once the thumb has reached it.
  bar->SetValue(0);
  Press(9, 20);
  EXPECT_EQ(bar->ThumbPos(), 9);
  EXPECT_EQ(bar->Value, 90);
}

TEST_F(ScrollBarTest, DraggingTheThumbFollowsThePointer) {
  bar->SetValue(0);
  // Out past both ends and back to row 6 of the bar, where the button is let go.
  window.script = {TEvent::Mouse(evMouseMove, At(5)), TEvent::Mouse(evMouseMove, At(40)),
                   TEvent::Mouse(evMouseMove, At(-7)), TEvent::Mouse(evMouseMove, At(6)),
                   TEvent::Mouse(evMouseUp, At(6), 0)};
  TEvent press = TEvent::Mouse(evMouseDown, At(1));
  window.HandleEvent(press);
  EXPECT_EQ(bar->Value, 56);  // the 6th of 10 thumb places: (5 * 100 + 4) / 9
  EXPECT_EQ(bar->ThumbPos(), 6);

  // Beyond either end the thumb stays at that end.
  window.script = {TEvent::Mouse(evMouseMove, At(40)), TEvent::Mouse(evMouseUp, At(40), 0)};
  press = TEvent::Mouse(evMouseDown, At(6));
  window.HandleEvent(press);
  EXPECT_EQ(bar->Value, 100);
  window.script = {TEvent::Mouse(evMouseMove, At(-7)), TEvent::Mouse(evMouseUp, At(-7), 0)};
  press = TEvent::Mouse(evMouseDown, At(10));
  window.HandleEvent(press);
  EXPECT_EQ(bar->Value, 0);
}

TEST_F(ScrollBarTest, WheelMovesByArrowSteps) {
  bar->SetStep(10, 3);
  auto turn = [&](int8_t direction) {
    TEvent wheel = TEvent::Mouse(evMouseWheel, At(4), 0);
    wheel.mouse.wheel = direction;
    window.HandleEvent(wheel);
    EXPECT_EQ(wheel.what, evNothing);
  };
  turn(mwDown);
  EXPECT_EQ(bar->Value, 53);
  turn(mwUp);
  turn(mwUp);
  EXPECT_EQ(bar->Value, 47);
}

TEST_F(ScrollBarTest, KeysReachTheBarOnlyWithHandleKeyboardAndWhenTheFocusedViewLeavesThem) {
  window.Insert(std::make_unique<TKeyTaker>(std::vector<uint16_t>{kbUp}));
  TEvent down = TEvent::Key(kbDown);
  window.HandleEvent(down);
  EXPECT_EQ(bar->Value, 50) << "without sbHandleKeyboard the bar sees no keys";

  TScrollBar* keyed = window.StandardScrollBar(sbVertical | sbHandleKeyboard);
  keyed->SetParams(50, 0, 100, 10, 1);
  struct Case {
    uint16_t key;
    int expected;
  } cases[] = {
      {kbDown, 51},      {kbPgDn, 60},    {kbPgUp, 40},
      {kbCtrlPgDn, 100}, {kbCtrlPgUp, 0}, {kbUp, 50},  // taken by the focused view
  };
  for (const Case& c : cases) {
    keyed->SetValue(50);
    TEvent key = TEvent::Key(c.key);
    window.HandleEvent(key);
    EXPECT_EQ(keyed->Value, c.expected) << "key " << c.key;
  }

  TScrollBar* across = window.StandardScrollBar(sbHorizontal | sbHandleKeyboard);
  across->SetParams(50, 0, 100, 10, 1);
  keyed->Hide();  // a hidden bar takes no keys, so the vertical keys stay unanswered
  struct Case across_cases[] = {
      {kbRight, 51}, {kbLeft, 49}, {kbCtrlRight, 60}, {kbCtrlLeft, 40}, {kbEnd, 100}, {kbHome, 0},
  };
  for (const Case& c : across_cases) {
    across->SetValue(50);
    TEvent key = TEvent::Key(c.key);
    window.HandleEvent(key);
    EXPECT_EQ(across->Value, c.expected) << "key " << c.key;
  }
  keyed->SetValue(50);
  TEvent key = TEvent::Key(kbDown);
  window.HandleEvent(key);
  EXPECT_EQ(keyed->Value, 50);
  EXPECT_EQ(key.what, evKeyDown) << "nobody took it";
}

struct ScrollBarStreamTest : ::testing::Test {
  void SetUp() override {
    ResetStreamRegistry();
    RegisterViews();
  }
  void TearDown() override { ResetStreamRegistry(); }
};

TEST_F(ScrollBarStreamTest, RoundTripKeepsGeometryValuesAndSteps) {
  TScrollBar bar(TRect(40, 2, 41, 20));
  bar.Options |= ofPostProcess;
  bar.SetParams(17, 3, 90, 12, 4);
  auto back = RoundTrip(bar);
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back->GetBounds(), bar.GetBounds());
  EXPECT_EQ(back->Options, bar.Options);
  EXPECT_EQ(back->GrowMode, bar.GrowMode);
  EXPECT_EQ(back->EventMask, bar.EventMask);
  EXPECT_EQ(back->Value, 17);
  EXPECT_EQ(back->Min, 3);
  EXPECT_EQ(back->Max, 90);
  EXPECT_EQ(back->PgStep, 12);
  EXPECT_EQ(back->ArStep, 4);
}

TEST_F(ScrollBarStreamTest, StoredValuesOutOfRangeAreBroughtBack) {
  // A record whose maximum lies below its minimum and whose value lies
  // outside both, and whose steps are the most negative number.
  TScrollBar bar(TRect(0, 0, 1, 8));
  TMemoryStream stream;
  bar.TView::Store(stream);
  for (int32_t field : {999, 10, -4, INT32_MIN, INT32_MIN}) stream.WriteI32(field);
  stream.Seek(0);
  TScrollBar back(stream);
  EXPECT_EQ(stream.Status, stOk);
  EXPECT_EQ(back.Min, 10);
  EXPECT_EQ(back.Max, 10);
  EXPECT_EQ(back.Value, 10);
  back.SetRange(0, INT32_MAX);
  back.SetValue(INT32_MAX - 1);
  TEvent key = TEvent::Key(kbPgUp);
  back.Options |= ofPostProcess;
  back.HandleEvent(key);  // a huge step neither overflows nor leaves the range
  EXPECT_EQ(back.Value, INT32_MAX);
}

}  // namespace
