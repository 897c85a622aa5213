// A data file of the largest size the lists allow, for the benchmarks:
// 16380 ions whose name and symbol have 255 characters each, and two lists
// of 16380 comments of 255 characters.
#pragma once

#include <memory>
#include <string>

#include "data/club_file.h"
#include "data/register_club_types.h"
#include "tv/objects/register_objects.h"

namespace bench {

/// A 255-character text, distinct for each i and ascending with it.
inline std::string LargestText(int i, char fill) {
  std::string number = std::to_string(i);
  return std::string(5 - number.size(), '0') + number + std::string(250, fill);
}

/// The three lists at their largest.
inline std::unique_ptr<TClubData> LargestClubData() {
  RegisterObjects();
  RegisterClubTypes();
  auto data = std::make_unique<TClubData>();
  data->Ions = std::make_unique<TIonCollection>(MaxCollectionSize, 0);
  data->FirstComments = std::make_unique<TStringCollection>(MaxCollectionSize, 0);
  data->SecondComments = std::make_unique<TStringCollection>(MaxCollectionSize, 0);
  for (int i = 0; i < MaxCollectionSize; ++i) {
    (void)data->Ions->AtInsert(
        i, std::make_unique<TIon>(LargestText(i, 'N'), LargestText(i, 'S'), 2, true));
    (void)data->FirstComments->AtInsert(i, NewStr(LargestText(i, 'w')));
    (void)data->SecondComments->AtInsert(i, NewStr(LargestText(i, 't')));
  }
  return data;
}

}  // namespace bench
