// clubtool diff A B: the differences between the lists of two files, each
// a data file, a CSV table or a JSON object.
#pragma once

#include <iosfwd>
#include <string>

#include "data/list_diff.h"

/// Prints the differences from the lists of `before` to those of `after`,
/// a line each (DifferenceLines), as UTF-8; the warnings of either reading
/// go to `err`. Exit code 0 when the lists are equal, 1 when they differ,
/// 2 when a file cannot be read (the reason on `err`).
int DiffCommand(const std::string& before, const std::string& after, std::ostream& out,
                std::ostream& err);

/// Writes the lines of `differences` to `out` as UTF-8.
void WriteDifferences(std::ostream& out, const TClubDifferences& differences);
