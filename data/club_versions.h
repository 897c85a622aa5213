// The earlier versions of a data file (saving/save_versions.h) as lists: read
// as the editor reads a file, and told in a line each, with what differs
// from the lists now.
#pragma once

#include <string>
#include <vector>

#include "data/club_file.h"
#include "data/list_diff.h"
#include "saving/save_versions.h"

/// The versions kept for the file at `realPath`, newest first; the reason
/// when they cannot be looked at.
std::string ClubVersionsOf(const std::string& realPath, std::vector<TSavedVersion>& versions);

/// The lists of `version` of the file at `realPath`, in the editor's order
/// (`order`), named "version N" (`number`) in the reasons.
TClubReadResult ReadClubVersion(const std::string& realPath, const TSavedVersion& version,
                                int number, TListOrder order = TListOrder::SortForEditing);

/// "3  2027-01-04 10:39  2 ions, 1 and 1 comments  (1 added, 1 changed)":
/// the version's number, its local date and time, its counts and, against
/// `now`, what a restore would change ("as now" when nothing). A version
/// that cannot be read says why.
std::string VersionLine(int number, const TSavedVersion& version, const TClubReadResult& read,
                        const TClubLists& now);
