// The fixed type numbers of the club records in the object stream: what the
// records' own reading checks, apart from their registration.
#pragma once

#include <cstdint>

inline constexpr uint16_t kIonType = 100;
inline constexpr uint16_t kIonCollectionType = 101;
inline constexpr uint16_t kByteObjectType = 102;
