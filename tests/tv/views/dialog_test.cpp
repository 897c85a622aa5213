// Dialogs that fit their owner: shrunk and moved inside it, controls
// following their grow modes, centred controls centred again, and the size
// they were made with back once there is room.
#include "tv/views/dialog.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// Resizes an owner group around a dialog, has the dialog fit itself again, and compares where it
// and its controls end up. Each setup fills the dialog with controls before moving it into the
// owner, and keeps plain pointers to views that the owner's tree then holds. Each owner resize is
// followed by a FitIntoOwner call before bounds are compared. Where controls scroll, the focus is
// set first and the dialog is then handed an empty event. A control's bounds are relative to the
// dialog, the dialog's to the owner.
struct FitTest : ::testing::Test {
  FitTest() : owner(TRect(0, 0, 24, 10)) {
    auto made = std::make_unique<TDialog>(TRect(0, 0, 40, 16), "Help");
    made->Options |= ofCentered;
    body = made->Insert(std::make_unique<TView>(TRect(3, 2, 37, 12)));
    body->GrowMode = gfGrowHiX | gfGrowHiY;
    auto button = std::make_unique<TView>(TRect(15, 13, 25, 15));
    button->GrowMode = gfGrowLoY | gfGrowHiY;
    button->Options |= ofCenterX;
    ok = made->Insert(std::move(button));
    dialog = owner.Insert(std::move(made));
  }
  TGroup owner;
  TDialog* dialog;
  TView* body;
  TView* ok;
};

TEST_F(FitTest, ALargeDialogShrinksIntoItsOwnerAndGrowsBackWithRoom) {
  dialog->FitIntoOwner();
  EXPECT_EQ(dialog->GetBounds(), TRect(0, 0, 24, 10));
  // The dialog loses 40 - 24 = 16 columns and 16 - 10 = 6 rows, and only the body's high edges
  // follow: 37 - 16 = 21 and 12 - 6 = 6.
  EXPECT_EQ(body->GetBounds(), TRect(3, 2, 21, 6)) << "the text takes what is left";
  // Both the top and the bottom edge follow, 13 - 6 = 7 and 15 - 6 = 9, so the height stays 2; the
  // 10 columns are centred at (24 - 10) / 2 = 7.
  EXPECT_EQ(ok->GetBounds(), TRect(7, 7, 17, 9)) << "the button centred at the bottom";

  owner.ChangeBounds(TRect(0, 0, 60, 30));
  dialog->FitIntoOwner();
  EXPECT_EQ(dialog->GetBounds(), TRect(10, 7, 50, 23)) << "made size, centred";
  EXPECT_EQ(body->GetBounds(), TRect(3, 2, 37, 12));
  EXPECT_EQ(ok->GetBounds(), TRect(15, 13, 25, 15));
}

TEST_F(FitTest, ADialogThatFitsIsOnlyMovedInside) {
  owner.ChangeBounds(TRect(0, 0, 50, 20));
  // Centring would put the dialog at column (50 - 40) / 2 = 5 and hide the push back from the
  // edge.
  dialog->Options &= ~ofCentered;
  dialog->MoveTo(30, 1);  // past the right edge
  dialog->FitIntoOwner();
  // From column 30 the right edge would be 70, which is 20 too far, so the origin goes back to 10;
  // row 1 is kept, as 1 + 16 fits in 20.
  EXPECT_EQ(dialog->GetBounds(), TRect(10, 1, 50, 17));
  EXPECT_EQ(body->GetBounds(), TRect(3, 2, 37, 12));
}

TEST_F(FitTest, ShrinkingAgainAndAgainNeverLosesTheDesign) {
  // At 16 by 6 the body's bottom comes to 12 - 10 = 2, its own top. The rooms go down, up and down
  // again, so a layout worked out from the last size instead of the made one would show up at the
  // end.
  for (const TRect& room : {TRect(0, 0, 24, 10), TRect(0, 0, 17, 7), TRect(0, 0, 30, 12),
                            TRect(0, 0, 16, 6), TRect(0, 0, 60, 30)}) {
    owner.ChangeBounds(room);
    dialog->FitIntoOwner();
  }
  EXPECT_EQ(dialog->GetBounds(), TRect(10, 7, 50, 23));
  EXPECT_EQ(body->GetBounds(), TRect(3, 2, 37, 12));
  EXPECT_EQ(ok->GetBounds(), TRect(15, 13, 25, 15));
}

// A dialog that places its control itself: at the right edge of its
// interior, whatever its size.
class TArrangingDialog : public TDialog {
 public:
  explicit TArrangingDialog(const TRect& bounds) : TDialog(bounds, "Arranged") {
    Placed = Insert(std::make_unique<TView>(TRect(30, 1, 38, 2)));
  }
  TView* Placed;

 protected:
  // One column stays free for the frame: a width of 24 gives columns 15 to 23.
  void ArrangeControls() override { Placed->Locate(TRect(Size.x - 9, 1, Size.x - 1, 2)); }
};

TEST(ArrangedDialogTest, ADialogMadeAtTheSizeItFitsIsArrangedForItAtOnce) {
  TGroup owner(TRect(0, 0, 24, 10));
  auto* dialog = owner.Insert(std::make_unique<TArrangingDialog>(TRect(0, 0, 24, 10)));
  const TView* placed = dialog->Placed;
  dialog->FitIntoOwner();
  EXPECT_EQ(dialog->GetBounds(), TRect(0, 0, 24, 10)) << "nothing to fit";
  EXPECT_EQ(placed->GetBounds(), TRect(15, 1, 23, 2)) << "arranged, not left past the frame";
  owner.ChangeBounds(TRect(0, 0, 40, 12));
  dialog->FitIntoOwner();
  // A dialog widened to 40 would have moved the control to column 31.
  EXPECT_EQ(placed->GetBounds(), TRect(15, 1, 23, 2)) << "the made size is kept";
}

