// The list editor in the real application on a headless screen, with ED.REZ
// from the build: the typical event from F2 to the saved file, ion and
// comment entry with the focus, the counts and the pairing of the ion names
// with the ions, the 60-ion rule, full lists, failed saves, the mouse, the
// question when the user leaves with changes that are not saved; undo
// across openings and what the status line says of it, the Modified mark;
// the keys that move and find entries, the status line's news, and the
// editor on each screen size.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/ed_app.h"
#include "edit/commands.h"
#include "edit/ion_entry.h"
#include "edit/ion_list_box.h"
#include "edit/list_edit_dialog.h"
#include "edit/list_rec.h"
#include "edit/res_file.h"
#include "io/faulty_file_system.h"
#include "tests/app/app_test_support.h"
#include "tests/data/club_bytes.h"
#include "tv/controls/button.h"
#include "tv/controls/list_box.h"
#include "tv/menus/status_line.h"
#include "tv/platform/keys.h"
#include "tv/views/command_set.h"

namespace {

using club_bytes::Ion;
using club_bytes::IonList;
using club_bytes::StringList;

// The entries stand in name order because ExpectPaired demands that order at the waits for input,
// and they cover the two signs: a flag of 1 is positive, 0 negative. Tests refer to them by index,
// so kThreeIons[1] and [2] are what remains once Calcium is deleted.
const std::vector<Ion> kThreeIons = {
    {"Calcium", "Ca", 2, 1}, {"Chloride", "Cl", 1, 0}, {"Sodium", "Na", 1, 1}};
// The two comment lists that follow the ions in CLUB.DTA: two entries in the first, one in the
// second. Because the tail is the same in many expected files, a test can change the ions alone
// and append this to get the whole file.
const std::string kComments = StringList({"Good", "Well done!"}) + StringList({"Try again."});

// Used both as the file to start from and as the expected bytes after a Cancel or a full undo. It
// builds a new string at each call, so nothing a test does can alter the expectation.
std::string ThreeIonFile() {
  return IonList(kThreeIons) + kComments;
}

// 30 comments "Comment 100" to "Comment 128" and one longer than a column.
std::string ThirtyComments() {
  // Gives a list that needs two columns on an 80x25 screen, where a column has 19 rows. The
  // numbers start at 100 so that text order equals number order; the last entry begins with Zz to
  // sort behind them at index 29, the index that the arrow test expects for End.
  std::vector<std::string> comments;
  for (int i = 0; i < 29; ++i) comments.push_back("Comment " + std::to_string(100 + i));
  comments.emplace_back("Zz a comment of exactly 35 letters.");
  return StringList(comments, 80, 10) + StringList({"Try again."});
}

// An ion dialog field: left as it is (nullopt), cleared (""), or typed.
using TField = std::optional<std::string>;

// Drives the real editor by scripts. Start builds the application on a headless driver whose
// OnIdle calls Idle; Drive loads the steps and runs a body that blocks in the program's own event
// loop; Idle then runs one step per wait for input. Keys pushed by a step are only queued, so
// their effect can be checked in a later step, not in the same one. A script must also close
// whatever its body opened, or Idle runs out of steps.
class ListEditorTest : public ::testing::Test {
 protected:
  // Tests with a table of cases call TearDown and SetUp themselves between the cases, so this must
  // work again on a folder that already holds the files of the case before.
  void SetUp() override {
    app_test::ResetEditorGlobals();
    // On a second call within a test ED.REZ is already in the folder; without overwrite_existing
    // copy_file would throw there.
    std::filesystem::copy_file(app_test::BuiltResourceFile(), folder / "ED.REZ",
                               std::filesystem::copy_options::overwrite_existing);
  }
  // Also called before any Start, when app is still null and the reset does nothing. The
  // application is destroyed before the stream registry is reset.
  void TearDown() override {
    app.reset();
    ResetStreamRegistry();
  }

  // Starts the editor on `dataFile` and closes the greeting.
  void Start(const std::string& dataFile) {
    // The file is written before the application exists, since Start reads it. Text appended or
    // bytes changed after this point count as a change from outside.
    WriteFileBytes(folder / "CLUB.DTA", dataFile);
    // The application asks this factory for its driver. The raw pointer is kept before the
    // ownership moves away with the return value, which is how the tests can look at the screen
    // and push keys later.
    app = std::make_unique<TEdApp>([this](std::string&) {
      auto driver = std::make_unique<THeadlessDriver>(TPoint{80, 25});
      screen = driver.get();
      driver->OnIdle = [this] { Idle(); };
      return std::unique_ptr<TDriver>(std::move(driver));
    });
    // The greeting runs inside Start, at a time when no script is loaded. Idle then finds no step,
    // sees Welcome on the screen and presses Enter, so the call returns with the main screen ready
    // for the first script.
    const TStartup startup = app->Start();
    ASSERT_TRUE(startup.Ok) << startup.Error;
    ASSERT_NE(app->Ions, nullptr);
  }

  // Runs `body` (a list editor, or the main loop) with one step of `script`
  // at each wait for input. The ions must be in name order, and shown one
  // row each, at every wait.
  void Drive(std::vector<std::function<void()>> script, const std::function<void()>& body) {
    // The steps and the index are set before the body runs, because the body returns only when the
    // editor or the main loop has ended. A step left over then means that the program closed
    // earlier than the script expected.
    steps = std::move(script);
    next = 0;
    body();
    EXPECT_EQ(next, steps.size()) << "the script was not used up; the screen:\n"
                                  << screen->Picture();
    // Start relies on an empty script to close the greeting. It also drops steps that were not
    // used and that may refer to locals of the test which are gone by then.
    steps.clear();
    // The last step usually closes the editor, so no further wait checks what it did; this looks
    // at the lists once more.
    ExpectPaired();
  }
  // The ion list editor, opened as the chooser opens it.
  void EditIons(std::vector<std::function<void()>> script) {
    // The list is chosen inside the body, right before the editor opens: a null List goes with the
    // ions, a collection with the comment editor. The call blocks until the editor is closed.
    Drive(std::move(script), [this] {
      ListData.List = nullptr;
      app->EditIons();
    });
  }
  // The caller names the first or the second comments by passing the collection itself; the rest
  // of the path is the same as for the ions.
  void EditComments(TStringCollection* list, std::vector<std::function<void()>> script) {
    Drive(std::move(script), [this, list] {
      ListData.List = list;
      app->EditComments();
    });
  }

  // The heart of the scripts, called by the driver whenever the program has no more input. It
  // checks the lists, then runs one step; with no step left it closes the greeting or ends the
  // process. The guard on app and Ions is for waits that come before the lists are there.
  void Idle() {
    if (app != nullptr && app->Ions != nullptr) ExpectPaired();
    if (next < steps.size()) {
      // The index moves on before the step runs, so a wait reached from within a step would take
      // the next one instead of starting the same step again.
      steps[next++]();
      return;
    }
    if (Shows("Welcome")) {
      Key(kbEnter);
      return;
    }
    // A script that does not end what it started fails the test instead of
    // hanging it.
    ADD_FAILURE() << "the script ended early; the screen:\n" << screen->Picture();
    // abort does not flush the C streams, so the failure text with the picture of the screen could
    // be lost without this. It ends the whole test process, not just this test.
    std::fflush(nullptr);
    std::abort();
  }

  // Two names side by side may be equal, since stored lists can hold twins; only a descending pair
  // fails. Lists of no or one ion skip the loop. The row count is compared only when the list
  // editor is on top and its box is an ion list, because a comment editor has a range of its own
  // and a dialog over the editor makes Editor() null.
  void ExpectPaired() const {
    for (int k = 1; k < app->Ions->Count(); ++k) {
      EXPECT_LE(CompareStr(app->Ions->NameAt(k - 1), app->Ions->NameAt(k)), 0) << "at " << k;
    }
    TListEditDialog* editor = Editor();
    if (editor != nullptr && dynamic_cast<TIonListBox*>(editor->ListBox) != nullptr) {
      EXPECT_EQ(editor->ListBox->Range, app->Ions->Count());
    }
  }

  bool Shows(std::string_view text) const { return app_test::Shows(*screen, text); }
  void Key(uint16_t key) { screen->PushKey(key); }
  void Type(std::string_view text) { screen->PushText(text); }

  // Null while a message box, the ion dialog or the help is on top, or when no editor runs.
  // Focused, EditorFocus and IntoListAt use the result unchecked, so a step may call them only
  // when the editor is the view that runs.
  TListEditDialog* Editor() const {
    // The editor runs modally on the desktop, which shows it as its current
    // view without owning it.
    return dynamic_cast<TListEditDialog*>(Desktop->Current);
  }
  int Focused() const { return Editor()->ListBox->Focused; }
  // Starts the editor on `dataFile` and runs the main loop with `script`;
  // its last step must end the program.
  void Run(const std::string& dataFile, std::vector<std::function<void()>> script) {
    // Unlike EditIons and EditComments, which call an editor directly, this goes through the main
    // loop, so menus, the chooser and the main status line take part. The script usually ends with
    // cmQuit, and with an answer too if changes are unsaved.
    Start(dataFile);
    Drive(std::move(script), [this] { app->Run(); });
  }
  // F2, then list `choice` of the chooser (0 the first comments, 1 the
  // second, 2 the ions), which opens on the last choice.
  void OpenList(int choice) {
    // The chooser opens on the last choice, so the way to the wanted row depends on it. From the
    // ions (2) to the first comments (0) rows is -2: the first loop does nothing and the second
    // sends two Ups. From 1 to 2 it is 1, a single Down. The keys wait in the queue until F2 has
    // opened the box.
    const int rows = choice - ListChoice;
    Key(kbF2);
    for (int i = 0; i < rows; ++i) Key(kbDown);
    for (int i = 0; i < -rows; ++i) Key(kbUp);
    Key(kbEnter);
  }
  // The bottom row of a screen of 25 rows, which is the size Start uses. Tests that resize the
  // screen read row size.y - 1 instead.
  std::string StatusRow() const { return screen->RowText(24); }
  // Whether some row holds `bytes`, CP437 as they are.
  bool ShowsBytes(std::string_view bytes) const {
    // Needed for bytes such as \x8E or the \x10 mark, which have to be compared as the screen
    // stores them. Like StatusRow it expects the 25-row screen.
    for (int y = 0; y < 25; ++y) {
      if (screen->RowText(y).find(bytes) != std::string::npos) return true;
    }
    return false;
  }
  TView* EditorFocus() const { return Editor()->Current; }
  // Into the list, onto item `n`.
  void IntoListAt(int n) {
    // Select moves the focus at once, while the keys are queued: Ctrl-PgUp goes to the first entry
    // whatever was focused before, then n Downs reach item n. A command key pushed after this call
    // is handled once the entry is focused, so both can be sent in one step.
    Editor()->ListBox->Select();
    Key(kbCtrlPgUp);
    for (int i = 0; i < n; ++i) Key(kbDown);
  }
  // Fills the ion dialog (focused on the name) and confirms it.
  void EnterIon(const TField& name, const TField& symbol, const TField& valence,
                bool toggleFlag = false) {
    // Relies on the dialog opening on the name with its text selected, and on Tab selecting the
    // text of the next field. EnterIon(nullopt, nullopt, "2") sends Tab, Tab, Del, 2, Tab, Enter:
    // name and symbol stay, the valence is replaced. An empty string sends just Del. After the
    // third Tab the focus is on the flag, where a space toggles it.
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
  // A step that expects a message box with `text` and closes it.
  std::function<void()> Told(const std::string& text) {
    // The text is captured by value, since the step runs long after the call that made it has
    // returned. Enter presses the default button, so this suits boxes that merely tell something;
    // questions are answered by their own steps.
    return [this, text] {
      EXPECT_TRUE(Shows(text)) << screen->Picture();
      Key(kbEnter);
    };
  }
  std::function<void()> Press(uint16_t key) {
    return [this, key] { Key(key); };
  }

  // The ion dialog on top: which of its fields (0 name, 1 symbol, 2
  // valence, 3 flag) has the focus, and what its record holds.
  static TDialog* IonDialog() { return dynamic_cast<TDialog*>(Desktop->Current); }
  // Views without data, such as labels and buttons, are passed over, so the number counts input
  // fields in the order the dialog holds them. With the focus on a button the loop finds nothing
  // and gives -1.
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
    // GetData fills as many bytes as the dialog's DataSize, and the copy below takes a whole
    // record; the larger of the two sizes keeps both within the buffer.
    std::vector<uint8_t> buffer(std::max(IonDialog()->DataSize(), sizeof(TIonDataRec)));
    IonDialog()->GetData(buffer.data());
    TIonDataRec record;
    std::memcpy(&record, buffer.data(), sizeof record);
    // Joined as name/symbol/valence, so a dialog on Calcium reads Calcium/Ca/2 and one with the
    // name cleared /Ar/1. The flag is left out; tests of the sign look at the screen or at the
    // stored ion.
    return std::string(record.NameText()) + "/" + std::string(record.SymbolText()) + "/" +
           std::to_string(record.ValenceValue());
  }

  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (int k = 0; k < app->Ions->Count(); ++k) names.emplace_back(app->Ions->NameAt(k));
    return names;
  }
  static std::vector<std::string> Items(const TStringCollection& list) {
    std::vector<std::string> items;
    for (int k = 0; k < list.Count(); ++k) items.emplace_back(StrOf(list.At(k)));
    return items;
  }
  // With twins this gives the first one. A name that is not found fails the test but still has to
  // return a reference, so the first ion stands in; the list must therefore not be empty.
  const TIon& IonNamed(const std::string& name) const {
    for (int k = 0; k < app->Ions->Count(); ++k) {
      if (StrOf(app->Ions->At(k)->Name.get()) == name) return *app->Ions->At(k);
    }
    ADD_FAILURE() << "no ion " << name;
    return *app->Ions->At(0);
  }
  // True when the owner, the group and others lack write permission, the state a save leaves the
  // file in. A file that cannot be examined counts as not read-only, so a lost file fails the
  // tests that expect this.
  bool ReadOnly() const {
    struct stat info {};
    return ::stat((folder / "CLUB.DTA").c_str(), &info) == 0 && (info.st_mode & 0222) == 0;
  }
  std::string DataFile() const { return ReadFileBytes(folder / "CLUB.DTA"); }
  // What a save of `content` over `before` leaves: the file is never
  // shortened.
  static std::string Saved(const std::string& content, const std::string& before) {
    // Saves write in place, so a shorter content keeps the tail of the longer file. If 100 bytes
    // are saved over 120, the result is those 100 followed by the last 20 of the old file; 120
    // over 100 is simply the new content.
    return content.size() >= before.size() ? content : content + before.substr(content.size());
  }

