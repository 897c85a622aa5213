// How ion entry and comment entry read what the teacher typed, in the real
// application on a headless screen: the spaces around texts, the field a
// refusal names, comments that would merge, entries that differ from one in
// the list only in case, and the same ion under another name.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/ed_app.h"
#include "edit/ion_entry.h"
#include "edit/list_edit_dialog.h"
#include "edit/list_rec.h"
#include "tests/app/app_test_support.h"
#include "tests/data/club_bytes.h"
#include "tv/controls/list_box.h"
#include "tv/menus/status_line.h"
#include "tv/platform/keys.h"

namespace {

using club_bytes::Ion;
using club_bytes::IonList;
using club_bytes::StringList;

// An ion dialog field: left as it is (nullopt), cleared (""), or typed.
using TField = std::optional<std::string>;
using TStep = std::function<void()>;

const Ion kSulfate = {"Sulfate", "SO4", 2, 0};
const Ion kSodium = {"Sodium", "Na", 1, 1};

class EntryChecksTest : public ::testing::Test {
 protected:
  void SetUp() override {
    app_test::ResetEditorGlobals();
    std::filesystem::copy_file(app_test::BuiltResourceFile(), folder / "ED.REZ",
                               std::filesystem::copy_options::overwrite_existing);
  }
  void TearDown() override {
    app.reset();
    ResetStreamRegistry();
  }
  void Restart() {
    TearDown();
    SetUp();
  }

  void Start(const std::string& dataFile) {
    WriteFileBytes(folder / "CLUB.DTA", dataFile);
    app = std::make_unique<TEdApp>([this](std::string&) {
      auto driver = std::make_unique<THeadlessDriver>(TPoint{80, 25});
      screen = driver.get();
      driver->OnIdle = [this] { Idle(); };
      return std::unique_ptr<TDriver>(std::move(driver));
    });
    const TStartup startup = app->Start();
    ASSERT_TRUE(startup.Ok) << startup.Error;
    ASSERT_NE(app->Ions, nullptr);
  }
  void StartWithIons(const std::vector<Ion>& ions) {
    Start(IonList(ions) + StringList({"Good"}) + StringList({"Try again."}));
  }

  // Runs a list editor with one step of `script` at each wait for input;
  // the script's last step closes it.
  void Drive(std::vector<TStep> script, const std::function<void()>& body) {
    steps = std::move(script);
    next = 0;
    body();
    EXPECT_EQ(next, steps.size()) << "the script was not used up:\n" << screen->Picture();
    steps.clear();
  }
  void EditIons(std::vector<TStep> script) {
    Drive(std::move(script), [this] {
      ListData.List = nullptr;
      app->EditIons();
    });
  }
  void EditComments(TStringCollection* list, std::vector<TStep> script) {
    Drive(std::move(script), [this, list] {
      ListData.List = list;
      app->EditComments();
    });
  }
  void Idle() {
    if (next < steps.size()) {
      steps[next++]();
      return;
    }
    if (Shows("Welcome")) {
      Key(kbEnter);
      return;
    }
    ADD_FAILURE() << "the script ended early:\n" << screen->Picture();
    std::fflush(nullptr);
    std::abort();
  }

  bool Shows(std::string_view text) const { return app_test::Shows(*screen, text); }
  void Key(uint16_t key) { screen->PushKey(key); }
  void Type(std::string_view text) { screen->PushText(text); }
  std::string StatusRow() const { return screen->RowText(24); }

