// Streaming the controls: each one stored and read back field by field, a
// whole dialog keeping its Tab order, current control, links and transfer
// layout, and damaged streams read without harm.
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <typeinfo>

#include "tests/support/stream_round_trip.h"
#include "tests/tv/controls/controls_fixture.h"
#include "tv/controls/button.h"
#include "tv/controls/cluster.h"
#include "tv/controls/history.h"
#include "tv/controls/history_list.h"
#include "tv/controls/input_line.h"
#include "tv/controls/label.h"
#include "tv/controls/param_text.h"
#include "tv/controls/register_dialogs.h"
#include "tv/controls/static_text.h"
#include "tv/objects/memory_stream.h"
#include "tv/views/register_views.h"
#include "tv/views/screen_buffer.h"

namespace controls_test {
namespace {

// Stores controls in memory streams, reads them back and compares the copies with the originals.
// The fixture starts each test with a fresh command set and a registry filled with the views and
// dialog controls, and empties the registry afterwards. The first tests take single controls
// through RoundTrip, and later ones take a whole dialog built by MakeDialog with its links, Tab
// order and record. The last two feed hand-made, cut and altered bytes to the reading side.
struct ControlsStreamTest : ::testing::Test {
  void SetUp() override {
    ResetCommands();
    ResetStreamRegistry();
    RegisterViews();
    RegisterDialogs();
  }
  void TearDown() override {
    ResetStreamRegistry();
    ResetCommands();
  }
};

// Compares what every view stores, whatever its class. typeid on the references gives the dynamic
// type, so a control read back as its base class fails here. The selected, focused and active bits
// are masked out because they depend on where the view stands at the moment, not on the view
// itself.
void ExpectSameView(const TView& a, const TView& b) {
  EXPECT_EQ(typeid(a), typeid(b));
  EXPECT_EQ(a.GetBounds(), b.GetBounds());
  EXPECT_EQ(a.Options, b.Options);
  EXPECT_EQ(a.EventMask, b.EventMask);
  EXPECT_EQ(a.State & ~(sfSelected | sfFocused | sfActive),
            b.State & ~(sfSelected | sfFocused | sfActive));
}

TEST_F(ControlsStreamTest, ButtonKeepsTitleCommandAndFlags) {
  TButton button(TRect(3, 1, 13, 3), "~D~elete", 206, bfDefault | bfLeftJust);
  auto back = RoundTrip<TButton>(button);
  ASSERT_NE(back, nullptr);
  ExpectSameView(button, *back);
  EXPECT_EQ(back->Title, "~D~elete");
  EXPECT_EQ(back->Command, 206);
  EXPECT_EQ(back->Flags, bfDefault | bfLeftJust);

  // The enabled state is the running program's, not the stored one.
  DisableCommand(206);
  auto disabled = RoundTrip<TButton>(button);
  EXPECT_TRUE(disabled->GetState(sfDisabled));
}

TEST_F(ControlsStreamTest, TextsKeepLongTextsAndParameterCount) {
  // The text is 606 bytes long (1 + 5 + 600), more than a one-byte length could describe.
  const std::string help =
      "\x03"
      "Help\n" +
      std::string(600, 'x');
  TStaticText text(TRect(1, 1, 40, 10), help);
  auto back = RoundTrip<TStaticText>(text);
  ExpectSameView(text, *back);
  EXPECT_EQ(back->Text, help);

  TParamText param(TRect(1, 1, 30, 2), "%d of %d", 2);
  auto param2 = RoundTrip<TParamText>(param);
  EXPECT_EQ(param2->Text, "%d of %d");
  EXPECT_EQ(param2->ParamCount, 2);
  // The record size follows from the parameter count, so a lost count would also shift the fields
  // behind this control in a dialog's record.
  EXPECT_EQ(param2->DataSize(), param.DataSize());
}

TEST_F(ControlsStreamTest, InputLineKeepsTextMaxLenCursorSelectionAndMode) {
  TInputLine line(TRect(10, 2, 24, 3), 12);
  line.Data = "Chloride";
  // The cursor lies inside the selection and all the positions differ, so two fields swapped
  // between storing and reading would be noticed.
  line.CurPos = 5;
  line.SelStart = 2;
  line.SelEnd = 6;
  // sfCursorIns stands for overwrite mode, which is why Inserting() has to be false on the copy.
  line.SetState(sfCursorIns, true);
  auto back = RoundTrip<TInputLine>(line);
  ExpectSameView(line, *back);
  EXPECT_EQ(back->Data, "Chloride");
  EXPECT_EQ(back->MaxLen, 12);
  EXPECT_EQ(back->CurPos, 5);
  EXPECT_EQ(back->FirstPos, line.FirstPos);
  EXPECT_EQ(back->SelStart, 2);
  EXPECT_EQ(back->SelEnd, 6);
  EXPECT_FALSE(back->Inserting());
}

TEST_F(ControlsStreamTest, ClustersKeepKindValueFocusAndItems) {
  TCheckBoxes boxes(TRect(2, 4, 20, 6), {"~P~ositive", "~N~egative", "~F~lag"});
  boxes.Value = 0b101;
  boxes.Sel = 2;
  auto back = RoundTrip<TCheckBoxes>(boxes);
  ExpectSameView(boxes, *back);
  EXPECT_EQ(back->Value, 0b101);
  EXPECT_EQ(back->Sel, 2);
  EXPECT_EQ(back->Strings, boxes.Strings);

  TRadioButtons radios(TRect(2, 4, 20, 7), {"~O~ne", "~T~wo"});
  radios.Value = 1;
  auto radios2 = RoundTrip<TRadioButtons>(radios);
  ExpectSameView(radios, *radios2);
  EXPECT_TRUE(radios2->Mark(1));

  TCluster plain(TRect(0, 0, 10, 2), {"a"});
  auto plain2 = RoundTrip<TCluster>(plain);
  // A plain reference gives typeid an operand without a call to the smart pointer's operator*,
  // which Clang warns about. The check shows that a bare TCluster does not come back as one of its
  // derived classes.
  const TCluster& read = *plain2;
  EXPECT_EQ(typeid(read), typeid(TCluster));
}

TEST_F(ControlsStreamTest, LinksOfLabelsAndHistoriesPointToTheSameSiblings) {
  TGroup group(TRect(0, 0, 40, 10));
  auto* first = group.Insert(std::make_unique<TInputLine>(TRect(10, 1, 24, 2), 12));
  auto* second = group.Insert(std::make_unique<TInputLine>(TRect(10, 3, 24, 4), 7));
  // The labels are inserted in the opposite order to their input lines: child 2 links to child 1
  // and child 3 to child 0. A reader that tied a label to its neighbour, or to the lines in order,
  // would fail.
  group.Insert(std::make_unique<TLabel>(TRect(1, 3, 9, 4), "~S~ymbol", second));
  group.Insert(std::make_unique<TLabel>(TRect(1, 1, 9, 2), "~N~ame", first));
  group.Insert(std::make_unique<THistory>(TRect(24, 3, 27, 4), second, 9));
  // A label without a link must come back with a null one and not with some sibling.
  group.Insert(std::make_unique<TLabel>(TRect(1, 5, 9, 6), "None", nullptr));
  auto back = RoundTrip<TGroup>(group);
  ASSERT_EQ(back->SubViews().size(), 6u);
  auto sub = [&](size_t i) { return back->SubViews()[i].get(); };
  // Links are compared with the children of the copy, since a pointer into the stored group would
  // be wrong even if it named the same control.
  EXPECT_EQ(dynamic_cast<TLabel&>(*sub(2)).Link, sub(1));
  EXPECT_EQ(dynamic_cast<TLabel&>(*sub(3)).Link, sub(0));
  EXPECT_EQ(dynamic_cast<TLabel&>(*sub(3)).Text, "~N~ame");
  auto& history = dynamic_cast<THistory&>(*sub(4));
  EXPECT_EQ(history.Link, sub(1));
  EXPECT_EQ(history.HistoryId, 9);
  EXPECT_EQ(dynamic_cast<TLabel&>(*sub(5)).Link, nullptr);
}

// The ion dialog's kind of dialog: labelled input lines, a history, check
// boxes, radio buttons, a static text and two buttons.
std::unique_ptr<TDialog> MakeDialog() {
  auto dialog = std::make_unique<TDialog>(TRect(5, 2, 45, 18), "Ion");
  dialog->Insert(std::make_unique<TStaticText>(TRect(2, 1, 38, 2), "\x03Enter the ion"));
  auto* name = dialog->Insert(std::make_unique<TInputLine>(TRect(12, 3, 28, 4), 12));
  dialog->Insert(std::make_unique<TLabel>(TRect(2, 3, 10, 4), "~N~ame", name));
  auto* symbol = dialog->Insert(std::make_unique<TInputLine>(TRect(12, 5, 22, 6), 7));
  dialog->Insert(std::make_unique<TLabel>(TRect(2, 5, 10, 6), "~S~ymbol", symbol));
  dialog->Insert(std::make_unique<THistory>(TRect(22, 5, 25, 6), symbol, 3));
  auto* boxes = dialog->Insert(std::make_unique<TCheckBoxes>(
      TRect(12, 7, 30, 8), std::initializer_list<std::string_view>{"~F~lag"}));
  dialog->Insert(std::make_unique<TLabel>(TRect(2, 7, 10, 8), "Flags", boxes));
  dialog->Insert(std::make_unique<TRadioButtons>(
      TRect(12, 9, 30, 12), std::initializer_list<std::string_view>{"~O~ne", "~T~wo", "T~h~ree"}));
  dialog->Insert(std::make_unique<TButton>(TRect(8, 13, 18, 15), "~O~k", cmOK, bfDefault));
  dialog->Insert(std::make_unique<TButton>(TRect(20, 13, 30, 15), "~C~ancel", cmCancel, bfNormal));
  // Inserting leaves a later control current, so the symbol line is chosen explicitly. A current
  // view in the middle of the dialog cannot be mistaken for the first or last one.
  dialog->SetCurrent(symbol);
  return dialog;
}

// A transfer record: name (13 bytes), symbol (8), the flag word, the radio word.
std::vector<uint8_t> IonRecord() {
  // An input line takes MaxLen + 1 bytes, so the name (12) fills offsets 0 to 12 and the symbol
  // (7) 13 to 20. The check boxes follow at 21 and the radio buttons at 23, 25 bytes in all, in
  // the order MakeDialog inserts them.
  std::vector<uint8_t> record(13 + 8 + 2 + 2, 0);
  record[0] = 6;
  std::memcpy(&record[1], "Sodium", 6);
  record[13] = 2;
  std::memcpy(&record[14], "Na", 2);
  record[21] = 1;
  // A radio value is an index, so 2 chooses the third button.
  record[23] = 2;
  return record;
}

// Walks the focus forward once per child and notes the index reached each time. Children that
// cannot be selected are passed over, so the walk comes round and repeats some indices. It moves
// the group's current view, and its result depends on where that view was at the start.
std::vector<int> TabOrder(TGroup& group) {
  std::vector<int> order;
  for (size_t i = 0; i < group.SubViews().size(); ++i) {
    group.SelectNext(false);
    order.push_back(group.IndexOf(group.Current));
  }
  return order;
}

TEST_F(ControlsStreamTest, DialogKeepsTabOrderCurrentLinksAndTransferLayout) {
  std::unique_ptr<TDialog> dialog = MakeDialog();
  const std::vector<uint8_t> record = IonRecord();
  // This has to stop the test on a mismatch, because SetData reads as many bytes as the controls
  // ask for.
  ASSERT_EQ(dialog->DataSize(), record.size());
  dialog->SetData(record.data());
  auto back = RoundTrip<TDialog>(*dialog);
  ASSERT_NE(back, nullptr);

  // An ASSERT again, because the loops below use one index for both lists of children.
  ASSERT_EQ(back->SubViews().size(), dialog->SubViews().size());
  for (size_t i = 0; i < dialog->SubViews().size(); ++i) {
    SCOPED_TRACE(i);
    ExpectSameView(*dialog->SubViews()[i], *back->SubViews()[i]);
  }
  EXPECT_EQ(back->Title, "Ion");
  EXPECT_NE(back->Frame, nullptr);
  EXPECT_EQ(back->IndexOf(back->Current), dialog->IndexOf(dialog->Current));
  for (size_t i = 0; i < dialog->SubViews().size(); ++i) {
    if (auto* label = dynamic_cast<TLabel*>(dialog->SubViews()[i].get())) {
      // The two dialogs hold different objects, so links are compared by the index of their
      // target.
      EXPECT_EQ(back->IndexOf(dynamic_cast<TLabel&>(*back->SubViews()[i]).Link),
                dialog->IndexOf(label->Link));
    }
    if (auto* history = dynamic_cast<THistory*>(dialog->SubViews()[i].get())) {
      EXPECT_EQ(back->IndexOf(dynamic_cast<THistory&>(*back->SubViews()[i]).Link),
                dialog->IndexOf(history->Link));
    }
  }
  EXPECT_EQ(back->DataSize(), dialog->DataSize());
  // The filler makes a byte that GetData skips differ from the zero padding in the record.
  std::vector<uint8_t> out(back->DataSize(), 0xEE);
  back->GetData(out.data());
  EXPECT_EQ(out, record);
  // This comes last because it moves the focus in both dialogs. The walks are comparable since
  // both start from the same current index, checked above.
  EXPECT_EQ(TabOrder(*back), TabOrder(*dialog));
}

TEST_F(ControlsStreamTest, DialogReadBackWorksLikeTheOriginal) {
  std::unique_ptr<TDialog> stored = MakeDialog();
  auto dialog = RoundTrip<TDialog>(*stored);
  ASSERT_NE(dialog, nullptr);
  // This fixture does not touch the histories, so the test clears them itself, before and after.
  // Pressing OK records the symbol line's text.
  ClearHistory();
  TestApp app;
  app.screen->PushKey(kbAltN);  // the label leads to the name
  app.screen->PushText("Cl");
  app.screen->PushKey(kbAltF);   // ticks the flag
  app.screen->PushKey(kbAltT);   // the second radio button
  app.screen->PushKey(kbEnter);  // the default button
  // If the script does not close the dialog, the idle call ends it with cmCancel. The test then
  // fails on the result instead of hanging.
  app.screen->OnIdle = [&] { app.screen->PushCommand(cmCancel); };
  EXPECT_EQ(Desktop->ExecView(dialog.get()), cmOK);
  std::vector<uint8_t> out(dialog->DataSize(), 0);
  dialog->GetData(out.data());
  // The offsets are those of IonRecord: the length of "Cl" at 0, the ticked flag at 21 and the
  // second radio button, index 1, at 23.
  EXPECT_EQ(out[0], 2);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(&out[1]), 2), "Cl");
  EXPECT_EQ(out[21], 1);
  EXPECT_EQ(out[23], 1);
  ClearHistory();
}

