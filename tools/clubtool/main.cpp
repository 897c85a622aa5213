// clubtool: show, check, export and build the game's data file from the
// command line, over the same data layer as the editor.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <string>
#include <vector>

#include "clubed_config.h"
#include "data/club_file.h"
#include "data/ion_reference.h"
#include "dos/file_io.h"
#include "edit/register_editor_types.h"
#include "exchange/club_csv.h"
#include "exchange/club_json.h"
#include "exchange/lists_file.h"
#include "io/file_handle.h"
#include "io/path_parts.h"
#include "io/visible_text.h"
#include "tools/clubtool/club_table.h"
#include "tools/clubtool/diff_command.h"
#include "tools/clubtool/import_command.h"
#include "tools/clubtool/ion_check.h"
#include "tools/clubtool/tool_command_line.h"
#include "tools/clubtool/walked_print.h"
#include "tv/platform/translation.h"

namespace {

// A message for the terminal. Each outside text in it (a path, a field)
// is shown by VisibleText where the message is made; the line as a whole
// passes VisibleLine too, so that no control character reaches the
// terminal even from a text that came another way (the environment, a
// library's reason).
void Tell(std::string_view message) {
  std::cerr << "clubtool: " << VisibleLine(message) << "\n";
}

int Fail(const std::string& reason) {
  Tell(reason);
  return 1;
}

// Reading never writes: a file with an interrupted save may hold part of
// the old lists and part of the new. `check` refuses it; the printing
// commands show it as it is on disk, with a warning (`asItIs`).
int OpenToRead(const std::string& path, TClubFile& file, bool asItIs = false) {
  // The reasons name the file as it was given: a script may hand over many.
  const std::string shown = VisibleText(path);
  if (TDataStatus opened = file.Open(path, shown); !opened.Ok()) return Fail(opened.Message());
  std::string ignored;
  const bool interrupted = file.HasInterruptedSave(ignored);
  if (!ignored.empty()) Tell(ignored);
  if (interrupted && asItIs) {
    Tell(FormatText(TrUtf8("%s has an interrupted save; this is the file as it is on disk. Run "
                           "`clubtool recover %s` to complete the save, or `clubtool recover "
                           "--discard %s` to give it up."),
                    {shown, shown, shown}));
  } else if (interrupted) {
    return Fail(FormatText(TrUtf8("%s has an interrupted save; open it in clubed or run "
                                  "`clubtool recover %s` to complete it."),
                           {shown, shown}));
  }
  return 0;
}

// show, json and csv print the file without holding it (walked_print.h).
int Print(const std::string& path, const TPrinterMaker& make) {
  TClubFile file;
  if (int code = OpenToRead(path, file, true)) return code;
  const TDataStatus printed = PrintWalked(file, file.ShownName(), make);
  if (printed.Ok()) return 0;
  std::cout.flush();  // the reason comes after what was printed
  return Fail(printed.Message());
}

// check and check --ions print only once the walk is complete.
int WalkWhole(const std::string& path, TClubWalker& walker) {
  TClubFile file;
  if (int code = OpenToRead(path, file)) return code;
  if (TDataStatus walked = file.Walk(walker); !walked.Ok()) return Fail(walked.Message());
  return 0;
}

int Recover(const std::string& path) {
  TClubFile file;
  const std::string shown = VisibleText(path);
  if (TDataStatus opened = file.Open(path, shown); !opened.Ok()) return Fail(opened.Message());
  const TClubRecoveryResult recovery = file.CompleteInterruptedSave();
  if (!recovery.Ok() && recovery.AsFound) {
    return Fail(recovery.Status.Message() + " " +
                FormatText(TrUtf8("`clubtool show %s` shows it as it is; `clubtool recover "
                                  "--discard %s` gives the save up."),
                           {shown, shown}));
  }
  if (!recovery.Ok()) return Fail(recovery.Status.Message());
  Tell(recovery.Notice.empty() ? FormatText(TrUtf8("%s has no interrupted save."), {shown})
                               : recovery.Notice);
  return 0;
}

// Gives up the interrupted save of the file: its journal goes, the file
// stays as it is.
int Discard(const std::string& path) {
  TClubFile file;
  const std::string shown = VisibleText(path);
  if (TDataStatus opened = file.Open(path, shown); !opened.Ok()) return Fail(opened.Message());
  std::string ignored;
  if (!file.HasInterruptedSave(ignored)) {
    Tell(shown + " has no interrupted save.");
    return 0;
  }
  if (TDataStatus dropped = file.DropInterruptedSave(); !dropped.Ok())
    return Fail(dropped.Message());
  Tell(FormatText(TrUtf8("The interrupted save of %s was given up; the file is as it is on disk."),
                  {shown}));
  return 0;
}

int Show(const std::string& path) {
  const std::string name = VisibleText(LastPartOfPath(path));
  return Print(path, [&name](const TClubOutline& outline) {
    return std::make_unique<TClubTablePrinter>(std::cout, name, outline);
  });
}

int Json(const std::string& path) {
  return Print(path, [](const TClubOutline& outline) {
    return std::make_unique<TClubJsonPrinter>(std::cout, outline);
  });
}

int Csv(const std::string& path) {
  return Print(path,
               [](const TClubOutline&) { return std::make_unique<TClubCsvPrinter>(std::cout); });
}

int Check(const std::string& path) {
  TOutlineWalker walker;
  if (int code = WalkWhole(path, walker)) return code;
  const TClubOutline& outline = walker.Outline();
  std::cout << FormatText(
      TrUtf8("%s: %d ions, %d and %d comments."),
      {VisibleText(LastPartOfPath(path)), std::to_string(outline.Heads[0].Count),
       std::to_string(outline.Heads[1].Count), std::to_string(outline.Heads[2].Count)});
  if (outline.IonsOutOfOrder)
    std::cout << " " << TrUtf8("The ion names are not in order; the editor will sort them.");
  std::cout << "\n";
  return 0;
}

// The ions whose name the reference knows but whose symbol, valence or sign
// differ, each with what the reference says; 1 when there is any.
int CheckIons(const std::string& path) {
  TIonDifferences differences;
  if (int code = WalkWhole(path, differences)) return code;
  return differences.Write(std::cout, VisibleText(LastPartOfPath(path))) > 0 ? 1 : 0;
}

// Removes the file `created` at `path`, when the name still leads to it: a
// part-written file is worth nothing, and another entry put there since is
// not ours to remove.
void RemovePartWritten(TFileSystem& files, const std::string& path, const struct stat& created) {
  struct stat now;
  if (files.StatAt(AT_FDCWD, path.c_str(), now, false) == 0 && now.st_dev == created.st_dev &&
      now.st_ino == created.st_ino)
    (void)files.UnlinkAt(AT_FDCWD, path.c_str());
}

int Build(const std::string& listsPath, const std::string& outPath) {
  TFileSystem& files = RealFileSystem();
  TClubFromJson lists = ListsFromDescription(listsPath);
  if (!lists.Data) return Fail(lists.Error);
  WriteReadingNotes(std::cerr, listsPath, lists);
  std::string bytes;
  if (!EncodeClubFile(lists.Data->Ions.get(), lists.Data->FirstComments.get(),
                      lists.Data->SecondComments.get(), bytes)) {
    return Fail(TrUtf8("The lists could not be encoded."));
  }
  // Created exclusively: an existing file, the game's own above all, is
  // never overwritten.
  const std::string shown = VisibleText(outPath);
  TFileHandle out;
  if (TIoStatus created = OpenAt(files, AT_FDCWD, outPath, O_WRONLY | O_CREAT | O_EXCL, 0644, out);
      !created.Ok()) {
    if (created.Errno() == EEXIST)
      return Fail(FormatText(TrUtf8("%s already exists; clubtool build does not overwrite files."),
                             {shown}));
    return Fail(FormatText(TrUtf8("Could not create %s: %s."), {shown, created.Reason()}));
  }
  struct stat created {};  // no file has inode 0: none is removed unless it was seen
  TIoStatus written =
      files.Stat(out.Fd(), created) == 0 ? TIoStatus::Done() : TIoStatus::FromErrno(errno);
  if (written.Ok()) written = WriteAll(files, out.Fd(), bytes.data(), bytes.size());
  if (written.Ok() && files.Fsync(out.Fd()) != 0) written = TIoStatus::FromErrno(errno);
  if (TIoStatus closed = out.Close(); written.Ok()) written = std::move(closed);
  if (!written.Ok()) {
    RemovePartWritten(files, outPath, created);
    return Fail(FormatText(TrUtf8("Could not write %s: %s."), {shown, written.Reason()}));
  }
  return 0;
}

// restore CLUB.DTA N: N a version's number.
int Restore(const TToolCommandLine& line) {
  int number = 0;
  const std::string& word = line.Files[1];
  const auto [end, fault] = std::from_chars(word.data(), word.data() + word.size(), number);
  if (fault != std::errc() || end != word.data() + word.size() || number < 1) {
    std::cerr << "clubtool: the version \"" << VisibleText(word)
              << "\" is no number from 1 on\nTry 'clubtool restore --help' for more "
                 "information.\n";
    return 2;
  }
  return RestoreCommand(line.Files[0], number, line.Yes, line.DryRun,
                        {std::cin, std::cout, std::cerr, ::isatty(STDIN_FILENO) == 1});
}

}  // namespace

