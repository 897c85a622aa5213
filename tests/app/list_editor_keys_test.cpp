// The list editor's keyboard and status line in the real application on a
// headless screen: the arrows move one row whatever has the focus, typed
// letters find an entry, the status line names the list and shows the
// focused entry whole, leaves out the keys that do nothing there, tells a
// save, a full field and a refused character, and F1 opens the help.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "app/ed_app.h"
#include "edit/list_edit_dialog.h"
#include "tests/app/app_test_support.h"
#include "tests/data/club_bytes.h"
#include "tv/controls/button.h"
#include "tv/controls/list_box.h"
#include "tv/menus/status_line.h"
#include "tv/platform/keys.h"

namespace {

using club_bytes::IonList;
using club_bytes::StringList;

// 30 comments "Comment 100" to "Comment 129", one longer than a column.
std::string ManyComments() {
  // The loop makes 29 entries, "Comment 100" to "Comment 128". The 35-character one comes last, at
  // index 29, which is where End lands in the tests. Callers put an ion list in front, so the data
  // file holds ions, first comments, second comments.
  std::vector<std::string> comments;
  for (int i = 0; i < 29; ++i) comments.push_back("Comment " + std::to_string(100 + i));
  comments.emplace_back("Zz a comment of exactly 35 letters.");
  return StringList(comments, 80, 10) + StringList({"Try again."});
}

// Runs the real application on a headless driver whose OnIdle calls Idle when the program waits
// for input. Idle closes the greeting and then takes one step from the queue for each wait. A step
// checks what the keys of earlier steps led to and pushes the next ones. Pushed keys are handled
// only after the step returns, so what they do has to be checked in a later step.
class ListEditorKeysTest : public ::testing::Test {
 protected:
  void SetUp() override {
    app_test::ResetEditorGlobals();
    std::filesystem::copy_file(app_test::BuiltResourceFile(), folder / "ED.REZ",
                               std::filesystem::copy_options::overwrite_existing);
  }
  void TearDown() override {
    // The application was handed the driver that `screen` points to, so `screen` must not be used
    // after this. The application goes before the stream registrations are cleared.
    app.reset();
    ResetStreamRegistry();
  }

  // Starts the editor on `dataFile`, closes the greeting, then runs the main
  // loop with one step of `script` at each wait for input; the last step
  // must end the program.
  void Run(const std::string& dataFile, std::vector<std::function<void()>> script) {
    // Written before the application is made, so that the file is there whenever it is read. Steps
    // may capture a test's locals by reference, because Run returns only after the main loop has
    // ended.
    WriteFileBytes(folder / "CLUB.DTA", dataFile);
    steps.assign(script.begin(), script.end());
    app = std::make_unique<TEdApp>([this](std::string&) {
      auto driver = std::make_unique<THeadlessDriver>(TPoint{80, 25});
      // The plain pointer is taken before the driver is moved out to the application; the steps
      // use it to push input and read the screen.
      screen = driver.get();
      driver->OnIdle = [this] { Idle(); };
      return std::unique_ptr<TDriver>(std::move(driver));
    });
    app->Run();
    // Steps are left over when the program quit before the script was done.
    EXPECT_TRUE(steps.empty()) << "the script was not used up:\n" << screen->Picture();
  }
  void Idle() {
    // Closing the greeting uses up no step. The check comes first at each wait, so a later screen
    // that shows this word would get Enter instead of its step.
    if (Shows("Welcome")) {
      Key(kbEnter);
    } else if (!steps.empty()) {
      // A copy, because pop_front destroys the queued function, which must outlive its own call.
      const std::function<void()> step = steps.front();
      steps.pop_front();
      step();
    } else {
      // With no step left the program would wait for input forever, and a recorded failure alone
      // does not end the main loop. So the process is aborted, after a flush, since abort may drop
      // buffered output and the message with it.
      ADD_FAILURE() << "the script ended early; the screen:\n" << screen->Picture();
      std::fflush(nullptr);
      std::abort();
    }
  }

