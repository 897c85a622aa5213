// The list box in three columns with its vertical scroll bar: keys across
// columns, SetRange and FocusItem, the mouse and the wheel, the bar kept in
// step both ways, the picture, the transfer record and the stream record.
#include "tv/controls/list_box.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <deque>
#include <memory>
#include <vector>

#include "tests/support/stream_round_trip.h"
#include "tv/objects/memory_stream.h"
#include "tv/views/dialog.h"
#include "tv/views/register_views.h"
#include "tv/views/screen_buffer.h"
#include "tv/views/scroll_bar.h"

namespace {

// A dialog that hands scripted events to views following the mouse and
// records the broadcasts that reach it.
class TScriptedDialog : public TDialog {
 public:
  TScriptedDialog() : TDialog(TRect(0, 0, 40, 12), "List") {
    SetState(sfSelected | sfFocused, true);
  }
  void GetEvent(TEvent& event) override {
    event = TEvent();
    if (!script.empty()) {
      event = script.front();
      script.pop_front();
    }
  }
  void HandleEvent(TEvent& event) override {
    if (event.what == evBroadcast && event.message.command == cmListItemSelected) ++selections;
    TDialog::HandleEvent(event);
  }
  std::deque<TEvent> script;
  int selections = 0;
};

std::unique_ptr<TStringCollection> Names(int count) {
  auto list = std::make_unique<TStringCollection>(10, 10);
  for (int i = 0; i < count; ++i) {
    char name[16];
    std::snprintf(name, sizeof name, "item%02d", i);
    (void)list->Insert(NewStr(name));
  }
  return list;
}

struct ListBoxTest : ::testing::Test {
  ListBoxTest() : names(Names(40)) {
    // 30 columns by 5 rows in 3 columns of 11 cells (the last one cut to 8):
    // 15 items in view, a column is 5 items.
    bar = dialog.StandardScrollBar(sbVertical | sbHandleKeyboard);
    box = dialog.Insert(std::make_unique<TListBox>(TRect(1, 1, 31, 6), 3, bar));
    TListBoxRec rec{names.get(), 0};
    box->SetData(&rec);
    ScreenBuffer().Resize({40, 12});
  }

  void Key(uint16_t code) {
    TEvent event = TEvent::Key(code, code < 0x100 ? static_cast<uint8_t>(code) : 0);
    dialog.HandleEvent(event);
  }
  // A press and release on the list at (x, y) of the list's own area.
  void Click(int x, int y, bool doubleClick = false) {
    const TPoint where = box->MakeGlobal({x, y});
    dialog.script.push_back(TEvent::Mouse(evMouseUp, where, 0));
    TEvent press = TEvent::Mouse(evMouseDown, where, mbLeftButton, doubleClick);
    dialog.HandleEvent(press);
  }
  std::string Row(int y) {
    ScreenBuffer().Clear();
    box->Draw();
    return ScreenBuffer().RowText(y + 1).substr(1, 30);
  }

