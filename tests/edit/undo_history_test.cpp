// The undo history of a list: its bound, which drops the oldest changes
// first, and the notes that tell a delete and an undo, cut to the line.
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
  // Too narrow for the whole sentence: the entry keeps a few letters.
  EXPECT_EQ(ChangeNote(TChangeKind::Deleted, false, "Hydrogencarbonate", false, 30),
            "Hydro... deleted. Alt-Backspace brings it back.");
}

}  // namespace