  bool Shows(std::string_view text) const { return app_test::Shows(*screen, text); }
  // Whether some row holds `bytes`, CP437 as they are.
  bool ShowsBytes(std::string_view bytes) const {
    for (int y = 0; y < 25; ++y) {
      if (screen->RowText(y).find(bytes) != std::string::npos) return true;
    }
    return false;
  }
  // Row 24 is the last one of the 80x25 screen that Run makes, so this does not fit a screen that
  // a test has resized.
  std::string StatusRow() const { return screen->RowText(24); }
  void Key(uint16_t key) { screen->PushKey(key); }
  void Type(std::string_view text) { screen->PushText(text); }
  // F2, then list `choice` of the chooser (0 the first comments, 1 the
  // second, 2 the ions), which opens on the last choice.
  void OpenList(int choice) {
    // The sign gives the direction, and at most one of the loops runs. With the last choice 0 and
    // `choice` 2, rows is 2 and Down is pushed twice; from 2 back to 0 it is -2 and Up is pushed
    // twice. The editor is open by the next step, not on return.
    const int rows = choice - ListChoice;
    Key(kbF2);
    for (int i = 0; i < rows; ++i) Key(kbDown);
    for (int i = 0; i < -rows; ++i) Key(kbUp);
    Key(kbEnter);
  }
  // Null while another view, such as the help or the ion dialog, is the current one. EditorFocus
  // and Focused do not check for that, so call them only when the editor is in front.
  TListEditDialog* Editor() const { return dynamic_cast<TListEditDialog*>(Desktop->Current); }
  TView* EditorFocus() const { return Editor()->Current; }
  int Focused() const { return Editor()->ListBox->Focused; }

