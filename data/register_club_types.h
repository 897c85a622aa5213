// The registration of the club record kinds with the object stream.
#pragma once

#include <cstdint>

/// The type numbers of the club records in the object stream.
inline constexpr uint16_t kIonType = 100;
inline constexpr uint16_t kIonCollectionType = 101;
inline constexpr uint16_t kByteObjectType = 102;

/// Registers TIon (100), TIonCollection (101) and TByteObject (102), in this
/// order. Once per program, before any data file is read.
void RegisterClubTypes();
