// Every dialog and box the editor shows, built as the editor builds it (the
// resources from build/ED.REZ, the list editors, the message and input boxes,
// the file dialog), in English and in each language of the catalogs: no two
// controls of one box answer the same Alt+letter, and none takes a letter
// that the status line keeps for itself, since the status line sees each
// key first.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "data/ion_list.h"
#include "edit/list_edit_dialog.h"
#include "edit/list_rec.h"
#include "edit/register_editor_types.h"
#include "edit/res_file.h"
#include "tests/support/languages.h"
#include "tv/controls/button.h"
#include "tv/controls/cluster.h"
#include "tv/controls/input_line.h"
#include "tv/controls/label.h"
#include "tv/dialogs/file_dialog.h"
#include "tv/dialogs/input_box.h"
#include "tv/dialogs/message_box.h"
#include "tv/menus/menu_bar.h"
#include "tv/menus/status_line.h"
#include "tv/objects/buf_stream.h"
#include "tv/objects/resource_file.h"
#include "tv/platform/keys.h"
#include "tv/views/command_set.h"
#include "tv/views/draw_buffer.h"
#include "tv/views/group.h"

namespace {

using THotKeys = std::multimap<char, std::string>;  // letter -> the text that shows it

void AddHotKey(THotKeys& keys, std::string_view text) {
  if (const char key = HotKey(text); key != 0) keys.emplace(key, std::string(text));
}

// The hot keys of the controls of `group` and of the groups inside it.
void CollectHotKeys(const TGroup& group, THotKeys& keys) {
  for (const auto& view : group.SubViews()) {
    if (const auto* button = dynamic_cast<const TButton*>(view.get())) {
      AddHotKey(keys, button->Title);
    } else if (const auto* label = dynamic_cast<const TLabel*>(view.get())) {
      AddHotKey(keys, label->Text);
    } else if (const auto* cluster = dynamic_cast<const TCluster*>(view.get())) {
      for (const std::string& item : cluster->Strings) AddHotKey(keys, item);
    } else if (const auto* inner = dynamic_cast<const TGroup*>(view.get())) {
      CollectHotKeys(*inner, keys);
    }
  }
}

// Every letter that more than one text of `keys` takes, with those texts.
std::string Clashes(const THotKeys& keys) {
  std::string found;
  for (auto it = keys.begin(); it != keys.end(); it = keys.upper_bound(it->first)) {
    if (keys.count(it->first) < 2) continue;
    found += std::string("Alt-") + it->first + ":";
    for (auto [at, end] = keys.equal_range(it->first); at != end; ++at) found += " " + at->second;
    found += "; ";
  }
  return found;
}

struct HotKeyClashTest : ::testing::TestWithParam<std::string> {
  void SetUp() override {
    UseLanguage(GetParam());
    ResetCommands();
    ResetStreamRegistry();
    RegisterEditorTypes();
    file = std::make_unique<TResourceFile>(std::make_unique<TBufStream>(
        RealFileSystem(), CLUBED_BUILD_DIR "/ED.REZ", stOpenRead, 1024));
    ASSERT_EQ(file->Stream().Status, stOk) << "the build writes ED.REZ";
    // The Alt+letters of the status line, as each box sees them.
    auto line = DowncastOwned<TStatusLine>(file->Get(kStatusLineKey));
    ASSERT_NE(line, nullptr);
    for (const TStatusDef& def : line->Defs) {
      for (const TStatusItem& item : def.Items) {
        if (item.KeyCode >= kbAltA && item.KeyCode <= kbAltZ)
          statusKeys.emplace(static_cast<char>('A' + (item.KeyCode - kbAltA)), item.Text);
      }
    }
  }
  void TearDown() override {
    UseLanguage("");
    file.reset();
    ResetStreamRegistry();
    ResetCommands();
    ListData = {};
  }
  void ExpectNoClash(const std::string& name, const TGroup& box) const {
    THotKeys keys = statusKeys;
    CollectHotKeys(box, keys);
    EXPECT_EQ(Clashes(keys), "") << name;
  }

