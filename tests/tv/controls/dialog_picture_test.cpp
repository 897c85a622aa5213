// A small dialog of every kind of control, compared with a literal picture.
#include <gtest/gtest.h>

#include <cstring>

#include "tests/tv/controls/controls_fixture.h"
#include "tv/controls/button.h"
#include "tv/controls/cluster.h"
#include "tv/controls/input_line.h"
#include "tv/controls/label.h"

namespace controls_test {
namespace {

using DialogPictureTest = ControlsTest;

// Builds one dialog with an input line, label, check boxes, radio buttons and two buttons, paints
// it once and compares characters, colours and cursor with fixed expectations. The desktop starts
// at screen row 1, so a dialog row y is found at screen row y + 2, and a column x at x + 1. Moving
// a control therefore means changing both the picture and the colour positions below it.
TEST_F(DialogPictureTest, ControlsLookLikeTheClassicFramework) {
  auto* dialog = Desktop->Insert(std::make_unique<TDialog>(TRect(1, 1, 37, 12), "Ion"));
  auto* name = dialog->Insert(std::make_unique<TInputLine>(TRect(10, 2, 24, 3), 12));
  dialog->Insert(std::make_unique<TLabel>(TRect(2, 2, 9, 3), "~N~ame", name));
  auto* boxes = dialog->Insert(std::make_unique<TCheckBoxes>(
      TRect(2, 4, 17, 6), std::initializer_list<std::string_view>{"~P~ositive", "~M~etal"}));
  auto* radios = dialog->Insert(std::make_unique<TRadioButtons>(
      TRect(18, 4, 34, 6), std::initializer_list<std::string_view>{"~O~ne", "~T~wo"}));
  dialog->Insert(std::make_unique<TButton>(TRect(6, 7, 16, 9), "~O~k", cmOK, bfDefault));
  dialog->Insert(std::make_unique<TButton>(TRect(18, 7, 28, 9), "~C~ancel", cmCancel, bfNormal));
  // The same number means different things: bit 0 ticks Positive, but index 1 marks the second
  // radio button.
  boxes->Value = 1;
  radios->Value = 1;
  name->SetText("Sodium");
  dialog->SetCurrent(name);
  // Getting the focus selects the whole text, so the selection is dropped afterwards. Otherwise
  // the first character would have the selection colour, and the cursor would not be at the start.
  name->SelectAll(false);
  app->Paint();

  EXPECT_EQ(app->screen->Picture(TRect(0, 1, 40, 14)),
            "░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░\n"
            "░╔═[■]══════════ Ion ═══════════════╗░░░\n"
            "░║                                  ║░░░\n"
            "░║  Name    Sodium                  ║░░░\n"
            "░║                                  ║░░░\n"
            "░║  [X] Positive    ( ) One         ║░░░\n"
            "░║  [ ] Metal       (•) Two         ║░░░\n"
            "░║                                  ║░░░\n"
            "░║        Ok    ▄   Cancel  ▄       ║░░░\n"
            "░║      ▀▀▀▀▀▀▀▀▀   ▀▀▀▀▀▀▀▀▀       ║░░░\n"
            "░║                                  ║░░░\n"
            "░╚══════════════════════════════════╝░░░\n"
            "░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░");
  // Colours: blue input line, green buttons with black half-block shadows
  // on grey, the label lit while its input line has the focus.
  const TPoint input = name->MakeGlobal({1, 0});
  EXPECT_EQ(app->screen->AttrAt(input.x, input.y), GetColor(TColor::InputSelected));
  // Column 5 is the "a" of Name, because the N before it has the hot key colour. In the same way
  // column 8 is plain button face and column 10 the O of Ok.
  EXPECT_EQ(app->screen->AttrAt(5, 4), GetColor(TColor::LabelSelected));
  EXPECT_EQ(app->screen->AttrAt(8, 9), GetColor(TColor::ButtonDefault));
  EXPECT_EQ(app->screen->AttrAt(10, 9), GetColor(TColor::ButtonHotKey));
  EXPECT_EQ(app->screen->AttrAt(19, 9), GetColor(TColor::ButtonNormal));
  EXPECT_EQ(app->screen->AttrAt(8, 10), GetColor(TColor::ButtonShadow));
  EXPECT_EQ(app->screen->CursorPos(), name->MakeGlobal({1, 0}));
}

}  // namespace
}  // namespace controls_test
