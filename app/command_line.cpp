// The editor's options and its argument.
#include "app/command_line.h"

#include <string_view>

#include "app/open_res_file.h"
#include "clubed_config.h"

TCommandLine ParseCommandLine(int argc, const char* const* argv) {
  TCommandLine result;
  bool optionsEnded = false;
  int paths = 0;
  for (int i = 1; i < argc; ++i) {
    const std::string_view word = argv[i];
    if (!optionsEnded && (word == "-h" || word == "--help"))
      return {TCommandLineAction::Help, {}, {}};
    if (!optionsEnded && (word == "-V" || word == "--version"))
      return {TCommandLineAction::Version, {}, {}};
    if (!optionsEnded && word == "--") {
      optionsEnded = true;
    } else if (!optionsEnded && word.size() > 1 && word.front() == '-') {
      if (result.Error.empty()) result.Error = "unknown option " + std::string(word);
    } else if (++paths == 1) {
      result.DataPath = word;
    } else if (result.Error.empty()) {
      result.Error = "only one folder or CLUB.DTA may be given";
    }
  }
  if (!result.Error.empty()) result.Action = TCommandLineAction::Usage;
  return result;
}

namespace {

// Where ED.REZ is looked for, as the editor looks: the installed folders
// are those of this program, one a line.
std::string ResFileLookupText() {
  std::string text =
      "ED.REZ, the editor's menus, dialogs and help texts, is looked for in the\n"
      "current folder (in any letter case), then in the program's own folder,\n"
      "then in:\n";
  for (const std::string& folder : InstalledResFolders()) text += "  " + folder + "\n";
  return text +
         "The first one found that belongs to you or to root, and that nobody else\n"
         "may write, is used; the status line says when one was passed over.\n";
}

}  // namespace

std::string EditorUsage() {
  return std::string(
             "Usage: clubed [FOLDER | FOLDER/CLUB.DTA]\n"
             "Edit CLUB.DTA, the data file of the ion game, in a full-screen editor.\n"
             "\n"
             "CLUB.DTA is looked for in FOLDER, or in the current folder when none is\n"
             "given; when it is not there, a file dialog asks for it.\n") +
         ResFileLookupText() +
         "\n"
         "  -h, --help     show this text and exit\n"
         "  -V, --version  show the version and exit\n"
         "\n"
         "Exit codes: 0 done, 1 ED.REZ or the terminal could not be used, 2 wrong usage.\n";
}

int AnswerCommandLine(const TCommandLine& commandLine, std::FILE* out, std::FILE* err) {
  switch (commandLine.Action) {
    case TCommandLineAction::Help:
      std::fputs(EditorUsage().c_str(), out);
      return 0;
    case TCommandLineAction::Version:
      std::fprintf(out, "clubed %s\n", kClubedVersion);
      return 0;
    case TCommandLineAction::Usage:
    case TCommandLineAction::Run:
      break;
  }
  std::fprintf(err, "clubed: %s\n%s", commandLine.Error.c_str(), EditorUsage().c_str());
  return 2;
}
