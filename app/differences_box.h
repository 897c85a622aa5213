// The box that shows the differences between the lists in memory and other
// lists, one line each and scrollable, before they take their place.
#pragma once

#include <string>
#include <vector>

class TGroup;

/// Runs, modally in `desktop`, a box with `question` above the `lines`
/// (CP437, as DifferenceLines gives them) in a scrollable list, and the
/// buttons `goTitle` and Cancel, which is the default: the lists the box
/// speaks of are lost on `goTitle`. True when the user chose `goTitle`.
bool AskWithDifferences(TGroup& desktop, const std::string& title, const std::string& question,
                        const std::vector<std::string>& lines, const std::string& goTitle);

/// The same box for choosing one of `lines`: the line focused when the
/// user chose `goTitle`, else -1.
int ChooseLine(TGroup& desktop, const std::string& title, const std::string& question,
               const std::vector<std::string>& lines, const std::string& goTitle);