  static TListEditDialog* Editor() { return dynamic_cast<TListEditDialog*>(Desktop->Current); }
  // Onto item `n` of the list.
  void IntoListAt(int n) {
    Editor()->ListBox->Select();
    Key(kbCtrlPgUp);
    for (int i = 0; i < n; ++i) Key(kbDown);
  }
  // Fills the ion dialog (focused on the name) and confirms it.
  void EnterIon(const TField& name, const TField& symbol, const TField& valence,
                bool toggleFlag = false) {
    for (const TField* field : {&name, &symbol, &valence}) {
      if (*field) {
        Key(kbDel);  // the whole text is selected: Del empties the field
        Type(**field);
      }
      Key(kbTab);
    }
    if (toggleFlag) Key(' ');
    Key(kbEnter);
  }
  // Types `text` over what the comment box offers and confirms it.
  void EnterComment(const std::string& text) {
    Key(kbDel);
    Type(text);
    Key(kbEnter);
  }
  // A step that expects a box with `text` and answers it with `key`.
  TStep Answer(const std::string& text, uint16_t key) {
    return [this, text, key] {
      EXPECT_TRUE(Shows(text)) << screen->Picture();
      Key(key);
    };
  }
  TStep Told(const std::string& text) { return Answer(text, kbEnter); }
  TStep Press(uint16_t key) {
    return [this, key] { Key(key); };
  }
  TStep StatusSays(const std::string& note, uint16_t key) {
    return [this, note, key] {
      EXPECT_NE(StatusRow().find(note), std::string::npos) << StatusRow();
      Key(key);
    };
  }

  // The ion dialog on top: which data field has the focus (0 name, 1
  // symbol, 2 valence, 3 flag) and what it holds, as "name/symbol/valence".
  static TDialog* IonDialog() { return dynamic_cast<TDialog*>(Desktop->Current); }
  static int FocusedField() {
    int field = 0;
    for (const auto& view : IonDialog()->SubViews()) {
      if (view->DataSize() == 0) continue;
      if (view.get() == IonDialog()->Current) return field;
      ++field;
    }
    return -1;
  }
  static std::string Typed() {
    std::vector<uint8_t> buffer(std::max(IonDialog()->DataSize(), sizeof(TIonDataRec)));
    IonDialog()->GetData(buffer.data());
    TIonDataRec record;
    std::memcpy(&record, buffer.data(), sizeof record);
    return std::string(record.NameText()) + "/" + std::string(record.SymbolText()) + "/" +
           std::to_string(record.ValenceValue());
  }
  // A step that expects the ion dialog back with `typed` and `field`
  // focused, then takes `key`.
  TStep BackAsTyped(const std::string& typed, int field, uint16_t key) {
    return [typed, field, key, this] {
      EXPECT_EQ(Typed(), typed);
      EXPECT_EQ(FocusedField(), field);
      Key(key);
    };
  }

  std::vector<std::string> Ions() const {
    std::vector<std::string> ions;
    for (int k = 0; k < app->Ions->Count(); ++k) {
      const TIon* ion = app->Ions->At(k);
      ions.push_back(std::string(StrOf(ion->Name.get())) + "/" +
                     std::string(StrOf(ion->Symbol.get())) + "/" + std::to_string(ion->Valence));
    }
    return ions;
  }
  static std::vector<std::string> Items(const TStringCollection& list) {
    std::vector<std::string> items;
    for (int k = 0; k < list.Count(); ++k) items.emplace_back(StrOf(list.At(k)));
    return items;
  }

