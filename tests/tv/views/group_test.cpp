// Groups: Tab order, event routing, transfer data and drawing with clipping.
#include "tv/views/group.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "tv/views/dialog.h"
#include "tv/views/screen_buffer.h"

namespace {

// A selectable view that records what reaches it and carries `size` bytes
// of transfer data.
class TProbe : public TView {
 public:
  TProbe(const TRect& bounds, std::string name, std::vector<std::string>* log,
         uint16_t options = ofSelectable)
      : TView(bounds), name_(std::move(name)), log_(log) {
    // Assigned rather than ORed in, so the argument replaces whatever TView set. An argument of 0
    // gives a view that cannot be selected, such as the "label" probe below.
    Options = options;
    EventMask |= evBroadcast | evMouseUp;
  }
  // TView goes first. A press that it uses up to select the view arrives here as evNothing and is
  // not logged, so the log holds only what is left for the view itself.
  void HandleEvent(TEvent& event) override {
    TView::HandleEvent(event);
    if (event.what == evNothing) return;
    log_->push_back(name_);
    if (consume) ClearEvent(event);
  }
  // The three transfer methods move exactly data.size() bytes, without a terminating zero. SetData
  // overwrites in place, so a test must give `data` its length beforehand.
  size_t DataSize() override { return data.size(); }
  void GetData(void* record) override { std::memcpy(record, data.data(), data.size()); }
  void SetData(const void* record) override { std::memcpy(data.data(), record, data.size()); }
  bool Valid(uint16_t) override { return valid; }

  bool consume = false;
  bool valid = true;
  std::string data;

