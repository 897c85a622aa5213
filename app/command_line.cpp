// The editor's options and its argument.
#include "app/command_line.h"

#include <string_view>

#include "app/open_res_file.h"
#include "clubed_config.h"
#include "data/data_file_name.h"
#include "dos/file_io.h"
#include "io/path_parts.h"
#include "io/visible_text.h"
#include "tv/platform/translation.h"

// Turns the program's arguments into one action, checks the named path against the real file
// system, and prints the answer when the editor itself is not to run. ReadCommandLine joins the
// first two steps: the parser touches no files, and its path is checked only if the action is
// still Run. AnswerCommandLine then takes the finished result, writes to the stream that fits the
// action and gives the exit code. Whatever goes wrong travels as text in Error, with Action
// telling which step set it.
TCommandLine ParseCommandLine(int argc, const char* const* argv) {
  TCommandLine result;
  bool optionsEnded = false;
  int paths = 0;
  for (int i = 1; i < argc; ++i) {
    const std::string_view word = argv[i];
    // Returns a fresh result, so a path or an error collected from earlier words is dropped: "-x
    // --help" still shows the help.
    if (!optionsEnded && (word == "-h" || word == "--help"))
      return {TCommandLineAction::Help, {}, {}};
    if (!optionsEnded && (word == "-V" || word == "--version"))
      return {TCommandLineAction::Version, {}, {}};
    // Only the first "--" is taken here; a second one, like "-h" after it, counts as a path.
    if (!optionsEnded && word == "--") {
      optionsEnded = true;
    } else if (!optionsEnded && word.size() > 1 && word.front() == '-') {
      // The first error is kept and the loop goes on, since a later --help or --version must still
      // win. A lone "-" does not come here: it is a path.
      if (result.Error.empty())
        result.Error = FormatText(TrUtf8("unknown option %s"), {VisibleText(word)});
    } else if (++paths == 1) {
      // An empty argument counts as the one path too, and leaves DataPath empty, which means the
      // current folder.
      result.DataPath = word;
    } else if (result.Error.empty()) {
      result.Error = TrUtf8("only one folder or CLUB.DTA may be given");
    }
  }
  if (!result.Error.empty()) result.Action = TCommandLineAction::Usage;
  return result;
}

namespace {

// Where ED.REZ is looked for, as the editor looks: the installed folders
// are those of this program, one a line.
std::string ResFileLookupText() {
  std::string text = TrUtf8(
      "ED.REZ, the editor's menus, dialogs and help texts, is looked for in the\n"
      "current folder (in any letter case), then in the program's own folder,\n"
      "then in:\n");
  for (const std::string& folder : InstalledResFolders()) text += "  " + VisibleText(folder) + "\n";
  return text + TrUtf8(
                    "The first one found that belongs to you or to root, and that nobody else\n"
                    "may write, is used; the status line says when one was passed over.\n");
}

}  // namespace

std::string DataPathRefusal(const std::string& given) {
  if (given.empty()) return {};
  const std::string shown = VisibleText(given);
  // Only the last part of the path is compared, so the name is judged even when nothing exists
  // there.
  const bool namedAsDataFile = IsDataFileName(LastPartOfPath(given));
  TFileSystem& files = RealFileSystem();  // the command line names the machine's files
  switch (DosPathKind(files, given)) {
    case TPathKind::Directory:
      return {};
    case TPathKind::RegularFile:
      if (namedAsDataFile) return {};
      return FormatText(TrUtf8("%s: not a CLUB.DTA; name the game's folder or its CLUB.DTA"),
                        {shown});
    case TPathKind::Missing:
      // club.dta for CLUB.DTA: the folder's own spelling is the file.
      if (namedAsDataFile && !FindDataFileIn(files, FolderOfPath(given)).empty()) return {};
      return FormatText(TrUtf8("%s: no such file or folder"), {shown});
    case TPathKind::BrokenLink:
      return FormatText(TrUtf8("%s: a link that leads nowhere"), {shown});
    case TPathKind::Other:
      break;
  }
  return FormatText(TrUtf8("%s: neither a folder nor a regular file"), {shown});
}

TCommandLine ReadCommandLine(int argc, const char* const* argv) {
  TCommandLine commandLine = ParseCommandLine(argc, argv);
  // Help, Version and Usage pass through untouched, so a bad path cannot replace their answer.
  if (commandLine.Action != TCommandLineAction::Run) return commandLine;
  commandLine.Error = DataPathRefusal(commandLine.DataPath);
  if (!commandLine.Error.empty()) commandLine.Action = TCommandLineAction::Refused;
  return commandLine;
}

std::string EditorUsage() {
  // TRANSLATORS: FOLDER and CLUB.DTA are what the user types: keep them.
  return std::string(TrUtf8("Usage: clubed [FOLDER | FOLDER/CLUB.DTA]\n"
                            "Edit CLUB.DTA, the data file of the ion game, in a full-screen "
                            "editor.\n")) +
         "\n" +
         TrUtf8(
             "CLUB.DTA is looked for in FOLDER, or in the current folder when none is\n"
             "given; when it is not there, a file dialog asks for it.\n") +
         ResFileLookupText() + "\n" + TrUtf8("  -h, --help     show this text and exit\n") +
         TrUtf8("  -V, --version  show the version and exit\n") + "\n" +
         TrUtf8(
             "Exit codes: 0 done, 1 ED.REZ or the terminal could not be used, 2 wrong usage\n"
             "(an unknown option, or no such FOLDER or CLUB.DTA).\n");
}

int AnswerCommandLine(const TCommandLine& commandLine, std::FILE* out, std::FILE* err) {
  switch (commandLine.Action) {
    case TCommandLineAction::Help:
      std::fputs(EditorUsage().c_str(), out);
      return 0;
    case TCommandLineAction::Version:
      std::fprintf(out, "clubed %s\n%s", kClubedVersion, kVersionNotice);
      return 0;
    case TCommandLineAction::Refused:
      std::fprintf(err, "clubed: %s\n", commandLine.Error.c_str());
      return 2;
    case TCommandLineAction::Usage:
    // Run belongs to the caller: passed in here, it would print an empty reason and return 2.
    case TCommandLineAction::Run:
      break;
  }
  std::fprintf(err, "clubed: %s\n%s\n", VisibleLine(commandLine.Error).c_str(),
               TrUtf8("Try 'clubed --help' for more information."));
  return 2;
}