  app_test::TWorkingFolder folder;
  std::unique_ptr<TEdApp> app;
  THeadlessDriver* screen = nullptr;
  std::vector<TStep> steps;
  size_t next = 0;
};

TEST_F(EntryChecksTest, SpacesAroundIonTextsAreDroppedAndSaid) {
  struct {
    const char* what;
    std::vector<Ion> stored;
    uint16_t command;  // on the first ion
    TField name, symbol, valence;
    std::vector<std::string> ions;
    std::string note;  // on the status line after the store; "" for none
  } const cases[] = {
      {"around a new name",
       {kSodium},
       kbAltA,
       "Sulfate ",
       "SO4",
       "2",
       {"Sodium/Na/1", "Sulfate/SO4/2"},
       "The spaces around \"Sulfate \" were dropped."},
      {"around a name and a symbol",
       {kSodium},
       kbAltA,
       " Sulfate",
       " SO4 ",
       "2",
       {"Sodium/Na/1", "Sulfate/SO4/2"},
       "The spaces around \" Sulfate\" and \" SO4 \" were dropped."},
      {"an edit keeps the inner space",
       {kSodium},
       kbAltE,
       "Sodium ion  ",
       std::nullopt,
       std::nullopt,
       {"Sodium ion/Na/1"},
       "The spaces around \"Sodium ion  \" were dropped."},
      {"a stored name confirmed as offered is kept",
       {{"Sodium ", "Na", 1, 1}},
       kbAltE,
       std::nullopt,
       std::nullopt,
       std::nullopt,
       {"Sodium /Na/1"},
       ""},
      {"a stored name confirmed with a change is trimmed too",
       {{"Sodium ", "Na", 2, 1}},
       kbAltE,
       std::nullopt,
       std::nullopt,
       "1",
       {"Sodium/Na/1"},
       "The spaces around \"Sodium \" were dropped."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Restart();
    StartWithIons(c.stored);
    EditIons({Press(c.command), [&] { EnterIon(c.name, c.symbol, c.valence); },
              [&] {
                EXPECT_FALSE(Shows("Symbol")) << "stored:\n" << screen->Picture();
                if (!c.note.empty()) {
                  EXPECT_NE(StatusRow().find(c.note), std::string::npos) << StatusRow();
                } else {
                  EXPECT_EQ(StatusRow().find("spaces"), std::string::npos) << StatusRow();
                }
                Key(kbDown);
              },
              [&] {
                EXPECT_EQ(StatusRow().find("spaces"), std::string::npos) << "until the next key";
                Key(kbAltO);
              }});
    EXPECT_EQ(Ions(), c.ions);
  }

  // A name that is another's but for spaces is that other's; one of spaces
  // only is empty.
  Restart();
  StartWithIons({kSulfate});
  EditIons({Press(kbAltA), [&] { EnterIon("Sulfate  ", "SO4", "2"); },
            Told("An ion named \"Sulfate\" is already in the list; edit it to change it."),
            BackAsTyped("Sulfate  /SO4/2", 0, kbEsc), Press(kbAltA),
            [&] { EnterIon("   ", "X", "1"); },
            Told("The valence is invalid or your Ion is not complete"),
            StatusSays("The name is empty.", kbEsc), Press(kbEsc)});
  EXPECT_EQ(Ions(), (std::vector<std::string>{"Sulfate/SO4/2"}));
}

TEST_F(EntryChecksTest, ARefusedIonNamesTheFieldAtFaultWhichHasTheFocus) {
  const std::string incomplete =
      "The valence is invalid or your Ion is not complete and it will not be saved.";
  struct {
    TField name, symbol, valence;
    std::string note;
    int field;
  } const cases[] = {
      {"", "Ar", "1", "The name is empty.", 0},
      {"Argon", "", "1", "The symbol is empty.", 1},
      {"Argon", "Ar", "0", "The valence must be 1 to 4.", 2},
      {"Argon", "Ar", "5", "The valence must be 1 to 4.", 2},
      {"", "", "9", "The name is empty.", 0},
  };
  StartWithIons({kSodium});
  for (const auto& c : cases) {
    SCOPED_TRACE(c.note + " " + std::to_string(c.field));
    EditIons({Press(kbAltA), [&] { EnterIon(c.name, c.symbol, c.valence); }, Told(incomplete),
              [&] {
                EXPECT_NE(StatusRow().find(c.note), std::string::npos) << StatusRow();
                EXPECT_EQ(FocusedField(), c.field);
                // The next keys go where the note points: they replace the
                // field's text and store the ion.
                Key(kbDel);
                Type(c.field == 0 ? "Argon" : c.field == 1 ? "Ar" : "1");
              },
              [&] {
                EXPECT_EQ(StatusRow().find(c.note), std::string::npos) << "until the next key";
                Key(kbEsc);
              },
              Press(kbEsc)});
  }
  // Once the fault is mended the entry is stored.
  EditIons({Press(kbAltA), [&] { EnterIon("Argon", "Ar", "7"); }, Told(incomplete),
            [&] {
              Key(kbDel);
              Type("1");
              Key(kbEnter);
            },
            Press(kbAltO)});
  EXPECT_EQ(Ions(), (std::vector<std::string>{"Argon/Ar/1", "Sodium/Na/1"}));
}

TEST_F(EntryChecksTest, ACommentEditedIntoAnotherIsRefusedWithTheBoxBackAsTyped) {
  // With Bad, Good and Zed, editing Bad into Good must not lose Bad.
  Start(IonList({}) + StringList({"Bad", "Good", "Zed"}) + StringList({"Try again."}));
  EditComments(
      app->FirstComments.get(),
      {Press(kbAltE), [&] { EnterComment("Good"); },
       Told("The comment \"Good\" is already in the list."),
       // Back as typed: confirmed again, it is refused again.
       Answer("New Comment", kbEnter), Told("The comment \"Good\" is already in the list."),
       Press(kbEsc),
       [&] {
         EXPECT_EQ(Editor()->ListBox->Focused, 0) << "Bad keeps the focus";
         Key(kbAltE);
       },
       // Spaces around do not make it another comment.
       [&] { EnterComment(" Good "); }, Told("The comment \"Good\" is already in the list."),
       [&] {
         Key(kbDel);
         Type("Fair");
         Key(kbEnter);
       },
       Press(kbAltO)});
  EXPECT_EQ(Items(*app->FirstComments), (std::vector<std::string>{"Fair", "Good", "Zed"}));

  // A list that admits equal comments takes the edit beside the other.
  Restart();
  Start(IonList({}) + StringList({"Bad", "Good", "Zed"}, 10, 5, 1) + StringList({}));
  EditComments(app->FirstComments.get(),
               {Press(kbAltE), [&] { EnterComment("Good"); }, Press(kbAltO)});
  EXPECT_EQ(Items(*app->FirstComments), (std::vector<std::string>{"Good", "Good", "Zed"}));
}

TEST_F(EntryChecksTest, SpacesAroundACommentAreDroppedAndSaid) {
  Start(IonList({}) + StringList({" Good"}) + StringList({}));
  EditComments(app->FirstComments.get(),
               {Press(kbAltA), [&] { EnterComment("  Well done! "); },
                StatusSays("The spaces around \"  Well done! \" were dropped.", kbAltA),
                [&] { EnterComment("    "); },  // only spaces: nothing to add
                [&] {
                  EXPECT_EQ(app->FirstComments->Count(), 2);
                  IntoListAt(0);
                  Key(kbAltE);
                },
                [&] { Key(kbEnter); },  // the stored " Good" as offered stays
                [&] {
                  EXPECT_EQ(StatusRow().find("spaces"), std::string::npos) << StatusRow();
                  Key(kbAltO);
                }});
  EXPECT_EQ(Items(*app->FirstComments), (std::vector<std::string>{" Good", "Well done!"}));
}

TEST_F(EntryChecksTest, ANameOrCommentThatDiffersOnlyInCaseIsQuestionedNoByDefault) {
  const std::string question = "The list holds \"Sulfate\". Add \"sulfate\" as well?";
  StartWithIons({kSulfate});
  EditIons({Press(kbAltA), [&] { EnterIon("sulfate", "SO4", "2"); },
            Answer(question, kbEnter),  // No is the default
            [&] {
              EXPECT_EQ(Ions().size(), 1U) << "nothing stored";
              BackAsTyped("sulfate/SO4/2", 0, kbEnter)();
            },
            Answer(question, kbAltY), Press(kbAltO)});
  EXPECT_EQ(Ions(), (std::vector<std::string>{"Sulfate/SO4/2", "sulfate/SO4/2"}));

  // An edit of one of them that keeps its name is not asked about again; a
  // rename onto another's name but for case is.
  Restart();
  StartWithIons({kSodium, kSulfate, {"sulfate", "SO4", 2, 0}});
  EditIons({[&] {
              IntoListAt(2);
              Key(kbAltE);
            },
            [&] { EnterIon(std::nullopt, "SO3", std::nullopt); },
            Answer("Sulfate is usually SO4", kbAltY),
            [&] {
              IntoListAt(0);  // Sodium
              Key(kbAltE);
            },
            [&] { EnterIon("SULFATE", std::nullopt, std::nullopt); },
            Answer("The list holds \"Sulfate\". Add \"SULFATE\" as well?", kbAltN),
            BackAsTyped("SULFATE/Na/1", 0, kbEsc), Press(kbAltO)});
  EXPECT_EQ(Ions(), (std::vector<std::string>{"Sodium/Na/1", "Sulfate/SO4/2", "sulfate/SO3/2"}));

  // One question stands for every ion of the name but for case.
  Restart();
  StartWithIons({{"SULFATE", "SO4", 2, 0}, kSulfate});
  EditIons({Press(kbAltA), [&] { EnterIon("sulfate", "SO4", "2"); },
            Answer("The list holds \"SULFATE\". Add \"sulfate\" as well?", kbAltY),
            [&] {
              EXPECT_FALSE(Shows("Confirm")) << "asked once:\n" << screen->Picture();
              Key(kbAltO);
            }});
  EXPECT_EQ(Ions().size(), 3U);

  // The same for comments.
  Restart();
  Start(IonList({}) + StringList({"Good"}) + StringList({}));
  EditComments(app->FirstComments.get(),
               {Press(kbAltA), [&] { EnterComment("good"); },
                Answer("The list holds \"Good\". Add \"good\" as well?", kbEnter),
                [&] {
                  EXPECT_TRUE(Shows("New Comment")) << "back as typed";
                  EXPECT_EQ(app->FirstComments->Count(), 1);
                  Key(kbEnter);
                },
                Answer("The list holds \"Good\". Add \"good\" as well?", kbAltY), Press(kbAltO)});
  EXPECT_EQ(Items(*app->FirstComments), (std::vector<std::string>{"Good", "good"}));
}

TEST_F(EntryChecksTest, TheSameIonUnderAnotherNameIsQuestionedNoByDefault) {
  const std::string sulphate =
      "Sulphate is the same ion as Sulfate (SO4, 2-), which is in the list. Add it as well?";
  struct {
    const char* what;
    std::vector<Ion> stored;
    TField name, symbol, valence;
    bool positive;
    std::string question;
  } const cases[] = {
      {"another name the reference gives", {kSulfate}, "Sulphate", "SO4", "2", false, sulphate},
      {"the same symbol, valence and sign",
       {{"Natrium", "Na", 1, 1}},
       "Salt ion",
       "Na",
       "1",
       true,
       "Salt ion is the same ion as Natrium (Na, 1+), which is in the list. Add it as well?"},
      {"a name of the reference ion, though stored with another symbol",
       {{"Iron(III)", "Fe3", 3, 1}},
       "Ferric",
       "Fe",
       "3",
       true,
       "Ferric is the same ion as Iron(III) (Fe3, 3+), which is in the list. Add it as well?"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Restart();
    StartWithIons(c.stored);
    EditIons({Press(kbAltA), [&] { EnterIon(c.name, c.symbol, c.valence, c.positive); },
              Answer(c.question, kbEnter),
              [&] {
                EXPECT_EQ(Ions().size(), 1U) << "No stores nothing";
                BackAsTyped(*c.name + "/" + *c.symbol + "/" + *c.valence, 0, kbEnter)();
              },
              Answer(c.question, kbAltY), Press(kbAltO)});
    EXPECT_EQ(Ions().size(), 2U);
  }

  // An ion that was the same as another before an edit is not asked about.
  Restart();
  StartWithIons({kSulfate, {"Sulphate", "SO4", 2, 0}});
  EditIons({[&] {
              IntoListAt(1);
              Key(kbAltE);
            },
            [&] { EnterIon("Sulphate ion", std::nullopt, std::nullopt); },
            [&] {
              EXPECT_FALSE(Shows("Symbol")) << "stored unasked:\n" << screen->Picture();
              Key(kbAltO);
            }});
  EXPECT_EQ(Ions(), (std::vector<std::string>{"Sulfate/SO4/2", "Sulphate ion/SO4/2"}));

  // Other ions are not questioned.
  Restart();
  StartWithIons({kSulfate});
  EditIons({Press(kbAltA), [&] { EnterIon("Sulfite", "SO3", "2"); },
            [&] {
              EXPECT_FALSE(Shows("Confirm")) << screen->Picture();
              Key(kbAltO);
            }});
  EXPECT_EQ(Ions(), (std::vector<std::string>{"Sulfate/SO4/2", "Sulfite/SO3/2"}));
}

}  // namespace
