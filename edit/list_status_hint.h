// What the status line says while the list editor is open: which list it
// edits and the focused entry, as whole as the line allows.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "data/ion.h"
#include "edit/list_change.h"

/// The name of an edited list and what it is for ("First comments",
/// "after a right answer").
struct TListTitle {
  std::string Name;
  std::string Purpose;
};

/// The list's name with its purpose where all fits in `room` characters,
/// else the name alone, then the entry: "First comments (after a right
/// answer): Well done!". An empty entry stands for an empty list.
std::string ListStatusHint(const TListTitle& title, std::string_view entry, int room);
/// The same for an entry that has shorter forms (`entryForms`, the fullest
/// first): the fullest hint that fits, the list's name left out before an
/// entry is cut; where none fits, the name and the shortest form, which the
/// line cuts.
std::string ListStatusHint(const TListTitle& title, std::span<const std::string> entryForms,
                           int room);

/// An ion as the status line shows it: "Iron, Fe, valence 3, positive",
/// or, `brief`, "Iron, Fe, 3+" as the list shows its charge.
std::string IonStatusText(const TIon& ion, bool brief = false);

/// What the status line says after a delete (`undone` false) or after the
/// undoing of a change of `kind` (`undone` true): "Iodide deleted.
/// Alt-Backspace brings it back.", "Iodide is back.", "The edit of Lead is
/// undone.", "The addition of Zinc is undone.". `entry` is an ion's name,
/// or a comment (`quoted`). Where the note would not fit in `width`
/// characters, a shorter form is taken ("Iodide deleted. Alt-Backspace
/// undoes.", "Iodide deleted.") or the entry is cut with "...".
std::string ChangeNote(TChangeKind kind, bool undone, std::string_view entry, bool quoted,
                       int width);
