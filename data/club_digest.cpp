// The digest of the lists as a save writes them, taken without a sink.
#include "data/club_file.h"
#include "data/image_stream.h"

TClubDigest DigestClubFile(const TIonCollection* ions, const TStringCollection* firstComments,
                           const TStringCollection* secondComments) {
  TImageStream digest(nullptr);
  digest.PutLists(ions, firstComments, secondComments);
  return digest.Digest();
}