  std::unique_ptr<TResourceFile> file;
  THotKeys statusKeys;
};

TEST_P(HotKeyClashTest, NoTwoControlsOfABoxShareAHotKey) {
  // The boxes stored in ED.REZ.
  for (const std::string_view key :
       {kGreetBoxKey, kHelpPlayBoxKey, kHelpInstBoxKey, kEditWhichBoxKey, kIonDataDialogKey}) {
    auto box = DowncastOwned<TGroup>(file->Get(key));
    ASSERT_NE(box, nullptr) << key;
    ExpectNoClash(std::string(key), *box);
  }

  // The two list editors.
  TIonList ions(std::make_unique<TIonCollection>(10, 5));
  TStringCollection comments(10, 5);
  ListData.List = &comments;
  ExpectNoClash("Edit Comments", *NewListEditDialog(TRect(1, 1, 79, 24), nullptr));
  ListData.List = nullptr;
  ExpectNoClash("Edit Ions", *NewListEditDialog(TRect(1, 1, 79, 24), &ions));

  // The messages, with each choice of buttons, the comment's input box and
  // the dialog that locates CLUB.DTA.
  const std::vector<int> buttonSets = {mfOKButton, mfOKCancel, mfYesButton | mfNoButton,
                                       mfYesButton | mfNoButton | mfNoIsDefault, mfYesNoCancel};
  for (const int buttons : buttonSets) {
    ExpectNoClash(
        "message " + std::to_string(buttons),
        *MakeMessageBox("A question?", static_cast<uint16_t>(mfConfirmation | buttons), {80, 23}));
  }
  TInputLine* input = nullptr;
  ExpectNoClash("New Comment", *MakeInputBox("", Tr("New Comment"), 35, input));
  TFileDialog files("*.DTA", Tr("Find your Molvane Game"), Tr("~L~ocate the file \"CLUB.DTA\""),
                    fdOpenButton, 1);
  ExpectNoClash("file dialog", files);
}

// The notes that ask to close a list first name the keys of its OK and
// Cancel buttons; a translation that renames a button must name its key.
TEST_P(HotKeyClashTest, TheCloseTheListNotesNameTheListEditorsKeys) {
  TStringCollection comments(10, 5);
  ListData.List = &comments;
  const auto editor = NewListEditDialog(TRect(1, 1, 79, 24), nullptr);
  ListData.List = nullptr;
  std::map<uint16_t, char> keyOf;
  for (const auto& view : editor->SubViews()) {
    if (const auto* button = dynamic_cast<const TButton*>(view.get()))
      keyOf[button->Command] = HotKey(button->Title);
  }
  ASSERT_NE(keyOf[cmOK], 0);
  ASSERT_NE(keyOf[cmCancel], 0);
  const std::string save = std::string("Alt-") + keyOf[cmOK];
  const std::string keep = std::string("Alt-") + keyOf[cmCancel];
  for (const char* note :
       {"To leave, close the list first: Alt-O saves it, Alt-C keeps the changes.",
        "To choose another list, close this one: Alt-O saves, Alt-C keeps changes.",
        "To leave, close the list: Alt-O or Alt-C.",
        "To choose another list, close the list: Alt-O or Alt-C.",
        "Close the list first: Alt-O or Alt-C."}) {
    const std::string shown = Tr(note);
    const size_t saves = shown.find(save);
    EXPECT_NE(saves, std::string::npos) << shown;
    EXPECT_NE(shown.find(keep, saves), std::string::npos) << shown;
  }
}

TEST_P(HotKeyClashTest, EachMenuGivesEachLetterToOneItem) {
  auto bar = DowncastOwned<TMenuBar>(file->Get(kMenuBarKey));
  ASSERT_NE(bar, nullptr);
  std::vector<const TMenu*> menus = {bar->Menu};
  for (size_t i = 0; i < menus.size(); ++i) {
    THotKeys keys;
    for (const TMenuItem& item : menus[i]->Items) {
      AddHotKey(keys, item.Name);
      if (item.SubMenu) menus.push_back(item.SubMenu.get());
    }
    EXPECT_EQ(Clashes(keys), "") << "menu " << i;
  }
}

// The check itself finds what it is for: the ion dialog as it stood with
// "~K~nown ions" beside "O~K~".
TEST(HotKeyClashCheckTest, TwoTextsWithOneLetterAreAClash) {
  THotKeys keys;
  for (const char* text : {"~K~nown ions", "~N~ame", "O~K~", "Cancel"}) AddHotKey(keys, text);
  EXPECT_EQ(Clashes(keys), "Alt-K: ~K~nown ions O~K~; ");
}

// English, and each language of the catalogs.
std::vector<std::string> EnglishAndEveryLanguage() {
  std::vector<std::string> languages = {""};
  for (const std::string& language : CatalogLanguages()) languages.push_back(language);
  return languages;
}

INSTANTIATE_TEST_SUITE_P(Languages, HotKeyClashTest, ::testing::ValuesIn(EnglishAndEveryLanguage()),
                         [](const auto& test) {
                           return test.param.empty() ? std::string("en") : test.param;
                         });

}  // namespace
