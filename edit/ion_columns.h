// The columns of an ion's line, in the list editor and among the known ions
// of the ion dialog alike, so that both lists line up the same way.
#pragma once

#include <cstddef>

/// The columns an ion's name takes before its symbol.
constexpr size_t kIonNameColumns = 12;
/// The columns an ion's symbol takes before its valence.
constexpr size_t kIonSymbolColumns = 7;
