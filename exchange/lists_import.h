// Lists from a CSV table or a JSON object made ready to take the place of
// the lists of a data file, and those lists as the CSV table that
// `clubtool csv` writes: the same for the editor and for clubtool.
#pragma once

#include <string>

#include "data/list_diff.h"
#include "exchange/club_json.h"

/// The lists of the CSV table (a name ending in .csv) or else the JSON
/// object at `path`, ready to go in place of `now`: a list takes equal
/// entries where its counterpart in `now` does, unless the description
/// says; what the description leaves out of a list's head stays as `now`
/// has it, the limit raised to the count when the new list is longer; and
/// each list is in the order the editor keeps and saves (ions by name,
/// comments by text, equal ones as given). The error names the file.
TClubFromJson ListsToImport(const std::string& path, const TClubLists& now);

/// `lists` as the CSV table that `clubtool csv` prints of a file holding
/// them (UTF-8, CRLF line ends).
std::string ListsAsCsv(const TClubLists& lists);
