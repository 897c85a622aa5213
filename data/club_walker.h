// TClubWalker: the lists of a data file seen one item at a time, in the
// order the file holds them, for a tool that goes through a file of any
// size without holding its lists.
#pragma once

#include <cstdint>
#include <string_view>

#include "data/ion.h"
#include "tv/objects/collection.h"

/// The three lists of a data file, in the order they are stored.
enum class TClubList : uint8_t { Ions, FirstComments, SecondComments };

/// Told of each part of the lists as it is read. What it is handed lives
/// only for the call: nothing is kept.
class TClubWalker {
 public:
  virtual ~TClubWalker() = default;
  /// List `list` begins with `head`; its Count items follow.
  virtual void ListBegins(TClubList list, const TListHead& head) = 0;
  /// Ion `index` of the ion list, as its record stands in the file.
  virtual void IonRead(int index, const TIonRecord& ion) = 0;
  /// Comment `index` of the comment list `list` (empty for an absent one).
  virtual void CommentRead(TClubList list, int index, std::string_view text) = 0;
  /// The list's items are all read; `duplicates` is its stored byte, and
  /// `inOrder` tells whether each item comes no earlier than the one before
  /// (the ions by name, the comments by text), as the editor keeps them.
  virtual void ListEnds(TClubList list, uint8_t duplicates, bool inOrder) = 0;
  /// The third list is complete; `trailingBytes` follow it, never read.
  virtual void FileEnds(int64_t trailingBytes) = 0;
};
