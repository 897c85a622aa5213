// clubtool's options, commands and their usage texts. Every line of a usage
// text fits an 80-column terminal.
#include "tools/clubtool/tool_command_line.h"

#include <array>
#include <string_view>

#include "clubed_config.h"
#include "io/visible_text.h"
#include "tv/platform/translation.h"

namespace {

// N_ follows the gettext convention of marking a literal for the catalogue while leaving it in
// English, so the text can be a constexpr; the translation happens in ToolUsage, which passes it
// through TrUtf8 when it is asked for. The columns are aligned by hand, so a longer command form
// puts its description on the next line.
constexpr const char* kToolUsage =
    N_("Usage: clubtool COMMAND ...\n"
       "Look at and make CLUB.DTA, the data file of the ion game.\n"
       "\n"
       "  clubtool show FILE          the ion list and both comment lists as tables\n"
       "  clubtool json FILE          the same as one JSON object on standard output\n"
       "  clubtool csv FILE           the three lists as one CSV table on standard\n"
       "                              output\n"
       "  clubtool check FILE         exit 0 when the editor can open FILE, else 1\n"
       "                              with the reason\n"
       "  clubtool check --ions FILE  the ions that differ from the common school\n"
       "                              ions; exit 1 when there is any\n"
       "  clubtool build LISTS OUT    write a new data file OUT from LISTS: a CSV\n"
       "                              table as `csv` prints it (a name ending in\n"
       "                              .csv), else a JSON object as `json` prints it\n"
       "  clubtool recover FILE       complete an interrupted save of FILE, as the\n"
       "                              editor does\n"
       "  clubtool recover --discard FILE\n"
       "                              give up the interrupted save of FILE, leaving\n"
       "                              the file as it is on disk\n"
       "  clubtool COMMAND --help     the usage of COMMAND\n"
       "  clubtool --help             this text\n"
       "  clubtool --version          the version\n"
       "\n"
       "Texts are CP437 in the file and UTF-8 on the command line. `build` keeps the\n"
       "lists in the order given, checks a count given against its items, never\n"
       "overwrites an existing file, and ignores trailing_bytes. A CSV row that the\n"
       "editor could not hold is refused with its row number, and nothing is written.\n"
       "Exit codes: 0 done, 1 a file was refused or could not be written, or\n"
       "check --ions found ions that differ, 2 wrong usage.\n");

// The commands that compare, import and bring back earlier versions; not
// translated yet, they are told in English after the rest.
constexpr const char* kExchangeUsage =
    "\n"
    "Comparing, importing and earlier versions:\n"
    "  clubtool diff A B           what was added, removed and changed from A to B\n"
    "                              (data files, CSV or JSON); exit 0 equal, 1 not\n"
    "  clubtool import [--yes | --dry-run] LISTS CLUB.DTA\n"
    "                              replace the lists of CLUB.DTA with those of\n"
    "                              LISTS (CSV or JSON) as the editor saves, after\n"
    "                              showing the differences and asking; exit 1\n"
    "                              when it wrote nothing\n"
    "  clubtool versions CLUB.DTA  the earlier versions that saves kept, newest\n"
    "                              first, each with its date and what differs\n"
    "  clubtool restore [--yes | --dry-run] CLUB.DTA N\n"
    "                              write version N back as import writes lists\n"
    "A CSV row that CLUB.DTA can hold but the editor's boxes would not take is\n"
    "kept, with a warning.\n";

// ToolUsage appends this line to the usage of each command. A usage with options of its own
// therefore ends in a single newline, so that this line joins its option list, and one without
// ends in a blank line that sets this line apart.
constexpr const char* kHelpOption = N_("  -h, --help  show this text and exit\n");

// One row drives both parsing and help: ParseCommandWords takes the file count and the error from
// it, ToolUsage the text. The strings are literals, so the pointers and the view stay valid for
// the whole run.
struct TCommand {
  // Matched exactly, case included. TakesAnswers, TakeOption and Run in main.cpp compare against
  // the same spellings, so a renamed command has to change there too.
  std::string_view Name;
  // An exact count, not a minimum. Run in main.cpp indexes the files without checking how many
  // there are and relies on this number.
  size_t Files;
  /// The error of a wrong count: what the files are.
  const char* Needs;
  /// The usage text, without the --help line that every command has.
  const char* Usage;
};

// The size has to follow the rows: one row too few would leave an entry with an empty Name, which
// FindCommand would return for the empty command that stands for the whole tool. A new command
// also needs its branch in Run in main.cpp, since a name that matches none there ends up in Build,
// which reads two files. Needs and Usage go through TrUtf8 in every row, marked with N_ or not.
constexpr std::array<TCommand, 10> kCommands{{
    {"show", 1, N_("show needs one FILE"),
     N_("Usage: clubtool show FILE\n"
        "Print the ion list and both comment lists of FILE, a CLUB.DTA, as tables,\n"
        "and the number of bytes after the third list.\n\n")},
    {"json", 1, N_("json needs one FILE"),
     N_("Usage: clubtool json FILE\n"
        "Print the three lists of FILE, a CLUB.DTA, as one JSON object on standard\n"
        "output; `clubtool build` makes the same file from it again.\n\n")},
    {"csv", 1, N_("csv needs one FILE"),
     N_("Usage: clubtool csv FILE\n"
        "Print the three lists of FILE, a CLUB.DTA, as one CSV table on standard\n"
        "output, a row an item; `clubtool build` makes a file with the same items\n"
        "from it again.\n\n")},
    {"check", 1, N_("check needs one FILE"),
     N_("Usage: clubtool check [--ions] FILE\n"
        "Count the ions and comments of FILE, a CLUB.DTA, and exit 0 when the editor\n"
        "can open it; else exit 1 with the reason.\n"
        "\n"
        "  --ions      instead, list the ions whose symbol, valence or sign differ\n"
        "              from the common school ions, each with what those say; exit 1\n"
        "              when there is any\n")},
    {"build", 2, N_("build needs LISTS and OUT"),
     N_("Usage: clubtool build LISTS OUT\n"
        "Write a new data file OUT from LISTS: a CSV table as `clubtool csv` prints\n"
        "it (a name ending in .csv), else a JSON object as `clubtool json` prints it.\n"
        "The lists keep the order given, a count given is checked against its items\n"
        "and trailing_bytes is ignored. OUT must not exist: no file is overwritten.\n"
        "A CSV row that the editor could not hold is refused with its row number,\n"
        "and nothing is written.\n\n")},
    {"recover", 1, N_("recover needs one FILE"),
     N_("Usage: clubtool recover [--discard] FILE\n"
        "Complete an interrupted save of FILE, a CLUB.DTA, as the editor does when\n"
        "it opens the file; say so when there is none. When it cannot be completed,\n"
        "FILE stays exactly as it was.\n"
        "\n"
        "  --discard   instead, give up the interrupted save: its journal is removed,\n"
        "              and FILE stays as it is on disk\n")},
    {"diff", 2, "diff needs A and B",
     "Usage: clubtool diff A B\n"
     "Print the entries added, removed and changed from the lists of A to those\n"
     "of B, a line each; each of A and B is a CLUB.DTA, a CSV table (a name ending\n"
     "in .csv) or a JSON object. Texts a spreadsheet seems to have converted are\n"
     "marked. Exit 0 when the lists are equal, 1 when they differ, 2 when a file\n"
     "cannot be read.\n\n"},
    {"import", 2, "import needs LISTS and CLUB.DTA",
     "Usage: clubtool import [--yes | --dry-run] LISTS CLUB.DTA\n"
     "Replace the three lists of CLUB.DTA with those of LISTS, a CSV table (a name\n"
     "ending in .csv) or a JSON object, saved as the editor's Ok saves: locked,\n"
     "journaled, the bytes after the lists kept. The differences are shown\n"
     "first, then the question is asked on the terminal.\n"
     "\n"
     "  -y, --yes      write without asking\n"
     "  -n, --dry-run  only show the differences; write nothing\n"},
    {"versions", 1, "versions needs one CLUB.DTA",
     "Usage: clubtool versions CLUB.DTA\n"
     "List the earlier versions of CLUB.DTA, newest first: each save (the editor's\n"
     "Ok, an import, a restore) keeps what it replaced, the last 30 within 100 MB,\n"
     "in the user's private state folder. Each line gives the version's number,\n"
     "the date and time of the save that replaced it, its counts and what\n"
     "differs from the file now.\n\n"},
    {"restore", 2, "restore needs CLUB.DTA and N",
     "Usage: clubtool restore [--yes | --dry-run] CLUB.DTA N\n"
     "Write the lists of version N of CLUB.DTA (as `clubtool versions` numbers\n"
     "them) back into it, saved as import saves: the differences first, then the\n"
     "question. The lists it replaces are kept as a version in turn.\n"
     "\n"
     "  -y, --yes      write without asking\n"
     "  -n, --dry-run  only show the differences; write nothing\n"},
}};

// The pointer leads into the static table, so callers may keep it. An empty name matches no row,
// and ToolUsage uses that null to choose the text of the whole tool.
const TCommand* FindCommand(std::string_view name) {
  for (const TCommand& command : kCommands)
    if (command.Name == name) return &command;
  return nullptr;
}

// Both spellings also satisfy IsOption, so callers have to ask this first, or a request for help
// would be reported as an unknown option.
bool IsHelp(std::string_view word) {
  return word == "-h" || word == "--help";
}

// The size test keeps "-" out and also guards front() against an empty argument, which therefore
// counts as a file name. "--" does pass as an option, so ParseCommandWords has to pick it out
// itself.
bool IsOption(std::string_view word) {
  return word.size() > 1 && word.front() == '-';
}

// The command also decides where the user is sent: AnswerToolCommandLine points to the help of
// that command, or to the help of the tool when it is empty.
TToolCommandLine UsageError(std::string command, std::string error) {
  TToolCommandLine line;
  line.Action = TToolAction::Usage;
  line.Command = std::move(command);
  line.Error = std::move(error);
  return line;
}

// Starts from a fresh line, so files, flags and an error gathered before the help option are
// dropped.
TToolCommandLine HelpFor(std::string command) {
  TToolCommandLine line;
  line.Action = TToolAction::Help;
  line.Command = std::move(command);
  return line;
}

// Whether the command writes after a question that --yes and --dry-run
// answer.
bool TakesAnswers(const TCommand& command) {
  return command.Name == "import" || command.Name == "restore";
}

// Sets the flag of `line` that the option `word` of `command` names;
// false when it names none.
bool TakeOption(const TCommand& command, std::string_view word, TToolCommandLine& line) {
  // Stays null unless both the word and the command fit, so --ions after show is as unknown as a
  // misspelt option. Short options are compared whole and not split: "-yn" is neither -y nor -n.
  bool* flag = nullptr;
  if (word == "--ions" && command.Name == "check") flag = &line.Ions;
  if (word == "--discard" && command.Name == "recover") flag = &line.Discard;
  if ((word == "--yes" || word == "-y") && TakesAnswers(command)) flag = &line.Yes;
  if ((word == "--dry-run" || word == "-n") && TakesAnswers(command)) flag = &line.DryRun;
  if (flag == nullptr) return false;
  *flag = true;
  return true;
}

// The words after the command: its files and options.
TToolCommandLine ParseCommandWords(const TCommand& command, int argc, const char* const* argv) {
  // Action starts as Run and becomes Usage at the end if an error was noted, so the loop can go on
  // reading after a mistake.
  TToolCommandLine line;
  line.Command = command.Name;
  bool optionsEnded = false;
  // argv[0] is the program and argv[1] the command, which the caller has already looked up.
  for (int i = 2; i < argc; ++i) {
    const std::string_view word = argv[i];
    // Files and options may be mixed in any order until "--". After it each word is a file: `show
    // -- -x` gives the one file "-x", and a second "--" would be a file as well.
    if (optionsEnded || !IsOption(word)) {
      line.Files.emplace_back(word);
    } else if (IsHelp(word)) {
      // Returns at once, even with an error already noted, so `show -x --help` prints the help of
      // show instead of complaining about -x.
      return HelpFor(line.Command);
    } else if (word == "--") {
      optionsEnded = true;
    } else if (!TakeOption(command, word, line) && line.Error.empty()) {
      // Reached only while no error is noted, so the first unknown option is the one reported.
      line.Error = FormatText(TrUtf8("unknown option %s"), {VisibleText(word)});
    }
  }
  // This check and the next run only while Error is empty, which fixes the order of the reports:
  // an unknown option, then contradicting answers, then a wrong number of files.
  if (line.Error.empty() && line.Yes && line.DryRun) {
    line.Error = std::string(command.Name) + " takes --yes or --dry-run, not both";
  }
  // For example, `diff a.csv` gathers one file where the row asks for two, and the error becomes
  // "diff needs A and B".
  if (line.Error.empty() && line.Files.size() != command.Files) line.Error = TrUtf8(command.Needs);
  if (!line.Error.empty()) line.Action = TToolAction::Usage;
  return line;
}

// `help` or `help COMMAND`.
TToolCommandLine ParseHelpCommand(int argc, const char* const* argv) {
  if (argc < 3) return HelpFor({});
  if (argc > 3) return UsageError({}, TrUtf8("help takes at most one COMMAND"));
  // The name is checked here because ToolUsage answers an unknown one with the text of the whole
  // tool. "help" has no row in the table, so `help help` is an unknown command too.
  if (FindCommand(argv[2]) == nullptr)
    return UsageError({}, FormatText(TrUtf8("unknown command \"%s\""), {VisibleText(argv[2])}));
  return HelpFor(argv[2]);
}

}  // namespace

