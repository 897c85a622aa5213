// clubtool's command line: a command and its files, --help for the tool or
// for one command, --version, and the answer to a wrong use.
#pragma once

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

enum class TToolAction : uint8_t { Run, Help, Version, Usage };

struct TToolCommandLine {
  TToolAction Action = TToolAction::Run;
  /// "show", "json", "csv", "check", "build", "recover", "diff" or
  /// "import"; empty for the
  /// tool as a whole (its --help, a wrong use before a command is known).
  std::string Command;
  /// check --ions.
  bool Ions = false;
  /// recover --discard.
  bool Discard = false;
  /// import --yes and import --dry-run.
  bool Yes = false;
  bool DryRun = false;
  /// The files, as many as the command takes (for Run).
  std::vector<std::string> Files;
  /// For Usage: what was wrong ("unknown option -x"), without the program's
  /// name.
  std::string Error;
};

/// Reads the arguments. -h/--help (or `help [COMMAND]` first) asks for the
/// tool's help or, after a command, for that command's; it wins over any
/// wrong option. -V/--version stands first. After the command, "--" ends
/// the options; a word starting with "-" is an option (--ions, for check
/// only; --discard, for recover only; --yes or --dry-run, for import only);
/// "-" alone is a file.
TToolCommandLine ParseToolCommandLine(int argc, const char* const* argv);

/// The --help text of the tool (`command` empty) or of one command.
std::string ToolUsage(const std::string& command);

/// Carries out Help and Version (to `out`) and Usage (to `err`: the error
/// and where to find the help). Returns the exit code: 0, or 2 for Usage.
int AnswerToolCommandLine(const TToolCommandLine& line, std::ostream& out, std::ostream& err);