int Run(int argc, char** argv) {
  const TToolCommandLine line = ParseToolCommandLine(argc, argv);
  if (line.Action != TToolAction::Run) return AnswerToolCommandLine(line, std::cout, std::cerr);
  // The same kinds as the editor's, so that a file is judged, and its faults
  // named, as the editor does.
  RegisterEditorTypes();
  const std::vector<std::string>& files = line.Files;
  if (line.Command == "show") return Show(files[0]);
  if (line.Command == "json") return Json(files[0]);
  if (line.Command == "csv") return Csv(files[0]);
  if (line.Command == "check") return line.Ions ? CheckIons(files[0]) : Check(files[0]);
  if (line.Command == "recover") return line.Discard ? Discard(files[0]) : Recover(files[0]);
  if (line.Command == "diff") return DiffCommand(files[0], files[1], std::cout, std::cerr);
  if (line.Command == "import") {
    std::vector<std::string> words;
    if (line.Yes) words.emplace_back("--yes");
    if (line.DryRun) words.emplace_back("--dry-run");
    words.emplace_back("--");
    words.insert(words.end(), files.begin(), files.end());
    return ImportCommand(words, {std::cin, std::cout, std::cerr, ::isatty(STDIN_FILENO) == 1});
  }
  if (line.Command == "versions") return VersionsCommand(files[0], std::cout, std::cerr);
  if (line.Command == "restore") return Restore(line);
  return Build(files[0], files[1]);
}

int main(int argc, char** argv) {
  StartTranslation({kBuiltLocaleDir, kLocaleDirFromPrograms}, kInstalledLocaleDir);
  // TRANSLATORS: the code of this language (de, nl, fr...): the known ions
  // are offered by the names that its school books give them too.
  UseSchoolNamesOf(TrUtf8("en"));
  // The JSON library reports what it cannot do by throwing; whatever slips
  // past the checks above still ends as a message, not an abort.
  try {
    return Run(argc, argv);
  } catch (const std::exception& error) {
    Tell(VisibleText(error.what()));
    return 1;
  }
}
