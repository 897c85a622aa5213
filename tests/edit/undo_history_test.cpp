// The undo history of a list: its bound, which drops the oldest changes
// first, and the notes that tell a delete and an undo, cut to the line;
// the status line's name of the focused entry, fitted to the line too.
#include "edit/undo_history.h"

#include <gtest/gtest.h>

#include <string>

#include "edit/list_status_hint.h"

namespace {

TEST(UndoHistoryTest, KeepsTheLastChangesUpToItsBoundAndNoneThatChangedNothing) {
  TUndoHistory<TStr> history;
  history.Push({});  // an edit that changed nothing
  EXPECT_TRUE(history.Empty());
  for (int i = 0; i <= static_cast<int>(MaxUndoSteps); ++i) {
    history.Push({-1, nullptr, i, TChangeKind::Added});
  }
  EXPECT_EQ(history.Size(), MaxUndoSteps) << "the oldest change is dropped";
  EXPECT_EQ(history.Last().Inserted, static_cast<int>(MaxUndoSteps));
  for (size_t undone = 0; undone + 1 < MaxUndoSteps; ++undone) history.DropLast();
  EXPECT_EQ(history.Last().Inserted, 1) << "change 0 went first";
}

TEST(UndoHistoryTest, ANoteNamesTheEntryAndCutsItSoThatTheKeyStaysInView) {
  const std::string comment = "Zz a comment of exactly 35 letters.";
  struct {
    TChangeKind kind;
    bool undone;
    std::string entry;
    bool quoted;
    int width;
    std::string note;
  } const cases[] = {
      {TChangeKind::Deleted, false, "Iodide", false, 78,
       "Iodide deleted. Alt-Backspace brings it back."},
      {TChangeKind::Deleted, true, "Iodide", false, 78, "Iodide is back."},
      {TChangeKind::Edited, true, "Lead", false, 78, "The edit of Lead is undone."},
      {TChangeKind::Added, true, "Zinc", false, 78, "The addition of Zinc is undone."},
      {TChangeKind::Deleted, false, comment, true, 78,
       "\"" + comment + "\" deleted. Alt-Backspace brings it back."},
      {TChangeKind::Deleted, false, comment, true, 58,
       "\"Zz a comment o...\" deleted. Alt-Backspace brings it back."},
      {TChangeKind::Deleted, true, "", true, 78, "\"\" is back."},
      {TChangeKind::Deleted, true, "", false, 78, "(no name) is back."},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ChangeNote(c.kind, c.undone, c.entry, c.quoted, c.width), c.note);
    EXPECT_LE(c.note.size(), static_cast<size_t>(c.width));
  }
  // Narrower lines take shorter forms, down to those of a screen 30
  // columns wide; at the narrowest the entry is cut.
  const struct {
    TChangeKind kind;
    bool undone;
    std::string entry;
    int width;
    std::string note;
  } narrow[] = {
      {TChangeKind::Deleted, false, "Calcium", 38, "Calcium deleted. Alt-Backspace undoes."},
      {TChangeKind::Deleted, false, "Calcium", 28, "Calcium deleted."},
      {TChangeKind::Deleted, false, "Hydrogencarbonate", 28, "Hydrogencarbonate deleted."},
      {TChangeKind::Edited, true, "Calcium", 28, "Edit of Calcium undone."},
      {TChangeKind::Added, true, "Calcium", 28, "Addition of Calcium undone."},
      {TChangeKind::Added, true, "Hydrogencarbonate", 20, "Addition of Hydro... undone."},
  };
  for (const auto& c : narrow) {
    EXPECT_EQ(ChangeNote(c.kind, c.undone, c.entry, false, c.width), c.note) << c.width;
  }
}

// The focused ion stays whole on the status line of a narrow screen: its
// short form, then without the list's name, before anything is cut.
TEST(UndoHistoryTest, TheFocusedIonTakesAShorterFormBeforeItIsCut) {
  const TIon aluminium("Aluminium", "Al", 3, true);
  const std::string forms[] = {IonStatusText(aluminium), IonStatusText(aluminium, true)};
  const TListTitle title{"Ions", "drawn by the game"};
  const struct {
    int room;
    std::string hint;
  } cases[] = {
      {70, "Ions (drawn by the game): Aluminium, Al, valence 3, positive"},
      {45, "Ions: Aluminium, Al, valence 3, positive"},
      {30, "Ions: Aluminium, Al, 3+"},
      {20, "Aluminium, Al, 3+"},
      {10, "Ions: Aluminium, Al, 3+"},
  };
  for (const auto& c : cases) EXPECT_EQ(ListStatusHint(title, forms, c.room), c.hint) << c.room;
  EXPECT_EQ(ListStatusHint(title, "", 70), "Ions (drawn by the game): (no entries)");
}

}  // namespace
