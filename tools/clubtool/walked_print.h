// Printing a data file of any size without holding its lists: walked
// twice, to check it whole and then to print it item by item.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "data/club_file.h"
#include "exchange/club_outline.h"

/// Makes the printer for the outline of a file.
using TPrinterMaker = std::function<std::unique_ptr<TClubPrinter>(const TClubOutline&)>;

/// Prints the file that `file` holds: a first walk checks the whole file
/// and outlines it, a second prints it with the printer that `make` makes
/// of the outline, so that nothing is printed of a file that is refused.
/// Done when the file was printed whole; else fails with the reason, naming
/// the file `shownName`. A file that changed between the walks leaves the
/// printer unfinished, which ends no document.
TDataStatus PrintWalked(TClubFile& file, const std::string& shownName, const TPrinterMaker& make);
