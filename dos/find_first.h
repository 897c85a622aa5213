// The DOS find-first / find-next services: the entries of one directory whose
// names match a DOS pattern (* and ?), letter case ignored, and whose
// attributes the attribute mask admits.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "dos/dos_error.h"
#include "io/file_system.h"

/// One entry found, and the state of the search.
struct TSearchRec {
  uint8_t Attr = 0;
  int64_t Time = 0;  // modification time, seconds since 1970
  int64_t Size = 0;
  std::string Name;  // the entry's own name, as the directory holds it

  // The rest of the search, for DosFindNext.
  std::vector<TSearchRec> Pending;
};

/// Starts a search for `pattern`, a name or DOS pattern with an optional
/// directory part ("CLUB.DTA", "/home/t/*.DTA"). Entries that are hidden,
/// system files, directories or volume labels are found only when `attrMask`
/// has that attribute; read-only and archive entries always. An exact name
/// match comes first, then the other matches by name. dosNoMoreFiles when
/// nothing matches, dosPathNotFound when the directory does not exist.
TDosStatus DosFindFirst(TFileSystem& files, const std::string& pattern, uint8_t attrMask,
                        TSearchRec& rec);
/// The next entry of the search, or dosNoMoreFiles.
TDosStatus DosFindNext(TSearchRec& rec);

/// Whether `name` matches the DOS pattern, letter case ignored ("*.*" and
/// "*" match every name); patterns separated by ";" ("*.csv;*.json") match
/// what any of them matches.
bool DosNameMatches(const std::string& pattern, const std::string& name);
