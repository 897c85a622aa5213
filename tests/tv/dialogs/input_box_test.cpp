// The input box: its caption and field, the limit on what can be typed, and
// what it gives back for OK and for Cancel.
#include "tv/dialogs/input_box.h"

#include <gtest/gtest.h>

#include "tests/tv/dialogs/dialogs_fixture.h"
#include "tv/app/program.h"
#include "tv/controls/input_line.h"
#include "tv/views/dialog.h"

namespace {

using dialogs_test::DialogsTest;
using InputBoxTest = DialogsTest;

// The script is registered first because InputBox does not return until its box is closed; the
// lambda runs while the box is up. The six exclamation marks fall past the limit of 35, so the
// text ends at "salt".
TEST_F(InputBoxTest, TypedTextIsCutAtTheLimitAndGivenBackOnOK) {
  std::string text;
  Then([&] {
    EXPECT_TRUE(OnScreen("New Comment"));
    EXPECT_TRUE(OnScreen("OK"));
    EXPECT_TRUE(OnScreen("Cancel"));
    screen->PushText("Sodium and chlorine make table salt!!!!!!");  // 41 characters
    screen->PushKey(kbEnter);
  });
  EXPECT_EQ(InputBox("", "New Comment", text, 35), cmOK);
  EXPECT_EQ(text, "Sodium and chlorine make table salt");
  EXPECT_EQ(text.size(), 35u);
  EXPECT_TRUE(RanAsScripted());
}

TEST_F(InputBoxTest, StartsWithTheTextSelectedSoTypingReplacesIt) {
  std::string text = "old comment";
  Then([&] {
    EXPECT_TRUE(OnScreen("old comment"));
    screen->PushText("new");
    screen->PushKey(kbEnter);
  });
  EXPECT_EQ(InputBox("Edit", "New Comment", text, 35), cmOK);
  EXPECT_EQ(text, "new");

  // The second box starts from the "new" that the first one wrote to text. End drops the
  // selection, so the typing is appended instead of replacing it.
  Then([&] {
    screen->PushKey(kbEnd);
    screen->PushText(" too");
    screen->PushKey(kbTab);  // OK has the focus: Enter presses it
    screen->PushKey(kbEnter);
  });
  EXPECT_EQ(InputBox("Edit", "New Comment", text, 35), cmOK);
  EXPECT_EQ(text, "new too");
}

TEST_F(InputBoxTest, CancelAndEscLeaveTheTextAlone) {
  std::string text = "kept";
  Then([&] {
    screen->PushText("changed");
    screen->PushKey(kbEsc);
  });
  EXPECT_EQ(InputBox("", "New Comment", text, 35), cmCancel);
  EXPECT_EQ(text, "kept");

  Then([&] {
    screen->PushText("changed");
    screen->PushKey(kbAltC);  // no hot key on Cancel: the key does nothing
    // From the field the first Tab goes to OK and the second to Cancel, so Enter presses Cancel
    // here.
    screen->PushKey(kbTab);
    screen->PushKey(kbTab);
    screen->PushKey(kbEnter);
  });
  EXPECT_EQ(InputBox("", "New Comment", text, 35), cmCancel);
  EXPECT_EQ(text, "kept");
  EXPECT_TRUE(RanAsScripted());
}

TEST_F(InputBoxTest, ALongerStartingTextIsShownCut) {
  std::string text(50, 'x');
  // Null until MakeInputBox sets it through its reference parameter. It points to a view inside
  // the box, so it must not outlive box.
  TInputLine* input = nullptr;
  std::unique_ptr<TDialog> box = MakeInputBox("", "New Comment", 35, input);
  ASSERT_NE(input, nullptr);
  EXPECT_EQ(input->MaxLen, 35);
  EXPECT_EQ(box->Current, input);
  Then([&] { screen->PushKey(kbEnter); });
  // Nothing is typed, yet OK writes back what the field held: 35 of the 50 characters.
  EXPECT_EQ(InputBox("", "New Comment", text, 35), cmOK);
  EXPECT_EQ(text, std::string(35, 'x'));
}

}  // namespace
