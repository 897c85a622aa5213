// The import command: read, compare, ask, save through the held file.
#include "tools/clubtool/import_command.h"

#include <algorithm>
#include <istream>
#include <ostream>

#include "data/club_file.h"
#include "data/club_versions.h"
#include "data/list_diff.h"
#include "exchange/lists_file.h"
#include "exchange/lists_import.h"
#include "io/visible_text.h"
#include "tools/clubtool/diff_command.h"

namespace {

// Replaces the lists of a data file by those of another file or of an earlier version, and lists
// the versions kept. Import and restore both fill a TImportRequest and hand it to TImport, where a
// Version of 0 means import. Run then opens and checks the file, reads its lists, gets the new
// ones, shows the differences, asks if need be and saves. One TClubFile serves all these steps, so
// the file compared is the file written.
constexpr const char* kUsageLine = "Usage: clubtool import [--yes | --dry-run] LISTS CLUB.DTA\n";
constexpr const char* kNothingWritten = " Nothing was written.";

struct TImportRequest {
  std::string Lists, DataFile;
  bool Yes = false, DryRun = false;
  /// For a restore: the number of the version (1 the newest); 0 for an
  /// import.
  int Version = 0;
};

// Options and paths may be mixed; after "--" each word is a path, and a lone "-" is one too. The
// words -n a.csv -- -b.dta give DryRun with the paths a.csv and -b.dta. Fails on an unknown
// option, on other than two paths, and on --yes together with --dry-run.
bool ParseWords(const std::vector<std::string>& words, TImportRequest& request) {
  std::vector<std::string> paths;
  bool optionsEnded = false;
  for (const std::string& word : words) {
    const bool option = !optionsEnded && word.starts_with("-") && word.size() > 1;
    if (!option) {
      paths.push_back(word);
    } else if (word == "--") {
      optionsEnded = true;
    } else if (word == "--yes" || word == "-y") {
      request.Yes = true;
    } else if (word == "--dry-run" || word == "-n") {
      request.DryRun = true;
    } else {
      return false;
    }
  }
  if (paths.size() != 2 || (request.Yes && request.DryRun)) return false;
  request.Lists = paths[0];
  request.DataFile = paths[1];
  return true;
}

// The answer to the question: only "y" or "yes" writes.
bool AnswersYes(std::istream& in) {
  std::string answer;
  // The end of the input counts as no.
  if (!std::getline(in, answer)) return false;
  std::transform(answer.begin(), answer.end(), answer.begin(), [](char c) {
    return static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  });
  // The whole line must match, so "YES" writes but "y" with a blank after it does not.
  return answer == "y" || answer == "yes";
}

// Only the ions have a singular form: one ion with 2 and 3 comments reads "1 ion, 2 and 3
// comments."
std::string SavedLine(const std::string& name, const TClubData& lists) {
  const int ions = lists.Ions->Count();
  return name + " saved: " + std::to_string(ions) + (ions == 1 ? " ion, " : " ions, ") +
         std::to_string(lists.FirstComments->Count()) + " and " +
         std::to_string(lists.SecondComments->Count()) + " comments.";
}

class TImport {
 public:
  TImport(const TImportRequest& request, TImportConsole console)
      : request_(request), console_(console) {}