  // In the order in which the editor holds them: Add, Edit, Delete, Cancel, Ok. The tests of the
  // layout rely on this to compute the place of a button from its index.
  std::vector<TButton*> EditorButtons() const {
    std::vector<TButton*> buttons;
    for (const auto& view : Editor()->SubViews()) {
      if (auto* button = dynamic_cast<TButton*>(view.get())) buttons.push_back(button);
    }
    return buttons;
  }
  // The editor on a screen of `size`: one cell in from the sides, its
  // buttons inside the frame and apart, the list below them.
  void ExpectEditorFits(TPoint size) const {
    SCOPED_TRACE(std::to_string(size.x) + "x" + std::to_string(size.y));
    TListEditDialog* editor = Editor();
    ASSERT_NE(editor, nullptr);
    // Bounds are relative to the desktop, which starts on screen row 1 below the menu bar. On
    // 80x25 the rectangle is (1, 1, 79, 24): its last row is 23 on the desktop and therefore 24 on
    // the screen, the row of the status line.
    EXPECT_EQ(editor->GetBounds(), TRect(1, 1, size.x - 1, size.y - 1))
        << "one cell in from the sides, the bottom row under the status line";
    // The interior rows above the hidden bottom frame row.
    const TRect shown(1, 1, editor->Size.x - 1, editor->Size.y - 1);
    int below = 0;
    std::vector<TRect> taken;
    for (TButton* button : EditorButtons()) {
      // A rectangle lies inside another exactly when cutting it to the other leaves it unchanged,
      // which is the test made here.
      TRect within = button->GetBounds();
      within.Intersect(shown);
      EXPECT_EQ(within, button->GetBounds()) << button->Title << " inside the frame";
      for (const TRect& other : taken) {
        TRect both = other;
        both.Intersect(button->GetBounds());
        EXPECT_TRUE(both.Empty()) << button->Title << " lies over another button";
      }
      taken.push_back(button->GetBounds());
      // On narrow screens the buttons may take more than one row, so the list has to start at the
      // lowest edge among them and not at a fixed row. On 80x25 that edge is 3 and the list is (1,
      // 3, 77, 22).
      below = std::max(below, button->GetBounds().b.y);
    }
    const TRect list = editor->ListBox->GetBounds();
    EXPECT_EQ(list, TRect(1, below, editor->Size.x - 1, editor->Size.y - 1));
    EXPECT_GE(list.b.y - list.a.y, 2) << "rows of the list to see";
  }

  // Declared before the application so that it is destroyed after it: the folder with ED.REZ and
  // CLUB.DTA still exists while the application goes away.
  app_test::TWorkingFolder folder;
  std::unique_ptr<TEdApp> app;
  // Not owned; the application has the driver. The pointer is set by the factory in Start and is
  // stale once TearDown has reset the application.
  THeadlessDriver* screen = nullptr;
  std::vector<std::function<void()>> steps;
  // The index of the step that the next wait runs. Drive compares it with the number of steps to
  // see whether the script was used up.
  size_t next = 0;
};

// Goes the whole way a teacher goes: chooser, ion editor, ion dialog, Ok, quit. Quitting needs no
// answer because Ok has already saved, so a question at that point would leave the script without
// a step and fail.
TEST_F(ListEditorTest, TheTypicalEventAddsZincAndSavesTheFileReadOnly) {
  Start(ThreeIonFile());
  // Zinc sorts behind Sodium and so becomes the fourth ion. The new file is longer than the old
  // one, so no old bytes stay behind it and the expectation needs no help from Saved.
  const std::string expected =
      IonList({kThreeIons[0], kThreeIons[1], kThreeIons[2], {"Zinc", "Zn", 2, 1}}) + kComments;
  bool zincShown = false;
  Drive({[&] { Key(kbF2); },
         [&] {
           EXPECT_TRUE(Shows("List to edit"));
           Key(kbDown);  // from the second comment list to the ions
           Key(kbEnter);
         },
         [&] {
           EXPECT_TRUE(Shows("Edit Ions"));
           Key(kbAltA);
         },
         [&] { EnterIon("Zinc", "Zn", "2", true); },
         [&] {
           // Searched with its exact blanks, which pins the columns of the name, the symbol and
           // the valence. The flag toggled in the dialog appears as the plus sign.
           zincShown = screen->Picture().find("Zinc         Zn      2+") != std::string::npos;
           EXPECT_EQ(Focused(), 3);
           Key(kbAltO);
         },
         [&] { screen->PushCommand(cmQuit); }},
        [&] { app->Run(); });
  EXPECT_TRUE(zincShown) << "the new ion is shown with its symbol, valence and sign";
  EXPECT_EQ(DataFile(), expected);
  EXPECT_TRUE(ReadOnly());
  EXPECT_FALSE(app->HasUnsavedChanges());
}

// Pins the designed layout on 80x25 for both kinds of editor; the tests of other screen sizes
// check that the editor comes back to it.
TEST_F(ListEditorTest, TheDialogFillsTheScreenWithFiveButtonsAndAThreeColumnList) {
  Start(ThreeIonFile());
  struct {
    bool ions;
    const char* title;
    std::vector<uint16_t> commands;
  } const kinds[] = {
      {true, "Edit Ions", {cmAddIon, cmEditIon, cmDeleteIon, cmCancel, cmOK}},
      {false, "Edit Comments", {cmAddComment, cmEditComment, cmDeleteComment, cmCancel, cmOK}},
  };
  for (const auto& kind : kinds) {
    SCOPED_TRACE(kind.title);
    // One step does the whole inspection, as it reads views and moves the focus directly without
    // queued keys. The Esc at its end closes the editor, which lets Drive finish. The same step
    // serves both kinds because it takes the expected values from the loop variable.
    auto look = [&] {
      TListEditDialog* editor = Editor();
      ASSERT_NE(editor, nullptr);
      EXPECT_EQ(editor->Title, kind.title);
      EXPECT_EQ(editor->GetBounds(), TRect(1, 1, 79, 24))
          << "its bottom row lies under the status line";
      EXPECT_EQ(editor->ListBox->GetBounds(), TRect(1, 3, 77, 22));
      EXPECT_EQ(editor->ListBox->NumCols, 3);
      ASSERT_NE(editor->ListBox->VScrollBar, nullptr);
      std::vector<TButton*> buttons;
      for (const auto& view : editor->SubViews()) {
        if (auto* button = dynamic_cast<TButton*>(view.get())) buttons.push_back(button);
      }
      ASSERT_EQ(buttons.size(), 5U);
      const char* texts[] = {"~A~dd", "~E~dit", "~D~elete", "~C~ancel", "~O~k"};
      for (size_t i = 0; i < buttons.size(); ++i) {
        // The buttons are 10 wide with gaps of 5, so their left edges are 3, 18, 33, 48 and 63.
        // The last one ends at 73, inside the right edge of the interior at 77.
        const int left = 3 + 15 * static_cast<int>(i);
        EXPECT_EQ(buttons[i]->GetBounds(), TRect(left, 1, left + 10, 3));
        EXPECT_EQ(buttons[i]->Title, texts[i]);
        EXPECT_EQ(buttons[i]->Command, kind.commands[i]);
        EXPECT_EQ(buttons[i]->Flags, i == 4 ? bfDefault : bfNormal);
      }
      EXPECT_EQ(editor->Current, buttons[4]) << "Ok has the focus";
      // Tab goes round: the list, Add, Edit, Delete, Cancel, back to Ok.
      std::vector<TView*> order;
      // Six moves make one full round: starting from Ok, the sixth has to arrive at Ok again. A
      // view that wrongly took part in the order, or one that was left out, would shift the rest.
      for (int i = 0; i < 6; ++i) {
        editor->SelectNext(false);
        order.push_back(editor->Current);
      }
      EXPECT_EQ(order, (std::vector<TView*>{editor->ListBox, buttons[0], buttons[1], buttons[2],
                                            buttons[3], buttons[4]}));
      Key(kbEsc);
    };
    if (kind.ions) {
      EditIons({look});
    } else {
      EditComments(app->FirstComments.get(), {look});
    }
  }
}

