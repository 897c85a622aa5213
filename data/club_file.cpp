// The data file: the complete-or-nothing reader, with a reason for every
// refusal, and the writer over the safe overwrite of dos/.
#include "data/club_file.h"

#include <cstring>

#include "data/register_club_types.h"
#include "dos/dos_error.h"
#include "dos/file_io.h"
#include "dos/safe_overwrite.h"
#include "dos/save_journal.h"
#include "tv/objects/buf_stream.h"
#include "tv/objects/memory_stream.h"

namespace {

// The read buffer: no part of the format (the bytes read are the same with
// any size), but every block is a system call, and 64 KiB makes the calls a
// small part of the load.
constexpr size_t kBufferSize = 64 * 1024;
// The comment lists, as the framework registers them.
constexpr uint16_t kStringCollectionType = 51;

const char* const kListNames[3] = {"the ion list", "the first comment list",
                                   "the second comment list"};

std::string NameOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string AtByte(int64_t position) {
  return "at byte " + std::to_string(position);
}

// "another kind of object (type 500)" or "the unknown type number 7": what
// stands where something else belongs.
std::string Foreign(uint16_t objType) {
  if (FindStreamRec(objType) != nullptr)
    return "another kind of object (type " + std::to_string(objType) + ")";
  return "the unknown type number " + std::to_string(objType);
}

std::string FaultText(const std::string& file, int list, const TLoadFault& fault) {
  if (fault.Kind == TLoadFault::TKind::WrongItem) {
    const std::string what = fault.ObjType == 0 ? std::string("no object") : Foreign(fault.ObjType);
    return file + " holds " + what + " " + AtByte(fault.Position) + ", where ion " +
           std::to_string(fault.Index + 1) + " should be.";
  }
  const std::string head = file + " is damaged " + AtByte(fault.Position) + ": " + kListNames[list];
  const std::string count = " has a Count of " + std::to_string(fault.Count);
  if (fault.Count < 0) return head + count + ", below 0.";
  if (fault.Count > MaxCollectionSize) {
    return head + count + ", more than a list can hold (" + std::to_string(MaxCollectionSize) +
           ").";
  }
  return head + count + ", above its Limit of " + std::to_string(fault.Limit) + ".";
}

// Reads one of the three objects into `out`; gives the reason when it cannot.
// Only the kind that belongs at the place is built from the file's bytes.
template <class List>
std::string ReadList(TStream& stream, const std::string& file, int list, uint16_t objType,
                     std::unique_ptr<List>& out) {
  const int64_t start = stream.GetPos();
  out = stream.GetOfType<List>(objType);
  if (out != nullptr && out->LoadFault.Kind != TLoadFault::TKind::None) {
    return FaultText(file, list, out->LoadFault);
  }
  switch (stream.Status) {
    case stOk:
      break;
    case stReadError:
      if (stream.GetSize() == 0) return file + " is empty.";
      return file + " ends early, " + AtByte(stream.GetSize()) + ", inside " + kListNames[list] +
             ".";
    case stGetError:
      return file + " holds " + Foreign(static_cast<uint16_t>(stream.ErrorInfo)) + " " +
             AtByte(start) + ", where " + kListNames[list] + " should be.";
    default:
      return file + " could not be read: " + DosErrorText(stream.ErrorInfo) + ".";
  }
  if (out == nullptr) {
    return file + " holds no object " + AtByte(start) + ", where " + kListNames[list] +
           " should be.";
  }
  return {};
}

bool IsInOrder(const TIonCollection& ions) {
  for (int i = 1; i < ions.Count(); ++i) {
    if (ions.Compare(ions.KeyOf(ions.At(i - 1)), ions.KeyOf(ions.At(i))) > 0) return false;
  }
  return true;
}

// Sorts the lists for editing and says which were not in order, a line
// each. A stable sort keeps equal entries in their stored order.
std::string SortForEditing(TClubData& data, const std::string& file) {
  std::string notice;
  auto add = [&notice](const std::string& sentence) {
    notice += (notice.empty() ? "" : "\n") + sentence;
  };
  if (data.Ions->SortStable()) {
    data.IonsOutOfOrder = true;
    add("The ion list in " + file + " was not in order; it will be saved sorted.");
  }
  if (data.FirstComments->SortStable())
    add("The first list of comments in " + file + " was not in order; it will be saved sorted.");
  if (data.SecondComments->SortStable())
    add("The second list of comments in " + file + " was not in order; it will be saved sorted.");
  return notice;
}

}  // namespace

TClubReadResult ReadClubFile(const std::string& path, TIonOrder order,
                             const std::string& shownName) {
  const std::string file = shownName.empty() ? NameOf(path) : shownName;
  TBufStream stream(path, stOpenRead, kBufferSize);
  if (stream.Status != stOk) return {nullptr, CannotOpenText(path, file, stream.ErrorInfo)};
  return ReadClubStream(stream, file, order);
}

