// What ion entry and comment entry share in reading what the teacher typed:
// the spaces taken from around a text before it is stored, entries that
// differ from one in the list only in the case of their letters, and the
// news that the status line gives of both.
#pragma once

#include <string>
#include <string_view>
#include <vector>

/// `text` without the spaces before and after it.
std::string_view WithoutSurroundingSpaces(std::string_view text);

/// The note for texts that lost spaces around them, as typed: "The spaces
/// around "Sulfate " were dropped."; several are joined with "and". "" for
/// none.
std::string SpacesDroppedNote(const std::vector<std::string>& typed);

/// Whether `a` and `b` differ, but only in the case of their ASCII letters
/// ("sulfate" and "Sulfate").
bool DifferOnlyInCase(std::string_view a, std::string_view b);

/// Asks whether `typed` is to go into the list beside `held`, which differs
/// from it only in case: "The list holds "Sulfate". Add "sulfate" as
/// well?". No is the default, so a reflexive Enter adds nothing. True for
/// Yes.
bool AddBesideCaseTwin(std::string_view held, std::string_view typed);

/// Asks a question with Yes and No, No the default; true for Yes.
bool AskWithNoAsDefault(std::string_view question);

/// Shows `note` on the status line until the next key (nothing without a
/// status line).
void TellOnStatusLine(std::string_view note);
