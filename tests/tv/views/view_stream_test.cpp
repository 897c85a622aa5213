// Views stored and read back are the views that were stored.
#include <gtest/gtest.h>

#include "tests/support/stream_round_trip.h"
#include "tv/objects/memory_stream.h"
#include "tv/views/desktop.h"
#include "tv/views/dialog.h"
#include "tv/views/register_views.h"

namespace {

// The stream registry outlives a single test, so it is emptied on both sides of each one and no
// registration leaks into the next.
struct ViewStreamTest : ::testing::Test {
  void SetUp() override {
    ResetStreamRegistry();
    RegisterViews();
    RegisterType(StreamRecOf<TDialog>(10));
  }
  void TearDown() override { ResetStreamRegistry(); }
};

// The arguments are not interchangeable: `a` is the view that was stored and `b` the one read
// back.
void ExpectSameView(const TView& a, const TView& b) {
  EXPECT_EQ(a.GetBounds(), b.GetBounds());
  EXPECT_EQ(a.Cursor, b.Cursor);
  EXPECT_EQ(a.GrowMode, b.GrowMode);
  EXPECT_EQ(a.Options, b.Options);
  EXPECT_EQ(a.EventMask, b.EventMask);
  EXPECT_EQ(a.HelpCtx, b.HelpCtx);
  // Selection, focus and activity are masked out of `a` only, so a view read back with one of
  // these bits set fails the comparison.
  EXPECT_EQ(a.State & ~(sfSelected | sfFocused | sfActive), b.State);
}

TEST_F(ViewStreamTest, PlainViewKeepsGeometryStateAndOptions) {
  // The left edge is negative, so the record has to keep the sign of coordinates.
  TView view(TRect(-3, 4, 70, 9));
  view.Cursor = {5, 1};
  view.GrowMode = gfGrowHiX | gfGrowRel;
  view.Options = ofSelectable | ofCentered | ofPostProcess;
  view.EventMask = evBroadcast | evMouseDown;
  view.HelpCtx = 4321;
  view.State |= sfShadow | sfCursorVis | sfDisabled;
  auto back = RoundTrip<TView>(view);
  ASSERT_NE(back, nullptr);
  ExpectSameView(view, *back);
}

TEST_F(ViewStreamTest, DialogKeepsTitleFlagsSubviewsAndCurrent) {
  TDialog dialog(TRect(5, 3, 45, 15), "Edit Ions");
  dialog.Flags = wfClose;
  dialog.Options |= ofCentered;
  for (int i = 0; i < 3; ++i) {
    // Each field gets a row of its own, so the comparison of bounds below also notices subviews
    // that changed places.
    auto field = std::make_unique<TView>(TRect(2, 2 + i, 20, 3 + i));
    field->Options |= ofSelectable;
    dialog.Insert(std::move(field));
  }
  // Subview 0 is the frame, so this is the middle field. Insertion would have left the last field
  // current, and only a stored choice can bring this one back.
  dialog.SetCurrent(dialog.SubViews()[2].get());

  auto back = RoundTrip<TDialog>(dialog);
  ASSERT_NE(back, nullptr);
  ExpectSameView(dialog, *back);
  EXPECT_EQ(back->Title, "Edit Ions");
  EXPECT_EQ(back->Flags, wfClose);
  EXPECT_EQ(back->Palette, wpGrayDialog);
  ASSERT_EQ(back->SubViews().size(), dialog.SubViews().size());
  EXPECT_NE(back->Frame, nullptr);
  // The frame pointer must lead to the copy's own first subview, not merely be set.
  EXPECT_EQ(back->Frame, back->SubViews()[0].get());
  for (size_t i = 0; i < dialog.SubViews().size(); ++i) {
    EXPECT_EQ(back->SubViews()[i]->GetBounds(), dialog.SubViews()[i]->GetBounds());
    EXPECT_EQ(back->SubViews()[i]->Owner, back.get());
  }
  EXPECT_EQ(back->Current, back->SubViews()[2].get());
  // Moving on from subview 2 must reach 3, which shows that the order still works for Tab and not
  // only for comparing bounds.
  back->SelectNext(false);
  EXPECT_EQ(back->Current, back->SubViews()[3].get()) << "Tab order survives";
}

TEST_F(ViewStreamTest, DesktopKeepsItsBackgroundPattern) {
  TDeskTop desktop(TRect(0, 1, 80, 24));
  desktop.Background->Pattern = 0xB1;
  auto back = RoundTrip<TDeskTop>(desktop);
  ASSERT_NE(back, nullptr);
  // Checked before its use below: the pointer has to be set up again for the desktop that was
  // read.
  ASSERT_NE(back->Background, nullptr);
  EXPECT_EQ(back->Background->Pattern, 0xB1);
}

// The explicit string lengths are needed because the bytes contain zeros, at which a plain literal
// would be cut off.
TEST_F(ViewStreamTest, GarbageGivesNoViewAndNoCrash) {
  // A group claiming many subviews, then a type number that is not a view.
  TMemoryStream stream(std::string("\x06\x00", 2) + std::string(22, '\0') +
                       std::string("\xFF\xFF\x33\x00", 4));
  auto back = stream.GetAs<TGroup>();
  EXPECT_NE(stream.Status, stOk);
}

TEST_F(ViewStreamTest, DeeplyNestedGroupsAreRefused) {
  // Each level adds 2 + 22 + 2 = 26 bytes, so 200 levels make a stream of only 5200 bytes.
  std::string bytes;
  for (int i = 0; i < 200; ++i) {
    bytes += std::string("\x06\x00", 2);  // a group
    bytes += std::string(22, '\0');       // its view fields
    bytes += std::string("\x01\x00", 2);  // one subview: the next group
  }
  TMemoryStream stream(bytes);
  auto back = stream.Get();
  EXPECT_NE(stream.Status, stOk);
}

}  // namespace
