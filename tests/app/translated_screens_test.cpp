// The editor's screens in each language of the catalogs, at 80x25 and at
// 40x12: the greeting and help boxes, the menus and the status line, the
// chooser, both list editors, the ion dialog, the comment box and the
// questions. Each is laid out as the editor lays it out for the screen, and
// a translation may not cut a text that English shows whole, put a control
// over the frame, give two controls of one box the same hot key, or take a
// hot key that no Alt key reaches.
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "app/text_box_fit.h"
#include "data/ion_collection.h"
#include "data/ion_list.h"
#include "edit/list_edit_dialog.h"
#include "edit/res_file.h"
#include "tests/app/app_test_support.h"
#include "tests/support/languages.h"
#include "tv/controls/button.h"
#include "tv/controls/cluster.h"
#include "tv/controls/label.h"
#include "tv/controls/static_text.h"
#include "tv/dialogs/input_box.h"
#include "tv/dialogs/message_box.h"
#include "tv/menus/menu_bar.h"
#include "tv/menus/menu_box.h"
#include "tv/menus/status_line.h"
#include "tv/platform/translation.h"
#include "tv/views/dialog.h"
#include "tv/views/draw_buffer.h"

namespace {

using TFindings = std::set<std::string>;

// What of the texts `texts` (each a control's, by its place) shares a hot
// key, or has one that no Alt key reaches.
void HotKeyFindings(const std::string& where, const std::vector<std::string>& texts,
                    TFindings& findings) {
  std::map<char, size_t> seen;
  for (size_t i = 0; i < texts.size(); ++i) {
    const char hot = HotKey(texts[i]);
    if (hot == 0) continue;
    const bool reachable = (hot >= 'A' && hot <= 'Z') || (hot >= '0' && hot <= '9');
    if (!reachable) findings.insert(where + ": no Alt key reaches the hot key of " + texts[i]);
    const auto [at, added] = seen.emplace(hot, i);
    if (!added) {
      findings.insert(where + ": controls " + std::to_string(at->second) + " and " +
                      std::to_string(i) + " share a hot key");
    }
  }
}

// What of `view`, a control at `index` of a dialog of `size`, is cut or
// lies on the frame; its hot-keyed texts join `hotTexts`.
void ControlFindings(const std::string& where, const TView& view, TPoint size,
                     std::vector<std::string>& hotTexts, TFindings& findings) {
  const TRect bounds = view.GetBounds();
  if (bounds.a.x < 1 || bounds.a.y < 1 || bounds.b.x > size.x - 1 || bounds.b.y > size.y - 1)
    findings.insert(where + " lies on the frame");
  if (const auto* button = dynamic_cast<const TButton*>(&view)) {
    if (CStrLen(button->Title) > view.Size.x - 1) findings.insert(where + " cuts its title");
    hotTexts.push_back(button->Title);
  } else if (const auto* label = dynamic_cast<const TLabel*>(&view)) {
    if (CStrLen(label->Text) + 1 > view.Size.x) findings.insert(where + " cuts its caption");
    hotTexts.push_back(label->Text);
  } else if (const auto* text = dynamic_cast<const TStaticText*>(&view)) {
    const auto lines = TStaticText::WrapText(text->Text, view.Size.x);
    if (static_cast<int>(lines.size()) > view.Size.y) findings.insert(where + " cuts its text");
  } else if (const auto* cluster = dynamic_cast<const TCluster*>(&view)) {
    for (const std::string& item : cluster->Strings) {
      // " ( ) " before each item.
      if (CStrLen(item) + 5 > view.Size.x) findings.insert(where + " cuts an item");
      hotTexts.push_back(item);
    }
  }
}

void DialogFindings(const std::string& name, const TDialog& dialog, TFindings& findings) {
  if (CStrLen(dialog.Title) > dialog.Size.x - 10) findings.insert(name + ": the title is cut");
  std::vector<std::string> hotTexts;
  int index = 0;
  for (const auto& view : dialog.SubViews()) {
    if (dynamic_cast<const TFrame*>(view.get()) != nullptr) continue;
    ControlFindings(name + ": control " + std::to_string(index++), *view, dialog.Size, hotTexts,
                    findings);
  }
  HotKeyFindings(name, hotTexts, findings);
}

// The screens of one language at one size.
class TScreens {
 public:
  explicit TScreens(TPoint screen) : screen_(screen), desktop_{screen.x, screen.y - 2} {}

  TFindings Walk() {
    app_test::RegisterEverything();
    TResourceFile file(std::make_unique<TBufStream>(RealFileSystem(), app_test::BuiltResourceFile(),
                                                    stOpenRead, 1024));
    WalkBars(file);
    for (std::string_view key : {kGreetBoxKey, kHelpPlayBoxKey, kHelpInstBoxKey})
      Fitted(std::string(key), DowncastOwned<TDialog>(file.Get(key)), true);
    for (std::string_view key : {kEditWhichBoxKey, kIonDataDialogKey})
      Fitted(std::string(key), DowncastOwned<TDialog>(file.Get(key)), false);
    WalkListEditors();
    WalkQuestions();
    ResetStreamRegistry();
    return findings_;
  }

 private:
  // The dialog laid out in the desktop as the editor runs it.
  void Fitted(const std::string& name, std::unique_ptr<TDialog> dialog, bool textBox) {
    ASSERT_NE(dialog, nullptr) << name;
    if (textBox) GrowToItsText(*dialog, {std::max(desktop_.x, 80), std::max(desktop_.y, 23)});
    TGroup owner(TRect(0, 0, desktop_.x, desktop_.y));
    TDialog* shown = owner.Insert(std::move(dialog));
    shown->FitIntoOwner();
    DialogFindings(name, *shown, findings_);
  }

