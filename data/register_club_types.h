// The registration of the club record kinds with the object stream.
#pragma once

#include "data/club_type_numbers.h"

/// Registers TIon (100), TIonCollection (101) and TByteObject (102), in this
/// order. Once per program, before any data file is read.
void RegisterClubTypes();