std::string CannotOpenText(const std::string& path, const std::string& shownName, int16_t dosCode) {
  // The opening refuses these without waiting on them; the user is told
  // what the entry is rather than a bare "Access denied".
  switch (DosPathKind(path)) {
    case TPathKind::Directory:
      return shownName + " is a folder, not a data file.";
    case TPathKind::Other:
      return shownName + " is not a regular file.";
    case TPathKind::Missing:
    case TPathKind::RegularFile:
      break;
  }
  return "Could not open " + shownName + ": " + DosErrorText(dosCode) + ".";
}

TClubReadResult ReadClubStream(TStream& stream, const std::string& file, TIonOrder order) {
  auto data = std::make_unique<TClubData>();
  std::string error = ReadList(stream, file, 0, kIonCollectionType, data->Ions);
  if (error.empty()) error = ReadList(stream, file, 1, kStringCollectionType, data->FirstComments);
  if (error.empty()) error = ReadList(stream, file, 2, kStringCollectionType, data->SecondComments);
  if (!error.empty()) return {nullptr, error};
  data->TrailingBytes = stream.GetSize() - stream.GetPos();

  if (order == TIonOrder::AsStored) {
    data->IonsOutOfOrder = !IsInOrder(*data->Ions);
    return {std::move(data), {}};
  }
  data->Notice = SortForEditing(*data, file);
  return {std::move(data), {}};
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

namespace {

void AddToDigest(TClubDigest& digest, const unsigned char* bytes, size_t count) {
  for (size_t i = 0; i < count; ++i) {
    digest.Fnv = (digest.Fnv ^ bytes[i]) * 0x100000001B3u;
    digest.Mixed = (digest.Mixed + bytes[i] + 1) * 0x9E3779B97F4A7C15u;
    digest.Mixed ^= digest.Mixed >> 29;
  }
  digest.Size += count;
}

constexpr TClubDigest kEmptyDigest{false, 0, 0xCBF29CE484222325u, 0};

// A stream that keeps nothing of what is written to it but a digest.
class TDigestStream : public TStream {
 public:
  int64_t GetPos() override { return static_cast<int64_t>(digest_.Size); }
  int64_t GetSize() override { return static_cast<int64_t>(digest_.Size); }
  void Seek(int64_t position) override {
    if (position != GetPos()) Error(stError, 0);
  }
  TClubDigest Digest() const {
    TClubDigest digest = digest_;
    digest.Ok = Status == stOk;
    return digest;
  }

 protected:
  void DoRead(void*, size_t) override { Error(stReadError, 0); }
  void DoWrite(const void* buffer, size_t count) override {
    AddToDigest(digest_, static_cast<const unsigned char*>(buffer), count);
  }

 private:
  TClubDigest digest_ = kEmptyDigest;
};

}  // namespace

TClubDigest DigestClubFile(const TIonCollection* ions, const TStringCollection* firstComments,
                           const TStringCollection* secondComments) {
  TDigestStream digest;
  digest.Put(ions);
  digest.Put(firstComments);
  digest.Put(secondComments);
  return digest.Digest();
}

TClubSaveResult WriteClubFile(const std::string& path, const TIonCollection* ions,
                              const TStringCollection* firstComments,
                              const TStringCollection* secondComments) {
  const std::string head = "Could not save " + NameOf(path) + ": ";
  std::string bytes;
  if (!EncodeClubFile(ions, firstComments, secondComments, bytes)) {
    return {false,
            head + "a list holds an object that cannot be written. The file on disk is unchanged."};
  }
  TOverwriteResult result = OverwriteFileSafely(path, bytes);
  if (result.Ok) {
    TClubDigest written = kEmptyDigest;
    AddToDigest(written, reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
    written.Ok = true;
    if (result.Warning.empty()) return {true, {}, {}, written};
    return {true, {}, NameOf(path) + " was saved, but " + result.Warning + ".", written};
  }
  if (result.FileMissing)
    return {false, head + "The file no longer exists, and a save does not create it."};
  std::string tail;
  switch (result.State) {
    case TDiskState::Unchanged:
      tail = " The file on disk is unchanged.";
      break;
    case TDiskState::MayBeDamaged:
      tail = " The file on disk may be damaged; opening it again completes the save.";
      break;
  }
  return {false, head + result.Reason + "." + tail};
}

TClubRecoveryResult CompleteInterruptedClubSave(const std::string& path) {
  const TJournalRecovery recovery = CompleteInterruptedSave(path);
  const std::string file = NameOf(path);
  if (recovery.Error != 0) {
    return {{},
            "An interrupted save of " + file + " could not be completed: " +
                std::strerror(recovery.Error) + ". The file may be damaged and is not read."};
  }
  if (recovery.Completed) return {"An interrupted save of " + file + " was completed.", {}};
  return {};
}