  std::unique_ptr<TStringCollection> names;
  TScriptedDialog dialog;
  TScrollBar* bar;
  TListBox* box;
};

TEST_F(ListBoxTest, KeysMoveTheFocusAcrossColumnsAndPages) {
  struct Step {
    uint16_t key;
    int focused;
    int top;
  } steps[] = {
      {kbDown, 1, 0},    {kbRight, 6, 0},      {kbRight, 11, 0},  // third column
      {kbRight, 16, 5},                                           // scrolls one column
      {kbLeft, 11, 5},   {kbHome, 0, 0},       {kbEnd, 39, 25},   // the whole list's ends
      {kbPgUp, 24, 20},  {kbPgUp, 9, 5},       {kbPgDn, 24, 10},
      {kbPgDn, 39, 25},  {kbDown, 39, 25},  // stops at the last
      {kbRight, 39, 25}, {kbCtrlPgUp, 0, 0},   {kbUp, 0, 0},
      {kbLeft, 0, 0},    {kbCtrlPgDn, 39, 25},
  };
  for (const Step& s : steps) {
    Key(s.key);
    EXPECT_EQ(box->Focused, s.focused) << "key " << s.key;
    EXPECT_EQ(box->TopItem, s.top) << "key " << s.key;
    EXPECT_EQ(bar->Value, s.focused) << "the bar follows";
  }
}

TEST_F(ListBoxTest, SetRangeBringsTheFocusBackToTheLastItem) {
  box->FocusItem(39);
  box->SetRange(30);
  EXPECT_EQ(box->Focused, 29);
  EXPECT_EQ(bar->Max, 29);
  EXPECT_EQ(bar->Value, 29);
  EXPECT_EQ(box->TopItem, 15) << "the last page is full";
  box->SetRange(35);
  EXPECT_EQ(box->Focused, 29) << "a focus within the range stays";
  box->SetRange(1);
  EXPECT_EQ(box->Focused, 0);
  EXPECT_EQ(box->TopItem, 0);
  box->SetRange(0);
  EXPECT_EQ(box->Focused, 0);
  EXPECT_EQ(bar->Max, 0);
  Key(kbDown);
  EXPECT_EQ(box->Focused, 0);
  EXPECT_EQ(Row(0).substr(0, 8), " <empty>");
}

TEST_F(ListBoxTest, AnItemAddedAtTheEndKeepsTheFocusThroughSetRange) {
  // The list editor's order: the list grows, the box focuses the new item,
  // then learns the new count.
  (void)names->Insert(NewStr("item99"));
  box->FocusItem(names->IndexOf(names->At(40)));
  box->SetRange(names->Count());
  EXPECT_EQ(box->Focused, 40);
  EXPECT_EQ(bar->Value, 40);
  EXPECT_EQ(bar->Max, 40);
  EXPECT_EQ(box->TopItem, 30);
}

TEST_F(ListBoxTest, FocusItemScrollsIntoViewAndTheBarDrivesTheList) {
  box->FocusItem(22);
  EXPECT_EQ(box->TopItem, 10);  // column of 20..24 is the last one shown
  EXPECT_EQ(bar->Value, 22);
  box->FocusItem(3);
  EXPECT_EQ(box->TopItem, 0);

  bar->SetValue(31);
  EXPECT_EQ(box->Focused, 31);
  EXPECT_EQ(box->TopItem, 20);

  // The bar's arrows move the list too, and a click on the bar gives the
  // list the focus.
  auto* other = dialog.Insert(std::make_unique<TView>(TRect(33, 1, 36, 2)));
  other->Options |= ofSelectable;
  dialog.SetCurrent(other);
  const TPoint downArrow = bar->MakeGlobal({0, bar->Size.y - 1});
  dialog.script.push_back(TEvent::Mouse(evMouseUp, downArrow, 0));
  TEvent press = TEvent::Mouse(evMouseDown, downArrow);
  dialog.HandleEvent(press);
  EXPECT_EQ(box->Focused, 36) << "an arrow step is one column";
  EXPECT_TRUE(box->GetState(sfSelected)) << "a click on its bar selects the list";
}

TEST_F(ListBoxTest, ClicksFocusDoubleClicksSelect) {
  Click(12, 3);  // second column, fourth row
  EXPECT_EQ(box->Focused, 8);
  EXPECT_EQ(dialog.selections, 0);
  Click(12, 3, true);
  EXPECT_EQ(dialog.selections, 1);

  // Below the last item of a short list: the last item takes the focus,
  // and a double click there chooses nothing.
  auto few = Names(7);
  TListBoxRec rec{few.get(), 0};
  box->SetData(&rec);
  Click(12, 4, true);
  EXPECT_EQ(box->Focused, 6);
  EXPECT_EQ(dialog.selections, 1);

  // Space chooses the focused item.
  Key(' ');
  EXPECT_EQ(dialog.selections, 2);
}

TEST_F(ListBoxTest, DraggingAndTheWheelMoveTheFocus) {
  const TPoint from = box->MakeGlobal({1, 0});
  dialog.script = {TEvent::Mouse(evMouseMove, box->MakeGlobal({1, 2})),
                   TEvent::Mouse(evMouseMove, box->MakeGlobal({23, 4})),
                   TEvent::Mouse(evMouseUp, box->MakeGlobal({23, 4}), 0)};
  TEvent press = TEvent::Mouse(evMouseDown, from);
  dialog.HandleEvent(press);
  EXPECT_EQ(box->Focused, 14);

  auto turn = [&](int8_t direction) {
    TEvent wheel = TEvent::Mouse(evMouseWheel, box->MakeGlobal({3, 3}), 0);
    wheel.mouse.wheel = direction;
    dialog.HandleEvent(wheel);
  };
  // A notch moves the list by three rows, not a column; the focus stays
  // where it is while it is in view, else on the nearest item in view.
  struct Notch {
    int8_t direction;
    int top;
    int focused;
  } const notches[] = {
      {mwDown, 3, 14}, {mwDown, 6, 14}, {mwUp, 3, 14},   {mwUp, 0, 14},    {mwUp, 0, 11},
      {mwDown, 3, 11}, {mwDown, 6, 11}, {mwDown, 9, 11}, {mwDown, 12, 12},
  };
  for (const Notch& notch : notches) {
    turn(notch.direction);
    EXPECT_EQ(box->TopItem, notch.top);
    EXPECT_EQ(box->Focused, notch.focused);
    EXPECT_EQ(bar->Value, notch.focused) << "the bar follows";
  }
  for (int i = 0; i < 10; ++i) turn(mwDown);
  EXPECT_EQ(box->TopItem, 25) << "the last page stays full";
  EXPECT_EQ(box->Focused, 39) << "at the end of the list the focus moves on";
}

TEST_F(ListBoxTest, TypedLettersFindTheFirstItemThatStartsWithThem) {
  auto list = std::make_unique<TStringCollection>(10, 10);
  for (const char* text : {"Aluminium", "Calcium", "Chloride", "Copper(II)", "copper(I)", "Zinc"})
    (void)list->Insert(NewStr(text));
  TListBoxRec rec{list.get(), 0};
  box->SetData(&rec);
  auto now = std::chrono::steady_clock::now();
  const TListViewer::TClock saved = TListViewer::Clock;
  TListViewer::Clock = [&now] { return now; };
  struct Typed {
    uint16_t key;
    int focused;
  } const typed[] = {
      {'c', 1},    {'h', 2},  // "ch"
      {'x', 2},               // nothing starts with "chx": the letter is not kept
      {kbBack, 1},            // "c"
      {'O', 3},    {'P', 3},    {'P', 3},    {'E', 3},
      {'R', 3},    {'(', 3},    {'I', 3},    {')', 5},  // sorted by bytes: after Zinc
      {kbBack, 3}, {kbBack, 3}, {kbBack, 3},
  };
  for (const Typed& t : typed) {
    Key(t.key);
    EXPECT_EQ(box->Focused, t.focused) << "key " << t.key;
  }
  now += std::chrono::seconds(2);  // a pause starts a new search
  Key('a');
  EXPECT_EQ(box->Focused, 0);
  Key('z');
  EXPECT_EQ(box->Focused, 0) << "\"az\" is nobody's start";
  Key(kbDown);  // a movement ends the search
  Key('z');
  EXPECT_EQ(box->Focused, 4);
  TListViewer::Clock = saved;
  TListBoxRec back{names.get(), 0};
  box->SetData(&back);
}

TEST_F(ListBoxTest, PictureShowsColumnsDividersAndTheFocusBar) {
  dialog.SetCurrent(box);
  box->FocusItem(5);
  EXPECT_EQ(Row(0), " item00   \xB3 item05   \xB3 item10 ");
  const uint8_t focusedAttr = ScreenBuffer().At(13, 1).attr;
  EXPECT_EQ(focusedAttr, GetColor(TColor::ListFocused));
  EXPECT_EQ(ScreenBuffer().At(2, 1).attr, GetColor(TColor::ListNormal));
  EXPECT_EQ(ScreenBuffer().At(11, 1).attr, GetColor(TColor::ListDivider));

  box->SetState(sfFocused, false);  // without the focus the bar is shown as selected
  Row(0);
  EXPECT_EQ(ScreenBuffer().At(13, 1).attr, GetColor(TColor::ListSelected));
}

TEST_F(ListBoxTest, TheLastColumnMarksATextCutAtTheEdgeOfTheView) {
  // Texts longer than any column of these boxes shows.
  auto longNames = std::make_unique<TStringCollection>(10, 10);
  for (int i = 0; i < 15; ++i) {
    char name[16];
    std::snprintf(name, sizeof name, "longer-text%02d", i);
    (void)longNames->Insert(NewStr(name));
  }
  for (const int width : {28, 29, 30, 31, 32, 33}) {
    TDialog boxes(TRect(0, 0, 40, 12), "Widths");
    auto* narrow = boxes.Insert(std::make_unique<TListBox>(TRect(1, 1, 1 + width, 6), 3, nullptr));
    TListBoxRec rec{longNames.get(), 0};
    narrow->SetData(&rec);
    ScreenBuffer().Clear();
    narrow->Draw();
    const std::string row = ScreenBuffer().RowText(1).substr(1, static_cast<size_t>(width));
    // Each column, the last one too, ends in the mark where its text is cut.
    const size_t columnWidth = static_cast<size_t>(narrow->ColumnWidth());
    EXPECT_EQ(row[columnWidth - 2], '\x10') << width << ": " << row;
    EXPECT_EQ(row[2 * columnWidth - 2], '\x10') << width << ": " << row;
    EXPECT_EQ(row.back(), '\x10') << width << ": " << row;
  }
}

TEST_F(ListBoxTest, TransferRecordIsTheListAndTheFocusedIndex) {
  EXPECT_EQ(box->DataSize(), sizeof(TListBoxRec));
  auto other = Names(12);
  struct Case {
    int16_t selection;
    int16_t expected;
  } cases[] = {{7, 7}, {11, 11}, {99, 11}, {-3, 0}};
  for (const Case& c : cases) {
    TListBoxRec in{other.get(), c.selection};
    dialog.SetData(&in);  // the list box is the dialog's only data
    TListBoxRec out;
    dialog.GetData(&out);
    EXPECT_EQ(out.List, other.get());
    EXPECT_EQ(out.Selection, c.expected);
    EXPECT_EQ(box->Range, 12);
  }
  TListBoxRec none{nullptr, 4};
  box->SetData(&none);
  EXPECT_EQ(box->Range, 0);
  EXPECT_EQ(box->List(), nullptr);
  Row(0);  // drawing an empty box is fine

  // The list shrinks behind the box's back: texts of vanished items are empty.
  TListBoxRec back{other.get(), 11};
  box->SetData(&back);
  for (int i = 0; i < 6; ++i) other->AtDelete(other->Count() - 1).reset();
  EXPECT_EQ(box->GetText(11, 20), "");
  Row(0);
  box->SetRange(other->Count());
  EXPECT_EQ(box->Focused, 5);
}

// A list of long texts, for the horizontal bar.
class TLongTexts : public TListViewer {
 public:
  using TListViewer::TListViewer;
  std::string GetText(int item, int maxLen) override {
    return std::string("0123456789abcdefghij").substr(0, static_cast<size_t>(maxLen)) +
           std::to_string(item);
  }
};

TEST_F(ListBoxTest, HorizontalBarShiftsTheTexts) {
  TScrollBar* across = dialog.Insert(std::make_unique<TScrollBar>(TRect(1, 8, 11, 9)));
  across->SetRange(0, 10);
  auto* viewer =
      dialog.Insert(std::make_unique<TLongTexts>(TRect(1, 6, 11, 8), 1, across, nullptr));
  viewer->SetRange(2);
  EXPECT_EQ(across->PgStep, 10);
  ScreenBuffer().Clear();
  viewer->Draw();
  // The last column marks that the text goes on.
  EXPECT_EQ(ScreenBuffer().RowText(6).substr(1, 10), " 01234567\x10");
  across->SetValue(4);  // the list hears of it and draws from the fifth character
  ScreenBuffer().Clear();
  viewer->Draw();
  EXPECT_EQ(ScreenBuffer().RowText(6).substr(1, 10), " 456789ab\x10");
  // Left and Right belong to the bar in a list of one column.
  TEvent right = TEvent::Key(kbRight);
  viewer->HandleEvent(right);
  EXPECT_EQ(right.what, evKeyDown);
}

struct ListBoxStreamTest : ::testing::Test {
  void SetUp() override {
    ResetStreamRegistry();
    RegisterViews();
    RegisterType(StreamRecOf<TDialog>(10));
    RegisterType(StreamRecOf<TListBox>(16));
  }
  void TearDown() override { ResetStreamRegistry(); }
};

TEST_F(ListBoxStreamTest, RoundTripKeepsColumnsGeometryAndTheBarLinkButNoList) {
  TDialog dialog(TRect(0, 0, 40, 12), "List");
  TScrollBar* bar = dialog.StandardScrollBar(sbVertical | sbHandleKeyboard);
  auto* box = dialog.Insert(std::make_unique<TListBox>(TRect(1, 1, 31, 6), 3, bar));
  box->HelpCtx = 77;
  auto names = Names(40);
  TListBoxRec rec{names.get(), 21};
  box->SetData(&rec);

  auto back = RoundTrip(dialog);
  ASSERT_NE(back, nullptr);
  ASSERT_EQ(back->SubViews().size(), 3u);
  auto* backBar = dynamic_cast<TScrollBar*>(back->SubViews()[1].get());
  auto* backBox = dynamic_cast<TListBox*>(back->SubViews()[2].get());
  ASSERT_NE(backBar, nullptr);
  ASSERT_NE(backBox, nullptr);
  EXPECT_EQ(backBox->VScrollBar, backBar);
  EXPECT_EQ(backBox->HScrollBar, nullptr);
  EXPECT_EQ(backBox->NumCols, 3);
  EXPECT_EQ(backBox->GetBounds(), box->GetBounds());
  EXPECT_EQ(backBox->Options, box->Options);
  EXPECT_EQ(backBox->EventMask, box->EventMask);
  EXPECT_EQ(backBox->HelpCtx, 77);
  EXPECT_EQ(back->Current, backBox);
  EXPECT_TRUE(backBar->Options & ofPostProcess);
  EXPECT_EQ(backBox->List(), nullptr);
  EXPECT_EQ(backBox->Range, 0);

  // Given its list again, the box read back works as the original.
  back->SetData(&rec);
  EXPECT_EQ(backBox->Focused, 21);
  EXPECT_EQ(backBar->Value, 21);
  backBar->SetValue(30);
  EXPECT_EQ(backBox->Focused, 30);
}

TEST_F(ListBoxStreamTest, GarbageFieldsAreBroughtIntoRange) {
  TListViewer viewer(TRect(0, 0, 20, 4), 1, nullptr, nullptr);
  TMemoryStream stream;
  viewer.TView::Store(stream);
  stream.WriteU16(9);  // a link to a subview that no group holds
  stream.WriteU16(0);
  stream.WriteU16(0);        // no columns
  stream.WriteI32(-50);      // TopItem
  stream.WriteI32(1 << 30);  // Focused
  stream.WriteI32(-7);       // Range
  stream.Seek(0);
  TListBox back(stream);
  EXPECT_EQ(stream.Status, stOk);
  EXPECT_EQ(back.NumCols, 1);
  EXPECT_EQ(back.Range, 0);
  EXPECT_EQ(back.Focused, 0);
  EXPECT_EQ(back.TopItem, 0);
  EXPECT_EQ(back.HScrollBar, nullptr);
  ScreenBuffer().Resize({40, 12});
  back.Draw();
  TEvent key = TEvent::Key(kbCtrlPgDn);
  back.HandleEvent(key);
  EXPECT_EQ(back.Focused, 0);
}

}  // namespace
