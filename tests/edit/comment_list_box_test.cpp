// The comment list editors' list box: on a narrow screen it takes fewer
// columns, so that every column still shows enough of a comment to read.
#include "edit/comment_list_box.h"

#include <gtest/gtest.h>

#include <memory>

#include "tv/views/dialog.h"

namespace {

TEST(CommentListBoxTest, EveryColumnShowsAtLeastTwelveCharactersAtEveryWidth) {
  // The list editor's list box on screens of 80, 79, 70, 50, 40 and 30
  // columns, and how many columns each takes.
  const struct {
    int width;
    uint16_t columns;
  } cases[] = {{76, 3}, {75, 3}, {66, 3}, {46, 3}, {36, 2}, {26, 1}, {10, 1}};
  for (const auto& c : cases) {
    TDialog dialog(TRect(0, 0, c.width + 2, 21), "Comments");
    auto* box =
        dialog.Insert(std::make_unique<TCommentListBox>(TRect(1, 1, c.width + 1, 20), 3, nullptr));
    EXPECT_EQ(box->NumCols, c.columns) << "width " << c.width;
    // Each column shows its text between a blank and the divider; the last
    // one ends with the view.
    const int lastColumn = box->Size.x - (box->NumCols - 1) * box->ColumnWidth() - 1;
    if (c.width >= TCommentListBox::NarrowestColumn + 1) {
      EXPECT_GE(std::min(box->ColumnWidth() - 2, lastColumn), TCommentListBox::NarrowestColumn)
          << "width " << c.width;
    }
  }
  // A box that grows again takes its columns back, up to those it was made
  // with.
  TDialog dialog(TRect(0, 0, 78, 21), "Comments");
  auto* box = dialog.Insert(std::make_unique<TCommentListBox>(TRect(1, 1, 77, 20), 3, nullptr));
  box->ChangeBounds(TRect(1, 1, 27, 20));
  EXPECT_EQ(box->NumCols, 1);
  box->ChangeBounds(TRect(1, 1, 77, 20));
  EXPECT_EQ(box->NumCols, 3);
}

}  // namespace
