// The digest of the lists as a save writes them.
#include "data/club_digest.h"

TClubDigest DigestOf(const TImageStream& image) {
  return {image.Status == stOk, image.Size(), image.Hash()};
}

TClubDigest DigestClubFile(const TIonCollection* ions, const TStringCollection* firstComments,
                           const TStringCollection* secondComments) {
  TImageStream digest(nullptr);  // hashed only
  digest.PutLists(ions, firstComments, secondComments);
  return DigestOf(digest);
}
