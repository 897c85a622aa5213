// Opening ED.REZ at start-up. ED.REZ decides what every key and button does,
// so it is trusted like a program: one is used only when it belongs to the
// user or to root and nobody else may write it. It is looked for in the
// current folder (in any letter case, as DOS names ignore it), then in the
// program's own folder, then in the installed data folders; an untrusted
// one is passed over for the next, and the user is told.
#pragma once

#include <sys/stat.h>
#include <sys/types.h>

#include <cstdint>
#include <string>
#include <vector>

#include "io/file_system.h"

/// One place where ED.REZ is looked for.
struct TResPlace {
  /// The folder, ending in "/"; empty for the current folder, which is
  /// searched in any letter case and whose ED.REZ is named without a folder.
  std::string Folder;
  /// Where it lies, after "ED.REZ ": "in this folder", "beside the
  /// program", "in /usr/share/clubed/".
  std::string Where;
  /// The same for the list of places that have none: "in the current
  /// folder", "in the program's folder /opt/clubed/".
  std::string WhereNamed;
  /// How the note names it when it is used in place of an earlier one:
  /// "the program's own", "the installed one". The note stays within one
  /// row of an 80-column screen.
  std::string UsedAs;
};

/// The places in the order they are tried, without repeats: the current
/// folder, the program's folder, then the installed folders.
std::vector<TResPlace> ResFilePlaces(TFileSystem& files = RealFileSystem());

/// The installed folders looked in, in order, each ending in "/", without
/// repeats: the data folder beside the program's own folder (for a package
/// unpacked or moved elsewhere), then the configured data folder.
std::vector<std::string> InstalledResFolders(TFileSystem& files = RealFileSystem());

/// Why ED.REZ with this status (of the entry itself, not of what a link
/// leads to) is not trusted by the user `user`, as the end of a sentence
/// that begins "ED.REZ in this folder ": "belongs to another user", "may be
/// written by others", "is a link"; empty when it is trusted: it belongs to
/// `user` or to root, and neither its group nor others may write it.
std::string ResFileDistrust(const struct stat& info, uid_t user);

struct [[nodiscard]] TResFileOpening {
  /// Empty on success; else the message for the user: "This program
  /// requires the file ED.REZ to operate." and, on the next line, why.
  std::string Error;
  /// On success: empty, or the sentence that says which ED.REZ is used
  /// instead of an untrusted one, and why ("ED.REZ in this folder belongs
  /// to another user; the installed one is used.").
  std::string Note;
};

/// Opens the first trusted ED.REZ of `places` for reading into ResFile.
/// Each one found is opened without following a link and without waiting,
/// and checked on the open file: an untrusted one is passed over, one of
/// the user's own that cannot be used (a folder, not a regular file,
/// unreadable) ends the search with its reason. The editor never writes
/// ED.REZ, so a read-only one serves. With none trusted, or none at all, the
/// Error names each place and what was found there. ResFile is empty unless
/// one was opened. Every file and folder is looked at through `files`.
TResFileOpening OpenResFile(const std::vector<TResPlace>& places,
                            TFileSystem& files = RealFileSystem());
/// The same over ResFilePlaces().
TResFileOpening OpenResFile(TFileSystem& files = RealFileSystem());

/// The second line of that message for `name`, which could not be opened for
/// reading with the DOS error `dosCode`.
std::string ResFileProblem(const std::string& name, int16_t dosCode,
                           TFileSystem& files = RealFileSystem());

/// For an ED.REZ that holds no bar: when it is cut short (it ends before the
/// index that its header points to, or inside its header), the message for
/// the user, whose second line says so and where; else empty.
std::string ResFileCutShortText();
