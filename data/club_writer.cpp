// The data file's encoding: the bytes the three lists take at the start of
// the file, and the most they can take.
#include "data/club_file.h"
#include "tv/objects/memory_stream.h"

namespace {

// The largest record of a list item: a type number, then for an ion two
// strings of at most 255 characters with their length bytes, the valence
// and the flag; a comment is one such string.
constexpr uint64_t kLargestItem = 2 + 256 + 256 + 2 + 1;
// A list's own header: type number, Count, Limit, Delta, with room to spare.
constexpr uint64_t kListHeader = 64;

}  // namespace

uint64_t MaxListsSize() {
  return 3 * (kListHeader + static_cast<uint64_t>(MaxCollectionSize) * kLargestItem);
}

bool EncodeClubFile(const TIonCollection* ions, const TStringCollection* firstComments,
                    const TStringCollection* secondComments, std::string& bytes) {
  TMemoryStream image;
  image.Put(ions);
  image.Put(firstComments);
  image.Put(secondComments);
  const bool ok = image.Status == stOk;
  bytes = image.TakeBytes();
  return ok;
}
