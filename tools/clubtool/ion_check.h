// The ions of a data file held against the reference of school ions.
#pragma once

#include <iosfwd>
#include <string>

#include "data/ion_collection.h"

/// Writes one line for every ion whose name the reference knows but whose
/// symbol, valence or sign differ from it, with what the reference says,
/// then a summary naming `fileName`. Gives the number of such ions. Ions
/// the reference does not know are counted, never judged.
int WriteIonDifferences(std::ostream& out, const std::string& fileName, const TIonCollection& ions);