TEST_F(ControlsStreamTest, StoredValuesOutOfRangeAreBroughtBack) {
  TMemoryStream stream;
  // The bytes are written by hand in the order the reading constructor expects: the TView part
  // first, then the control's own fields.
  TView(TRect(0, 0, 10, 1)).Store(stream);
  stream.WriteI16(-7);  // MaxLen
  stream.WriteStr("text");
  for (int position : {900, -3, 50, -1}) stream.WriteI16(static_cast<int16_t>(position));
  stream.Seek(0);
  TInputLine line(stream);
  EXPECT_EQ(line.MaxLen, 0);
  EXPECT_EQ(line.Data, "") << "the text is cut to the maximum";
  EXPECT_EQ(line.CurPos, 0);
  EXPECT_EQ(line.SelEnd, 0);

  TMemoryStream second;
  TView(TRect(0, 0, 10, 1)).Store(second);
  second.WriteI16(5);
  // Eight characters with a maximum of 5 leave "abcde". The cursor stored as 900 is then limited
  // to 5, the end of the cut text and not of the stored one.
  second.WriteStr("abcdefgh");
  for (int position : {900, 7, 4, 2}) second.WriteI16(static_cast<int16_t>(position));
  second.Seek(0);
  TInputLine cut(second);
  EXPECT_EQ(cut.Data, "abcde");
  EXPECT_EQ(cut.CurPos, 5);
  EXPECT_LE(cut.SelStart, cut.SelEnd);
  EXPECT_LE(cut.SelEnd, 5);

  TMemoryStream radios;
  TView(TRect(0, 0, 10, 2)).Store(radios);
  radios.WriteU16(40000);  // Value
  radios.WriteI16(-9);     // Sel
  radios.WriteU16(2);
  radios.WriteStr("a");
  radios.WriteStr("b");
  radios.Seek(0);
  // No button has the index 40000, so nothing is marked, while the negative focus is moved to item
  // 0. The space then chooses that item and replaces the odd value by 0.
  TRadioButtons buttons(radios);
  EXPECT_EQ(buttons.Sel, 0);
  EXPECT_FALSE(buttons.Mark(0));
  TEvent space = TEvent::Char(' ');
  buttons.SetState(sfFocused, true);
  buttons.HandleEvent(space);
  EXPECT_EQ(buttons.Value, 0);

  TMemoryStream many;
  TView(TRect(0, 0, 10, 2)).Store(many);
  many.WriteU16(0);
  many.WriteI16(0);
  many.WriteU16(60000);  // far more items than any cluster holds
  // The stream ends right after the count, so the reader must report an error and keep no items
  // rather than believe the number.
  many.Seek(0);
  TCheckBoxes boxes(many);
  EXPECT_NE(many.Status, stOk);
  EXPECT_EQ(boxes.ItemCount(), 0);
}

