// Reading the lists from whatever kind of file a command is given.
#include "exchange/lists_file.h"

#include <algorithm>
#include <memory>
#include <ostream>

#include "data/club_file.h"
#include "dos/file_io.h"
#include "exchange/club_csv.h"
#include "io/visible_text.h"
#include "lang/text.h"

uint64_t MaxListsFileSize() {
  // Every byte of the lists as its longest form in a JSON string, "\u00e9",
  // with room to spare for the names, the spacing and the line breaks.
  return 8 * MaxListsSize();
}

namespace {

// The whole of the file at `path` into `text`; else the reason, worded as
// for the data file: every file that cannot be opened is told alike.
std::string ReadWholeFile(const std::string& path, std::string& text) {
  const std::string shown = VisibleText(path);
  TFileSystem& files = RealFileSystem();
  int handle = -1;
  const TDosStatus opened = DosOpen(files, path, dosOpenRead, handle);
  if (!opened.Ok()) return CannotOpenText(files, path, shown, opened.Code);
  TDosStatus status = TDosStatus::Success();
  // Large blocks: a table of the largest lists is some 17 MB.
  constexpr size_t kBlock = size_t{1} << 16;
  const std::unique_ptr<char[]> block(new char[kBlock]);
  bool tooLarge = false;
  for (size_t done = kBlock; status.Ok() && done == kBlock && !tooLarge;) {
    status = DosRead(files, handle, block.get(), kBlock, done);
    text.append(block.get(), done);
    tooLarge = text.size() > MaxListsFileSize();
  }
  const TDosStatus closed = DosClose(files, handle);
  if (status.Ok()) status = closed;
  if (!status.Ok()) return FormatText(TrUtf8("Could not read %s: %s."), {shown, status.Message()});
  // Someone else's file may be any size, or grow while it is read: it is
  // never taken into memory beyond what any lists could take.
  if (tooLarge) {
    text.clear();
    return FormatText(TrUtf8("%s is larger than any lists can be (at most %s MB)."),
                      {shown, std::to_string(MaxListsFileSize() >> 20)});
  }
  return {};
}

bool EndsWith(const std::string& path, std::string_view end) {
  if (path.size() < end.size()) return false;
  std::string last = path.substr(path.size() - end.size());
  for (char& c : last) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  return last == end;
}

TClubFromJson ListsFromText(const std::string& path, const std::string& text,
                            const std::array<bool, 3>& duplicates = {}) {
  const std::string shown = VisibleText(path);
  TClubFromJson lists;
  if (EndsWith(path, ".csv")) {
    lists = ClubFromCsv(text, duplicates);
  } else {
    lists = ClubFromJson(text, duplicates);
    if (lists.NotJson) return {nullptr, FormatText(TrUtf8("%s is not valid JSON."), {shown})};
  }
  if (!lists.Data) {
    lists.Error = shown + ": " + lists.Error;
    if (!lists.Notice.empty()) lists.Error += " (" + lists.Notice + ")";
    lists.Error += ".";
  }
  return lists;
}

bool StartsLikeJson(const std::string& text) {
  const size_t first = text.find_first_not_of(" \t\r\n");
  return first != std::string::npos && text[first] == '{';
}

// A data file read as the editor reads it, but in the stored order; one
// with an interrupted save is not read (it holds part of two saves).
TClubFromJson ListsFromDataFile(const std::string& path) {
  const std::string shown = VisibleText(path);
  TClubFile file;
  if (TDataStatus opened = file.Open(path, shown); !opened.Ok()) return {nullptr, opened.Message()};
  std::string ignored;
  if (file.HasInterruptedSave(ignored)) {
    return {nullptr, FormatText(TrUtf8("%1$s has an interrupted save; open it in clubed or run "
                                       "`clubtool recover %1$s` to complete it."),
                                {shown})};
  }
  TClubReadResult read = file.Read(TListOrder::AsStored);
  if (!read.Ok()) return {nullptr, read.Error};
  TClubFromJson lists{std::move(read.Data), {}};
  if (!ignored.empty()) lists.Notice = ignored;
  lists.HeadGiven.fill(THeadFields::All());
  return lists;
}

}  // namespace

TClubFromJson ListsFromDescription(const std::string& path, const std::array<bool, 3>& duplicates) {
  std::string text;
  if (std::string error = ReadWholeFile(path, text); !error.empty()) return {nullptr, error};
  return ListsFromText(path, text, duplicates);
}

TClubFromJson ListsFromAnyFile(const std::string& path) {
  if (EndsWith(path, ".csv") || EndsWith(path, ".json")) return ListsFromDescription(path);
  std::string text;
  if (std::string error = ReadWholeFile(path, text); !error.empty()) return {nullptr, error};
  if (StartsLikeJson(text)) return ListsFromText(path, text);
  return ListsFromDataFile(path);
}

void WriteReadingNotes(std::ostream& err, const std::string& path, const TClubFromJson& lists) {
  const std::string shown = VisibleText(path);
  if (!lists.Notice.empty())
    err << "clubtool: " << shown << ": " << VisibleLine(lists.Notice) << ".\n";
  for (const std::string& warning : lists.Warnings.Kept())
    err << "clubtool: " << shown << ": "
        << FormatText(TrUtf8("%s; it is kept."), {VisibleLine(warning)}) << "\n";
  if (const size_t more = lists.Warnings.More(); more > 0) {
    err << "clubtool: " << shown << ": "
        << FormatText(TrPluralUtf8("and %s more warning like these.",
                                   "and %s more warnings like these.", more),
                      {std::to_string(more)})
        << "\n";
  }
}
