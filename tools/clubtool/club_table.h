// The lists of a data file as readable tables for a terminal.
#pragma once

#include <iosfwd>
#include <string>

#include "data/club_file.h"

/// The three lists as tables (ions: position, name, symbol, valence, flag;
/// comments: position, text), each with its Count, Limit, Delta and
/// Duplicates, then the number of bytes after the third object.
std::string ClubTables(const std::string& fileName, const TClubData& data);

/// Writes the same tables as ClubTables, a row at a time.
void WriteClubTables(std::ostream& out, const std::string& fileName, const TClubData& data);
