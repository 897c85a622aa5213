// Fuzz target: the data file reader on arbitrary bytes. Besides finding
// crashes, leaks and undefined behaviour, it checks that a file the reader
// takes is written back as it was, that the item-by-item walk tells the
// same lists or the same reason, and that the lists read for editing are in
// order.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "data/club_file.h"
#include "data/register_club_types.h"
#include "tests/support/club_walk_record.h"
#include "tv/objects/memory_stream.h"
#include "tv/objects/register_objects.h"

namespace {

template <class List>
bool LimitWasCut(const List& list) {
  return list.Limit == MaxCollectionSize;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  RegisterObjects();
  RegisterClubTypes();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
  const std::string input(reinterpret_cast<const char*>(bytes), size);
  {
    TMemoryStream stream(input);
    TClubReadResult stored = ReadClubStream(stream, "CLUB.DTA", TListOrder::AsStored);
    TMemoryStream walked(input);
    TClubWalkRecord walk;
    const TDataStatus walkStatus = WalkClubStream(walked, "CLUB.DTA", walk);
    if (walkStatus.Ok() != stored.Ok()) std::abort();
    if (!walkStatus.Ok() && walkStatus.Message() != stored.Error) std::abort();
    if (!stored.Ok()) {
      if (stored.Error.empty()) std::abort();  // a refusal always says why
      return 0;
    }
    const TClubData& data = *stored.Data;
    TClubWalkRecord held;
    club_walk::WalkClubData(data, held);
    if (held.Text != walk.Text) std::abort();
    std::string encoded;
    if (!EncodeClubFile(data.Ions.get(), data.FirstComments.get(), data.SecondComments.get(),
                        encoded))
      std::abort();
    const bool cut = LimitWasCut(*data.Ions) || LimitWasCut(*data.FirstComments) ||
                     LimitWasCut(*data.SecondComments);
    if (!cut && encoded != input.substr(0, input.size() - static_cast<size_t>(data.TrailingBytes)))
      std::abort();
  }
  TMemoryStream stream(input);
  TClubReadResult edited = ReadClubStream(stream, "CLUB.DTA");
  if (!edited.Ok()) std::abort();  // the same bytes cannot be refused the second time
  // Read for editing, every list is in order, so the editor finds entries
  // by halving.
  const TClubData& data = *edited.Data;
  auto inOrder = [](const auto& list) {
    for (int i = 1; i < list.Count(); ++i) {
      if (list.Compare(list.KeyOf(list.At(i - 1)), list.KeyOf(list.At(i))) > 0) return false;
    }
    return true;
  };
  if (!inOrder(*data.Ions) || !inOrder(*data.FirstComments) || !inOrder(*data.SecondComments))
    std::abort();
  return 0;
}
