// The lists of a file given on the command line: a CSV table, a JSON
// object, or a data file itself, read by the same rules whichever it is.
#pragma once

#include <array>
#include <cstdint>
#include <iosfwd>
#include <string>

#include "exchange/club_json.h"

/// The most bytes a CSV table, a JSON object or a data file of lists is
/// read up to: a larger file is refused before it fills the memory.
uint64_t MaxListsFileSize();

/// The lists of the CSV table (a name ending in .csv) or else the JSON
/// object at `path`; `duplicates` says which lists take equal entries where
/// the description does not say (ClubFromCsv, ClubFromJson). The error
/// names the file.
TClubFromJson ListsFromDescription(const std::string& path,
                                   const std::array<bool, 3>& duplicates = {});

/// The lists of any file at `path`: a CSV table or a JSON object as
/// ListsFromDescription reads them (a name ending in .csv or .json, or a
/// text starting with "{"), else a data file, as the editor reads it
/// (keeping the stored order). A data file gives its heads.
TClubFromJson ListsFromAnyFile(const std::string& path);

/// Writes the notice and the warnings of a reading to `err`, each line
/// "clubtool: PATH: ..."; past the first 20 warnings, only their number.
void WriteReadingNotes(std::ostream& err, const std::string& path, const TClubFromJson& lists);