 private:
  std::string name_;
  std::vector<std::string>* log_;
};

struct GroupTest : ::testing::Test {
  GroupTest() : group(TRect(0, 0, 40, 10)) {
    // The group has no owner that would hand it these states, so the fixture sets them before the
    // inserts. The tests expect its current view to be focused too.
    group.SetState(sfSelected | sfFocused, true);
    a = group.Insert(std::make_unique<TProbe>(TRect(1, 1, 11, 2), "a", &log));
    b = group.Insert(std::make_unique<TProbe>(TRect(1, 2, 11, 3), "b", &log));
    c = group.Insert(std::make_unique<TProbe>(TRect(1, 3, 11, 4), "c", &log));
    log.clear();  // the focus changes while building are not what the tests look at
  }
  // Declared before the group because members are destroyed in reverse order: the probes hold a
  // pointer to the log and must go first.
  std::vector<std::string> log;
  TGroup group;
  // The group owns the probes; these pointers only observe them.
  TProbe* a;
  TProbe* b;
  TProbe* c;
};

TEST_F(GroupTest, LastInsertedSelectableIsCurrentAndTabFollowsInsertionOrder) {
  EXPECT_EQ(group.Current, c);
  EXPECT_TRUE(c->GetState(sfFocused));
  group.SelectNext(false);
  EXPECT_EQ(group.Current, a);  // wraps around
  EXPECT_FALSE(c->GetState(sfFocused));
  EXPECT_TRUE(a->GetState(sfSelected | sfFocused));
  group.SelectNext(false);
  EXPECT_EQ(group.Current, b);
  // Two steps back from b: first to a, then around the start to c.
  group.SelectNext(true);
  group.SelectNext(true);
  EXPECT_EQ(group.Current, c);
}

TEST_F(GroupTest, TabSkipsViewsThatCannotBeSelected) {
  // From a the order is b, c, label. With b disabled and the label made without ofSelectable, the
  // next stop is c, and once c is hidden only a remains.
  b->SetState(sfDisabled, true);
  group.Insert(std::make_unique<TProbe>(TRect(1, 4, 11, 5), "label", &log, 0));
  group.SetCurrent(a);
  group.SelectNext(false);
  EXPECT_EQ(group.Current, c);
  c->Hide();
  EXPECT_EQ(group.Current, a) << "hiding the current view hands the selection on";
}

TEST_F(GroupTest, KeysGoThroughPreProcessCurrentAndPostProcess) {
  // Neither probe has ofSelectable, so each sees the key through its process option alone. The
  // views a and c have no such option and are not current, so they stay out of the log.
  auto* pre = group.Insert(std::make_unique<TProbe>(TRect(0, 0, 1, 1), "pre", &log, ofPreProcess));
  auto* post =
      group.Insert(std::make_unique<TProbe>(TRect(0, 0, 1, 1), "post", &log, ofPostProcess));
  (void)pre;
  (void)post;
  group.SetCurrent(b);
  log.clear();
  TEvent key = TEvent::Key(kbF2);
  group.HandleEvent(key);
  EXPECT_EQ(log, (std::vector<std::string>{"pre", "b", "post"}));

  log.clear();
  b->consume = true;
  key = TEvent::Key(kbF2);
  group.HandleEvent(key);
  EXPECT_EQ(log, (std::vector<std::string>{"pre", "b"})) << "a handled key goes no further";
}

TEST_F(GroupTest, MouseGoesToTheTopmostViewUnderThePointer) {
  // The cover spans columns 0 to 4 and rows 0 to 4, so the point 3,2 lies in both it and b. The
  // cover was inserted later and is on top.
  auto* cover = group.Insert(std::make_unique<TProbe>(TRect(0, 0, 5, 5), "cover", &log));
  TEvent press = TEvent::Mouse(evMouseDown, {3, 2});
  group.HandleEvent(press);
  // The press selects the cover and is consumed by the selection.
  EXPECT_EQ(group.Current, cover);
  log.clear();
  TEvent again = TEvent::Mouse(evMouseDown, {3, 2});
  group.HandleEvent(again);
  EXPECT_EQ(log, (std::vector<std::string>{"cover"}));
  log.clear();
  // Column 8 is beyond the cover but still inside b. A release is sent because a press would be
  // used up in selecting b, leaving the log empty.
  TEvent beside = TEvent::Mouse(evMouseUp, {8, 2});
  group.HandleEvent(beside);
  EXPECT_EQ(log, (std::vector<std::string>{"b"}));
}

TEST_F(GroupTest, BroadcastsReachEveryView) {
  Message(&group, evBroadcast, cmCommandSetChanged, nullptr);
  EXPECT_EQ(log, (std::vector<std::string>{"a", "b", "c"}));
}

TEST_F(GroupTest, TransferDataIsTheSubviewsRecordsInInsertionOrder) {
  // b keeps an empty record, so the total is 2 + 0 + 3 = 5 bytes, and c starts reading right after
  // a's two.
  a->data = "xx";
  c->data = "yyy";
  ASSERT_EQ(group.DataSize(), 5u);
  group.SetData("12345");
  EXPECT_EQ(a->data, "12");
  EXPECT_EQ(c->data, "345");
  // One byte more than the record: the sixth stays zero and ends the string for the comparison.
  char out[6] = {};
  group.GetData(out);
  EXPECT_STREQ(out, "12345");
}

TEST_F(GroupTest, ValidAsksEverySubview) {
  EXPECT_TRUE(group.Valid(cmOK));
  // c is the current view, so a refusal from b shows that views without the focus are asked as
  // well.
  b->valid = false;
  EXPECT_FALSE(group.Valid(cmOK));
  // b still refuses here, so the result can be true only if b is not asked.
  group.SetCurrent(a);
  EXPECT_TRUE(group.Valid(cmReleasedFocus)) << "leaving the focus asks only the current view";
}

TEST(DialogDrawing, FrameTitleCloseIconShadowAndClipping) {
  // The screen buffer is shared between tests, so each drawing test sets its size and clears it
  // first.
  ScreenBuffer().Resize({24, 7});
  ScreenBuffer().Clear();
  TGroup screen(TRect(0, 0, 24, 7));
  screen.SetState(sfSelected | sfFocused | sfActive, true);
  auto* dialog = screen.Insert(std::make_unique<TDialog>(TRect(1, 1, 19, 5), "Title"));
  screen.Draw();
  EXPECT_EQ(ScreenBuffer().RowText(1).substr(1, 18),
            "\xC9\xCD[\xFE] Title \xCD\xCD\xCD\xCD\xCD\xBB");
  EXPECT_EQ(ScreenBuffer().RowText(2).substr(1, 18), "\xBA                \xBA");
  EXPECT_EQ(ScreenBuffer().RowText(4).substr(1, 18),
            "\xC8\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xBC");
  // The dialog covers columns 1 to 18 and rows 1 to 4. These cells are the first column to its
  // right and a cell on the row below it.
  EXPECT_EQ(ScreenBuffer().At(19, 2).attr, kShadowAttr);
  EXPECT_EQ(ScreenBuffer().At(20, 5).attr, kShadowAttr);
  EXPECT_NE(ScreenBuffer().At(19, 1).attr, kShadowAttr) << "the shadow starts one row down";

  // A dialog moved half off its owner draws only the part that is inside.
  dialog->MoveTo(14, 4);
  // Without clearing, the frame drawn at the old place would still be in the buffer.
  ScreenBuffer().Clear();
  screen.Draw();
  // From column 14 to the edge at 24 there is room for 10 characters, which cuts the title after
  // "Titl".
  EXPECT_EQ(ScreenBuffer().RowText(4).substr(14), "\xC9\xCD[\xFE] Titl");
  EXPECT_EQ(ScreenBuffer().RowText(4).substr(0, 14), std::string(14, ' '));
}

TEST(DialogDrawing, PassiveDialogHasASingleLineAndNoCloseIcon) {
  ScreenBuffer().Resize({20, 5});
  ScreenBuffer().Clear();
  TGroup screen(TRect(0, 0, 20, 5));
  screen.SetState(sfSelected | sfFocused, true);
  auto* first = screen.Insert(std::make_unique<TDialog>(TRect(0, 0, 12, 4), "A"));
  // Being selectable and inserted last, this view takes the selection from the dialog, which is
  // then drawn as passive.
  auto other = std::make_unique<TView>(TRect(15, 0, 16, 1));
  other->Options |= ofSelectable;
  screen.Insert(std::move(other));
  EXPECT_FALSE(first->GetState(sfActive));
  screen.Draw();
  // The title with its blanks takes 3 of the 12 columns, with 4 to its left and 5 to its right.
  EXPECT_EQ(ScreenBuffer().RowText(0).substr(0, 12), "\xDA\xC4\xC4\xC4 A \xC4\xC4\xC4\xC4\xBF");
}

}  // namespace