// Each case starts from the three stored ions, runs its steps in the ion editor and then compares
// the names, the focused row and often a field. The cases end with Cancel, which keeps the changes
// in memory but leaves the file alone, so both can be checked afterwards.
TEST_F(ListEditorTest, IonEntryChangesBothListsAndFocusesTheIon) {
  const std::string incomplete =
      "The valence is invalid or your Ion is not complete and it will not be saved.";
  struct TCase {
    const char* what;
    std::vector<std::function<void()>> script;  // after the editor opens; Esc closes it
    std::vector<std::string> names;
    int focused;
    // Optional; a case that is settled by names and focus leaves it at the empty function, so the
    // loop can call it without a test.
    std::function<void()> check = [] {};
  };
  const std::vector<std::string> unchanged = {"Calcium", "Chloride", "Sodium"};
  const TCase cases[] = {
      {"an add goes to its sorted place",
       {[&] {
          IntoListAt(2);
          Key(kbAltA);
        },
        [&] { EnterIon("Argon", "Ar", "4", true); }},
       {"Argon", "Calcium", "Chloride", "Sodium"},
       0,
       [&] {
         const TIon& argon = IonNamed("Argon");
         EXPECT_EQ(StrOf(argon.Symbol.get()), "Ar");
         EXPECT_EQ(argon.Valence, 4);
         EXPECT_EQ(argon.Flag, 1);
       }},
      {"a name of 12 characters is taken whole",
       {[&] {
          IntoListAt(0);
          Key(kbAltA);
        },
        [&] { EnterIon("Hydrogencarb", "HCO3", "1"); }},
       {"Calcium", "Chloride", "Hydrogencarb", "Sodium"},
       2},
      {"an add of a name already there is refused and focuses it",
       {[&] {
          IntoListAt(0);
          Key(kbAltA);
        },
        [&] { EnterIon("Sodium", "Xx", "3"); },
        Told("An ion named \"Sodium\" is already in the list; edit it to change it."),
        [&] {
          // The refusal has moved the focus of the list to Sodium, but the ion dialog opens again
          // over it with what was typed, so one more Esc is needed to reach the editor.
          EXPECT_EQ(Typed(), "Sodium/Xx/3") << "the dialog is back as typed";
          Key(kbEsc);
        }},
       unchanged,
       2,
       [&] { EXPECT_EQ(StrOf(IonNamed("Sodium").Symbol.get()), "Na"); }},
      {"an edit keeping the name stays in place",
       {[&] {
          IntoListAt(1);
          Key(kbAltE);
        },
        [&] { EnterIon(std::nullopt, std::nullopt, "2"); },
        // Chloride is a known ion: the teacher is asked, and Yes stores it.
        [&] {
          EXPECT_TRUE(Shows("Chloride is usually Cl, valence 1, negative. Store it as entered?"))
              << screen->Picture();
          Key(kbAltY);
        }},
       unchanged,
       1,
       [&] { EXPECT_EQ(IonNamed("Chloride").Valence, 2); }},
      {"an edit confirmed unchanged keeps the flag",
       {[&] {
          IntoListAt(2);
          Key(kbAltE);
        },
        [&] {
          // The confirmed record contains the flag as well. If the check box did not show the
          // stored 1, a plain Enter would turn Sodium into a negative ion.
          EXPECT_TRUE(Shows("[X] Positive ion")) << screen->Picture();
          EnterIon(std::nullopt, std::nullopt, std::nullopt);
        }},
       unchanged,
       2,
       [&] { EXPECT_EQ(IonNamed("Sodium").Flag, 1); }},
      {"a rename moves the ion to its sorted place",
       {[&] {
          IntoListAt(0);
          Key(kbAltE);
        },
        [&] { EnterIon("Zinc", "Zn", std::nullopt); }},
       {"Chloride", "Sodium", "Zinc"},
       2,
       [&] { EXPECT_EQ(IonNamed("Zinc").Valence, 2); }},
      {"a rename onto another ion is refused",
       {[&] {
          IntoListAt(0);
          Key(kbAltE);
        },
        [&] { EnterIon("Sodium", std::nullopt, std::nullopt); },
        Told("An ion named \"Sodium\" is already in the list."), Press(kbEsc)},
       unchanged,
       0,
       [&] { EXPECT_EQ(StrOf(IonNamed("Calcium").Symbol.get()), "Ca"); }},
      {"a cancelled edit changes nothing",
       {[&] {
          IntoListAt(1);
          Key(kbAltE);
        },
        [&] {
          // The name is selected when the dialog opens, so typing replaces it; Esc must then drop
          // that text and not store it.
          Type("Xenon");
          Key(kbEsc);
        }},
       unchanged,
       1},
      {"a delete removes the ion and its name",
       {[&] {
         // Index 1 keeps the focus, which is now Sodium, as it moved up into the place of
         // Chloride.
         IntoListAt(1);
         Key(kbAltD);
       }},
       {"Calcium", "Sodium"},
       1},
      {"deleting the last item focuses the new last one",
       {[&] {
         // Index 2 no longer exists after the delete, so the focus has to fall back to 1.
         IntoListAt(2);
         Key(kbAltD);
       }},
       {"Calcium", "Chloride"},
       1},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.what);
    // A fresh application per case, because the lists and their undo history live as long as the
    // application and a change of one case would show in the next.
    TearDown();
    SetUp();
    Start(ThreeIonFile());
    std::vector<std::function<void()>> script = c.script;
    // Added to a copy of the script, as the table is constant. It runs at the first wait after the
    // case's own keys are handled, the earliest moment at which the focus is final.
    script.push_back([&] {
      EXPECT_EQ(Focused(), c.focused);
      Key(kbEsc);
    });
    EditIons(script);
    EXPECT_EQ(Names(), c.names);
    c.check();
    EXPECT_EQ(DataFile(), ThreeIonFile()) << "Cancel writes nothing";
  }

  // Entries that fail the checks change nothing, whether added or edited.
  TearDown();
  SetUp();
  Start(ThreeIonFile());
  // Valences must lie within 1 to 4: 0 and 5 are the nearest values outside, 32767 the largest
  // that 16 signed bits hold. The last two entries leave out the name and the symbol.
  struct {
    TField name, symbol, valence;
  } const refused[] = {
      {"Argon", "Ar", "0"}, {"Argon", "Ar", "5"}, {"Argon", "Ar", "32767"},
      {"", "Ar", "1"},      {"Argon", "", "1"},
  };
  for (const auto& entry : refused) {
    // The ten combinations share one application and one list, so something stored by a refused
    // entry would still be seen by the combinations after it.
    for (uint16_t command : {kbAltA, kbAltE}) {
      SCOPED_TRACE(*entry.name + "/" + *entry.symbol + "/" + *entry.valence);
      EditIons({[&] {
                  IntoListAt(1);
                  Key(command);
                },
                [&] { EnterIon(entry.name, entry.symbol, entry.valence); }, Told(incomplete),
                Press(kbEsc),  // the dialog is back; Cancel leaves the ion as it was
                [&] {
                  EXPECT_EQ(Focused(), 1);
                  Key(kbEsc);
                }});
      EXPECT_EQ(Names(), unchanged);
      EXPECT_EQ(IonNamed("Chloride").Valence, 1);
    }
  }
}

