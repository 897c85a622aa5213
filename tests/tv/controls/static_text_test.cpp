// Static texts (wrapping, centring), parameter texts and labels.
#include "tv/controls/static_text.h"

#include <gtest/gtest.h>

#include <cstring>

#include "tests/tv/controls/controls_fixture.h"
#include "tv/controls/button.h"
#include "tv/controls/input_line.h"
#include "tv/controls/label.h"
#include "tv/controls/param_text.h"
#include "tv/views/screen_buffer.h"

namespace controls_test {
namespace {

// Checks text views at three levels. Wrapping is tested on WrapText alone, with Rows turning each
// wrapped line into a string and marking a centred one with a leading "^". The drawing and
// scrolling tests call Draw on a view that stands in no dialog and read the result from the global
// ScreenBuffer, which they size and clear first. The label tests go through a whole program: input
// pushed on the headless screen takes effect in Pump, and colours are read from what Paint left
// there.
std::vector<std::string> Rows(std::string_view text, int width) {
  std::vector<std::string> rows;
  for (const auto& line : TStaticText::WrapText(text, width)) {
    rows.push_back((line.centred ? "^" : "") + line.text);
  }
  return rows;
}

TEST(StaticTextWrap, BreaksAtWordsLinesAndLongWords) {
  struct TCase {
    const char* text;
    int width;
    std::vector<std::string> rows;
  };
  // In "the ion list editor" a third word would make 12 characters, over the 10 allowed, and "list
  // editor" would make 11, so both words start a new row. The space at a break is dropped. The
  // \x03 mark holds for both rows wrapped from its line and ends at the newline.
  const TCase cases[] = {
      {"", 10, {""}},
      {"fits", 10, {"fits"}},
      {"the ion list editor", 10, {"the ion", "list", "editor"}},
      {"exactly ten", 7, {"exactly", "ten"}},
      {"abcdefghijkl", 5, {"abcde", "fghij", "kl"}},
      {"one\ntwo\n\nfour", 10, {"one", "two", "", "four"}},
      {"\x03"
       "Welcome to the editor",
       12,
       {"^Welcome to", "^the editor"}},
      {"left\n\x03mid\nleft", 10, {"left", "^mid", "left"}},
      {"trailing \n", 8, {"trailing", ""}},
  };
  for (const TCase& c : cases) EXPECT_EQ(Rows(c.text, c.width), c.rows) << c.text;
  // A width of 0 gives no rows, unlike an empty text, which gives one empty row.
  EXPECT_TRUE(TStaticText::WrapText("any", 0).empty());
}

TEST(StaticTextDraw, CentredLinesAndBlankRest) {
  ScreenBuffer().Resize({20, 4});
  ScreenBuffer().Clear();
  TStaticText text(TRect(0, 0, 12, 3), "\x03Hello\nWorld");
  text.Draw();
  // Of the 12 cells 7 are spare: 3 go to the left and 4 to the right.
  EXPECT_EQ(ScreenBuffer().RowText(0).substr(0, 12), "   Hello    ");
  EXPECT_EQ(ScreenBuffer().RowText(1).substr(0, 12), "World       ");
  EXPECT_EQ(ScreenBuffer().RowText(2).substr(0, 12), std::string(12, ' '));
  // Blank cells could be left over from Clear, so the colour is checked as well.
  EXPECT_EQ(ScreenBuffer().At(0, 2).attr, GetColor(TColor::StaticText));
}

TEST(StaticTextScroll, ALongTextShowsArrowsAndScrollsByKeysAndWheel) {
  ScreenBuffer().Resize({10, 3});
  // Four rows at the width less the arrow column, three shown.
  TStaticText text(TRect(0, 0, 10, 3), "one two three four five six seven");
  auto shown = [&] {
    ScreenBuffer().Clear();
    text.Draw();
    return ScreenBuffer().RowText(0) + "|" + ScreenBuffer().RowText(1) + "|" +
           ScreenBuffer().RowText(2);
  };
  // The event is passed by value, so the handler clears this copy and the check sees whether it
  // was taken.
  auto send = [&](TEvent event) {
    text.HandleEvent(event);
    EXPECT_EQ(event.what, evNothing) << "the text took it";
    return shown();
  };
  const std::string top = "one two   |three     |four five\x19";
  const std::string bottom = "three    \x18|four five |six seven ";
  EXPECT_EQ(shown(), top);
  // Four rows in a view of three leave one row to scroll, so Down, PgDn, End and a wheel notch all
  // stop at the same place.
  EXPECT_EQ(send(TEvent::Key(kbDown, 0, 0)), bottom);
  EXPECT_EQ(send(TEvent::Key(kbDown, 0, 0)), bottom) << "not past the end";
  EXPECT_EQ(send(TEvent::Key(kbUp, 0, 0)), top);
  EXPECT_EQ(send(TEvent::Key(kbPgDn, 0, 0)), bottom);
  EXPECT_EQ(send(TEvent::Key(kbPgUp, 0, 0)), top);
  EXPECT_EQ(send(TEvent::Key(kbEnd, 0, 0)), bottom);
  EXPECT_EQ(send(TEvent::Key(kbHome, 0, 0)), top);
  TEvent wheel = TEvent::Mouse(evMouseWheel, {1, 1}, 0);
  wheel.mouse.wheel = mwDown;
  EXPECT_EQ(send(wheel), bottom);

  // A text that fits, and a caption of one row, leave the keys to others.
  for (const TRect& bounds : {TRect(0, 0, 10, 3), TRect(0, 0, 4, 1)}) {
    // The ten characters just fill one row of the first box. They overflow the second, four cells
    // by one, yet a view of a single row does not scroll.
    TStaticText other(bounds, "short text");
    TEvent down = TEvent::Key(kbDown, 0, 0);
    other.HandleEvent(down);
    EXPECT_EQ(down.what, evKeyDown);
  }
}

TEST(ParamTextData, FillsInNumbersAndTexts) {
  TParamText text(TRect(0, 0, 30, 1), "%s holds %d ions, 100%%", 2);
  EXPECT_EQ(text.DataSize(), 2 * TParamText::kSlotSize);
  std::string name = "CLUB.DTA";
  // Zeroed so that slot bytes no value fills still compare equal in the memcmp below.
  uint8_t record[2 * TParamText::kSlotSize] = {};
  const char* pointer = name.c_str();
  const int64_t count = 60;
  std::memcpy(record, &pointer, sizeof pointer);
  std::memcpy(record + TParamText::kSlotSize, &count, sizeof count);
  text.SetData(record);
  name = "changed";  // the text was taken at SetData
  EXPECT_EQ(text.GetText(), "CLUB.DTA holds 60 ions, 100%");
  uint8_t back[sizeof record] = {};
  text.GetData(back);
  // The record comes back as it was given, with the caller's pointer in the first slot and not the
  // text taken from it.
  EXPECT_EQ(std::memcmp(back, record, sizeof record), 0);
}

struct LabelTest : ControlsTest {
  void SetUp() override {
    ControlsTest::SetUp();
    dialog = OpenDialog();
    name = dialog->Insert(std::make_unique<TInputLine>(TRect(10, 2, 24, 3), 12));
    // A label is built with a pointer to its control, so the input line has to be inserted first.
    nameLabel = dialog->Insert(std::make_unique<TLabel>(TRect(2, 2, 9, 3), "~N~ame", name));
    symbol = dialog->Insert(std::make_unique<TInputLine>(TRect(10, 4, 24, 5), 7));
    symbolLabel = dialog->Insert(std::make_unique<TLabel>(TRect(2, 4, 9, 5), "~S~ymbol", symbol));
    // The button is a place for the focus where typed letters are not text, which the hot key test
    // needs.
    ok = dialog->Insert(std::make_unique<TButton>(TRect(26, 6, 36, 8), "~O~k", cmOK, bfDefault));
  }
  uint8_t Attr(const TView* view, int x) {
    const TPoint at = At(view, x, 0);
    return app->screen->AttrAt(at.x, at.y);
  }
  TRecordingDialog* dialog;
  TInputLine* name;
  TLabel* nameLabel;
  TInputLine* symbol;
  TLabel* symbolLabel;
  TButton* ok;
};

TEST_F(LabelTest, HighlightedWhileItsControlHasTheFocus) {
  dialog->SetCurrent(name);
  app->Paint();
  const TPoint at = At(nameLabel, 0, 0);
  EXPECT_EQ(app->screen->Picture(TRect(at.x, at.y, at.x + 7, at.y + 1)), " Name  ");
  // Column 0 is a blank, column 1 the hot letter between the tildes, and column 2 the first letter
  // in the label's plain colour.
  EXPECT_EQ(Attr(nameLabel, 2), GetColor(TColor::LabelSelected));
  EXPECT_EQ(Attr(nameLabel, 1), GetColor(TColor::LabelHotKey));
  EXPECT_EQ(Attr(symbolLabel, 2), GetColor(TColor::LabelNormal));
  EXPECT_TRUE(nameLabel->Light());
  EXPECT_FALSE(symbolLabel->Light());
}

TEST_F(LabelTest, HotKeyAndClickFocusTheLinkedControl) {
  dialog->SetCurrent(name);
  app->screen->PushKey(kbAltS);
  Pump();
  EXPECT_EQ(dialog->Current, symbol);

  app->screen->PushMouseClick(At(nameLabel, 3, 0));
  Pump();
  EXPECT_EQ(dialog->Current, name);

  app->screen->PushText("s");
  Pump();
  EXPECT_EQ(dialog->Current, name) << "a letter typed into an input line stays there";
  EXPECT_EQ(name->Data, "s");

  dialog->SetCurrent(ok);
  app->screen->PushText("s");
  Pump();
  EXPECT_EQ(dialog->Current, symbol) << "the plain letter while a button has the focus";
}

}  // namespace
}  // namespace controls_test
