// The message box: titles of its kinds, the commands its buttons, keys and
// the mouse give, and a text wrapped into a box sized to it.
#include "tv/dialogs/message_box.h"

#include <gtest/gtest.h>

#include "tests/tv/dialogs/dialogs_fixture.h"
#include "tv/app/program.h"
#include "tv/controls/button.h"
#include "tv/controls/static_text.h"
#include "tv/views/dialog.h"

namespace {

using dialogs_test::DialogsTest;
using MessageBoxTest = DialogsTest;

// Every kind is closed with Esc, which gives cmCancel even where the box has no Cancel button.
TEST_F(MessageBoxTest, KindGivesTheTitle) {
  struct Case {
    uint16_t options;
    const char* title;
  } cases[] = {
      {mfWarning | mfOKButton, "Warning"},
      {0x401, "Error"},
      {0x402, "Information"},
      {mfConfirmation | mfYesNoCancel, "Confirm"},
  };
  for (const Case& c : cases) {
    Then([&] {
      // The blanks are part of what is looked for: the title must stand apart from the frame's
      // line on both sides.
      EXPECT_TRUE(OnScreen(std::string(" ") + c.title + " ")) << c.title;
      EXPECT_TRUE(OnScreen("Disk full.")) << c.title;
      screen->PushKey(kbEsc);
    });
    EXPECT_EQ(MessageBox("Disk full.", c.options), cmCancel);
    EXPECT_TRUE(RanAsScripted());
  }
}

TEST_F(MessageBoxTest, ReturnsTheCommandOfTheButtonPressed) {
  const uint16_t all = mfConfirmation | mfYesNoCancel;
  struct Case {
    const char* how;
    uint16_t options;
    // Takes the fixture as an argument so that the lambdas in the table need no capture; the loop
    // below passes *this.
    std::function<void(DialogsTest&)> press;
    uint16_t expected;
  } cases[] = {
      {"Enter on the first button", all, [](DialogsTest& t) { t.screen->PushKey(kbEnter); }, cmYes},
      {"Tab, then Space", all,
       [](DialogsTest& t) {
         // The buttons stand in the order Yes, No, Cancel and the focus starts on Yes, so one Tab
         // reaches No.
         t.screen->PushKey(kbTab);
         t.screen->PushKey(' ');
       },
       cmNo},
      {"Shift+Tab to the last, Enter", all,
       [](DialogsTest& t) {
         // Going back from the first button wraps round to the last, Cancel.
         t.screen->PushKey(kbShiftTab);
         t.screen->PushKey(kbEnter);
       },
       cmCancel},
      {"hot key", all, [](DialogsTest& t) { t.screen->PushKey(kbAltN); }, cmNo},
      {"Esc", all, [](DialogsTest& t) { t.screen->PushKey(kbEsc); }, cmCancel},
      {"Enter on OK", 0x401, [](DialogsTest& t) { t.screen->PushKey(kbEnter); }, cmOK},
      {"Esc with OK only", 0x402, [](DialogsTest& t) { t.screen->PushKey(kbEsc); }, cmCancel},
      {"OK and Cancel, Alt+K", mfWarning | mfOKCancel,
       [](DialogsTest& t) { t.screen->PushKey(kbAltK); }, cmOK},
      // No as the default: Enter gives No, Yes needs its key or Shift+Tab.
      {"Enter with No the default", all | mfNoIsDefault,
       [](DialogsTest& t) { t.screen->PushKey(kbEnter); }, cmNo},
      {"Space with No the default", all | mfNoIsDefault,
       [](DialogsTest& t) { t.screen->PushKey(' '); }, cmNo},
      {"Alt+Y with No the default", all | mfNoIsDefault,
       [](DialogsTest& t) { t.screen->PushKey(kbAltY); }, cmYes},
      {"Shift+Tab from No to Yes", all | mfNoIsDefault,
       [](DialogsTest& t) {
         // The same key as in the Cancel case above, but the focus now starts on No, so one step
         // back is Yes.
         t.screen->PushKey(kbShiftTab);
         t.screen->PushKey(kbEnter);
       },
       cmYes},
      {"No the default without a No", mfWarning | mfOKCancel | mfNoIsDefault,
       [](DialogsTest& t) { t.screen->PushKey(kbEnter); }, cmOK},
  };
  for (const Case& c : cases) {
    Then([&] { c.press(*this); });
    EXPECT_EQ(MessageBox("Save the changes?", c.options), c.expected) << c.how;
    EXPECT_TRUE(RanAsScripted()) << c.how;
  }
}

TEST_F(MessageBoxTest, MouseClickOnAButton) {
  Then([&] {
    // The box is the modal view now: find its No button on the screen.
    auto* box = dynamic_cast<TDialog*>(TopViewSlot());
    // A failed ASSERT returns from this lambda alone, not from the test, and MessageBox is still
    // running at that point.
    ASSERT_NE(box, nullptr);
    // The button is found by its command, so the test does not depend on where the layout puts it
    // or on its caption.
    TView* no = box->FirstThat([](TView& v) {
      auto* button = dynamic_cast<TButton*>(&v);
      return button != nullptr && button->Command == cmNo;
    });
    ASSERT_NE(no, nullptr);
    // The point is the button's own fourth column in its top row; MakeGlobal turns it into the
    // screen position that a mouse event carries.
    screen->PushMouseClick(no->MakeGlobal({3, 0}));
  });
  EXPECT_EQ(MessageBox("Replace it?", mfConfirmation | mfYesButton | mfNoButton), cmNo);
  EXPECT_TRUE(RanAsScripted());
}

TEST_F(MessageBoxTest, TextIsWrappedAndTheBoxSizedToItAndCentred) {
  const std::string text =
      "Requires the file \"CLUB.DTA\" to operate. This file should be in the same directory as "
      "your "
      "Molvane Game.";
  // MakeMessageBox builds the box without showing it, so its size can be checked before ExecView
  // runs it. The test keeps the ownership and lends ExecView a plain pointer.
  std::unique_ptr<TDialog> box = MakeMessageBox(text, mfInformation | mfOKButton, Desktop->Size);
  // The text is six columns narrower than the box: 40 - 6 = 34. This must match the box's own
  // margins, or the line count below would differ from what is drawn.
  const auto lines = TStaticText::WrapText(text, 34);
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(box->Size, (TPoint{40, 10}));  // frame, blank, 4 lines, blank, button and shadow, frame

  Then([&] {
    const std::string picture = Screen();
    for (const auto& line : lines)
      EXPECT_NE(picture.find(line.text), std::string::npos) << line.text;
    // Centred on the 80 x 23 desktop below the menu bar row.
    EXPECT_EQ(box->Origin, (TPoint{20, 6}));
    // Origin counts from the desktop, which starts at screen row 1, so the box's row 6 is row 7 of
    // the screen. The origin itself comes from (80 - 40) / 2 = 20 and (23 - 10) / 2 = 6, rounded
    // down.
    EXPECT_EQ(screen->At(20, 7).ch, 0xC9);  // the frame's corner
    screen->PushKey(kbEnter);
  });
  EXPECT_EQ(Desktop->ExecView(box.get()), cmOK);

  // A one-line text makes a small box; a very long one a wider box that
  // still fits the desktop.
  EXPECT_EQ(MakeMessageBox("Done.", 0x402, Desktop->Size)->Size, (TPoint{40, 7}));
  const std::string path = "/home/player/games/molvane/data/CLUB.DTA";  // 40 characters
  // The path has no blank to break at, so the box grows past its usual 40 columns: 40 characters
  // and 6 of margin make 46. One line of text and 6 other rows make the height of 7.
  EXPECT_EQ(MakeMessageBox(path, 0x402, Desktop->Size)->Size, (TPoint{46, 7}))
      << "a long word on one line";
  std::string essay;
  for (int i = 0; i < 60; ++i) essay += "word" + std::to_string(i) + " ";
  std::unique_ptr<TDialog> wide = MakeMessageBox(essay, 0x402, Desktop->Size);
  EXPECT_GT(wide->Size.x, 40);
  EXPECT_LE(wide->Size.x, Desktop->Size.x - 2);
  EXPECT_LE(wide->Size.y, Desktop->Size.y);
  // Wrapped again at the width the box really got, since the test does not fix that width; the
  // height must still be the lines plus 6.
  const int rows = static_cast<int>(TStaticText::WrapText(essay, wide->Size.x - 6).size());
  EXPECT_EQ(wide->Size.y, rows + 6);
}

// The area is passed straight to MakeMessageBox, so small screens are tried without resizing the
// real one. The boxes are examined but never run.
TEST_F(MessageBoxTest, OnANarrowLowScreenTheTextAndEveryButtonFitTheBox) {
  const std::string question =
      "The lists have changes that are not saved in CLUB.DTA. Save them before leaving?";
  struct {
    TPoint area;
  } const areas[] = {{{38, 10}}, {{28, 8}}, {{30, 8}}};
  for (const auto& [area] : areas) {
    SCOPED_TRACE(std::to_string(area.x) + "x" + std::to_string(area.y));
    std::unique_ptr<TDialog> box = MakeMessageBox(question, mfConfirmation | mfYesNoCancel, area);
    EXPECT_LE(box->Size.x, area.x);
    EXPECT_LE(box->Size.y, area.y);
    // The box less one cell of frame on each side, in the box's own coordinates like the bounds of
    // its views. A box of 28 x 8 gives columns 1 to 26 and rows 1 to 6.
    const TRect interior(1, 1, box->Size.x - 1, box->Size.y - 1);
    int buttons = 0;
    for (const auto& view : box->SubViews()) {
      if (auto* text = dynamic_cast<TStaticText*>(view.get())) {
        // The question is wrapped at the width of its view; more lines than the view has rows
        // would mean that the end is cut off.
        EXPECT_LE(static_cast<int>(TStaticText::WrapText(question, text->Size.x).size()),
                  text->Size.y)
            << "the whole question shows";
      }
      if (dynamic_cast<TButton*>(view.get()) == nullptr) continue;
      ++buttons;
      TRect within = view->GetBounds();
      // Cutting a rectangle to the interior leaves it unchanged just when it lies wholly inside,
      // which the comparison below relies on.
      within.Intersect(interior);
      EXPECT_EQ(within, view->GetBounds()) << "a button inside the frame";
    }
    // Yes, No and Cancel must all be there: a button left out to save room would otherwise pass
    // the loop unnoticed.
    EXPECT_EQ(buttons, 3);
  }
}

TEST_F(MessageBoxTest, WithoutADesktopNothingIsShown) {
  // Destroying the program also clears the global Desktop. No script is registered, as MessageBox
  // must return cmCancel at once instead of waiting for a key.
  app.reset();
  EXPECT_EQ(Desktop, nullptr);
  EXPECT_EQ(MessageBox("Nobody sees this.", 0x401), cmCancel);
}

}  // namespace
