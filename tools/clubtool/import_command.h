// clubtool import LISTS CLUB.DTA: the three lists of an existing data file
// replaced by those of a CSV table or a JSON object, every change shown
// first, and saved the way the editor's Ok saves.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

struct TImportConsole {
  std::istream& In;
  std::ostream& Out;
  std::ostream& Err;
  /// Whether `In` is a terminal that a question can be asked on.
  bool InIsTerminal = false;
};

/// Runs `import [--yes | --dry-run] LISTS CLUB.DTA` with the words after
/// the command. The lists go into the file in order, as the editor saves
/// them. Prints the differences; with --dry-run stops there, with
/// --yes writes, else asks (y/N) on a terminal and refuses to write
/// without one. The file is held and locked throughout, and nothing is
/// written over a change made on disk since it was read, or while another
/// editor has it. Exit code 0 when the lists are in the file (or already
/// were, or --dry-run), 1 when nothing was written for a reason told on
/// Err, 2 for wrong usage.
int ImportCommand(const std::vector<std::string>& words, TImportConsole console);

/// Runs `restore [--yes | --dry-run] CLUB.DTA N`: the lists of the file's
/// earlier version N (1 the newest, as `versions` numbers them) written
/// back as an import writes a table's, differences and question alike.
int RestoreCommand(const std::string& dataFile, int version, bool yes, bool dryRun,
                   TImportConsole console);

/// Runs `versions CLUB.DTA`: a line for each earlier version kept, newest
/// first, with its date and time, its counts and what differs from the
/// file now. Exit code 0, or 1 when the file cannot be read.
int VersionsCommand(const std::string& dataFile, std::ostream& out, std::ostream& err);
