// The digest of the bytes that a save puts at the start of the data file,
// taken as they are encoded, so that no copy of the file is kept.
#pragma once

#include <cstdint>

#include "data/image_stream.h"
#include "data/ion_collection.h"
#include "tv/objects/string_collection.h"

/// A digest of the bytes that a save puts at the start of the file: their
/// count and a 64-bit hash. It tells whether the lists still match what was
/// last read or saved without keeping a copy of the file.
struct TClubDigest {
  bool Ok = false;  // false when a list cannot be written
  uint64_t Size = 0;
  uint64_t Hash = 0;
  bool operator==(const TClubDigest&) const = default;
};

/// The digest of what `image` was given; Ok only when everything was
/// written.
TClubDigest DigestOf(const TImageStream& image);

/// The digest of the three lists as a save would write them (an absent one
/// as no object).
TClubDigest DigestClubFile(const TIonCollection* ions, const TStringCollection* firstComments,
                           const TStringCollection* secondComments);
