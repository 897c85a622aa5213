// The differences between two versions of the three lists, entry by entry,
// told as a teacher reads them: what was added, removed and changed in each
// list, and which changes look like a spreadsheet's doing.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "data/club_file.h"
#include "data/club_walker.h"

/// One line of the differences. Texts are CP437, as the lists hold them
/// (the arrow is CP437's).
struct TEntryChange {
  enum TKind : uint8_t { Added, Removed, Changed, HeadChanged, Reordered };
  TKind Kind = Changed;
  /// "Lead Pb 2+", "Lead Pb 2+ → 4+", "\"007\" → \"7\"", "limit 60 → 70".
  std::string Text;
  /// The new text looks like a spreadsheet's conversion of the old.
  bool BySpreadsheet = false;
};

struct TListDifferences {
  std::vector<TEntryChange> Changes;
  int Added = 0, Removed = 0, Changed = 0;
  int BySpreadsheet = 0;
};

/// Which fields of a list's head a description gives; the others are
/// those of a new list, and say nothing of the file's.
struct THeadFields {
  bool Limit = false, Delta = false, Duplicates = false;
  static THeadFields All() { return {true, true, true}; }
  /// The fields that both give.
  THeadFields Both(const THeadFields& other) const {
    return {Limit && other.Limit, Delta && other.Delta, Duplicates && other.Duplicates};
  }
};
using TClubHeadFields = std::array<THeadFields, 3>;

struct TClubDifferences {
  std::array<TListDifferences, 3> Lists;

  bool Equal() const;
  const TListDifferences& Of(TClubList list) const { return Lists[static_cast<size_t>(list)]; }
};

/// The three lists to compare, held by someone else: read from a file, or
/// the editor's own.
struct TClubLists {
  const TIonCollection* Ions = nullptr;
  const TStringCollection* FirstComments = nullptr;
  const TStringCollection* SecondComments = nullptr;

  TClubLists(const TIonCollection* ions, const TStringCollection* firstComments,
             const TStringCollection* secondComments)
      : Ions(ions), FirstComments(firstComments), SecondComments(secondComments) {}
  /// The lists of a file, as read.
  TClubLists(const TClubData& data)  // implicit: a file's lists are lists to compare
      : TClubLists(data.Ions.get(), data.FirstComments.get(), data.SecondComments.get()) {}
};

/// The differences from `before` to `after` (every list present). Ions are matched by name,
/// comments by their text; an equal name or text that comes twice is
/// matched occurrence by occurrence. A removed comment and an added one
/// whose text looks like a spreadsheet's conversion of it are told as one
/// change. The fields of the lists' heads (limit, delta, duplicates) that
/// `compareHeads` names are compared; a list holding the same entries in
/// another order is told so.
TClubDifferences DiffClubLists(const TClubLists& before, const TClubLists& after,
                               const TClubHeadFields& compareHeads);

/// Takes back the marks of changes that look like a spreadsheet's doing,
/// for lists that no spreadsheet touched (an earlier version, the file on
/// disk): "7" → "007" there is a teacher's edit. The changes stay.
void ForgetSpreadsheetLooks(TClubDifferences& differences);

/// The differences as lines to show (CP437): for each list its name and a
/// count, or "no change", then a line per change ("  ~ Lead Pb 2+ → 4+");
/// the last line, when there are any, counts the entries that look changed
/// by a spreadsheet ("3 comments look changed by a spreadsheet.").
std::vector<std::string> DifferenceLines(const TClubDifferences& differences);

/// "3 comments look changed by a spreadsheet." or "1 ion and 2 comments
/// look …"; empty when none does.
std::string SpreadsheetSummary(const TClubDifferences& differences);
