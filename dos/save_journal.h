// The journal of a rewrite in place: before a file is overwritten where it
// stands, its complete new content goes to a journal, so that a rewrite cut
// short (a crash, a kill) can be finished the next time the file is opened.
// The journal lies beside the file, or in the user's state folder when the
// file's folder takes no new file.
#pragma once

#include <sys/stat.h>

#include <cstddef>
#include <string>
#include <string_view>

/// The name of a file that belongs to `name` in `folder`: "." + name +
/// suffix, or, when that would be longer than the folder allows, a short
/// stand-in made from a hash of the name. The same name and suffix always
/// give the same result.
std::string SideFileName(const std::string& folder, const std::string& name,
                         std::string_view suffix);

/// The folder of `path` ("." for a bare name) and its last part.
std::string FolderOfPath(const std::string& path);
std::string LastPartOfPath(const std::string& path);

/// Flushes a directory, so that the entries made or removed in it reach the
/// disk. Gives 0 or the errno; a file system that cannot flush a directory
/// counts as done.
int FlushDirectory(const std::string& directory);

/// The user's state folder for journals: $XDG_STATE_HOME/clubed, else
/// ~/.local/state/clubed. It need not exist yet.
std::string JournalStateFolder();

/// A journal being written or kept while a file is rewritten in place. It is
/// locked for as long as this object holds it, so that nobody completes a
/// save still in progress.
class TSaveJournal {
 public:
  TSaveJournal() = default;
  ~TSaveJournal();
  TSaveJournal(const TSaveJournal&) = delete;
  TSaveJournal& operator=(const TSaveJournal&) = delete;

  /// Writes and flushes the journal for the file `target` (with `info` its
  /// status), whose complete new content is `image` and whose mode is to be
  /// `finalMode` afterwards. Gives 0 or the errno; a journal that could not
  /// be written completely is removed again.
  int Write(const std::string& target, const struct stat& info, mode_t finalMode,
            std::string_view image);

  /// Removes the journal: the rewrite is complete, or the old bytes are back.
  void Remove();

  /// Lets go of the journal without removing it, so that the next opening
  /// of the file completes the save.
  void Keep();

  const std::string& Path() const { return path_; }

 private:
  std::string path_;
  int fd_ = -1;
};

struct TJournalRecovery {
  /// A complete journal was found and the file now holds its content.
  bool Completed = false;
  /// 0, or the errno of the step that failed: the journal is kept and the
  /// file may hold part of the old and part of the new content.
  int Error = 0;
};

/// Looks for a journal of the file `path` (symbolic links followed). A
/// complete one is written into the file, the file gets the mode it records,
/// and the journal is removed; an incomplete one, or one of another file, is
/// removed and the file left as it is. Nothing to do when there is none.
TJournalRecovery CompleteInterruptedSave(const std::string& path);