TToolCommandLine ParseToolCommandLine(int argc, const char* const* argv) {
  // Has to come first, as argv[1] is read right after it.
  if (argc < 2) return UsageError({}, TrUtf8("no command given"));
  const std::string_view first = argv[1];
  if (IsHelp(first)) return HelpFor({});
  if (first == "help") return ParseHelpCommand(argc, argv);
  // Words after the version option are not looked at, and the same holds for a leading --help.
  if (first == "-V" || first == "--version") {
    TToolCommandLine line;
    line.Action = TToolAction::Version;
    return line;
  }
  // Options of a command are accepted only after its name: `--ions check FILE` stops here with
  // "unknown option --ions". A lone "-" is no option and fails below as an unknown command.
  if (IsOption(first))
    return UsageError({}, FormatText(TrUtf8("unknown option %s"), {VisibleText(first)}));
  const TCommand* command = FindCommand(first);
  if (command == nullptr)
    return UsageError({}, FormatText(TrUtf8("unknown command \"%s\""), {VisibleText(first)}));
  return ParseCommandWords(*command, argc, argv);
}

std::string ToolUsage(const std::string& command) {
  const TCommand* found = FindCommand(command);
  // The second text begins with an empty line that separates it from the first, and it is added as
  // it stands, without TrUtf8.
  if (found == nullptr) return std::string(TrUtf8(kToolUsage)) + kExchangeUsage;
  return std::string(TrUtf8(found->Usage)) + TrUtf8(kHelpOption);
}

int AnswerToolCommandLine(const TToolCommandLine& line, std::ostream& out, std::ostream& err) {
  switch (line.Action) {
    case TToolAction::Help:
      out << ToolUsage(line.Command);
      return 0;
    case TToolAction::Version:
      out << "clubtool " << kClubedVersion << "\n" << kVersionNotice;
      return 0;
    // Run shares the usage path only to complete the switch. The caller in main.cpp handles Run
    // itself, and here it would print an empty error and give 2.
    case TToolAction::Usage:
    case TToolAction::Run:
      break;
  }
  // With the command "diff" the hint reads "Try 'clubtool diff --help' for more information.";
  // with none it names clubtool alone.
  const std::string helpCommand = line.Command.empty() ? "clubtool" : "clubtool " + line.Command;
  err << "clubtool: " << line.Error << "\n"
      << FormatText(TrUtf8("Try '%s --help' for more information."), {helpCommand}) << "\n";
  // Differs from the 1 that main.cpp returns for a refused file or a failed write, so a script can
  // tell wrong usage from those.
  return 2;
}
