// The data file's complete-or-nothing reader and its walk item by item,
// with a reason for every refusal, and the name list derived from the ion
// list.

#include "data/club_file.h"
#include "data/club_walker.h"
#include "data/register_club_types.h"
#include "dos/dos_error.h"
#include "lang/text.h"

namespace {

// The comment lists, as the framework registers them.
constexpr uint16_t kStringCollectionType = 51;

// TRANSLATORS: the list named in a message that a data file is damaged.
const char* const kListNames[3] = {N_("the ion list"), N_("the first comment list"),
                                   N_("the second comment list")};

std::string ListName(int list) {
  return TrMessage(kListNames[list]);
}

// TRANSLATORS: what stands where something else belongs in a damaged file:
// "another kind of object (type 500)" or "the unknown type number 7".
std::string Foreign(uint16_t objType) {
  if (FindStreamRec(objType) != nullptr)
    return FormatText(TrMessage("another kind of object (type %s)"), {std::to_string(objType)});
  return FormatText(TrMessage("the unknown type number %s"), {std::to_string(objType)});
}

std::string CountFault(const std::string& file, int list, const TLoadFault& fault) {
  const std::string at = std::to_string(fault.Position);
  const std::string count = std::to_string(fault.Count);
  if (fault.Count < 0) {
    return FormatText(TrMessage("%1$s is damaged at byte %2$s: %3$s has a Count of %4$s, below 0."),
                      {file, at, ListName(list), count});
  }
  if (fault.Count > MaxCollectionSize) {
    return FormatText(TrMessage("%1$s is damaged at byte %2$s: %3$s has a Count of %4$s, more "
                                "than a list can hold (%5$s)."),
                      {file, at, ListName(list), count, std::to_string(MaxCollectionSize)});
  }
  return FormatText(
      TrMessage("%1$s is damaged at byte %2$s: %3$s has a Count of %4$s, above its Limit of %5$s."),
      {file, at, ListName(list), count, std::to_string(fault.Limit)});
}

std::string FaultText(const std::string& file, int list, const TLoadFault& fault) {
  if (fault.Kind == TLoadFault::TKind::WrongItem) {
    const std::string what = fault.ObjType == 0 ? TrMessage("no object") : Foreign(fault.ObjType);
    return FormatText(
        TrMessage("%1$s holds %2$s at byte %3$s, where ion %4$s should be."),
        {file, what, std::to_string(fault.Position), std::to_string(fault.Index + 1)});
  }
  return CountFault(file, list, fault);
}

// Why the stream stopped inside list `list`, which began at `start`; empty
// while it is fine.
std::string StatusText(TStream& stream, const std::string& file, int list, int64_t start) {
  switch (stream.Status) {
    case stOk:
      return {};
    case stReadError:
      if (stream.GetSize() == 0) return FormatText(TrMessage("%s is empty."), {file});
      return FormatText(TrMessage("%1$s ends early, at byte %2$s, inside %3$s."),
                        {file, std::to_string(stream.GetSize()), ListName(list)});
    case stGetError:
      return FormatText(TrMessage("%1$s holds %2$s at byte %3$s, where %4$s should be."),
                        {file, Foreign(static_cast<uint16_t>(stream.ErrorInfo)),
                         std::to_string(start), ListName(list)});
    default:
      return FormatText(TrMessage("%1$s could not be read: %2$s."),
                        {file, DosErrorText(stream.ErrorInfo)});
  }
}

std::string NoObjectText(const std::string& file, int list, int64_t start) {
  return FormatText(TrMessage("%1$s holds %2$s at byte %3$s, where %4$s should be."),
                    {file, TrMessage("no object"), std::to_string(start), ListName(list)});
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
    add(FormatText(TrMessage("The ion list in %s was not in order; it will be saved sorted."),
                   {file}));
  if (data.FirstComments->SortStable())
    add(FormatText(
        TrMessage("The first list of comments in %s was not in order; it will be saved sorted."),
        {file}));
  if (data.SecondComments->SortStable())
    add(FormatText(
        TrMessage("The second list of comments in %s was not in order; it will be saved sorted."),
        {file}));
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
