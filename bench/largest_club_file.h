// A data file of the largest size the lists allow, for the benchmarks:
// 16380 ions whose name and symbol have 255 characters each, and two lists
// of 16380 comments of 255 characters.
#pragma once

#include <cstddef>
#include <memory>
#include <string>

#include "data/club_file.h"
#include "data/register_club_types.h"
#include "tv/objects/memory_stream.h"
#include "tv/objects/register_objects.h"

namespace bench {

/// A 255-character text, distinct for each i and ascending with it.
inline std::string LargestText(int i, char fill) {
  std::string number = std::to_string(i);
  return std::string(5 - number.size(), '0') + number + std::string(250, fill);
}

/// The three lists with `items` items each, of texts at their longest.
/// Registers the stream kinds the first time.
inline std::unique_ptr<TClubData> ClubData(int items) {
  static const bool registered = [] {
    RegisterObjects();
    RegisterClubTypes();
    return true;
  }();
  (void)registered;
  auto data = std::make_unique<TClubData>();
  const auto limit = static_cast<int16_t>(items);
  data->Ions = std::make_unique<TIonCollection>(limit, 0);
  data->FirstComments = std::make_unique<TStringCollection>(limit, 0);
  data->SecondComments = std::make_unique<TStringCollection>(limit, 0);
  for (int i = 0; i < items; ++i) {
    (void)data->Ions->AtInsert(
        i, std::make_unique<TIon>(LargestText(i, 'N'), LargestText(i, 'S'), 2, true));
    (void)data->FirstComments->AtInsert(i, NewStr(LargestText(i, 'w')));
    (void)data->SecondComments->AtInsert(i, NewStr(LargestText(i, 't')));
  }
  return data;
}

/// The three lists at their largest.
inline std::unique_ptr<TClubData> LargestClubData() {
  return ClubData(MaxCollectionSize);
}

/// The bytes of a data file with `items` items in each list.
inline std::string ClubFileBytes(int items) {
  std::unique_ptr<TClubData> data = ClubData(items);
  TMemoryStream image;
  image.Put(data->Ions.get());
  image.Put(data->FirstComments.get());
  image.Put(data->SecondComments.get());
  return image.Status == stOk ? image.TakeBytes() : std::string();
}

/// The lists of ClubData(items) as the CSV table `clubtool csv` writes,
/// but with every ion's valence 3: what an import of it changes is every
/// ion.
inline std::string ChangedListsCsv(int items) {
  std::string csv = "list,name,symbol,valence,flag,comment\r\n";
  for (int i = 0; i < items; ++i)
    csv += "ions," + LargestText(i, 'N') + "," + LargestText(i, 'S') + ",3,1,\r\n";
  for (int i = 0; i < items; ++i) csv += "first_comments,,,,," + LargestText(i, 'w') + "\r\n";
  for (int i = 0; i < items; ++i) csv += "second_comments,,,,," + LargestText(i, 't') + "\r\n";
  return csv;
}

/// A plain text of at least `size` bytes: the lists' texts, one to a line,
/// as often as it takes. What a text editor opens beside the data file.
inline std::string TextOfSize(size_t size) {
  std::string text;
  text.reserve(size + 256);
  for (int i = 0; text.size() < size; ++i) {
    text += LargestText(i % MaxCollectionSize, "NSwt"[(i / MaxCollectionSize) % 4]);
    text += '\n';
  }
  return text;
}

}  // namespace bench
