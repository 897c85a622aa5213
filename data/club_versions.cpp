// Versions read, and their lines.
#include "data/club_versions.h"

#include <ctime>

#include "io/file_system.h"
#include "lang/text.h"
#include "tv/objects/memory_stream.h"

namespace {

// Gives an empty string when the time cannot be converted, so VersionLine then shows a gap in
// place of the date instead of failing.
std::string LocalTime(int64_t seconds) {
  const std::time_t time = static_cast<std::time_t>(seconds);
  std::tm parts{};
  char text[32] = "";
  if (::localtime_r(&time, &parts) != nullptr)
    (void)std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &parts);
  return text;
}

// "1 added, 2 removed, 3 changed", or "as now".
std::string ChangeCounts(const TClubDifferences& differences) {
  int added = 0, removed = 0, changed = 0;
  for (const TListDifferences& list : differences.Lists) {
    added += list.Added;
    removed += list.Removed;
    changed += list.Changed;
  }
  // Equality is asked of the comparison itself, not judged from the sums: lists can differ while
  // all three counts are zero, and that case falls through to the last return.
  if (differences.Equal()) return TrMessage("as now");
  std::string text;
  // Leaves out a zero count and puts the comma only before a part that follows another: counts of
  // 1, 0 and 3 give "1 added, 3 changed".
  const auto part = [&text](int count, const char* pattern) {
    if (count == 0) return;
    if (!text.empty()) text += ", ";
    text += FormatText(TrMessage(pattern), {std::to_string(count)});
  };
  // TRANSLATORS: how many entries an earlier version has that the lists now
  // do not, and so on: "1 added, 2 removed, 3 changed".
  part(added, N_("%s added"));
  part(removed, N_("%s removed"));
  part(changed, N_("%s changed"));
  return text.empty() ? TrMessage("order or limits differ") : text;
}

}  // namespace

std::string ClubVersionsOf(const std::string& realPath, std::vector<TSavedVersion>& versions) {
  const TIoStatus listed = ListVersions(RealFileSystem(), realPath, versions);
  if (listed.Ok()) return {};
  return FormatText(TrMessage("The earlier versions could not be looked at: %s."),
                    {listed.Reason()});
}

TClubReadResult ReadClubVersion(const std::string& realPath, const TSavedVersion& version,
                                int number, TListOrder order) {
  std::string bytes;
  const std::string name = FormatText(TrMessage("version %s"), {std::to_string(number)});
  // A failed read returns no data, only the sentence with the version's name and the reason.
  // VersionLine prints that sentence in place of the counts.
  if (TIoStatus read = ReadVersion(RealFileSystem(), realPath, version, bytes); !read.Ok())
    return {nullptr, FormatText(TrMessage("Could not read %1$s: %2$s."), {name, read.Reason()})};
  TMemoryStream stream(std::move(bytes));
  return ReadClubStream(stream, name, order);
}

std::string VersionLine(int number, const TSavedVersion& version, const TClubReadResult& read,
                        const TClubLists& now) {
  std::string line = std::to_string(number) + "  " + LocalTime(version.Time) + "  ";
  // This return must come before the data is dereferenced, since a version that could not be read
  // has none.
  if (!read.Ok()) return line + read.Error;
  const TClubData& data = *read.Data;
  const auto ions = static_cast<unsigned long>(data.Ions->Count());
  // Only the ion count chooses between singular and plural. The numbered placeholders let a
  // translation put the three counts in another order.
  line += FormatText(ShownText(TrPluralUtf8("%1$s ion, %2$s and %3$s comments",
                                            "%1$s ions, %2$s and %3$s comments", ions)),
                     {std::to_string(ions), std::to_string(data.FirstComments->Count()),
                      std::to_string(data.SecondComments->Count())}) +
          "  (";
  // The order of the arguments matters: with the current lists first, an entry found only in the
  // version counts as added, which is what a restore would do. Swapped, added and removed would
  // change places.
  const TClubDifferences differences =
      DiffClubLists(now, data, {THeadFields::All(), THeadFields::All(), THeadFields::All()});
  return line + ChangeCounts(differences) + ")";
}