  void WalkBars(TResourceFile& file) {
    auto bar = DowncastOwned<TMenuBar>(file.Get(kMenuBarKey));
    ASSERT_NE(bar, nullptr);
    std::vector<std::string> titles;
    int x = 0;
    for (const TMenuItem& item : bar->Menu->Items) {
      titles.push_back(item.Name);
      x += CStrLen(item.Name) + 2;
      if (x > screen_.x) findings_.insert("menu bar: " + item.Name + " is cut");
      if (!item.SubMenu) continue;
      std::vector<std::string> names;
      for (const TMenuItem& inner : item.SubMenu->Items) names.push_back(inner.Name);
      HotKeyFindings("menu " + std::to_string(titles.size()), names, findings_);
      if (TMenuBox::SizeFor(*item.SubMenu).x > screen_.x)
        findings_.insert("menu " + std::to_string(titles.size()) + " is wider than the screen");
    }
    HotKeyFindings("menu bar", titles, findings_);
    auto status = DowncastOwned<TStatusLine>(file.Get(kStatusLineKey));
    ASSERT_NE(status, nullptr);
    x = 0;
    int item = 0;
    for (const TStatusItem& shown : status->Defs.front().Items) {
      x += CStrLen(shown.Text) + 2;
      if (x > screen_.x) findings_.insert("status line: item " + std::to_string(item) + " hidden");
      ++item;
    }
  }

  void WalkListEditors() {
    const TRect bounds(1, 1, screen_.x - 1, screen_.y - 1);
    TIonList ions(std::make_unique<TIonCollection>(10, 10));
    for (TIonList* list : {static_cast<TIonList*>(nullptr), &ions}) {
      TGroup owner(TRect(0, 0, screen_.x, screen_.y));
      TListEditDialog* editor = owner.Insert(NewListEditDialog(bounds, list));
      editor->FitIntoOwner();
      DialogFindings(list != nullptr ? "ion list editor" : "comment list editor", *editor,
                     findings_);
    }
    TInputLine* input = nullptr;
    Fitted("comment box", MakeInputBox("", Tr("New Comment"), 35, input), false);
  }

  void WalkQuestions() {
    const std::string saveQuestion =
        FormatText(Tr("The lists have changes that are not saved in %s. Save them before leaving?"),
                   {"CLUB.DTA"});
    const std::string ionQuestion = FormatText(
        Tr("%s is usually %s, valence %s, positive. Store it as entered?"), {"Natrium", "Na", "1"});
    const std::string twinQuestion =
        FormatText(Tr("%s is the same ion as %s (%s, %s), which is in the list. Add it as well?"),
                   {"Natrium", "Sodium", "Na", "1+"});
    const struct {
      const char* name;
      std::string text;
      uint16_t options;
    } questions[] = {
        {"leaving question", saveQuestion, mfConfirmation | mfYesNoCancel},
        {"known ion question", ionQuestion, mfConfirmation | mfYesButton | mfNoButton},
        {"twin question", twinQuestion, mfConfirmation | mfYesButton | mfNoButton},
        {"refusal",
         Tr("The valence is invalid or your Ion is not complete and it will not be saved."),
         mfError | mfOKButton},
    };
    for (const auto& question : questions)
      Fitted(question.name, MakeMessageBox(question.text, question.options, desktop_), false);
  }

  TPoint screen_;
  TPoint desktop_;
  TFindings findings_;
};

struct TScreenCase {
  std::string language;
  TPoint screen;
};

class TranslatedScreensTest : public ::testing::TestWithParam<TScreenCase> {
 protected:
  void TearDown() override { UseLanguage(""); }
};

TEST_P(TranslatedScreensTest, FitAsTheEnglishScreensDo) {
  const TScreenCase& param = GetParam();
  UseLanguage("");
  const TFindings english = TScreens(param.screen).Walk();
  UseLanguage(param.language);
  ASSERT_NE(Tr("~F~ile"), "~F~ile") << "the catalog of " << param.language << " is not found";
  const TFindings translated = TScreens(param.screen).Walk();
  std::vector<std::string> added;
  std::set_difference(translated.begin(), translated.end(), english.begin(), english.end(),
                      std::back_inserter(added));
  for (const std::string& finding : added) ADD_FAILURE() << param.language << ": " << finding;
}

// Every language of the catalogs' folder, at both sizes: a new one is
// tested as it comes.
std::vector<TScreenCase> EveryLanguage() {
  std::vector<TScreenCase> cases;
  for (const std::string& language : CatalogLanguages())
    for (TPoint screen : {TPoint{80, 25}, TPoint{40, 12}}) cases.push_back({language, screen});
  return cases;
}

INSTANTIATE_TEST_SUITE_P(Languages, TranslatedScreensTest, ::testing::ValuesIn(EveryLanguage()),
                         [](const auto& test) {
                           return test.param.language + "_" + std::to_string(test.param.screen.x) +
                                  "x" + std::to_string(test.param.screen.y);
                         });

// The editor's --help in each language: translated, and no line wider than
// an 80-column terminal.
class TranslatedHelpTest : public ::testing::TestWithParam<std::string> {
 protected:
  void TearDown() override { UseLanguage(""); }
};

TEST_P(TranslatedHelpTest, IsTranslatedAndFitsEightyColumns) {
  UseLanguage("");
  const std::string english = EditorUsage();
  UseLanguage(GetParam());
  const std::string translated = EditorUsage();
  EXPECT_NE(translated, english);
  EXPECT_LE(WidestLine(translated), 80u) << translated;
}

INSTANTIATE_TEST_SUITE_P(Languages, TranslatedHelpTest, ::testing::ValuesIn(CatalogLanguages()),
                         [](const auto& test) { return test.param; });

}  // namespace
