// The data file's complete-or-nothing reader and its walk item by item,
// with a reason for every refusal, and the name list derived from the ion
// list.

#include "data/club_file.h"
#include "data/club_walker.h"
#include "data/register_club_types.h"
#include "dos/dos_error.h"

namespace {

// The comment lists, as the framework registers them.
constexpr uint16_t kStringCollectionType = 51;

const char* const kListNames[3] = {"the ion list", "the first comment list",
                                   "the second comment list"};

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

// Why the stream stopped inside list `list`, which began at `start`; empty
// while it is fine.
std::string StatusText(TStream& stream, const std::string& file, int list, int64_t start) {
  switch (stream.Status) {
    case stOk:
      return {};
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
}

std::string NoObjectText(const std::string& file, int list, int64_t start) {
  return file + " holds no object " + AtByte(start) + ", where " + kListNames[list] + " should be.";
}

// Reads one of the three objects into `out`; gives the reason when it cannot.
// Only the kind that belongs at the place is built from the file's bytes.
template <class List>
TDataStatus ReadList(TStream& stream, const std::string& file, int list, uint16_t objType,
                     std::unique_ptr<List>& out) {
  const int64_t start = stream.GetPos();
  out = stream.GetOfType<List>(objType);
  if (out != nullptr && out->LoadFault.Kind != TLoadFault::TKind::None) {
    return TDataStatus::Failed(FaultText(file, list, out->LoadFault));
  }
  if (std::string error = StatusText(stream, file, list, start); !error.empty())
    return TDataStatus::Failed(std::move(error));
  if (out == nullptr) return TDataStatus::Failed(NoObjectText(file, list, start));
  return TDataStatus::Done();
}

// The type number and head of one of the three objects, which began at
// `start`, with the reasons ReadList gives; done when its items follow.
TDataStatus WalkHead(TStream& stream, const std::string& file, int list, uint16_t objType,
                     int64_t start, TListHead& head) {
  const uint16_t found = stream.ReadU16();
  if (stream.Status == stOk && found == 0)
    return TDataStatus::Failed(NoObjectText(file, list, start));
  if (stream.Status == stOk && (found != objType || FindStreamRec(found) == nullptr))
    stream.Error(stGetError, static_cast<int16_t>(found));
  TLoadFault fault;
  if (stream.Status == stOk && !ReadListHead(stream, head, fault) &&
      fault.Kind != TLoadFault::TKind::None)
    return TDataStatus::Failed(FaultText(file, list, fault));
  if (std::string error = StatusText(stream, file, list, start); !error.empty())
    return TDataStatus::Failed(std::move(error));
  return TDataStatus::Done();
}

// Shows the walker the `count` items of `list`, each where it stands in the
// read block, and gives whether they are in order, as the list's Load
// checks it. Stops at a wrong item (recorded in `fault`) or a stream error.
bool WalkItems(TStream& stream, TClubList list, int count, TClubWalker& walker, TLoadFault& fault) {
  const bool ions = list == TClubList::Ions;
  const size_t longest = ions ? 2 + TIonRecord::kLongest : 1 + TStr::kMaxLength;
  TIonRecord ion;
  std::string spare;  // a comment that does not stand whole in the window
  // The key of the item before, for the order: a view where it stands
  // while the next item's read leaves the window in place, else a copy.
  std::string_view last;
  std::string lastCopy;
  bool inOrder = true;
  for (int i = 0; i < count; ++i) {
    if (!stream.WindowHolds(longest)) KeepInSpare(last, lastCopy);
    std::string_view key;
    if (ions) {
      if (!TIonCollection::ReadItemRecord(stream, i, fault, ion)) break;
      walker.IonRead(i, ion);
      key = ion.Name;
    } else {
      key = stream.ReadStrView(spare);
      if (stream.Status != stOk) break;
      walker.CommentRead(list, i, key);
    }
    if (i > 0) inOrder = inOrder && CompareStr(last, key) <= 0;
    last = key;
  }
  return inOrder;
}

// The walk of one of the three objects, with the reasons ReadList gives:
// the same head, items and Duplicates byte that the list's Load reads, and
// the same order check, but no item is made.
TDataStatus WalkList(TStream& stream, const std::string& file, TClubList list, uint16_t objType,
                     TClubWalker& walker) {
  const int at = static_cast<int>(list);
  const int64_t start = stream.GetPos();
  TListHead head;
  if (TDataStatus status = WalkHead(stream, file, at, objType, start, head); !status.Ok())
    return status;
  walker.ListBegins(list, head);
  TLoadFault fault;
  const bool inOrder = WalkItems(stream, list, head.Count, walker, fault);
  if (fault.Kind != TLoadFault::TKind::None) return TDataStatus::Failed(FaultText(file, at, fault));
  const uint8_t duplicates = stream.ReadU8();
  if (std::string error = StatusText(stream, file, at, start); !error.empty())
    return TDataStatus::Failed(std::move(error));
  walker.ListEnds(list, duplicates, inOrder);
  return TDataStatus::Done();
}

// Sorts the lists for editing and says which were not in order, a line
// each. A stable sort keeps equal entries in their stored order.
std::string SortForEditing(TClubData& data, const std::string& file) {
  std::string notice;
  auto add = [&notice](const std::string& sentence) {
    notice += (notice.empty() ? "" : "\n") + sentence;
  };
  if (data.Ions->SortStable())
    add("The ion list in " + file + " was not in order; it will be saved sorted.");
  if (data.FirstComments->SortStable())
    add("The first list of comments in " + file + " was not in order; it will be saved sorted.");
  if (data.SecondComments->SortStable())
    add("The second list of comments in " + file + " was not in order; it will be saved sorted.");
  return notice;
}

}  // namespace

TDataStatus WalkClubStream(TStream& stream, const std::string& file, TClubWalker& walker) {
  TDataStatus status = WalkList(stream, file, TClubList::Ions, kIonCollectionType, walker);
  if (status.Ok())
    status = WalkList(stream, file, TClubList::FirstComments, kStringCollectionType, walker);
  if (status.Ok())
    status = WalkList(stream, file, TClubList::SecondComments, kStringCollectionType, walker);
  if (status.Ok()) walker.FileEnds(stream.GetSize() - stream.GetPos());
  return status;
}

TClubReadResult ReadClubStream(TStream& stream, const std::string& file, TListOrder order) {
  auto data = std::make_unique<TClubData>();
  TDataStatus status = ReadList(stream, file, 0, kIonCollectionType, data->Ions);
  if (status.Ok()) status = ReadList(stream, file, 1, kStringCollectionType, data->FirstComments);
  if (status.Ok()) status = ReadList(stream, file, 2, kStringCollectionType, data->SecondComments);
  if (!status.Ok()) return {nullptr, status.Message()};
  data->TrailingBytes = stream.GetSize() - stream.GetPos();

  if (order == TListOrder::SortForEditing) data->Notice = SortForEditing(*data, file);
  return {std::move(data), {}};
}
