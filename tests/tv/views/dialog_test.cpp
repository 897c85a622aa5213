// Dialogs that fit their owner: shrunk and moved inside it, controls
// following their grow modes, centred controls centred again, and the size
// they were made with back once there is room.
#include "tv/views/dialog.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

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
  EXPECT_EQ(body->GetBounds(), TRect(3, 2, 21, 6)) << "the text takes what is left";
  EXPECT_EQ(ok->GetBounds(), TRect(7, 7, 17, 9)) << "the button centred at the bottom";

  owner.ChangeBounds(TRect(0, 0, 60, 30));
  dialog->FitIntoOwner();
  EXPECT_EQ(dialog->GetBounds(), TRect(10, 7, 50, 23)) << "made size, centred";
  EXPECT_EQ(body->GetBounds(), TRect(3, 2, 37, 12));
  EXPECT_EQ(ok->GetBounds(), TRect(15, 13, 25, 15));
}

TEST_F(FitTest, ADialogThatFitsIsOnlyMovedInside) {
  owner.ChangeBounds(TRect(0, 0, 50, 20));
  dialog->Options &= ~ofCentered;
  dialog->MoveTo(30, 1);  // past the right edge
  dialog->FitIntoOwner();
  EXPECT_EQ(dialog->GetBounds(), TRect(10, 1, 50, 17));
  EXPECT_EQ(body->GetBounds(), TRect(3, 2, 37, 12));
}

}  // namespace
