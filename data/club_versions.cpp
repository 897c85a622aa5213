// Versions read, and their lines.
#include "data/club_versions.h"

#include <ctime>

#include "io/file_system.h"
#include "tv/objects/memory_stream.h"

namespace {

std::string LocalTime(int64_t seconds) {
  const std::time_t time = static_cast<std::time_t>(seconds);
  std::tm parts{};
  char text[32] = "";
  if (::localtime_r(&time, &parts) != nullptr)
    (void)std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &parts);
  return text;
}

std::string Counted(int count, const char* one, const char* many) {
  return std::to_string(count) + " " + (count == 1 ? one : many);
}

// "1 added, 2 removed, 3 changed", or "as now".
std::string ChangeCounts(const TClubDifferences& differences) {
  int added = 0, removed = 0, changed = 0;
  for (const TListDifferences& list : differences.Lists) {
    added += list.Added;
    removed += list.Removed;
    changed += list.Changed;
  }
  if (differences.Equal()) return "as now";
  std::string text;
  const auto part = [&text](int count, const char* what) {
    if (count == 0) return;
    if (!text.empty()) text += ", ";
    text += std::to_string(count) + " " + what;
  };
  part(added, "added");
  part(removed, "removed");
  part(changed, "changed");
  return text.empty() ? "order or limits differ" : text;
}

}  // namespace

std::string ClubVersionsOf(const std::string& realPath, std::vector<TSavedVersion>& versions) {
  const TIoStatus listed = ListVersions(RealFileSystem(), realPath, versions);
  if (listed.Ok()) return {};
  return "The earlier versions could not be looked at: " + listed.Reason() + ".";
}

TClubReadResult ReadClubVersion(const std::string& realPath, const TSavedVersion& version,
                                int number, TListOrder order) {
  std::string bytes;
  const std::string name = "version " + std::to_string(number);
  if (TIoStatus read = ReadVersion(RealFileSystem(), realPath, version, bytes); !read.Ok())
    return {nullptr, "Could not read " + name + ": " + read.Reason() + "."};
  TMemoryStream stream(std::move(bytes));
  return ReadClubStream(stream, name, order);
}

std::string VersionLine(int number, const TSavedVersion& version, const TClubReadResult& read,
                        const TClubLists& now) {
  std::string line = std::to_string(number) + "  " + LocalTime(version.Time) + "  ";
  if (!read.Ok()) return line + read.Error;
  const TClubData& data = *read.Data;
  line += Counted(data.Ions->Count(), "ion", "ions") + ", " +
          std::to_string(data.FirstComments->Count()) + " and " +
          std::to_string(data.SecondComments->Count()) + " comments  (";
  const TClubDifferences differences =
      DiffClubLists(now, data, {THeadFields::All(), THeadFields::All(), THeadFields::All()});
  return line + ChangeCounts(differences) + ")";
}
