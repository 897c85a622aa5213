// The safe overwrite and the recovery by path, for tests: the file is
// opened and held as the editor holds it, then saved or completed.
#pragma once

#include <string>
#include <string_view>

#include "io/file_system.h"
#include "saving/held_file.h"
#include "saving/interrupted_save.h"
#include "saving/safe_overwrite.h"
#include "saving/save_journal.h"
#include "saving/state_folder.h"

// A bound of the content a journal of the tests may hold.
constexpr uint64_t kTestMaxContent = 64 << 20;

inline TOverwriteResult OverwriteFileSafely(const std::string& path, std::string_view content,
                                            TFileSystem& files = RealFileSystem()) {
  THeldFile held;
  TIoStatus opened = THeldFile::Open(files, path, held);
  if (!opened.Ok()) return {opened, TDiskState::Unchanged, {}};
  return OverwriteHeldFile(
      files, held, [&](TContentSink& sink) { return sink.Put(content.data(), content.size()); });
}

inline TRecoveryResult CompleteInterruptedSaveOf(const std::string& path,
                                                 TFileSystem& files = RealFileSystem()) {
  THeldFile held;
  TIoStatus opened = THeldFile::Open(files, path, held);
  if (!opened.Ok()) return {TIoStatus::Done(), false, {}};
  return CompleteInterruptedSave(files, held, kTestMaxContent);
}

/// What a save killed after its journal leaves: the complete journal of the
/// file at `path` in the user's state folder, holding `content`. The file
/// itself is left as it is; gives false when the journal could not be made.
inline bool LeaveJournal(const std::string& path, std::string_view content) {
  TFileSystem& files = RealFileSystem();
  THeldFile held;
  TFileHandle stateFolder;
  TSaveJournal journal;
  if (!THeldFile::Open(files, path, held).Ok() || !OpenStateFolder(files, true, stateFolder).Ok() ||
      !journal.Begin(files, stateFolder.Fd(), held).Ok() ||
      !journal.Append(content.data(), content.size()).Ok() || !journal.Finish().Ok())
    return false;
  journal.Keep();
  return true;
}
