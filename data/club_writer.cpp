// The data file's writer: the lists encoded straight into the safe
// overwrite of dos/ through one block buffer, their digest taken on the way.
#include <utility>

#include "data/club_file.h"
#include "data/image_stream.h"
#include "dos/safe_overwrite.h"
#include "tv/objects/memory_stream.h"

namespace {

// The largest record of a list item: a type number, then for an ion two
// strings of at most 255 characters with their length bytes, the valence
// and the flag; a comment is one such string.
constexpr uint64_t kLargestItem = 2 + 256 + 256 + 2 + 1;
// A list's own header: type number, Count, Limit, Delta, with room to spare.
constexpr uint64_t kListHeader = 64;

std::string SaveFailureTail(TDiskState state) {
  switch (state) {
    case TDiskState::Unchanged:
      break;
    case TDiskState::UnchangedJournalKept:
      return " The file on disk is unchanged, but the journal of this save could not be removed, "
             "so opening the file again completes the save.";
    case TDiskState::MayBeDamaged:
      return " The file on disk may be damaged; opening it again completes the save.";
  }
  return " The file on disk is unchanged.";
}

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

TClubSaveResult TClubFile::Save(const TIonCollection* ions, const TStringCollection* firstComments,
                                const TStringCollection* secondComments) {
  const std::string head = "Could not save " + shownName_ + ": ";
  if (!IsOpen()) return {{}, head + "The file is not open, and a save does not create it."};
  TClubDigest written;
  bool unwritable = false;
  // The lists are encoded as they are written; the digest of the last
  // encoding is that of the bytes in the file.
  auto write = [&](TContentSink& sink) {
    TImageStream image(&sink);
    image.PutLists(ions, firstComments, secondComments);
    written = image.Digest();
    if (image.Status == stOk) return TIoStatus::Done();
    if (!image.SinkStatus().Ok()) return image.SinkStatus();
    unwritable = true;
    return TIoStatus::Failed("a list holds an object that cannot be written");
  };
  TOverwriteResult result = OverwriteHeldFile(*files_, held_, write);
  if (result.Ok()) {
    TClubSaveResult saved{TIoStatus::Done(), {}, {}, written};
    if (!result.Warning.empty())
      saved.Warning = shownName_ + " was saved, but " + result.Warning + ".";
    return saved;
  }
  if (unwritable) {
    return {{},
            head + "a list holds an object that cannot be written. The file on disk is unchanged."};
  }
  // Nothing was written, and no journal was left: the file stays as it is.
  if (result.OwnedByAnother)
    return {std::move(result.Status),
            "You may not write " + shownName_ + ": it belongs to another user."};
  return {std::move(result.Status),
          head + result.Status.Reason() + "." + SaveFailureTail(result.State)};
}

TClubSaveResult WriteClubFile(const std::string& path, const TIonCollection* ions,
                              const TStringCollection* firstComments,
                              const TStringCollection* secondComments) {
  TClubFile file;
  if (std::string error = file.Open(path); !error.empty()) {
    return {{},
            "Could not save " + file.ShownName() +
                ": The file no longer exists, and a save does not create it."};
  }
  return file.Save(ions, firstComments, secondComments);
}
