// The editor's command line: --help and --version, which answer without a
// terminal, and the one optional argument, the game's folder or its
// CLUB.DTA.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

enum class TCommandLineAction : uint8_t { Run, Help, Version, Usage, Refused };

struct TCommandLine {
  TCommandLineAction Action = TCommandLineAction::Run;
  /// The folder or file given, as given; empty for the current folder.
  std::string DataPath;
  /// For Usage and Refused: what was wrong ("unknown option -x").
  std::string Error;
};

/// Reads the arguments: -h/--help and -V/--version win over everything
/// else; "--" ends the options; anything else starting with "-" is an
/// unknown option; at most one folder or file.
TCommandLine ParseCommandLine(int argc, const char* const* argv);

/// Why `given`, the folder or file of the command line, cannot be what the
/// editor opens: nothing there, or a file that is not a CLUB.DTA. Empty
/// when it may be: a folder (its CLUB.DTA, or the file dialog in it), or a
/// file named CLUB.DTA (letter case ignored), also one that a folder holds
/// under another case. Run before any screen, so that a mistyped argument
/// is named on the command line.
std::string DataPathRefusal(const std::string& given);

/// ParseCommandLine, then DataPathRefusal for a Run: a refused argument
/// turns the Run into Refused.
TCommandLine ReadCommandLine(int argc, const char* const* argv);

/// The usage text of --help, naming the places ED.REZ is looked for (the
/// installed folders as this program finds them) and whose is trusted.
std::string EditorUsage();

/// Carries out Help, Version, Usage and Refused: the text goes to `out`
/// (Help, Version) or, after the error, to `err` (Usage, Refused). Returns
/// the exit code: 0, or 2 for wrong usage or a refused argument.
/// (stdio, not iostream: the streams' set-up would cost every start.)
int AnswerCommandLine(const TCommandLine& commandLine, std::FILE* out, std::FILE* err);
