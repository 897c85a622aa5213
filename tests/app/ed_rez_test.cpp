// ED.REZ as the build writes it: the seven resources under their keys, the
// bars' items and commands, the chooser's and the ion dialog's transfer
// layouts, and texts that fit their boxes on an 80x25 screen.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "edit/commands.h"
#include "edit/int_input_line.h"
#include "edit/res_file.h"
#include "tests/app/app_test_support.h"
#include "tv/controls/button.h"
#include "tv/controls/cluster.h"
#include "tv/controls/input_line.h"
#include "tv/controls/label.h"
#include "tv/controls/static_text.h"
#include "tv/menus/menu_bar.h"
#include "tv/menus/status_line.h"
#include "tv/platform/keys.h"
#include "tv/views/dialog.h"

namespace {

// Each test gets its own freshly opened resource file, so views loaded in one test never carry
// over to another. Register first, then open, then load: Get rebuilds a view from the stream
// through the registered types.
struct EdRezTest : ::testing::Test {
  void SetUp() override {
    app_test::RegisterEverything();
    file = std::make_unique<TResourceFile>(std::make_unique<TBufStream>(
        RealFileSystem(), app_test::BuiltResourceFile(), stOpenRead, 1024));
    // A fatal failure in SetUp makes googletest skip the test body, so no test reads from a file
    // that did not open. TearDown still runs.
    ASSERT_EQ(file->Stream().Status, stOk) << "the build writes " << app_test::BuiltResourceFile();
  }
  void TearDown() override {
    // The file goes before the registrations, so nothing can be loaded through a registry that is
    // already reset.
    file.reset();
    ResetStreamRegistry();
  }
  // A null result is recorded here with its key, but EXPECT does not stop the test. Callers
  // therefore check the pointer themselves before they use it. The caller owns the view.
  template <class T>
  std::unique_ptr<T> Load(std::string_view key) {
    std::unique_ptr<T> view = DowncastOwned<T>(file->Get(key));
    EXPECT_NE(view, nullptr) << key;
    return view;
  }
  // The selectable subviews of a dialog in Tab order.
  static std::vector<TView*> Controls(const TDialog& dialog) {
    std::vector<TView*> controls;
    // The order is that of SubViews(), unsorted. The pointers are borrowed, so the dialog must
    // outlive the returned vector.
    for (const auto& view : dialog.SubViews())
      if (view->Options & ofSelectable) controls.push_back(view.get());
    return controls;
  }
  std::unique_ptr<TResourceFile> file;
};

TEST_F(EdRezTest, HoldsTheSevenResourcesUnderTheirKeys) {
  const std::vector<std::string> keys = {"EdGreetBox",  "EditWhichBox",  "HelpInstBox",
                                         "HelpPlayBox", "IonDataDialog", "MyMenuBar",
                                         "MyStatLine"};
  // The count is asserted first, which keeps the loop below within the range of KeyAt.
  ASSERT_EQ(file->Count(), 7);
  // Keys are compared by position, so their order is tested too. It is byte order: "EdGreetBox"
  // comes before "EditWhichBox" because 'G' sorts below 'i'. A new resource has to go in its
  // sorted place in the list above.
  for (int i = 0; i < 7; ++i) EXPECT_EQ(file->KeyAt(i), keys[static_cast<size_t>(i)]);
  EXPECT_EQ(file->Get("mymenubar"), nullptr) << "letter case counts";
}

TEST_F(EdRezTest, TheMenuBarOffersTheFileAndHelpCommands) {
  auto bar = Load<TMenuBar>(kMenuBarKey);
  ASSERT_NE(bar, nullptr);
  const TMenu& menu = *bar->Menu;
  ASSERT_EQ(menu.Items.size(), 2u);
  EXPECT_EQ(menu.Items[0].Name, "~F~ile");
  EXPECT_EQ(menu.Items[1].Name, "~H~elp");
  struct {
    uint16_t key;
    uint16_t command;
    const char* name;
    const char* param;
  } const shortcuts[] = {
      {kbF2, cmChooseList, "~E~dit a list...", "F2"},
      {kbAltX, cmQuit, "E~x~it", "Alt-X"},
      {kbF1, cmHelpInst, "~I~nstructions", "F1"},
  };
  // The items are found by key, not by position. The top level holds only File and Help, so each
  // match has to come out of a submenu.
  for (const auto& s : shortcuts) {
    const TMenuItem* item = FindShortcut(menu, s.key);
    ASSERT_NE(item, nullptr) << s.name;
    EXPECT_EQ(item->Command, s.command);
    EXPECT_EQ(item->Name, s.name);
    EXPECT_EQ(item->Param, s.param);
  }
  const TMenu& fileMenu = *menu.Items[0].SubMenu;
  // Items without a row in the shortcut table are checked by position. At least two are required,
  // so more may follow without breaking the test, but Reload must stay second.
  ASSERT_GE(fileMenu.Items.size(), 2u);
  EXPECT_EQ(fileMenu.Items[1].Name, "~R~eload from disk");
  EXPECT_EQ(fileMenu.Items[1].Command, cmReloadData);
  const TMenu& help = *menu.Items[1].SubMenu;
  ASSERT_FALSE(help.Items.empty());
  EXPECT_EQ(help.Items[0].Name, "How to ~p~lay");
  EXPECT_EQ(help.Items[0].Command, cmHelpPlay);
}

TEST_F(EdRezTest, TheStatusLineSendsHelpEditAndExit) {
  auto line = Load<TStatusLine>(kStatusLineKey);
  ASSERT_NE(line, nullptr);
  ASSERT_EQ(line->Defs.size(), 1u);
  const std::vector<TStatusItem>& items = line->Defs[0].Items;
  ASSERT_EQ(items.size(), 3u);
  EXPECT_EQ(items[0].Text, "~F1~ Help");
  EXPECT_EQ(items[0].KeyCode, kbF1);
  EXPECT_EQ(items[0].Command, cmHelpInst);
  EXPECT_EQ(items[1].Text, "~F2~ Edit a list");
  EXPECT_EQ(items[1].KeyCode, kbF2);
  EXPECT_EQ(items[1].Command, cmChooseList);
  EXPECT_EQ(items[2].Text, "~Alt-X~ Exit");
  EXPECT_EQ(items[2].KeyCode, kbAltX);
  EXPECT_EQ(items[2].Command, cmQuit);
}

TEST_F(EdRezTest, TheChooserTransfersOneWordThroughItsRadioButtons) {
  auto chooser = Load<TDialog>(kEditWhichBoxKey);
  ASSERT_NE(chooser, nullptr);
  // The whole transfer record is the one 16-bit word of the radio buttons; the OK and Cancel
  // buttons add nothing to it.
  EXPECT_EQ(chooser->DataSize(), 2u);
  auto* lists = dynamic_cast<TRadioButtons*>(chooser->Current);
  ASSERT_NE(lists, nullptr) << "the chooser opens on its lists";
  EXPECT_EQ(lists->Strings,
            (std::vector<std::string>{"~F~irst comments (after a right answer)",
                                      "~S~econd comments (after a wrong answer)", "~I~ons"}));
  // Three stops for Tab: the list choice, then OK, then Cancel. Captions are left out because they
  // are not selectable.
  const std::vector<TView*> controls = Controls(*chooser);
  ASSERT_EQ(controls.size(), 3u);
  auto* ok = dynamic_cast<TButton*>(controls[1]);
  auto* cancel = dynamic_cast<TButton*>(controls[2]);
  ASSERT_TRUE(ok && cancel);
  EXPECT_EQ(ok->Command, cmOK);
  EXPECT_TRUE(ok->Flags & bfDefault);
  EXPECT_EQ(cancel->Command, cmCancel);
  // The word is stored low byte first, so {2, 0} is 2. Choices count from zero, which makes it the
  // third one, "Ions".
  const uint8_t two[2] = {2, 0};
  chooser->SetData(two);
  EXPECT_EQ(lists->Value, 2);
}

TEST_F(EdRezTest, TheIonDialogMatchesTheIonRecord) {
  auto dialog = Load<TDialog>(kIonDataDialogKey);
  ASSERT_NE(dialog, nullptr);
  // Name (length byte and 12), symbol (1 and 7), valence, flag.
  EXPECT_EQ(dialog->DataSize(), 13u + 8u + 2u + 2u);
  std::vector<TView*> data;
  // Views that transfer nothing, such as captions and buttons, drop out. What remains is in
  // subview order, which is also the order of the fields in the record: name, symbol, valence,
  // flag.
  for (const auto& view : dialog->SubViews())
    if (view->DataSize() > 0) data.push_back(view.get());
  ASSERT_EQ(data.size(), 4u);
  auto* name = dynamic_cast<TInputLine*>(data[0]);
  auto* symbol = dynamic_cast<TInputLine*>(data[1]);
  ASSERT_TRUE(name && symbol);
  // MaxLen counts characters without the length byte, so 12 here takes 13 bytes of the record, and
  // 7 for the symbol takes 8.
  EXPECT_EQ(name->MaxLen, 12);
  EXPECT_EQ(symbol->MaxLen, 7);
  EXPECT_NE(dynamic_cast<TIntInputLine*>(data[2]), nullptr);
  auto* flag = dynamic_cast<TCheckBoxes*>(data[3]);
  ASSERT_NE(flag, nullptr);
  EXPECT_EQ(flag->Strings, std::vector<std::string>{"~P~ositive ion"});

  // Each data control has its caption.
  std::vector<std::string> captions;
  for (const auto& view : dialog->SubViews())
    if (auto* label = dynamic_cast<TLabel*>(view.get()); label && label->Link)
      captions.push_back(label->Text);
  EXPECT_EQ(captions,
            (std::vector<std::string>{"~N~ame", "~S~ymbol", "~V~alence (1-4)", "Known ~i~ons"}));

  // Ion entry moves the focus one step on from the stored current control.
  dialog->SelectNext(false);
  EXPECT_EQ(dialog->Current, name);

  // The record goes in and out field by field.
  uint8_t record[25] = {};
  // Offsets follow from the field sizes: the name's length is at 0 and its text from 1, the
  // symbol's length at 13 (0 + 13) and its text from 14, the valence at 21 (13 + 8), the flag at
  // 23 (21 + 2).
  record[0] = 6;
  std::memcpy(record + 1, "Sodium", 6);
  record[13] = 2;
  std::memcpy(record + 14, "Na", 2);
  record[21] = 1;
  record[23] = 1;
  dialog->SetData(record);
  EXPECT_EQ(name->Data, "Sodium");
  EXPECT_EQ(symbol->Data, "Na");
  // The valence travels as a binary word but is held in the input line as text, hence the
  // comparison with "1".
  EXPECT_EQ(dynamic_cast<TIntInputLine*>(data[2])->Data, "1");
  EXPECT_EQ(flag->Value, 1);
  uint8_t back[25];
  dialog->GetData(back);
  // All 25 bytes are compared, including those behind the short texts. GetData has to write zeros
  // there, for instance in bytes 7 to 12 after "Sodium", because back starts uninitialised.
  EXPECT_EQ(std::memcmp(record, back, sizeof record), 0);
}

// Every dialog fits the desktop of an 80x25 screen (with its shadow), is
// centred, ends with an OK button, and each text fits its box.
TEST_F(EdRezTest, DialogsAndTheirTextsFitAnEightyByTwentyFiveScreen) {
  for (std::string_view key :
       {kGreetBoxKey, kHelpPlayBoxKey, kHelpInstBoxKey, kEditWhichBoxKey, kIonDataDialogKey}) {
    SCOPED_TRACE(key);
    auto dialog = Load<TDialog>(key);
    ASSERT_NE(dialog, nullptr);
    // ofCentered combines the horizontal and the vertical bit; comparing with the whole mask
    // demands both.
    EXPECT_EQ(dialog->Options & ofCentered, ofCentered);
    // The shadow adds two columns on the right, so a dialog may be at most 78 wide.
    EXPECT_LE(dialog->Size.x + 2, 80);
    // The menu bar and the status line take one row each, which leaves 23 of the 25.
    EXPECT_LE(dialog->Size.y, 23);
    EXPECT_FALSE(dialog->Title.empty());
    bool hasOk = false;
    for (const auto& view : dialog->SubViews()) {
      const TRect bounds = view->GetBounds();
      EXPECT_GE(bounds.a.x, 0);
      EXPECT_GE(bounds.a.y, 0);
      // The lower right corner of a TRect is exclusive, so it may equal the dialog's size.
      EXPECT_LE(bounds.b.x, dialog->Size.x);
      EXPECT_LE(bounds.b.y, dialog->Size.y);
      if (auto* button = dynamic_cast<TButton*>(view.get()))
        hasOk = hasOk || button->Command == cmOK;
      // A TLabel is a TStaticText as well, so the first cast alone would let captions in; the
      // second one keeps them out.
      if (auto* text = dynamic_cast<TStaticText*>(view.get());
          text && !dynamic_cast<TLabel*>(view.get())) {
        // The text is wrapped to the width of its own view. One that wraps to four lines needs a
        // view at least four rows high.
        const auto lines = TStaticText::WrapText(text->Text, text->Size.x);
        EXPECT_LE(static_cast<int>(lines.size()), text->Size.y) << text->Text;
      }
    }
    EXPECT_TRUE(hasOk);
  }
}

TEST_F(EdRezTest, TheHelpTextsSayWhatTheEditorDoes) {
  // The space after each text keeps the last word of one view from running into the first of the
  // next. Labels contribute their captions too. If the dialog does not load, the result is empty
  // and every phrase looked for in it fails as well.
  auto textOf = [&](std::string_view key) {
    std::string all;
    auto dialog = Load<TDialog>(key);
    if (dialog)
      for (const auto& view : dialog->SubViews())
        if (auto* text = dynamic_cast<TStaticText*>(view.get())) all += text->Text + " ";
    return all;
  };
  const std::string inst = textOf(kHelpInstBoxKey);
  // Phrases are matched exactly, letter case and spacing included, so rewording a help text means
  // changing its phrase here too.
  for (const char* fact : {"Add", "Edit", "Delete", "saves all three lists to CLUB.DTA", "Cancel",
                           "closes without saving", "next Ok saves your changes",
                           "Alt-Backspace undoes each change, last first, even in a closed list",
                           "12 characters", "up to 7", "from 1 to 4", "35 characters",
                           "at most 60 ions", "Known ions", "questioned", "F2", "Alt-X"})
    EXPECT_NE(inst.find(fact), std::string::npos) << fact;
  const std::string play = textOf(kHelpPlayBoxKey);
  for (const char* fact : {"ion list", "valences", "right answer", "first comment list",
                           "wrong answer", "second comment list"})
    EXPECT_NE(play.find(fact), std::string::npos) << fact;
  const std::string greeting = textOf(kGreetBoxKey);
  for (const char* fact : {"CLUB.DTA", "ions", "comments", "F2"})
    EXPECT_NE(greeting.find(fact), std::string::npos) << fact;
}

}  // namespace