// A form whose fields keep their size: on a small screen what does not fit
// scrolls inside the frame, so that the focused field is in view.
struct ScrollTest : ::testing::Test {
  ScrollTest() : owner(TRect(0, 0, 60, 30)) {
    auto made = std::make_unique<TDialog>(TRect(0, 0, 40, 16), "Form");
    for (int y : {2, 7, 12}) {
      auto field = std::make_unique<TView>(TRect(3, y, 37, y + 1));
      field->Options |= ofSelectable;
      fields.push_back(made->Insert(std::move(field)));
    }
    dialog = owner.Insert(std::move(made));
    dialog->SetCurrent(fields[0]);
    dialog->FitIntoOwner();
  }
  void FocusAndLook(TView* field) {
    dialog->SetCurrent(field);
    TEvent nothing;
    dialog->HandleEvent(nothing);  // the dialog sees the focus move
  }
  TGroup owner;
  TDialog* dialog;
  std::vector<TView*> fields;
};

TEST_F(ScrollTest, TheFocusedFieldIsScrolledIntoViewAndClippedToTheInterior) {
  owner.ChangeBounds(TRect(0, 0, 30, 8));
  dialog->FitIntoOwner();
  EXPECT_EQ(dialog->Size, (TPoint{30, 8}));
  // The field is 34 columns wide and the interior only 28, so the shift stops at 2, when the
  // field's left edge reaches the interior's first column.
  EXPECT_EQ(fields[0]->Origin, (TPoint{1, 2})) << "as far right as the field needs, no more";
  FocusAndLook(fields[2]);
  EXPECT_EQ(fields[2]->Origin, (TPoint{1, 6})) << "its row on the interior's last one";
  EXPECT_EQ(fields[0]->Origin, (TPoint{1, -4})) << "the others move with it";
  FocusAndLook(fields[1]);
  // The scroll of 6 rows already puts this field at 7 - 6 = 1, the interior's first row, so
  // nothing has to move.
  EXPECT_EQ(fields[1]->Origin, (TPoint{1, 1})) << "in view with the least move";
  for (TView* field : fields) EXPECT_EQ(dialog->ClipFor(*field), TRect(1, 1, 29, 7));
  // The frame must keep the whole extent, since it lies on the border that the fields are clipped
  // away from.
  EXPECT_EQ(dialog->ClipFor(*dialog->Frame), dialog->GetExtent());

  owner.ChangeBounds(TRect(0, 0, 60, 30));
  dialog->FitIntoOwner();
  for (size_t i = 0; i < fields.size(); ++i)
    EXPECT_EQ(fields[i]->Origin, (TPoint{3, 2 + 5 * static_cast<int>(i)})) << "designed again";
}

// A control that the layout pins at the bottom stays there while the
// others scroll above it, and they are drawn above it only.
TEST(PinnedControlTest, StaysInViewWhileTheOthersScrollAboveIt) {
  TGroup owner(TRect(0, 0, 60, 30));
  auto made = std::make_unique<TDialog>(TRect(0, 0, 40, 16), "Form");
  std::vector<TView*> fields;
  for (int y : {2, 7, 12}) {
    auto field = std::make_unique<TView>(TRect(3, y, 37, y + 1));
    field->Options |= ofSelectable;
    fields.push_back(made->Insert(std::move(field)));
  }
  auto button = std::make_unique<TView>(TRect(3, 14, 13, 15));
  button->Options |= ofSelectable;
  TView* pinned = made->Insert(std::move(button));
  made->Arrange = [pinned](TDialog& arranged) {
    // Computed from the present size, so each new fit puts the button on the last interior row:
    // row 14 at 16 rows, row 6 at 8.
    pinned->Locate(TRect(1, arranged.Size.y - 2, 11, arranged.Size.y - 1));
    arranged.PinInView(pinned);
  };
  TDialog* dialog = owner.Insert(std::move(made));
  auto focus = [dialog](TView* view) {
    dialog->SetCurrent(view);
    TEvent nothing;
    dialog->HandleEvent(nothing);
  };
  focus(fields[0]);
  dialog->FitIntoOwner();  // as it opens, at its designed size
  owner.ChangeBounds(TRect(0, 0, 30, 8));
  dialog->FitIntoOwner();
  EXPECT_EQ(pinned->Origin, (TPoint{1, 6})) << "on the interior's last row";
  focus(fields[2]);
  // The pinned button takes row 6 from the scrolling area, so the field goes from 12 to 5, one row
  // further than without a pinned control.
  EXPECT_EQ(fields[2]->Origin, (TPoint{1, 5})) << "on the row above the pinned one";
  EXPECT_EQ(pinned->Origin, (TPoint{1, 6}));
  EXPECT_EQ(dialog->ClipFor(*fields[0]), TRect(1, 1, 29, 6));
  EXPECT_EQ(dialog->ClipFor(*pinned), TRect(1, 1, 29, 7));
  focus(pinned);
  EXPECT_EQ(fields[2]->Origin, (TPoint{1, 5})) << "focusing it scrolls nothing";
}

}  // namespace