  // Returns the exit code. The order matters: nothing is read before OpenDataFile has accepted the
  // file, and Save is reached only with differences that have been shown and either --yes or a
  // confirmed question.
  int Run() {
    if (int code = OpenDataFile()) return code;
    TClubReadResult old = file_.Read(TListOrder::AsStored);
    if (!old.Ok()) return Fail(old.Error);
    TClubFromJson lists = NewLists(*old.Data);
    if (!lists.Data) return Fail(lists.Error);
    // The heads of all three lists are compared as well, so a change of a limit or delta alone is
    // enough to have the file written.
    TClubDifferences differences = DiffClubLists(
        *old.Data, *lists.Data, {THeadFields::All(), THeadFields::All(), THeadFields::All()});
    // An earlier version was saved by the editor, never by a spreadsheet.
    if (request_.Version != 0) ForgetSpreadsheetLooks(differences);
    WriteDifferences(console_.Out, differences);
    // Tested before --dry-run and the question, so equal lists neither ask nor touch the file.
    if (differences.Equal()) {
      console_.Out << file_.ShownName() << " holds these lists already; nothing was written.\n";
      return 0;
    }
    if (request_.DryRun) {
      console_.Out << "Nothing was written (--dry-run).\n";
      return 0;
    }
    if (!request_.Yes && !Confirmed(SpreadsheetSummary(differences))) return 1;
    return Save(*lists.Data);
  }

 private:
  // The lists to write: an import's, with the equal entries, the heads and
  // the order as the file's lists have them; or a version's, as it was.
  TClubFromJson NewLists(const TClubData& old) {
    // Either way a failure comes back as null Data with the reason in Error, which is what Run
    // tests.
    if (request_.Version == 0) {
      TClubFromJson lists = ListsToImport(request_.Lists, old);
      if (lists.Data) WriteReadingNotes(console_.Err, request_.Lists, lists);
      return lists;
    }
    std::vector<TSavedVersion> versions;
    if (std::string error = ClubVersionsOf(HeldRealPath(), versions); !error.empty())
      return {nullptr, error};
    // Versions count from 1 and the vector from 0. With two versions kept, version 3 gives index 2
    // and is refused; a negative number turns into a huge index and is refused too.
    const size_t index = static_cast<size_t>(request_.Version) - 1;
    if (index >= versions.size()) {
      return {nullptr, file_.ShownName() + " has " + std::to_string(versions.size()) +
                           " earlier versions; there is no version " +
                           std::to_string(request_.Version) + "." + kNothingWritten};
    }
    TClubReadResult read =
        ReadClubVersion(HeldRealPath(), versions[index], request_.Version, TListOrder::AsStored);
    return {std::move(read.Data), read.Error};
  }
  const std::string& HeldRealPath() const { return file_.RealPath(); }

  // Returns 1 so that callers can report and leave in one statement.
  int Fail(const std::string& reason) {
    console_.Err << "clubtool: " << VisibleLine(reason) << "\n";
    return 1;
  }

  // The file held and locked as the editor holds it; one with an
  // interrupted save, or open in an editor, is left alone.
  int OpenDataFile() {
    const std::string path = VisibleText(request_.DataFile);
    if (TDataStatus opened = file_.Open(request_.DataFile, path); !opened.Ok())
      return Fail(opened.Message());
    std::string ignored;
    // `ignored` may be filled even when no save was interrupted, so it is printed before the
    // result is acted on.
    const bool interrupted = file_.HasInterruptedSave(ignored);
    if (!ignored.empty()) console_.Err << "clubtool: " << VisibleLine(ignored) << "\n";
    if (interrupted) {
      return Fail(path + " has an interrupted save; open it in clubed or run `clubtool recover " +
                  path + "` to complete it." + kNothingWritten);
    }
    if (file_.Lock() == TLockState::HeldByAnother) {
      // A dry run writes nothing, so it may show what an import would do.
      if (request_.DryRun) {
        console_.Err << "clubtool: " << path
                     << " is open in clubed: these are the differences from what it holds on "
                        "disk now.\n";
        // Going on without the lock is possible only because Run returns before Save on a dry run.
        return 0;
      }
      const std::string what = request_.Version == 0 ? "import" : "restore";
      return Fail(path + " is open in clubed; its Ok would write over the " + what +
                  ". Leave the editor, then " + what + " again." + kNothingWritten);
    }
    return 0;
  }