TEST_F(ControlsStreamTest, TruncatedOrDamagedDialogStreamsAreReadWithoutHarm) {
  std::unique_ptr<TDialog> dialog = MakeDialog();
  TMemoryStream stream;
  stream.Put(dialog.get());
  const std::string bytes = stream.Bytes();
  // Tries every proper prefix, the empty one included. Each must leave an error in Status,
  // whatever object Get returns.
  for (size_t length = 0; length < bytes.size(); ++length) {
    TMemoryStream cut(bytes.substr(0, length));
    std::unique_ptr<TObject> object = cut.Get();
    EXPECT_NE(cut.Status, stOk) << "cut at " << length;
  }
  // The fixed seed makes std::mt19937 give the same sequence on each run, so a failing round can
  // be repeated.
  std::mt19937 random(20240611);
  for (int round = 0; round < 3000; ++round) {
    std::string damaged = bytes;
    for (int flips = 0; flips < 3; ++flips) {
      // Up to three bytes change per round: a position can be hit twice, and the new byte can
      // equal the old.
      damaged[random() % damaged.size()] = static_cast<char>(random() & 0xFF);
    }
    TMemoryStream in(damaged);
    std::unique_ptr<TObject> object = in.Get();
    // A null result or another class fails the cast and ends the round. Nothing is expected of the
    // values: a round passes if reading, drawing, copying and destroying the object do not crash.
    if (auto* view = dynamic_cast<TDialog*>(object.get())) {
      // Whatever was read can be drawn and asked for its data.
      ScreenBuffer().Resize({80, 25});
      view->Draw();
      // Damaged lengths can add up to a large record, so only moderate sizes are fetched.
      if (view->DataSize() < 4096) {
        std::vector<uint8_t> out(view->DataSize());
        view->GetData(out.data());
      }
    }
  }
}

}  // namespace
}  // namespace controls_test