  app_test::TWorkingFolder folder;
  std::unique_ptr<TEdApp> app;
  THeadlessDriver* screen = nullptr;
  std::deque<std::function<void()>> steps;
};

TEST_F(ListEditorKeysTest, ArrowsMoveTheEntryOneRowWhateverHasTheFocus) {
  // Each move starts where the one before ended, so the order counts. From 0: Down 1, Down 2, Up
  // 1, Right 1 + 19 = 20, Left 20 - 19 = 1. PgDn then stops at the last index, 29, and PgUp at 0.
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
  Run(IonList({}) + ManyComments(), {[&] { OpenList(0); },
                                     [&] {
                                       ok = EditorFocus();
                                       auto* button = dynamic_cast<TButton*>(ok);
                                       // A fatal failure leaves this step only; the script goes on
                                       // with the next one.
                                       ASSERT_NE(button, nullptr);
                                       EXPECT_EQ(button->Command, cmOK)
                                           << "Ok has the focus when the editor opens";
                                       for (const auto& move : moves) {
                                         TEvent key = TEvent::Key(move.key);
                                         // Handed straight to the dialog rather than pushed to the
                                         // driver, so the result can be checked at once and the
                                         // whole table fits in one step.
                                         Editor()->HandleEvent(key);
                                         EXPECT_EQ(Focused(), move.focused) << "key " << move.key;
                                         EXPECT_EQ(EditorFocus(), ok) << "the focus stays on Ok";
                                       }
                                       Key(kbShiftTab);  // onto Cancel, then the arrows again
                                       Key(kbDown);
                                     },
                                     [&] {
                                       // Home left the list at entry 0, so the one Down pushed
                                       // from Cancel gives 1.
                                       EXPECT_EQ(Focused(), 1);
                                       EXPECT_NE(EditorFocus(), Editor()->ListBox);
                                       Key(kbEsc);
                                     },
                                     [&] { screen->PushCommand(cmQuit); }});
}

TEST_F(ListEditorKeysTest, TypedLettersInTheListFindTheFirstEntryThatStartsWithThem) {
  Run(IonList({{"Calcium", "Ca", 2, 1},
               {"Chloride", "Cl", 1, 0},
               {"Copper(II)", "Cu", 2, 1},
               {"Sodium", "Na", 1, 1}}) +
          StringList({"Good"}) + StringList({"Try again."}),
      {[&] { OpenList(2); },
       [&] {
         // The editor opens with the focus on Ok, so the list has to be selected before letters
         // are typed into it.
         Editor()->ListBox->Select();
         Type("co");
       },
       [&] {
         EXPECT_EQ(Focused(), 2) << "Copper(II)";
         // Takes back the "o", so the search text becomes "ch" and finds Chloride at index 1.
         // Lower case finds the capitalized names.
         Key(kbBack);
         Type("h");
       },
       [&] {
         EXPECT_EQ(Focused(), 1) << "Chloride";
         Key(kbEnd);
       },
       [&] {
         // Ends on Sodium, the last of the four entries, which shows that the search does not hold
         // back the list's own keys.
         EXPECT_EQ(Focused(), 3);
         Key(kbHome);
       },
       [&] {
         EXPECT_EQ(Focused(), 0);
         Key(kbEsc);
       },
       [&] { screen->PushCommand(cmQuit); }});
}

TEST_F(ListEditorKeysTest, TheStatusLineNamesTheListAndShowsTheFocusedEntryWhole) {
  const std::string mainKeys = " F1 Help  F2 Edit a list  Alt-X Exit";
  Run(IonList({{"Iron", "Fe", 3, 1}, {"Oxide", "O", 2, 0}}) + ManyComments(),
      {[&] {
         EXPECT_EQ(StatusRow().substr(0, mainKeys.size()), mainKeys);
         OpenList(0);
       },
       [&] {
         EXPECT_EQ(StatusRow().substr(0, 61),
                   " F1 Help  First comments (after a right answer): Comment 100 ")
             << "F2 and Alt-X do nothing here and are left out";
         Key(kbEnd);
       },
       [&] {
         // The list's name gives way to the entry: with the long name the row would need 10 + 39 +
         // 35 = 84 cells of 80, with the short one it takes 10 + 16 + 35 = 61.
         const std::string whole = "Zz a comment of exactly 35 letters.";
         EXPECT_NE(StatusRow().find("First comments: " + whole), std::string::npos) << StatusRow();
         EXPECT_TRUE(ShowsBytes("Zz a comment of exactly\x10")) << "the list marks the cut\n"
                                                                << screen->Picture();
         Key(kbAltF2);  // nothing; F2 does nothing either
         Key(kbF2);
       },
       [&] {
         // The chooser's caption would be on the screen if F2 had worked inside the editor.
         EXPECT_FALSE(Shows("List to edit"));
         Key(kbEsc);
       },
       [&] {
         EXPECT_EQ(StatusRow().substr(0, mainKeys.size()), mainKeys) << "back after the editor";
         OpenList(2);
       },
       [&] {
         // The ion's last field is written out as a word: 1 gives "positive", and 0, as for Oxide
         // below, gives "negative".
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

TEST_F(ListEditorKeysTest, F1OpensTheHelpInsideTheEditorAndItsBoxes) {
  Run(IonList({{"Iron", "Fe", 3, 1}}) + StringList({"Good"}) + StringList({"Try again."}),
      {[&] { OpenList(2); }, [&] { Key(kbF1); },
       [&] {
         EXPECT_TRUE(Shows("Instructions")) << screen->Picture();
         // One Esc follows on purpose: had this F1 opened a second box, Esc would close just that
         // one and the next step would still find the title.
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
         // The ion dialog's caption is visible again, so Esc closed the help alone and the dialog
         // under it stayed open.
         EXPECT_TRUE(Shows("Symbol"));
         Key(kbEsc);
       },
       [&] { Key(kbEsc); }, [&] { screen->PushCommand(cmQuit); }});
}

TEST_F(ListEditorKeysTest, ASaveIsToldOnTheStatusLineUntilTheNextKey) {
  // The counts come from the lists passed below: two ions, one first comment and two second
  // comments.
  const std::string saved = "CLUB.DTA saved: 2 ions, 1 and 2 comments.";
  Run(IonList({{"Iron", "Fe", 3, 1}, {"Oxide", "O", 2, 0}}) + StringList({"Good"}) +
          StringList({"No.", "Try again."}),
      {[&] { OpenList(2); }, [&] { Key(kbAltO); },
       [&] {
         EXPECT_NE(StatusRow().find(saved), std::string::npos) << StatusRow();
         // A key that is no command of its own is enough to take the message away.
         Key(kbRight);
       },
       [&] {
         EXPECT_EQ(StatusRow().find("saved"), std::string::npos) << StatusRow();
         screen->PushCommand(cmQuit);
       }});
}

TEST_F(ListEditorKeysTest, AFullFieldAndARefusedCharacterAreToldWhereTheyAreTyped) {
  TStatusLine* status = nullptr;
  Run(IonList({}) + StringList({"Good"}) + StringList({"Try again."}),
      {[&] {
         // Fetched in a step because the status line exists only once Run has built the
         // application.
         status = StatusLine;
         OpenList(2);
       },
       [&] { Key(kbAltA); }, [&] { Type("Hydrogensulfate"); },
       [&] {
         // "Hydrogensulfate" has 15 letters and the field takes 12, so the last three are dropped
         // and the note appears.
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
         Key(kbRefusedChar);
         Key(kbRefusedChar);
         Type("x");
       },
       [&] {
         // The refused characters leave neither a gap nor a substitute: "x" follows directly on
         // "l".
         EXPECT_TRUE(
             ShowsBytes("\x8E"
                        "pfelx"))
             << screen->Picture();
         EXPECT_EQ(status->Note(), "Refused: a character outside the CP437 set.")
             << "the note stays while the typing goes on";
         Key(kbEsc);
       },
       [&] { Key(kbEsc); }, [&] { screen->PushCommand(cmQuit); }});
}

TEST_F(ListEditorKeysTest, TheEditorFitsEachScreenSizeAndComesBackToItsDesign) {
  // Gives borrowed pointers in subview order, which the last step relies on to find the buttons
  // from left to right.
  auto buttonsOf = [&] {
    std::vector<TButton*> buttons;
    for (const auto& view : Editor()->SubViews()) {
      if (auto* button = dynamic_cast<TButton*>(view.get())) buttons.push_back(button);
    }
    return buttons;
  };
  auto expectFits = [&](TPoint size) {
    SCOPED_TRACE(std::to_string(size.x) + "x" + std::to_string(size.y));
    TListEditDialog* editor = Editor();
    ASSERT_NE(editor, nullptr);
    // For 80x25 this is (1, 1, 79, 24), a dialog of 78x23. The desktop has 23 rows, 0 to 22, so
    // the dialog's last row falls outside it.
    EXPECT_EQ(editor->GetBounds(), TRect(1, 1, size.x - 1, size.y - 1))
        << "one cell in from the sides, the bottom row under the status line";
    // The interior rows above the hidden bottom frame row.
    const TRect shown(1, 1, editor->Size.x - 1, editor->Size.y - 1);
    int below = 0;
    std::vector<TRect> taken;
    for (TButton* button : buttonsOf()) {
      TRect within = button->GetBounds();
      // Intersect clips `within` in place; if it still equals the button's bounds, nothing stuck
      // out.
      within.Intersect(shown);
      EXPECT_EQ(within, button->GetBounds()) << button->Title << " inside the frame";
      // Each button is compared with the ones before it, so each pair is checked once.
      for (const TRect& other : taken) {
        TRect both = other;
        both.Intersect(button->GetBounds());
        EXPECT_TRUE(both.Empty()) << button->Title << " lies over another button";
      }
      taken.push_back(button->GetBounds());
      below = std::max(below, button->GetBounds().b.y);
    }
    const TRect list = editor->ListBox->GetBounds();
    // The list starts right under the lowest button and fills the rest. At 80x25 the buttons end
    // at row 3, which gives (1, 3, 77, 22), the same bounds the last step expects.
    EXPECT_EQ(list, TRect(1, below, editor->Size.x - 1, editor->Size.y - 1));
    EXPECT_GE(list.b.y - list.a.y, 2) << "rows of the list to see";
  };
  std::vector<std::function<void()>> script = {[&] { OpenList(0); }};
  // The full size comes last, so the step after the loop can check that the shrinking left no
  // trace.
  for (TPoint size : {TPoint{60, 20}, TPoint{40, 12}, TPoint{30, 10}, TPoint{80, 25}}) {
    // `size` is captured by value because the loop variable is gone when the step runs; the other
    // locals live until Run returns.
    script.emplace_back([&, size] {
      screen->Resize(size);
      screen->PushKey(kbDown);  // a turn of the loop after the resize
    });
    script.emplace_back([&, size] { expectFits(size); });
  }
  script.emplace_back([&] {
    const std::vector<TButton*> buttons = buttonsOf();
    for (size_t i = 0; i < buttons.size(); ++i) {
      // Buttons are 10 wide and start 15 apart: 3, 18, 33 and so on, which leaves 5 columns
      // between them.
      const int left = 3 + 15 * static_cast<int>(i);
      EXPECT_EQ(buttons[i]->GetBounds(), TRect(left, 1, left + 10, 3)) << "the designed row";
    }
    EXPECT_EQ(Editor()->ListBox->GetBounds(), TRect(1, 3, 77, 22));
    Key(kbEsc);
  });
  script.emplace_back([&] { screen->PushCommand(cmQuit); });
  Run(IonList({}) + ManyComments(), std::move(script));
}

}  // namespace