  bool Confirmed(const std::string& spreadsheetSummary) {
    // Asking without a terminal could take piped data for an answer. The code from Fail is dropped
    // here, since Run returns 1 for any refusal.
    if (!console_.InIsTerminal) {
      Fail(
          "there is no terminal to ask on: give --yes to write the changes, or --dry-run to "
          "only show them." +
          std::string(kNothingWritten));
      return false;
    }
    // The question goes where questions go, beside the reasons: the
    // differences may be going into a file.
    if (!spreadsheetSummary.empty()) console_.Err << spreadsheetSummary << " ";
    // Flushed so that the question is visible before the wait for an answer.
    console_.Err << "Write these changes into " << file_.ShownName() << "? (y/N) " << std::flush;
    if (AnswersYes(console_.In)) return true;
    console_.Err << "Nothing was written.\n";
    return false;
  }

  int Save(const TClubData& lists) {
    // The question may have waited a long time: the lists compared must
    // still be the ones on disk.
    if (file_.ChangedOnDisk()) {
      return Fail(file_.ShownName() +
                  " was changed by another program since it was read; import again to see the "
                  "differences from what it holds now." +
                  kNothingWritten);
    }
    const TClubSaveResult result =
        file_.Save(lists.Ions.get(), lists.FirstComments.get(), lists.SecondComments.get());
    if (!result.Ok()) return Fail(result.Error);
    // A warning comes with a save that succeeded, so it is printed and the exit code stays 0.
    if (!result.Warning.empty())
      console_.Err << "clubtool: " << VisibleLine(result.Warning) << "\n";
    console_.Out << SavedLine(file_.ShownName(), lists) << "\n";
    return 0;
  }

  // Held by reference: the request must outlive this object. Both commands keep it in a local
  // variable while Run works.
  const TImportRequest& request_;
  TImportConsole console_;
  TClubFile file_;
};

}  // namespace

// `version` must not be 0, which would select the import path with an empty Lists. Lists stays
// unset because a restore does not use it.
int RestoreCommand(const std::string& dataFile, int version, bool yes, bool dryRun,
                   TImportConsole console) {
  TImportRequest request;
  request.DataFile = dataFile;
  request.Version = version;
  request.Yes = yes;
  request.DryRun = dryRun;
  return TImport(request, console).Run();
}

int VersionsCommand(const std::string& dataFile, std::ostream& out, std::ostream& err) {
  TClubFile file;
  const std::string shown = VisibleText(dataFile);
  if (TDataStatus opened = file.Open(dataFile, shown); !opened.Ok()) {
    err << "clubtool: " << VisibleLine(opened.Message()) << "\n";
    return 1;
  }
  // The present lists are read first, because each version's line is made by comparing with them.
  TClubReadResult now = file.Read(TListOrder::AsStored);
  if (!now.Ok()) {
    err << "clubtool: " << VisibleLine(now.Error) << "\n";
    return 1;
  }
  std::vector<TSavedVersion> versions;
  if (std::string error = ClubVersionsOf(file.RealPath(), versions); !error.empty()) {
    err << "clubtool: " << VisibleLine(error) << "\n";
    return 1;
  }
  if (versions.empty()) out << shown << " has no earlier versions yet: each save keeps one.\n";
  for (size_t i = 0; i < versions.size(); ++i) {
    const int number = static_cast<int>(i) + 1;
    // The result goes to VersionLine whether or not the reading succeeded, so one version that
    // cannot be read does not end the list or change the exit code.
    const TClubReadResult read =
        ReadClubVersion(file.RealPath(), versions[i], number, TListOrder::AsStored);
    out << VersionLine(number, versions[i], read, *now.Data) << "\n";
  }
  return 0;
}

// Only wrong usage gives 2; from there on the code is the one from Run.
int ImportCommand(const std::vector<std::string>& words, TImportConsole console) {
  TImportRequest request;
  if (!ParseWords(words, request)) {
    console.Err << kUsageLine;
    return 2;
  }
  return TImport(request, console).Run();
}