// The dialog that comes back must be usable as it stands: the step after the message corrects just
// the focused field and confirms, and the ion has to be stored by that alone. A wrong field in
// focus would put the correction in the wrong place and show up in the names or as a second
// refusal.
TEST_F(ListEditorTest, ARefusedIonComesBackAsTypedWithTheFieldAtFaultFocused) {
  const std::string incomplete =
      "The valence is invalid or your Ion is not complete and it will not be saved.";
  struct {
    const char* what;
    uint16_t command;  // on Calcium
    TField name, symbol, valence;
    // A table with the message, the text that the dialog must still hold and the number of the
    // focused field, counted as in FocusedField. All commands act on Calcium, the first row.
    std::string told;
    std::string typed;  // what the dialog holds when it comes back
    int field;          // the field focused then
    const char* correction;
    std::vector<std::string> names;
  } const cases[] = {
      {"a valence above 4",
       kbAltA,
       "Argon",
       "Ar",
       "5",
       incomplete,
       "Argon/Ar/5",
       2,
       "4",
       {"Argon", "Calcium", "Chloride", "Sodium"}},
      {"a valence of 0",
       kbAltE,
       std::nullopt,
       std::nullopt,
       "0",
       incomplete,
       "Calcium/Ca/0",
       2,
       "2",
       {"Calcium", "Chloride", "Sodium"}},
      {"no name",
       kbAltA,
       "",
       "Ar",
       "1",
       incomplete,
       "/Ar/1",
       0,
       "Argon",
       {"Argon", "Calcium", "Chloride", "Sodium"}},
      {"no symbol",
       kbAltE,
       "Calcite",
       "",
       "1",
       incomplete,
       "Calcite//1",
       1,
       "Cc",
       {"Calcite", "Chloride", "Sodium"}},
      {"the name of another ion",
       kbAltE,
       "Sodium",
       std::nullopt,
       std::nullopt,
       "An ion named \"Sodium\" is already in the list.",
       "Sodium/Ca/2",
       0,
       "Calcite",
       {"Calcite", "Chloride", "Sodium"}},
      {"an ion already there",
       kbAltA,
       "Sodium",
       "Xx",
       "3",
       "An ion named \"Sodium\" is already in the list; edit it to change it.",
       "Sodium/Xx/3",
       0,
       "Pyrite",
       {"Calcium", "Chloride", "Pyrite", "Sodium"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TearDown();
    SetUp();
    Start(ThreeIonFile());
    EditIons({[&] {
                IntoListAt(0);
                Key(c.command);
              },
              [&] { EnterIon(c.name, c.symbol, c.valence); }, Told(c.told),
              [&] {
                EXPECT_EQ(Typed(), c.typed);
                EXPECT_EQ(FocusedField(), c.field);
                Key(kbDel);  // the focused field's text is selected
                Type(c.correction);
                Key(kbEnter);
              },
              [&] {
                // Symbol is a label of the ion dialog, so its absence means that the dialog has
                // closed and the correction was accepted.
                EXPECT_FALSE(Shows("Symbol")) << "stored: " << screen->Picture();
                Key(kbAltO);
              }});
    EXPECT_EQ(Names(), c.names);
  }

  // Cancel on the dialog that came back leaves the lists and the file as
  // they were.
  TearDown();
  SetUp();
  Start(ThreeIonFile());
  // This entry is wrong twice: the name belongs to another ion and the valence 9 is out of range.
  // The message and the focus on field 2 show that the valence is judged before the duplicate
  // name.
  EditIons({[&] {
              IntoListAt(1);
              Key(kbAltE);
            },
            [&] { EnterIon("Sodium", "Xx", "9"); }, Told(incomplete),
            [&] {
              EXPECT_EQ(FocusedField(), 2);
              Key(kbEsc);
            },
            [&] {
              EXPECT_EQ(Focused(), 1);
              Key(kbAltO);
            }});
  EXPECT_EQ(DataFile(), ThreeIonFile());
}

// Makes an addition, an edit with a new name and a deletion, then takes them back in reverse
// order. The names go from Calcium, Chloride, Sodium by way of Zinc added and Chloride turned into
// Argon to Argon, Calcium, Zinc, and the same way back.
TEST_F(ListEditorTest, AltBackspaceUndoesEveryChangeAndTellsWhich) {
  Start(ThreeIonFile());
  auto note = [] { return StatusLine->Note(); };
  EditIons(
      {[&] {
         IntoListAt(0);
         Key(kbAltA);
       },
       [&] { EnterIon("Zinc", "Zn", "2", true); },
       [&] {
         IntoListAt(1);
         Key(kbAltE);
       },
       [&] { EnterIon("Argon", "Ar", "3"); },
       [&] {
         IntoListAt(2);
         Key(kbAltD);
       },
       [&] {
         EXPECT_EQ(Names(), (std::vector<std::string>{"Argon", "Calcium", "Zinc"}));
         EXPECT_EQ(note(), "Sodium deleted. Alt-Backspace brings it back.");
         EXPECT_NE(StatusRow().find(" Sodium deleted. Alt-Backspace brings it back. "),
                   std::string::npos)
             << StatusRow();
         Key(kbAltBack);
       },
       [&] {
         EXPECT_EQ(Names(), (std::vector<std::string>{"Argon", "Calcium", "Sodium", "Zinc"}));
         EXPECT_EQ(Focused(), 2) << "the deleted ion";
         EXPECT_EQ(note(), "Sodium is back.");
         // Moves the focus off its present view before the next undo, to show that Alt-Backspace
         // belongs to the editor as a whole and not to the list box.
         Editor()->SelectNext(false);  // whatever has the focus
         Key(kbAltBack);
       },
       [&] {
         EXPECT_EQ(Names(), (std::vector<std::string>{"Calcium", "Chloride", "Sodium", "Zinc"}));
         // Argon was at index 0; under its old name the ion belongs at index 1, so the undo has to
         // move it and take the focus along.
         EXPECT_EQ(Focused(), 1) << "the edited ion as it was";
         EXPECT_EQ(note(), "The edit of Chloride is undone.");
         Key(kbAltBack);
       },
       [&] {
         EXPECT_EQ(Names(), (std::vector<std::string>{"Calcium", "Chloride", "Sodium"}));
         EXPECT_EQ(note(), "The addition of Zinc is undone.");
         // The history is empty now. Both keys are queued together, and the next step finds the
         // list unchanged after them.
         Key(kbAltBack);  // nothing more to undo
         Key(kbCtrlZ);    // not the undo key
       },
       [&] {
         EXPECT_EQ(Names(), (std::vector<std::string>{"Calcium", "Chloride", "Sodium"}));
         Key(kbAltO);
       }});
  EXPECT_EQ(DataFile(), ThreeIonFile()) << "the ions as they were, byte for byte";
}

// The history of each list lasts from its reading to the end of the run:
// an editor closed by Cancel or by Ok and opened again still undoes what
// the one before did, and the next Ok saves what the undo brought back.
TEST_F(ListEditorTest, UndoReachesBackPastTheEditorsClosedBeforeUntilTheProgramEnds) {
  // Two editors each delete one ion, the first closed by Cancel, the second by Ok. The third then
  // undoes both in reverse order, across the save in between.
  Start(ThreeIonFile());
  const std::string before = DataFile();
  EditIons({[&] {
              IntoListAt(0);
              Key(kbAltD);
            },
            Press(kbEsc)});
  EditIons({[&] {
              // Calcium is already gone from memory although the first editor was cancelled, so
              // Sodium is at index 1 here and not at 2.
              IntoListAt(1);  // Sodium
              Key(kbAltD);
            },
            Press(kbAltO)});
  // Only Chloride is left, which makes the content shorter than the file, so Saved adds the tail
  // of the old bytes.
  EXPECT_EQ(DataFile(), Saved(IonList({kThreeIons[1]}) + kComments, before));
  // Another list's history is its own: nothing to undo there.
  EditComments(app->SecondComments.get(), {Press(kbAltBack), [&] {
                                             EXPECT_EQ(StatusLine->Note(), "Nothing to undo.");
                                             Key(kbEsc);
                                           }});
  EditIons({Press(kbAltBack),
            [&] {
              EXPECT_EQ(StatusLine->Note(), "Sodium is back.");
              // The undo brings the list back towards what was first read, yet it now differs from
              // what was saved last, and that is what counts.
              EXPECT_TRUE(app->HasUnsavedChanges()) << "undone after the save";
              Key(kbAltBack);
            },
            [&] {
              EXPECT_EQ(StatusLine->Note(), "Calcium is back.");
              EXPECT_EQ(Focused(), 0);
              Key(kbAltBack);
            },
            [&] {
              EXPECT_EQ(StatusLine->Note(), "Nothing to undo.");
              Key(kbAltO);
            }});
  EXPECT_EQ(Names(), (std::vector<std::string>{"Calcium", "Chloride", "Sodium"}));
  EXPECT_EQ(DataFile(), Saved(ThreeIonFile(), before)) << "the next Ok saves the undo";
  EXPECT_FALSE(app->HasUnsavedChanges());
}

// A list changed past its editors (which only a fault could do) no longer
// stands as its history left it: undo then takes out nothing, rather than
// another entry than the one the change put in.
TEST_F(ListEditorTest, UndoTakesOutNothingFromAListChangedPastItsHistory) {
  Start(ThreeIonFile());
  EditComments(app->FirstComments.get(), {Press(kbAltA),
                                          [&] {
                                            Type("Fine");
                                            Key(kbEnter);
                                          },
                                          Press(kbEsc)});
  // Fine sorts to index 0. The test then removes it directly from the collection, so the history
  // still says that index 0 holds the added comment while Good stands there now; an undo by index
  // alone would delete Good.
  ASSERT_EQ(Items(*app->FirstComments), (std::vector<std::string>{"Fine", "Good", "Well done!"}));
  (void)app->FirstComments->AtDelete(0);
  EditComments(
      app->FirstComments.get(),
      {Press(kbAltBack),
       [&] {
         EXPECT_EQ(StatusLine->Note(),
                   "The list was changed past its undo history: nothing was undone.");
         EXPECT_EQ(Items(*app->FirstComments), (std::vector<std::string>{"Good", "Well done!"}));
         Key(kbAltBack);
       },
       [&] {
         // The refused undo also clears the history, since older steps cannot be matched with the
         // list either.
         EXPECT_EQ(StatusLine->Note(), "Nothing to undo.") << "the history is dropped";
         Key(kbEsc);
       }});
}

// An edit confirmed as it was is no step of the history, so Alt-Backspace
// takes back the change before it; a change of any one field, the sign
// alone included, is one.
TEST_F(ListEditorTest, AnIonEditThatChangesNothingIsNoUndoStep) {
  // Sodium is deleted before Alpha is edited, which gives the history a known earlier step. One
  // Alt-Backspace then tells the cases apart: if the edit was a step, it is undone and Sodium
  // stays away; if not, Sodium comes back.
  struct {
    const char* edit;
    TField valence;
    bool toggleFlag;
    bool isAStep;
  } const cases[] = {
      {"nothing changed", std::nullopt, false, false},
      {"the valence typed as it was", "2", false, false},
      {"only the sign", std::nullopt, true, true},
      {"only the valence", "3", false, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.edit);
    TearDown();
    SetUp();
    // An ion the reference of school ions does not know, so that no
    // question comes between.
    Start(IonList({{"Alpha", "Ax", 2, 1}, {"Sodium", "Na", 1, 1}}) + kComments);
    EditIons({[&] {
                IntoListAt(1);  // Sodium, deleted first
                Key(kbAltD);
              },
              [&] {
                IntoListAt(0);  // Alpha, Ax 2+
                Key(kbAltE);
              },
              [&] { EnterIon(std::nullopt, std::nullopt, c.valence, c.toggleFlag); },
              [&] {
                EXPECT_EQ(app->Ions->Count(), 1);
                Key(kbAltBack);
              },
              [&] {
                // These values hold in every case of the table: either the edit was undone or it
                // had changed nothing. The note and the count below are what separate the two.
                const TIon& alpha = IonNamed("Alpha");
                EXPECT_EQ(alpha.Valence, 2);
                EXPECT_EQ(alpha.Flag, 1);
                EXPECT_EQ(StatusLine->Note(),
                          c.isAStep ? "The edit of Alpha is undone." : "Sodium is back.");
                EXPECT_EQ(app->Ions->Count(), c.isAStep ? 1 : 2);
                Key(kbEsc);
              }});
  }
}

TEST_F(ListEditorTest, UndoPutsTwinsBackInTheirPlacesAndKeepsTheSixtyIonRule) {
  // The two Irons differ in their valence alone, so a sort by name cannot tell them apart. The
  // history has to remember the index to put the 3+ ion back behind the 2+ one.
  const std::vector<Ion> twins = {{"Iron", "Fe", 2, 1}, {"Iron", "Fe", 3, 1}, {"Zinc", "Zn", 2, 1}};
  Start(IonList(twins) + kComments);
  EditIons({[&] {
              IntoListAt(1);
              Key(kbAltD);
            },
            [&] {
              IntoListAt(0);
              Key(kbAltE);
            },
            [&] { EnterIon(std::nullopt, std::nullopt, "1"); },
            [&] {
              // Both undos are handled before the next step. The first restores the valence of the
              // first Iron, the second brings back the deleted one, whose index 1 then has the
              // focus.
              Key(kbAltBack);
              Key(kbAltBack);
            },
            [&] {
              EXPECT_EQ(Focused(), 1);
              Key(kbAltO);
            }});
  EXPECT_EQ(DataFile(), IonList(twins) + kComments);

  std::vector<Ion> sixty;
  for (int i = 0; i < 60; ++i) sixty.push_back({"Ion" + std::to_string(100 + i), "X", 1, 1});
  TearDown();
  SetUp();
  // The limit of 70 leaves room for more, so it is the rule of 60 ions that disables Add here and
  // not a full collection.
  Start(IonList(sixty, 70, 10) + kComments);
  EditIons({[&] {
              EXPECT_FALSE(CommandEnabled(cmAddIon));
              Key(kbAltD);
            },
            [&] {
              // The delete leaves 59 ions, which enables Add; the undo makes 60 again and has to
              // disable it, just as adding the 60th ion would.
              EXPECT_TRUE(CommandEnabled(cmAddIon));
              Key(kbAltBack);
            },
            [&] {
              EXPECT_FALSE(CommandEnabled(cmAddIon)) << "60 ions again";
              Key(kbEsc);
            }});
  EXPECT_EQ(app->Ions->Count(), 60);
}

TEST_F(ListEditorTest, AltBackspaceUndoesCommentChanges) {
  // With Fine added, the second Good is at index 3. Its edit to Bat moves it to index 1, and
  // deleting Bad leaves Bat, Fine, Good, Zed. The undos run back through these states; after the
  // second one the restored Good must be at 3 again, behind its twin.
  const std::vector<std::string> stored = {"Bad", "Good", "Good", "Zed"};
  const std::vector<std::string> changed = {"Bat", "Fine", "Good", "Zed"};
  Start(IonList({}) + StringList(stored) + StringList({}));
  EditComments(app->FirstComments.get(),
               {Press(kbAltA),
                [&] {
                  Type("Fine");
                  Key(kbEnter);
                },
                [&] {
                  IntoListAt(3);  // the second Good
                  Key(kbAltE);
                },
                [&] {
                  Key(kbDel);
                  Type("Bat");
                  Key(kbEnter);
                },
                [&] {
                  IntoListAt(0);
                  Key(kbAltD);
                },
                [&] {
                  EXPECT_EQ(Items(*app->FirstComments), changed);
                  EXPECT_EQ(StatusLine->Note(), "\"Bad\" deleted. Alt-Backspace brings it back.");
                  Key(kbAltBack);
                },
                [&] {
                  EXPECT_EQ(StatusLine->Note(), "\"Bad\" is back.");
                  Key(kbAltBack);
                },
                [&] {
                  EXPECT_EQ(Focused(), 3) << "the Good restored";
                  EXPECT_EQ(StatusLine->Note(), "The edit of \"Good\" is undone.");
                  Key(kbAltBack);
                },
                [&] {
                  EXPECT_EQ(Items(*app->FirstComments), stored);
                  EXPECT_EQ(StatusLine->Note(), "The addition of \"Fine\" is undone.");
                  Key(kbAltBack);  // nothing left
                },
                [&] {
                  EXPECT_EQ(Items(*app->FirstComments), stored);
                  EXPECT_NE(StatusRow().find("Nothing to undo."), std::string::npos) << StatusRow();
                  Key(kbDown);
                },
                [&] {
                  EXPECT_EQ(StatusRow().find("Nothing to undo."), std::string::npos)
                      << "until the next key";
                  Key(kbAltO);
                }});
  EXPECT_EQ(DataFile(), IonList({}) + StringList(stored) + StringList({}));
}

TEST_F(ListEditorTest, TheValenceColumnShowsTheWholeStoredValue) {
  // The largest and the smallest 16-bit value, and 300, which does not fit in one byte. A minus
  // sign of the number and the sign of the ion can stand together: -32768 with flag 0 is shown as
  // -32768-.
  Start(IonList({{"Big", "B", 32767, 1}, {"Low", "L", -32768, 0}, {"Mid", "M", 300, 1}}) +
        kComments);
  EditIons({[&] {
    for (const char* shown : {"Big B 32767+", "Low L -32768-", "Mid M 300+"})
      EXPECT_TRUE(Shows(shown)) << shown << "\n" << screen->Picture();
    Key(kbEsc);
  }});
}

TEST_F(ListEditorTest, AMissingIonDialogIsReportedAndChangesNothing) {
  // Done before Start, so the application works with a resource file that has everything but the
  // ion dialog. Add and Edit both need it; each reports the lack by its key and returns to the
  // editor, which goes on running.
  std::filesystem::remove(folder / "ED.REZ");
  ASSERT_TRUE(app_test::WriteResourcesWithout(folder / "ED.REZ", {kIonDataDialogKey}));
  Start(ThreeIonFile());
  EditIons({Press(kbAltA), Told("ED.REZ lacks the resource \"IonDataDialog\"."), Press(kbAltE),
            Told("ED.REZ lacks the resource \"IonDataDialog\"."), Press(kbEsc)});
  EXPECT_EQ(Names(), (std::vector<std::string>{"Calcium", "Chloride", "Sodium"}));
}

TEST_F(ListEditorTest, AStoredNameLongerThanTwelveIsCutWhenTheIonIsEdited) {
  // The stored name has 17 characters and the symbol 8, more than the fields take. Opening the
  // dialog cuts them to 12 and 7, so confirming without typing already changes the ion, to
  // Hydrogencarb and HCO3lon.
  Start(IonList({{"Hydrogencarbonate", "HCO3long", 1, 0}}) + kComments);
  EditIons({[&] { Key(kbAltE); },
            [&] {
              // The blank behind the name matters: it shows that the text ends after 12
              // characters, where the stored name would go on with another letter.
              EXPECT_NE(screen->Picture().find("Hydrogencarb "), std::string::npos);
              EnterIon(std::nullopt, std::nullopt, std::nullopt);
            },
            Press(kbEsc)});
  EXPECT_EQ(Names(), (std::vector<std::string>{"Hydrogencarb"}));
  EXPECT_EQ(StrOf(app->Ions->At(0)->Symbol.get()), "HCO3lon");
}

TEST_F(ListEditorTest, TwinIonsOfAStoredListStayInTheirPlacesAndAreSaved) {
  // A stored list with two equal names, whether or not it admits them.
  for (const int duplicates : {0, 1}) {
    // The flag of the stored collection says whether it admits equal entries. The ion editor must
    // behave the same for both values: it keeps twins that are there and refuses a further one.
    SCOPED_TRACE(duplicates);
    TearDown();
    SetUp();
    const std::vector<Ion> twins = {
        {"Iron", "Fe", 2, 1}, {"Iron", "Fe", 3, 1}, {"Zinc", "Zn", 2, 1}};
    Start(IonList(twins, 10, 5, duplicates) + kComments);
    EditIons({// The second Iron confirmed unchanged, then with a new valence:
              // it stays where it was.
              [&] {
                IntoListAt(1);
                Key(kbAltE);
              },
              [&] { EnterIon(std::nullopt, std::nullopt, std::nullopt); },
              [&] {
                EXPECT_EQ(Focused(), 1);
                // The sign and valence identify the second Iron; with the focus on index 1 this
                // shows that confirming it did not swap it with its twin.
                EXPECT_TRUE(Shows("Iron Fe 3+"));
                Key(kbAltE);
              },
              [&] { EnterIon(std::nullopt, std::nullopt, "4"); },
              // A third Iron is not added.
              [&] {
                EXPECT_EQ(Focused(), 1);
                IntoListAt(2);
                Key(kbAltA);
              },
              [&] { EnterIon("Iron", "Fe", "1"); },
              Told("An ion named \"Iron\" is already in the list; edit it to change it."),
              Press(kbEsc),
              // Zinc cannot become a third Iron either.
              [&] {
                IntoListAt(2);
                Key(kbAltE);
              },
              [&] { EnterIon("Iron", std::nullopt, std::nullopt); },
              Told("An ion named \"Iron\" is already in the list."), Press(kbEsc), Press(kbAltO)});
    EXPECT_EQ(Names(), (std::vector<std::string>{"Iron", "Iron", "Zinc"}));
    // Exactly one field differs from the stored list, the valence of the second Iron from 3 to 4.
    // The head values 10, 5 and the duplicates flag are written back as they were read.
    EXPECT_EQ(DataFile(),
              IonList({twins[0], {"Iron", "Fe", 4, 1}, twins[2]}, 10, 5, duplicates) + kComments);
  }
}

TEST_F(ListEditorTest, TwinCommentsOfAStoredListStayInTheirPlaces) {
  // Good stands at indexes 1, 2 and 3. Confirming the middle one unchanged must leave the focus at
  // 2, while a refused addition moves it to 1, the first of the equal comments.
  const std::vector<std::string> stored = {"Bad", "Good", "Good", "Good", "Zed"};
  Start(IonList({}) + StringList(stored) + StringList({}));
  EditComments(app->FirstComments.get(), {[&] {
                                            IntoListAt(2);
                                            Key(kbAltE);
                                          },
                                          Press(kbEnter),  // unchanged
                                          [&] {
                                            EXPECT_EQ(Focused(), 2);
                                            Key(kbAltA);
                                          },
                                          [&] {
                                            Type("Good");
                                            Key(kbEnter);
                                          },
                                          Told("This comment is already in the list."),
                                          [&] {
                                            EXPECT_TRUE(Shows("New Comment Good"))
                                                << "the box is back with the text";
                                            Key(kbEsc);
                                          },
                                          [&] {
                                            EXPECT_EQ(Focused(), 1) << "the equal comment";
                                            Key(kbAltO);
                                          }});
  EXPECT_EQ(Items(*app->FirstComments), stored);
  EXPECT_EQ(DataFile(), IonList({}) + StringList(stored) + StringList({}));
}

TEST_F(ListEditorTest, AddIsDisabledAtSixtyIonsAndEnabledByADelete) {
  // The limit of 70 lies above the counts used here, so the list is not full in the sense of the
  // collection and Add depends on the number of ions alone.
  auto ions = [](int count) {
    std::vector<Ion> list;
    for (int i = 0; i < count; ++i) list.push_back({"Ion" + std::to_string(100 + i), "X", 1, 1});
    return IonList(list, 70, 10) + kComments;
  };
  // One count on each side of 60 and 60 itself. The state has to be right as soon as the editor
  // opens, before any change is made.
  struct {
    int count;
    bool enabled;
  } const opened[] = {{59, true}, {60, false}, {61, true}};
  for (const auto& c : opened) {
    SCOPED_TRACE(c.count);
    TearDown();
    SetUp();
    Start(ions(c.count));
    EditIons({[&] {
      EXPECT_EQ(CommandEnabled(cmAddIon), c.enabled);
      Key(kbEsc);
    }});
  }

  TearDown();
  SetUp();
  Start(ions(59));
  EditIons({[&] { Key(kbAltA); }, [&] { EnterIon("Zinc", "Zn", "2", true); },
            [&] {
              EXPECT_FALSE(CommandEnabled(cmAddIon)) << "the 60th ion closes the list";
              // Were Add still active, this key would open the ion dialog and the Alt-E behind it
              // would go there. The next step edits the focused ion, Zinc, which keeps the count
              // at 60.
              Key(kbAltA);  // does nothing now
              Key(kbAltE);  // an edit at 60 leaves Add disabled
            },
            [&] { EnterIon(std::nullopt, "Zn", std::nullopt); },
            [&] {
              EXPECT_FALSE(CommandEnabled(cmAddIon));
              Key(kbAltD);
            },
            [&] {
              EXPECT_TRUE(CommandEnabled(cmAddIon));
              Key(kbEsc);
            }});
  EXPECT_EQ(app->Ions->Count(), 59);
  EditIons({[&] {
    EXPECT_TRUE(CommandEnabled(cmAddIon)) << "the state lasts to the next opening";
    Key(kbEsc);
  }});
}

TEST_F(ListEditorTest, EmptyListsTakeAnAddAndIgnoreEditAndDelete) {
  // On an empty list no entry has the focus, so Edit and Delete have nothing to act on and must
  // open no dialog. Both keys are sent in one step and checked in the next.
  Start(IonList({}) + StringList({}) + StringList({}));
  EditIons({[&] {
              Key(kbAltE);
              Key(kbAltD);
            },
            [&] {
              EXPECT_FALSE(Shows("Symbol")) << "no ion dialog";
              Key(kbAltA);
            },
            [&] { EnterIon("Zinc", "Zn", "2", true); }, Press(kbEsc)});
  EXPECT_EQ(Names(), (std::vector<std::string>{"Zinc"}));

  EditComments(app->FirstComments.get(), {[&] {
                                            Key(kbAltE);
                                            Key(kbAltD);
                                          },
                                          [&] {
                                            EXPECT_FALSE(Shows("New Comment"));
                                            Key(kbAltA);
                                          },
                                          [&] {
                                            Type("Well done!");
                                            Key(kbEnter);
                                          },
                                          [&] {
                                            // Deleting the only entry brings the list back to the
                                            // empty state, in which the box shows a text in place
                                            // of rows.
                                            Key(kbAltD);  // the only item
                                          },
                                          [&] {
                                            EXPECT_TRUE(Shows("<empty>"));
                                            Key(kbEsc);
                                          }});
  EXPECT_EQ(app->FirstComments->Count(), 0);
}

TEST_F(ListEditorTest, CommentEntryKeepsTheListSortedAndFocusesTheComment) {
  // The second comment list is edited and the first one is compared afterwards, to show that the
  // change reached the right collection. The table gives the item, the command, the text and the
  // expected list and focus.
  struct TCase {
    const char* what;
    int duplicates;
    int item;          // the focused comment, for Edit
    uint16_t command;  // kbAltA or kbAltE
    TField text;       // typed over the offered text; nullopt keeps it
    std::vector<std::string> comments;
    int focused;
  };
  // The list holds "Bravo", "Delta", "Echo".
  const TCase cases[] = {
      {"a new comment goes to its sorted place",
       0,
       0,
       kbAltA,
       "Charlie",
       {"Bravo", "Charlie", "Delta", "Echo"},
       1},

      {"with duplicates an equal comment goes beside it",
       1,
       0,
       kbAltA,
       "Delta",
       {"Bravo", "Delta", "Delta", "Echo"},
       1},
      {"an empty text adds nothing", 0, 2, kbAltA, "", {"Bravo", "Delta", "Echo"}, 2},
      {"an edit moves the comment to its sorted place",
       0,
       0,
       kbAltE,
       "Foxtrot",
       {"Delta", "Echo", "Foxtrot"},
       2},
      {"an edit confirmed unchanged keeps the list",
       0,
       1,
       kbAltE,
       std::nullopt,
       {"Bravo", "Delta", "Echo"},
       1},
      {"clearing a comment keeps it", 0, 1, kbAltE, "", {"Bravo", "Delta", "Echo"}, 1},
      {"at most 35 characters are typed",
       0,
       0,
       kbAltA,
       std::string(40, 'x'),
       {"Bravo", "Delta", "Echo", std::string(35, 'x')},
       3},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.what);
    TearDown();
    SetUp();
    // The duplicates flag of the edited list comes from the case: with 1 an equal Delta is
    // accepted and focused at index 1, the place of the first of the two.
    Start(IonList({}) + StringList({"Good"}) +
          StringList({"Bravo", "Delta", "Echo"}, 10, 5, c.duplicates));
    EditComments(app->SecondComments.get(), {[&] {
                                               IntoListAt(c.item);
                                               Key(c.command);
                                             },
                                             [&] {
                                               EXPECT_TRUE(Shows("New Comment"));
                                               if (c.text) {
                                                 // An edit offers the stored text selected, so Del
                                                 // empties it first. For an addition the box is empty
                                                 // and Del changes nothing, which lets one step serve
                                                 // both commands.
                                                 Key(kbDel);
                                                 Type(*c.text);
                                               }
                                               Key(kbEnter);
                                             },
                                             [&] {
                                               EXPECT_EQ(Focused(), c.focused);
                                               Key(kbEsc);
                                             }});
    EXPECT_EQ(Items(*app->SecondComments), c.comments);
    EXPECT_EQ(Items(*app->FirstComments), (std::vector<std::string>{"Good"}));
  }

  // Cancel changes nothing.
  EditComments(app->SecondComments.get(), {[&] { Key(kbAltA); },
                                           [&] {
                                             Type("Alpha");
                                             Key(kbEsc);
                                           },
                                           Press(kbEsc)});
  // The application of the last case still runs, whose list holds four comments after its
  // addition. A different last case in the table would change this number.
  EXPECT_EQ(app->SecondComments->Count(), 4);
}

TEST_F(ListEditorTest, AStoredCommentLongerThanTheLimitIsOfferedWhole) {
  // New comments take at most 35 characters, but a stored one of 50 gets a field that holds all of
  // it. After End and Backspace 49 are left, so of the two letters typed one is accepted, giving
  // 49 w and one z.
  const std::string stored(50, 'w');
  Start(IonList({}) + StringList({stored}) + StringList({}));
  EditComments(app->FirstComments.get(), {[&] { Key(kbAltE); },
                                          [&] {
                                            Key(kbEnd);
                                            Key(kbBack);
                                            Type("zz");  // only one fits
                                            Key(kbEnter);
                                          },
                                          Press(kbEsc)});
  const std::vector<std::string> expected(1, std::string(49, 'w') + "z");
  EXPECT_EQ(Items(*app->FirstComments), expected);
}

TEST_F(ListEditorTest, AFullListThatCannotGrowTakesNothing) {
  // Lists whose Delta is 0 and whose Count is their Limit.
  Start(IonList({{"Calcium", "Ca", 2, 1}}, 1, 0) + StringList({"Good"}, 1, 0) + StringList({}));
  // The script ends with Esc, so the file must stay the same even though the edit to Copper did
  // change the list in memory.
  const std::string before = DataFile();
  // Said when Add is chosen, before any typing.
  EditIons({Press(kbAltA), Told("The list is full."), [&] { Key(kbAltE); },
            [&] { EnterIon("Copper", "Cu", "2"); },  // an edit still works
            Press(kbEsc)});
  EXPECT_EQ(Names(), (std::vector<std::string>{"Copper"}));
  // An edit replaces the entry and keeps the count at 1. The limit shows that the collection was
  // not enlarged on the way.
  EXPECT_EQ(app->Ions->Collection().Limit, 1);
  EditComments(app->FirstComments.get(), {Press(kbAltA), Told("The list is full."), Press(kbEsc)});
  EXPECT_EQ(Items(*app->FirstComments), (std::vector<std::string>{"Good"}));
  EXPECT_EQ(DataFile(), before);

  // An empty list that cannot grow is full as well.
  TearDown();
  SetUp();
  // With a limit and a delta of 0 there is no room for a first entry, so an empty list has to give
  // the same answer as a full one.
  Start(IonList({}, 0, 0) + StringList({}, 0, 0) + StringList({}));
  EditIons({Press(kbAltA), Told("The list is full."), Press(kbEsc)});
  EditComments(app->FirstComments.get(), {Press(kbAltA), Told("The list is full."), Press(kbEsc)});
  EXPECT_EQ(app->Ions->Count(), 0);
}

TEST_F(ListEditorTest, CancelKeepsTheChangesInMemoryAndTheNextOkWritesThem) {
  Start(ThreeIonFile());
  const std::string before = DataFile();
  EditIons({[&] {
              IntoListAt(0);
              Key(kbAltD);
            },
            [&] {
              // Column 3 of the frame's top row holds the middle of the close icon: the corner is
              // column 0, then one line cell, then the bracket. Closing by the mouse counts as
              // Cancel.
              screen->PushMouseClick(Editor()->Frame->MakeGlobal({3, 0}));  // the close icon
            }});
  EXPECT_EQ(DataFile(), before);
  EXPECT_TRUE(app->HasUnsavedChanges());
  // Ok in a comment list saves the whole file, so it also writes the ion that was deleted in the
  // other editor and kept in memory after its Cancel.
  EditComments(app->FirstComments.get(), {[&] {
                 EXPECT_TRUE(Shows("Well done!"));
                 Key(kbEnter);  // Ok, the default
               }});
  EXPECT_EQ(DataFile(), Saved(IonList({kThreeIons[1], kThreeIons[2]}) + kComments, before));
  EXPECT_FALSE(app->HasUnsavedChanges());

  // Ok without changes still rewrites the file; a mode changed from outside
  // is an outside change, and Yes writes over it.
  ASSERT_EQ(::chmod((folder / "CLUB.DTA").c_str(), 0644), 0);
  EditIons({Press(kbAltO), [&] {
              EXPECT_TRUE(Shows("CLUB.DTA was changed by another program since it was read."))
                  << screen->Picture();
              Key(kbAltY);
            }});
  EXPECT_TRUE(ReadOnly());
}

// A file changed from outside since it was read is not written over
// without a question: No, the default that a reflexive Enter gives, keeps
// the lists in memory and writes nothing; Yes writes them.
TEST_F(ListEditorTest, OkAsksBeforeWritingOverAnOutsideChange) {
  Start(ThreeIonFile());
  const std::string question =
      "CLUB.DTA was changed by another program since it was read. Save your lists over it?";
  // Longer than what was read, with text behind the lists, as another program might leave it. The
  // first answer has to keep this file exactly as it is.
  const std::string outside = ThreeIonFile() + "written by another program";
  ASSERT_EQ(::chmod((folder / "CLUB.DTA").c_str(), 0644), 0);
  WriteFileBytes(folder / "CLUB.DTA", outside);
  // Makes a step that expects the question and answers it with the given key. The key and the text
  // are captured by value because the step runs after this call has returned.
  auto answer = [&](uint16_t key) {
    return [this, question, key] {
      EXPECT_TRUE(app_test::Shows(*screen, question.substr(0, 60))) << screen->Picture();
      Key(key);
    };
  };
  EditIons({[&] {
              IntoListAt(0);
              Key(kbAltD);
            },
            Press(kbAltO), answer(kbAltN)});
  // The editor has closed after No, and the deletion still stands in memory. That is why the
  // second EditIons can press Ok at once and meet the same question again.
  EXPECT_EQ(StatusLine->Note(), "Nothing was written; your lists are still here.");
  EXPECT_EQ(DataFile(), outside);
  EXPECT_EQ(Names(), (std::vector<std::string>{"Chloride", "Sodium"}));
  EXPECT_TRUE(app->HasUnsavedChanges());
  EditIons({Press(kbAltO), answer(kbAltY)});
  EXPECT_NE(DataFile(), outside);
  EXPECT_FALSE(app->HasUnsavedChanges());
  EXPECT_TRUE(ReadOnly());
}

TEST_F(ListEditorTest, OnlyChangedBytesAreUnsavedChanges) {
  Start(ThreeIonFile());
  EXPECT_FALSE(app->HasUnsavedChanges()) << "as read";
  // An ion deleted and put back by undo: the list changed, its bytes did
  // not.
  EditIons({[&] {
              IntoListAt(2);
              Key(kbAltD);
            },
            Press(kbAltBack), Press(kbEsc)});
  // The collection counts two changes, the delete and the undo, while its content is what was
  // read. The two checks together show that unsaved changes are judged by the bytes and not by
  // that counter.
  EXPECT_NE(app->Ions->Collection().Changes(), 0U);
  EXPECT_FALSE(app->HasUnsavedChanges()) << "the same bytes";
  EditIons({[&] {
              IntoListAt(2);
              Key(kbAltD);
            },
            Press(kbEsc)});
  EXPECT_TRUE(app->HasUnsavedChanges());

  // A list changed past the list editors has no record of its bytes before:
  // it counts as changed.
  TearDown();
  SetUp();
  Start(ThreeIonFile());
  // Changed directly, without an editor or an entry being touched. The stored limit is 10, so
  // setting it back makes the list equal to the file again.
  app->SecondComments->Limit = 7;
  EXPECT_TRUE(app->HasUnsavedChanges()) << "a head field that a save writes";
  app->SecondComments->Limit = 10;
  EXPECT_FALSE(app->HasUnsavedChanges()) << "back as read";
  (void)app->SecondComments->AtDelete(0);
  EXPECT_TRUE(app->HasUnsavedChanges());
}

TEST_F(ListEditorTest, CancelWithChangesSaysTheyStayInMemory) {
  const std::string stay =
      "The changes stay in memory: Ok in a list saves them, Alt-Backspace undoes them.";
  Run(ThreeIonFile(), {[&] { OpenList(2); }, Press(kbEsc),
                       [&] {
                         EXPECT_EQ(StatusLine->Note(), "") << "no changes, nothing to say";
                         OpenList(2);
                       },
                       [&] {
                         IntoListAt(0);
                         Key(kbAltD);
                       },
                       Press(kbEsc),
                       [&] {
                         // The note has 79 characters and one blank before it, which fills the 80
                         // columns exactly. The comparison is with the whole row, so nothing else
                         // may stand there.
                         EXPECT_EQ(StatusRow(), " " + stay) << "whole at 80 columns";
                         // Cancelled again without a change of its own:
                         // the earlier changes still stay.
                         OpenList(0);
                       },
                       Press(kbEsc),
                       [&] {
                         EXPECT_EQ(StatusLine->Note(), stay);
                         OpenList(2);
                       },
                       Press(kbAltBack), Press(kbEsc),
                       [&] {
                         // The undo made the lists equal to the file, so this Cancel has nothing
                         // to tell, and the quit that follows needs no answer.
                         EXPECT_EQ(StatusLine->Note(), "") << "undone: nothing stays";
                         screen->PushCommand(cmQuit);
                       }});
  EXPECT_EQ(DataFile(), ThreeIonFile());
}

// While the lists differ from the file as last read or saved, the menu bar
// says so after the path, also while a list is open.
TEST_F(ListEditorTest, TheMenuBarMarksUnsavedChangesBesideThePath) {
  // The mark is searched right behind the file name on the menu row, with its blanks, so the word
  // elsewhere on the screen does not count.
  const auto marked = [&] {
    return screen->RowText(0).find("CLUB.DTA  Modified ") != std::string::npos;
  };
  Run(ThreeIonFile(), {[&] {
                         EXPECT_FALSE(marked()) << screen->RowText(0);
                         OpenList(2);
                       },
                       [&] {
                         IntoListAt(0);
                         Key(kbAltD);
                       },
                       [&] {
                         EXPECT_TRUE(marked()) << screen->RowText(0);
                         Key(kbAltBack);
                       },
                       [&] {
                         EXPECT_FALSE(marked())
                             << "undone back to what was read: " << screen->RowText(0);
                         // The undo above has cleared the mark, so a second deletion is needed to
                         // follow the mark through Cancel, a new opening and a save.
                         Key(kbAltD);
                       },
                       Press(kbEsc),
                       [&] {
                         EXPECT_TRUE(marked()) << "Cancel keeps the changes";
                         OpenList(2);
                       },
                       Press(kbAltO),
                       [&] {
                         EXPECT_FALSE(marked()) << "saved: " << screen->RowText(0);
                         OpenList(2);
                       },
                       Press(kbAltBack),
                       [&] {
                         // The undo restores what the file held at the start, but the comparison
                         // is with the last save. The quit at the end therefore asks, and the
                         // script answers No.
                         EXPECT_TRUE(marked()) << "an undo after the save is a change again";
                         Key(kbEsc);
                       },
                       [&] { screen->PushCommand(cmQuit); }, Press(kbAltN)});
}

TEST_F(ListEditorTest, AFailedSaveIsShownAndKeepsTheEditedLists) {
  Start(ThreeIonFile());
  const std::string before = DataFile();
  {
    // It outlives the editor, which holds files opened through it.
    static TFaultyFileSystem faults;
    faults.Faults = {.FailWriteAfter = 10, .WriteErrno = ENOSPC};
    // From here on the application saves through the file system with the fault. The lists were
    // read before that, so just the save meets the error.
    app->UseFileSystem(faults);
    EditIons({[&] {
                IntoListAt(0);
                Key(kbAltD);
              },
              Press(kbAltO),
              [&] {
                // After the message is closed the script is used up, which means that the editor
                // has closed as well. The edited list must nevertheless still be in memory.
                EXPECT_TRUE(Shows("Error")) << screen->Picture();
                EXPECT_TRUE(Shows("CLUB.DTA")) << "the reason names the file";
                Key(kbEnter);
              }});
  }
  EXPECT_EQ(DataFile(), before);
  EXPECT_EQ(Names(), (std::vector<std::string>{"Chloride", "Sodium"}));
  EXPECT_TRUE(app->HasUnsavedChanges());
  // The list needs no new edit: Ok writes what was kept after the failure.
  EditIons({Press(kbAltO)});
  EXPECT_EQ(DataFile(), Saved(IonList({kThreeIons[1], kThreeIons[2]}) + kComments, before));
}

TEST_F(ListEditorTest, TheMouseFocusesEditsPressesAndScrolls) {
  std::vector<std::string> many;
  // Three columns of 19 rows show 57 of the 70 comments. To bring the last one, Comment 169, into
  // view the list has to move on by at least 13; five notches of three rows make 15.
  for (int i = 0; i < 70; ++i) many.push_back("Comment " + std::to_string(100 + i));
  Start(IonList(kThreeIons) + StringList(many, 80, 10) + StringList({}));
  auto item = [&](int n) {  // the middle of item n's cell while the list is at its top
    TListBox* box = Editor()->ListBox;
    // Items run down a column and then on to the next. With 19 rows item 2 is in column 0, row 2,
    // and item 20 would be in column 1, row 1. The 3 puts the click a few cells into the text.
    return box->MakeGlobal({(n / box->Size.y) * box->ColumnWidth() + 3, n % box->Size.y});
  };
  EditIons({[&] { screen->PushMouseClick(item(1)); },
            [&] {
              EXPECT_EQ(Focused(), 1);
              screen->PushMouseClick(item(2), mbLeftButton, true);
            },
            [&] {
              EXPECT_TRUE(Shows("Symbol")) << "a double click edits the ion";
              Key(kbEsc);
            },
            [&] {
              // Found by its command and not by its place, so the click does not depend on the
              // layout. The double click before has left the focus on Sodium, which is therefore
              // the ion deleted.
              TButton* del = nullptr;
              for (const auto& view : Editor()->SubViews()) {
                auto* button = dynamic_cast<TButton*>(view.get());
                if (button != nullptr && button->Command == cmDeleteIon) del = button;
              }
              screen->PushMouseClick(del->MakeGlobal({4, 0}));
            },
            [&] {
              EXPECT_EQ(Names(), (std::vector<std::string>{"Calcium", "Chloride"}));
              Key(kbEsc);
            }});
  EditComments(app->FirstComments.get(), {[&] {
                                            // Each notch moves the list three rows on.
                                            for (int i = 0; i < 5; ++i)
                                              screen->PushWheel(item(0), 1);
                                          },
                                          [&] {
                                            EXPECT_GT(Editor()->ListBox->TopItem, 0)
                                                << "the wheel scrolls";
                                            EXPECT_TRUE(Shows("Comment 169"));
                                            screen->PushMouseClick(item(0), mbLeftButton, true);
                                          },
                                          [&] {
                                            EXPECT_TRUE(Shows("New Comment"));
                                            Key(kbEsc);
                                          },
                                          Press(kbEsc)});
}

TEST_F(ListEditorTest, LeavingWithUnsavedChangesAsksFirst) {
  const std::string question =
      "The lists have changes that are not saved in CLUB.DTA. Save them before leaving?";
  // The list without Calcium is shorter than the file read, so the saved file keeps some old bytes
  // at its end.
  const std::string edited =
      Saved(IonList({kThreeIons[1], kThreeIons[2]}) + kComments, ThreeIonFile());
  // For each answer the table tells whether the program ends and whether the file is written.
  // Cancel does neither, so the script has to continue for it.
  struct {
    const char* answer;
    uint16_t key;
    bool left;
    bool saved;
  } const answers[] = {
      {"Yes", kbAltY, true, true}, {"No", kbAltN, true, false}, {"Cancel", kbEsc, false, false}};
  for (const auto& a : answers) {
    SCOPED_TRACE(a.answer);
    TearDown();
    SetUp();
    Start(ThreeIonFile());
    bool asked = false;
    std::vector<std::function<void()>> script = {Press(kbF2),
                                                 [&] {
                                                   Key(kbDown);  // the ions
                                                   Key(kbEnter);
                                                 },
                                                 [&] {
                                                   IntoListAt(0);
                                                   Key(kbAltD);
                                                 },
                                                 Press(kbEsc),
                                                 [&] { Key(kbAltX); },
                                                 [&] {
                                                   // Kept in a variable and checked after the run, when
                                                   // the answer has taken effect.
                                                   asked = Shows(question);
                                                   Key(a.key);
                                                 }};
    // After Cancel the main loop goes on. Without a second quit and a No the script would run out
    // while the program waits.
    if (!a.left) {
      script.push_back([&] { screen->PushCommand(cmQuit); });  // asked again
      script.push_back(Press(kbAltN));
    }
    Drive(script, [&] { app->Run(); });
    EXPECT_TRUE(asked);
    EXPECT_EQ(DataFile(), a.saved ? edited : ThreeIonFile());
    // Told on the terminal once the screen is put back.
    EXPECT_EQ(app->LeavingLine(),
              a.saved ? "clubed: CLUB.DTA saved: 2 ions, 2 and 1 comments." : "");
  }

  // Without changes, or after they are saved, nothing is asked; a save that
  // fails on Yes keeps the program running.
  TearDown();
  SetUp();
  Start(ThreeIonFile());
  bool stayed = false;
  // A single step is enough when nothing has changed: a question would wait for an answer, find no
  // step left and fail.
  Drive({[&] { screen->PushCommand(cmQuit); }}, [&] { app->Run(); });
  EditIons({[&] {
              IntoListAt(0);
              Key(kbAltD);
            },
            Press(kbEsc)});
  {
    static TFaultyFileSystem faults;
    // Yes tries to save and fails, so the program must stay open rather than lose the changes. The
    // step after the message proves that it still runs, clears the fault and quits again, this
    // time with success.
    faults.Faults = {.FailWriteAfter = 0};
    app->UseFileSystem(faults);
    Drive({[&] { screen->PushCommand(cmQuit); }, Press(kbAltY), Told("Error"),
           [&] {
             stayed = true;
             faults.Faults = TFileFaults{};
             screen->PushCommand(cmQuit);
           },
           Press(kbAltY)},
          [&] { app->Run(); });
  }
  EXPECT_TRUE(stayed);
  EXPECT_EQ(DataFile(), edited);
}

// Takes one entry through the question with its answers. Sodium with valence 2 is first declined,
// then confirmed unchanged; a changed symbol raises the question anew; a known ion with the wrong
// sign is declined and corrected; an ion outside the reference is stored at once.
TEST_F(ListEditorTest, AKnownIonEnteredUnlikeTheReferenceIsQuestioned) {
  Start(ThreeIonFile());
  const std::string sodium = "Sodium is usually Na, valence 1, positive. Store it as entered?";
  // Makes a step that expects the given question and answers with the given key. Where a reflexive
  // Enter is to be tried, the key is kbEnter, which must act as No.
  auto asked = [&](const std::string& question, uint16_t answer) {
    return [this, question, answer] {
      EXPECT_TRUE(Shows(question)) << screen->Picture();
      Key(answer);
    };
  };
  EditIons({[&] {
              IntoListAt(2);
              Key(kbAltE);
            },
            [&] { EnterIon(std::nullopt, std::nullopt, "2"); }, asked(sodium, kbAltN),
            [&] {
              // No: back as typed, at the field that departs; Ok on the same
              // entry stores it without asking again.
              EXPECT_EQ(Typed(), "Sodium/Na/2");
              EXPECT_EQ(FocusedField(), 2);
              EXPECT_EQ(IonNamed("Sodium").Valence, 1) << "nothing stored yet";
              // The same entry was questioned a moment ago, so this Enter counts as the
              // confirmation and stores valence 2.
              Key(kbEnter);
            },
            [&] {
              EXPECT_FALSE(Shows("Symbol")) << screen->Picture();
              EXPECT_EQ(IonNamed("Sodium").Valence, 2);
              Key(kbAltE);
            },
            // A changed entry is asked about again; Yes stores it.
            [&] { EnterIon(std::nullopt, "Nn", std::nullopt); }, asked(sodium, kbAltN),
            [&] {
              // The symbol Nn and the stored valence 2 both depart from the reference. The focus
              // goes to the field that comes first, and correcting it alone leaves the valence, so
              // the new entry is questioned once more.
              EXPECT_EQ(FocusedField(), 1) << "the symbol departs first";
              Key(kbDel);
              Type("Na");
              Key(kbEnter);
            },
            asked(sodium, kbAltY),
            [&] {
              EXPECT_FALSE(Shows("Symbol")) << screen->Picture();
              Key(kbAltA);
            },
            // Names are known whatever their case; a sign alone departs too.
            [&] { EnterIon("CHLORATE", "ClO3", "1", true); },
            // A reflexive Enter is No: the slip is not stored.
            asked("Chlorate is usually ClO3, valence 1, negative. Store it as entered?", kbEnter),
            [&] {
              EXPECT_EQ(FocusedField(), 3);
              EXPECT_EQ(Names().size(), 3U) << "nothing stored yet";
              // The space turns the sign back to negative. The entry then agrees with the
              // reference and Enter stores it without a question.
              Key(' ');
              Key(kbEnter);
            },
            [&] {
              EXPECT_FALSE(Shows("Symbol")) << "stored unasked: " << screen->Picture();
              Key(kbAltA);
            },
            // The teacher's own ions are never questioned.
            [&] { EnterIon("Pyrite", "FeS2", "2"); },
            [&] {
              EXPECT_FALSE(Shows("Confirm")) << screen->Picture();
              Key(kbEsc);
            }});
  // CHLORATE stands before Calcium because the names are compared by character code, in which
  // capital letters come before small ones. The name is stored as typed, not as the reference
  // writes it.
  EXPECT_EQ(Names(),
            (std::vector<std::string>{"CHLORATE", "Calcium", "Chloride", "Pyrite", "Sodium"}));
  EXPECT_EQ(IonNamed("Sodium").Valence, 2);
  EXPECT_EQ(StrOf(IonNamed("Sodium").Symbol.get()), "Na");
  EXPECT_EQ(IonNamed("CHLORATE").Flag, 0);
  EXPECT_EQ(IonNamed("Pyrite").Valence, 2);
}

TEST_F(ListEditorTest, ArrowsMoveTheEntryOneRowWhateverHasTheFocus) {
  // The moves follow one another from item 0, so each expectation depends on the row before. Right
  // goes from 1 to 20, one column of 19 rows; a page from there ends at 29, the last of the 30
  // entries.
  struct {
    uint16_t key;
    int focused;
  } const moves[] = {
      {kbDown, 1},   {kbDown, 2}, {kbUp, 1},  // one row, not a column
      {kbRight, 20}, {kbLeft, 1},             // a column is 19 rows
      {kbPgDn, 29},  {kbPgUp, 0},             // a page
      {kbEnd, 29},   {kbHome, 0},             // the whole list's ends
  };
  TView* ok = nullptr;
  Run(IonList({}) + ThirtyComments(), {[&] { OpenList(0); },
                                       [&] {
                                         ok = EditorFocus();
                                         auto* button = dynamic_cast<TButton*>(ok);
                                         ASSERT_NE(button, nullptr);
                                         EXPECT_EQ(button->Command, cmOK)
                                             << "Ok has the focus when the editor opens";
                                         for (const auto& move : moves) {
                                           // Handed straight to the editor instead of being
                                           // queued, so the focus can be checked after each key
                                           // within this one step.
                                           TEvent key = TEvent::Key(move.key);
                                           Editor()->HandleEvent(key);
                                           EXPECT_EQ(Focused(), move.focused) << "key " << move.key;
                                           EXPECT_EQ(EditorFocus(), ok) << "the focus stays on Ok";
                                         }
                                         Key(kbShiftTab);  // onto Cancel, then the arrows again
                                         // The list was left at 0 by Home, so one Down from the
                                         // Cancel button has to give 1.
                                         Key(kbDown);
                                       },
                                       [&] {
                                         EXPECT_EQ(Focused(), 1);
                                         EXPECT_NE(EditorFocus(), Editor()->ListBox);
                                         Key(kbEsc);
                                       },
                                       [&] { screen->PushCommand(cmQuit); }});
}

TEST_F(ListEditorTest, TypedLettersInTheListFindTheFirstEntryThatStartsWithThem) {
  Run(IonList({{"Calcium", "Ca", 2, 1},
               {"Chloride", "Cl", 1, 0},
               {"Copper(II)", "Cu", 2, 1},
               {"Sodium", "Na", 1, 1}}) +
          StringList({"Good"}) + StringList({"Try again."}),
      {[&] { OpenList(2); },
       [&] {
         Editor()->ListBox->Select();
         // Calcium and Chloride start with c as well; the second letter leads on to Copper(II) at
         // index 2. Small letters find names with a capital.
         Type("co");
       },
       [&] {
         EXPECT_EQ(Focused(), 2) << "Copper(II)";
         // Takes the o off the search, so the h makes it ch and finds Chloride. If the o stayed,
         // coh would match no name and the focus would not move.
         Key(kbBack);
         Type("h");
       },
       [&] {
         EXPECT_EQ(Focused(), 1) << "Chloride";
         Key(kbEnd);
       },
       [&] {
         EXPECT_EQ(Focused(), 3);
         Key(kbHome);
       },
       [&] {
         EXPECT_EQ(Focused(), 0);
         Key(kbEsc);
       },
       [&] { screen->PushCommand(cmQuit); }});
}

TEST_F(ListEditorTest, LettersTypedOnAButtonFindAnEntryAndPressNothing) {
  // Each name starts with the hot key of a button.
  const std::vector<Ion> ions = {{"Ammonium", "NH4", 1, 1},
                                 {"Carbonate", "CO3", 2, 0},
                                 {"Dichromate", "Cr2O7", 2, 0},
                                 {"Ethanoate", "C2H3O2", 1, 0},
                                 {"Oxide", "O", 2, 0}};
  auto findsOnly = [&](std::string_view letters, int found) {
    return [this, letters, found] {
      EXPECT_TRUE(Shows("Edit Ions")) << "nothing pressed\n" << screen->Picture();
      EXPECT_EQ(app->Ions->Count(), 5) << "nothing added or deleted";
      EXPECT_EQ(Focused(), found) << letters;
      EXPECT_NE(EditorFocus(), Editor()->ListBox) << "the focus stays on the button";
      // One Backspace for each letter empties the search, so the letters of the next step start a
      // new one.
      for (size_t i = 0; i < letters.size(); ++i) Key(kbBack);  // a new search
    };
  };
  Run(IonList(ions) + kComments,
      {[&] { OpenList(2); }, [&] { Type("o"); }, findsOnly("o", 4), [&] { Type("D"); },
       findsOnly("D", 2), [&] { Type("ca"); }, findsOnly("ca", 1),
       [&] {
         // The search has put the focus on Ethanoate, and the Backspace clears the text without
         // moving it, so Alt-E opens that ion.
         Type("e");
         Key(kbBack);
         Key(kbAltE);  // Alt and the letter still press the button
       },
       [&] {
         EXPECT_EQ(Typed(), "Ethanoate/C2H3O2/1") << screen->Picture();
         Key(kbEsc);
       },
       // Back in the editor after the ion dialog: the letters find again.
       [&] { Type("a"); }, findsOnly("a", 0),
       [&] {
         // Shift-Tab goes from Ok over Cancel and Delete to Edit. The letter a has focused
         // Ammonium before, and x finds nothing, so Enter has to open Ammonium.
         for (int i = 0; i < 3; ++i) Key(kbShiftTab);  // from Ok onto Edit
         Type("x");                                    // nothing starts so: the focus stays
         Key(kbEnter);                                 // Enter on the focused button presses it
       },
       [&] {
         EXPECT_EQ(Typed(), "Ammonium/NH4/1") << screen->Picture();
         Key(kbEsc);
       },
       [&] {
         Key(kbShiftTab);  // onto Add; Space presses it
         Key(' ');
       },
       [&] {
         EXPECT_TRUE(Shows("Symbol")) << screen->Picture();
         // Name and symbol are both empty, so the text starts with the two separators; the valence
         // behind them is not compared.
         EXPECT_EQ(Typed().substr(0, 2), "//") << "an empty ion to add";
         Key(kbEsc);
       },
       [&] { Key(kbAltC); }, [&] { screen->PushCommand(cmQuit); }});
  EXPECT_EQ(app->Ions->Count(), 5);
}

TEST_F(ListEditorTest, TheStatusLineNamesTheListAndShowsTheFocusedEntryWhole) {
  const std::string mainKeys = " F1 Help  F2 Edit a list  Alt-X Exit";
  Run(IonList({{"Iron", "Fe", 3, 1}, {"Oxide", "O", 2, 0}}) + ThirtyComments(),
      {[&] {
         EXPECT_EQ(StatusRow().substr(0, mainKeys.size()), mainKeys);
         OpenList(0);
       },
       [&] {
         // The compared part has 61 characters: 10 for the help key, 39 for the long name of the
         // list with its colon and blank, 11 for the comment and a blank at the end.
         EXPECT_EQ(StatusRow().substr(0, 61),
                   " F1 Help  First comments (after a right answer): Comment 100 ")
             << "F2 and Alt-X do nothing here and are left out";
         Key(kbEnd);
       },
       [&] {
         const std::string whole = "Zz a comment of exactly 35 letters.";
         // With the long name of the list the text would need 10 + 39 + 35 = 84 columns. The short
         // name takes 16, which gives 61, so the entry of 35 characters can be shown whole.
         EXPECT_NE(StatusRow().find("First comments: " + whole), std::string::npos) << StatusRow();
         // The column of the list has no room for the whole comment; it shows 23 characters and
         // the byte \x10 as the sign that more follows.
         EXPECT_TRUE(ShowsBytes("Zz a comment of exactly\x10")) << "the list marks the cut\n"
                                                                << screen->Picture();
         Key(kbAltF2);  // nothing; F2 does nothing either
         Key(kbF2);
       },
       [&] {
         EXPECT_FALSE(Shows("List to edit"));
         EXPECT_NE(StatusRow().find(
                       "To choose another list, close this one: Alt-O saves, Alt-C keeps changes."),
                   std::string::npos)
             << "F2 says why it does nothing: " << StatusRow();
         Key(kbAltX);
       },
       [&] {
         // The key must not quit and must not close the editor either. The note tells how to get
         // out, and the Esc that follows does it.
         EXPECT_NE(Editor(), nullptr) << "Alt-X does not leave from inside a list";
         EXPECT_NE(StatusRow().find(
                       "To leave, close the list first: Alt-O saves it, Alt-C keeps the changes."),
                   std::string::npos)
             << StatusRow();
         Key(kbEsc);
       },
       [&] {
         EXPECT_EQ(StatusRow().substr(0, mainKeys.size()), mainKeys) << "back after the editor";
         OpenList(2);
       },
       [&] {
         EXPECT_NE(StatusRow().find("Ions (drawn by the game): Iron, Fe, valence 3, positive"),
                   std::string::npos)
             << StatusRow();
         Key(kbAltA);
       },
       [&] {
         EXPECT_NE(StatusRow().find("Ions (drawn by the game): a new ion"), std::string::npos)
             << "the box adds an ion; it does not change Iron: " << StatusRow();
         Key(kbEsc);
       },
       [&] {
         EXPECT_NE(StatusRow().find("Ions (drawn by the game): Iron, Fe, valence 3, positive"),
                   std::string::npos)
             << StatusRow();
         Key(kbDown);
       },
       [&] {
         EXPECT_NE(StatusRow().find("Ions (drawn by the game): Oxide, O, valence 2, negative"),
                   std::string::npos)
             << StatusRow();
         Key(kbEsc);
       },
       [&] { screen->PushCommand(cmQuit); }});
}

// Editing an ion shows the known ion of its name beside it at once, to
// compare with, and fills in nothing.
TEST_F(ListEditorTest, TheIonDialogShowsTheKnownIonsOfTheNameItOpensWith) {
  // The stored valence 2 departs from the known 3 on purpose. The known ion is shown beside the
  // entry, yet the field must still read 2 afterwards.
  Run(IonList({{"Aluminium", "Al", 2, 1}}) + StringList({"Good"}) + StringList({"Try again."}),
      {[&] { OpenList(2); }, [&] { Key(kbAltE); },
       [&] {
         EXPECT_TRUE(Shows("Known ions Name Aluminium Aluminium Al 3+")) << screen->Picture();
         EXPECT_EQ(Typed(), "Aluminium/Al/2");
         Key(kbEsc);
       },
       [&] { Key(kbEsc); }, [&] { screen->PushCommand(cmQuit); }});
}

TEST_F(ListEditorTest, F1OpensTheHelpInsideTheEditorAndItsBoxes) {
  Run(IonList({{"Iron", "Fe", 3, 1}}) + StringList({"Good"}) + StringList({"Try again."}),
      {[&] { OpenList(2); }, [&] { Key(kbF1); },
       [&] {
         EXPECT_TRUE(Shows("Instructions")) << screen->Picture();
         // F1 and Esc are handled in turn. If F1 had opened a second box, the Esc would close that
         // one and the first would still be on the screen in the next step.
         Key(kbF1);  // no second box over the first
         Key(kbEsc);
       },
       [&] {
         EXPECT_FALSE(Shows("Instructions"));
         EXPECT_TRUE(Shows("Edit Ions"));
         Key(kbAltE);
       },
       [&] { Key(kbF1); },
       [&] {
         EXPECT_TRUE(Shows("Instructions")) << "from the ion dialog too";
         Key(kbEsc);
       },
       [&] {
         EXPECT_TRUE(Shows("Symbol"));
         Key(kbEsc);
       },
       [&] { Key(kbEsc); }, [&] { screen->PushCommand(cmQuit); }});
}

TEST_F(ListEditorTest, ASaveIsToldOnTheStatusLineUntilTheNextKey) {
  const std::string saved = "CLUB.DTA saved: 2 ions, 1 and 2 comments.";
  Run(IonList({{"Iron", "Fe", 3, 1}, {"Oxide", "O", 2, 0}}) + StringList({"Good"}) +
          StringList({"No.", "Try again."}),
      {[&] { OpenList(2); }, [&] { Key(kbAltO); },
       [&] {
         EXPECT_NE(StatusRow().find(saved), std::string::npos) << StatusRow();
         // A key without a function on the main screen, which is enough to take the note away.
         Key(kbRight);
       },
       [&] {
         EXPECT_EQ(StatusRow().find("saved"), std::string::npos) << StatusRow();
         screen->PushCommand(cmQuit);
       }});
}

TEST_F(ListEditorTest, ALongSaveNoteIsShownWholeAtEightyColumns) {
  std::vector<Ion> ions;
  ions.reserve(28);
  for (int i = 0; i < 28; ++i) ions.push_back({"Ion " + std::to_string(10 + i), "X", 1, 1});
  std::vector<std::string> first, second;
  first.reserve(9);
  second.reserve(8);
  for (int i = 0; i < 9; ++i) first.push_back("First " + std::to_string(i));
  for (int i = 0; i < 8; ++i) second.push_back("Second " + std::to_string(i));
  // Two digits for the ions make this one character longer than a note with single-digit counts.
  // It is searched with a blank on both sides, so a cut at either end would fail.
  const std::string saved = "CLUB.DTA saved: 28 ions, 9 and 8 comments.";
  Run(IonList(ions, 60, 5) + StringList(first) + StringList(second),
      {[&] { OpenList(2); }, [&] { Key(kbAltO); },
       [&] {
         EXPECT_NE(StatusRow().find(" " + saved + " "), std::string::npos) << StatusRow();
         Key(kbRight);
       },
       [&] {
         EXPECT_NE(StatusRow().find("Alt-X Exit"), std::string::npos) << "back after the note";
         screen->PushCommand(cmQuit);
       }});
}

TEST_F(ListEditorTest, AFullFieldAndARefusedCharacterAreToldWhereTheyAreTyped) {
  TStatusLine* status = nullptr;
  Run(IonList({}) + StringList({"Good"}) + StringList({"Try again."}),
      {[&] {
         status = StatusLine;
         OpenList(2);
       },
       [&] { Key(kbAltA); }, [&] { Type("Hydrogensulfate"); },
       [&] {
         EXPECT_TRUE(Shows("Hydrogensulf"));
         EXPECT_EQ(status->Note(), "The field is full: 12 characters at most.");
         EXPECT_NE(StatusRow().find("The field is full"), std::string::npos) << StatusRow();
         Key(kbEsc);
       },
       [&] {
         EXPECT_EQ(status->Note(), "") << "gone with the next key of another kind";
         Key(kbEsc);
       },
       [&] { OpenList(0); }, [&] { Key(kbAltA); },
       [&] {
         // "Äpfel€中x": the decoder refuses the euro sign and the Chinese
         // character, each in its place.
         Type(
             "\x8E"
             "pfel");
         // The driver gives this key in place of a character that the file's character set cannot
         // hold. Two in a row stand for the two characters refused; neither may reach the text,
         // which goes on with x right after pfel.
         Key(kbRefusedChar);
         Key(kbRefusedChar);
       },
       [&] {
         const std::string refused = "Refused: CLUB.DTA cannot hold that character.";
         EXPECT_EQ(status->Note(), refused) << "the second refusal keeps the note";
         EXPECT_NE(StatusRow().find(refused), std::string::npos) << StatusRow();
         Type("x");
       },
       [&] {
         EXPECT_TRUE(
             ShowsBytes("\x8E"
                        "pfelx"))
             << screen->Picture();
         // A paste arrives in one burst: what follows a refusal must not
         // take the note away before anybody could read it.
         EXPECT_EQ(status->Note(), "Refused: CLUB.DTA cannot hold that character.")
             << "typing or pasting on keeps it in view";
         // Home moves the cursor and types nothing, so unlike x it ends the note.
         Key(kbHome);
       },
       [&] {
         EXPECT_EQ(status->Note(), "") << "gone with the next key that types nothing";
         Key(kbEsc);
       },
       [&] { Key(kbEsc); }, [&] { screen->PushCommand(cmQuit); }});
}

// At every size the notes of a delete and of a Cancel with changes stand
// whole on the status line, in a shorter form where the line is narrow,
// and the mark of unsaved changes stays in view.
TEST_F(ListEditorTest, TheNotesAndTheMarkFitEachScreenSize) {
  const std::string full = "Calcium deleted. Alt-Backspace brings it back.";
  const std::string stay =
      "The changes stay in memory: Ok in a list saves them, Alt-Backspace undoes them.";
  const std::string stayShorter =
      "The changes stay in memory: Ok saves them, Alt-Backspace undoes them.";
  // The forms follow from the lengths, each with one blank before it. The long Cancel note needs
  // 80 columns, the next one 70, and at 40 and 30 shorter words are used. The full delete note
  // needs 47 columns, so it is kept at 70 and shortened at 40.
  const struct {
    TPoint size;
    std::string deleted, cancelled;
  } sizes[] = {
      {{80, 25}, full, stay},
      {{79, 25}, full, stayShorter},
      {{70, 25}, full, stayShorter},
      {{40, 12},
       "Calcium deleted. Alt-Backspace undoes.",
       "Changes kept in memory; Ok saves them."},
      {{30, 10}, "Calcium deleted.", "Changes kept; Ok saves."},
  };
  // The steps for the five sizes form one script for a single run. They are made in this loop but
  // run later in Run, so they copy the size and the status function; c may stay a reference, as
  // the table outlives the run.
  std::vector<std::function<void()>> script;
  for (const auto& c : sizes) {
    const auto status = [&, size = c.size] { return screen->RowText(size.y - 1); };
    script.emplace_back([&, size = c.size] {
      // Resized on the main screen before the chooser opens, so chooser and editor are made for
      // the new size.
      screen->Resize(size);
      OpenList(2);
    });
    script.emplace_back([&] {
      IntoListAt(0);
      Key(kbAltD);
    });
    script.emplace_back([&, status] {
      SCOPED_TRACE(std::to_string(c.size.x) + "x" + std::to_string(c.size.y));
      EXPECT_NE(status().find(" " + c.deleted), std::string::npos) << status();
      EXPECT_NE(screen->RowText(0).find("Modified"), std::string::npos) << screen->RowText(0);
      Key(kbEsc);
    });
    script.emplace_back([&, status] {
      SCOPED_TRACE(std::to_string(c.size.x) + "x" + std::to_string(c.size.y));
      EXPECT_NE(status().find(" " + c.cancelled), std::string::npos) << status();
      OpenList(2);
    });
    // Takes the deletion back and closes the editor, so the next size starts from the same three
    // ions without a mark. It also means that the quit at the end has nothing to ask.
    script.emplace_back(Press(kbAltBack));
    script.emplace_back(Press(kbEsc));
  }
  script.emplace_back([&] { screen->PushCommand(cmQuit); });
  Run(ThreeIonFile(), std::move(script));
  EXPECT_EQ(DataFile(), ThreeIonFile());
}

// Opens the editor while the screen is small and enlarges it afterwards. The layout for the small
// screen must not become the design: back at 80x25 the buttons have to stand in their one row
// again.
TEST_F(ListEditorTest, EachEditorOpenedOnASmallScreenShowsEveryButtonAndComesBack) {
  std::vector<std::function<void()>> script;
  for (int choice : {0, 2}) {  // the first comments, the ions
    for (TPoint size : {TPoint{60, 20}, TPoint{40, 12}, TPoint{30, 10}}) {
      // The loop variables are copied because the step runs after both loops have ended.
      script.emplace_back([&, choice, size] {
        screen->Resize(size);
        OpenList(choice);
      });
      script.emplace_back([&, size] {
        ExpectEditorFits(size);
        for (const char* title : {"Add", "Edit", "Delete", "Cancel", "Ok"})
          EXPECT_TRUE(Shows(title)) << title << "\n" << screen->Picture();
        screen->Resize({80, 25});
        // The key gives the program input to handle after the resize, so that the next step sees
        // the editor laid out anew.
        Key(kbDown);
      });
      script.emplace_back([&] {
        const std::vector<TButton*> buttons = EditorButtons();
        for (size_t i = 0; i < buttons.size(); ++i) {
          const int left = 3 + 15 * static_cast<int>(i);
          EXPECT_EQ(buttons[i]->GetBounds(), TRect(left, 1, left + 10, 3)) << "the designed row";
        }
        Key(kbEsc);
      });
    }
  }
  script.emplace_back([&] { screen->PushCommand(cmQuit); });
  Run(IonList(kThreeIons) + ThirtyComments(), std::move(script));
}

// Here one editor stays open through the whole series of sizes, where the test before opens a new
// one for each. Errors that add up from one resize to the next would show in the last comparison.
TEST_F(ListEditorTest, TheEditorFitsEachScreenSizeAndComesBackToItsDesign) {
  std::vector<std::function<void()>> script = {[&] { OpenList(0); }};
  for (TPoint size : {TPoint{60, 20}, TPoint{40, 12}, TPoint{30, 10}, TPoint{80, 25}}) {
    script.emplace_back([&, size] {
      screen->Resize(size);
      screen->PushKey(kbDown);  // a turn of the loop after the resize
    });
    script.emplace_back([&, size] { ExpectEditorFits(size); });
  }
  // The last size in the series is 80x25, so buttons and list must be exactly where the test of
  // the designed layout finds them.
  script.emplace_back([&] {
    const std::vector<TButton*> buttons = EditorButtons();
    for (size_t i = 0; i < buttons.size(); ++i) {
      const int left = 3 + 15 * static_cast<int>(i);
      EXPECT_EQ(buttons[i]->GetBounds(), TRect(left, 1, left + 10, 3)) << "the designed row";
    }
    EXPECT_EQ(Editor()->ListBox->GetBounds(), TRect(1, 3, 77, 22));
    Key(kbEsc);
  });
  script.emplace_back([&] { screen->PushCommand(cmQuit); });
  Run(IonList({}) + ThirtyComments(), std::move(script));
}

}  // namespace
