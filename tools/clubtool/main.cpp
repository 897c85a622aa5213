// clubtool: show, check, export and build the game's data file from the
// command line, over the same data layer as the editor.
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <string>

#include "clubed_config.h"
#include "data/club_file.h"
#include "dos/file_io.h"
#include "dos/io/file_handle.h"
#include "dos/io/path_parts.h"
#include "dos/io/visible_text.h"
#include "edit/register_editor_types.h"
#include "tools/clubtool/club_csv.h"
#include "tools/clubtool/club_json.h"
#include "tools/clubtool/club_table.h"
#include "tools/clubtool/ion_check.h"
#include "tools/clubtool/walked_print.h"

namespace {

constexpr const char* kUsage =
    "Usage: clubtool COMMAND ...\n"
    "Look at and make CLUB.DTA, the data file of the ion game.\n"
    "\n"
    "  clubtool show FILE        the ion list and both comment lists as tables\n"
    "  clubtool json FILE        the same as one JSON object on standard output\n"
    "  clubtool csv FILE         the three lists as one CSV table on standard output\n"
    "  clubtool check FILE       exit 0 when the editor can open FILE, else 1 with the reason\n"
    "  clubtool check --ions FILE  the ions that differ from the common school ions; exit 1\n"
    "                            when there is any\n"
    "  clubtool build LISTS OUT  write a new data file OUT from LISTS: a CSV table as `csv`\n"
    "                            prints it (a name ending in .csv), else a JSON object as\n"
    "                            `json` prints it\n"
    "  clubtool recover FILE     complete an interrupted save of FILE, as the editor does\n"
    "  clubtool --help           this text\n"
    "  clubtool --version        the version\n"
    "\n"
    "Texts are CP437 in the file and UTF-8 on the command line. `build` keeps the\n"
    "lists in the order given, checks a count given against its items, never\n"
    "overwrites an existing file, and ignores trailing_bytes. A CSV row that the\n"
    "editor could not hold is refused with its row number, and nothing is written.\n"
    "Exit codes: 0 done, 1 a file was refused or could not be written, or check --ions\n"
    "found ions that differ, 2 wrong usage.\n";

// The whole of the file at `path` into `text`; else the reason, worded as
// for the data file: every file that cannot be opened is told alike.
std::string ReadWholeFile(const std::string& path, std::string& text) {
  const std::string shown = VisibleText(path);
  int handle = -1;
  const TDosStatus opened = DosOpen(path, dosOpenRead, handle);
  if (!opened.Ok()) return CannotOpenText(path, shown, opened.Code);
  TDosStatus status;
  char block[4096];
  for (size_t done = sizeof block; status.Ok() && done == sizeof block;) {
    status = DosRead(handle, block, sizeof block, done);
    text.append(block, done);
  }
  const TDosStatus closed = DosClose(handle);
  if (status.Ok()) status = closed;
  if (!status.Ok()) return "Could not read " + shown + ": " + status.Message() + ".";
  return {};
}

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

// Reading never writes: a file with an interrupted save holds part of the
// old lists and part of the new, and is shown only once the save is complete.
int OpenToRead(const std::string& path, TClubFile& file) {
  // The reasons name the file as it was given: a script may hand over many.
  const std::string shown = VisibleText(path);
  if (std::string error = file.Open(path, shown); !error.empty()) return Fail(error);
  std::string ignored;
  const bool interrupted = file.HasInterruptedSave(ignored);
  if (!ignored.empty()) Tell(ignored);
  if (interrupted) {
    return Fail(shown + " has an interrupted save; open it in clubed or run `clubtool recover " +
                shown + "` to complete it.");
  }
  return 0;
}

// show, json and csv print the file without holding it (walked_print.h).
int Print(const std::string& path, const TPrinterMaker& make) {
  TClubFile file;
  if (int code = OpenToRead(path, file)) return code;
  const std::string error = PrintWalked(file, file.ShownName(), make);
  if (error.empty()) return 0;
  std::cout.flush();  // the reason comes after what was printed
  return Fail(error);
}

// check and check --ions print only once the walk is complete.
int WalkWhole(const std::string& path, TClubWalker& walker) {
  TClubFile file;
  if (int code = OpenToRead(path, file)) return code;
  if (std::string error = file.Walk(walker); !error.empty()) return Fail(error);
  return 0;
}

int Recover(const std::string& path) {
  TClubFile file;
  const std::string shown = VisibleText(path);
  if (std::string error = file.Open(path, shown); !error.empty()) return Fail(error);
  const TClubRecoveryResult recovery = file.CompleteInterruptedSave();
  if (!recovery.Error.empty()) return Fail(recovery.Error);
  Tell(recovery.Notice.empty() ? shown + " has no interrupted save." : recovery.Notice);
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

bool EndsWithCsv(const std::string& path) {
  if (path.size() < 4) return false;
  std::string end = path.substr(path.size() - 4);
  for (char& c : end) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  return end == ".csv";
}

// The lists that the file at `path` describes: a CSV table when its name
// ends in .csv, else a JSON object. The error names the file.
TClubFromJson ListsFromFile(const std::string& path) {
  std::string text;
  if (std::string error = ReadWholeFile(path, text); !error.empty()) return {nullptr, error};
  const std::string shown = VisibleText(path);
  TClubFromJson lists;
  if (EndsWithCsv(path)) {
    lists = ClubFromCsv(text);
  } else {
    lists = ClubFromJson(text);
    if (lists.NotJson) return {nullptr, shown + " is not valid JSON."};
  }
  if (!lists.Data) lists.Error = shown + ": " + lists.Error + ".";
  return lists;
}

int Check(const std::string& path) {
  TOutlineWalker walker;
  if (int code = WalkWhole(path, walker)) return code;
  const TClubOutline& outline = walker.Outline();
  std::cout << VisibleText(LastPartOfPath(path)) << ": " << outline.Heads[0].Count << " ions, "
            << outline.Heads[1].Count << " and " << outline.Heads[2].Count << " comments.";
  if (outline.IonsOutOfOrder)
    std::cout << " The ion names are not in order; the editor will sort them.";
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

int Build(const std::string& listsPath, const std::string& outPath) {
  TClubFromJson lists = ListsFromFile(listsPath);
  if (!lists.Data) return Fail(lists.Error);
  std::string bytes;
  if (!EncodeClubFile(lists.Data->Ions.get(), lists.Data->FirstComments.get(),
                      lists.Data->SecondComments.get(), bytes)) {
    return Fail("The lists could not be encoded.");
  }
  // Created exclusively: an existing file, the game's own above all, is
  // never overwritten.
  const std::string shown = VisibleText(outPath);
  TFileSystem& files = RealFileSystem();
  TFileHandle out;
  if (TIoStatus created = OpenAt(files, AT_FDCWD, outPath, O_WRONLY | O_CREAT | O_EXCL, 0644, out);
      !created.Ok()) {
    if (created.Errno() == EEXIST)
      return Fail(shown + " already exists; clubtool build does not overwrite files.");
    return Fail("Could not create " + shown + ": " + created.Reason() + ".");
  }
  TIoStatus written = WriteAll(files, out.Fd(), bytes.data(), bytes.size());
  if (written.Ok() && files.Fsync(out.Fd()) != 0) written = TIoStatus::FromErrno(errno);
  if (TIoStatus closed = out.Close(); written.Ok()) written = std::move(closed);
  if (!written.Ok()) {
    (void)::unlink(outPath.c_str());  // a part-written file is worth nothing
    return Fail("Could not write " + shown + ": " + written.Reason() + ".");
  }
  return 0;
}

int Usage() {
  std::cerr << kUsage;
  return 2;
}

bool IsCommand(const std::string& word) {
  return word == "show" || word == "json" || word == "csv" || word == "check" || word == "build" ||
         word == "recover";
}

// --help and --version, answered before anything else: the exit code, or
// -1 when `word` is neither.
int AnswerOption(const std::string& word) {
  if (word == "--help" || word == "-h" || word == "help") {
    std::cout << kUsage;
    return 0;
  }
  if (word == "--version" || word == "-V") {
    std::cout << "clubtool " << kClubedVersion << "\n";
    return 0;
  }
  return -1;
}

}  // namespace

int Run(int argc, char** argv) {
  const std::string command = argc > 1 ? argv[1] : "";
  if (const int code = AnswerOption(command); code >= 0) return code;
  if (!command.empty() && !IsCommand(command)) {
    Tell("unknown command \"" + VisibleText(command) + "\"");
    return Usage();
  }
  // The same kinds as the editor's, so that a file is judged, and its faults
  // named, as the editor does.
  RegisterEditorTypes();
  if (argc == 3 && command == "show") return Show(argv[2]);
  if (argc == 3 && command == "json") return Json(argv[2]);
  if (argc >= 3 && command == "check" && std::string(argv[2]) == "--ions")
    return argc == 4 ? CheckIons(argv[3]) : Usage();
  if (argc == 3 && command == "csv") return Csv(argv[2]);
  if (argc == 3 && command == "check") return Check(argv[2]);
  if (argc == 3 && command == "recover") return Recover(argv[2]);
  if (argc == 4 && command == "build") return Build(argv[2], argv[3]);
  return Usage();
}

int main(int argc, char** argv) {
  // The JSON library reports what it cannot do by throwing; whatever slips
  // past the checks above still ends as a message, not an abort.
  try {
    return Run(argc, argv);
  } catch (const std::exception& error) {
    Tell(VisibleText(error.what()));
    return 1;
  }
}
