// A data file held open from its reading to its last save: its folder and
// the file itself, resolved once, so that every later step works on the
// file that was read, and no name in a shared folder, swapped for a link
// between two calls, can make a save write somewhere else.
#pragma once

#include <sys/stat.h>

#include <cstdint>
#include <string>

#include "io/file_handle.h"
#include "io/file_system.h"
#include "io/io_status.h"

/// What tells one file from another on this machine, and is not repeated
/// when an inode number is reused: the device, the inode and, where the file
/// system records one, the birth time. Writing the file does not change it.
struct TFileIdentity {
  uint64_t Device = 0;
  uint64_t Inode = 0;
  bool HasBirth = false;
  int64_t BirthSeconds = 0;
  uint32_t BirthNanoseconds = 0;

  bool operator==(const TFileIdentity&) const = default;
};

/// The identity of the open file `fd`.
TIoStatus IdentityOf(TFileSystem& files, int fd, TFileIdentity& identity);

/// Whether a call failed for want of permission (EACCES, EPERM).
bool IsPermissionRefusal(const TIoStatus& status);

/// Whether another holder of the editors' lock has the file.
enum class TLockState : uint8_t {
  Locked,
  HeldByAnother,         // another editor of this program holds it
  HeldByAnotherProgram,  // a program that is not this editor has it locked for writing
  NotSupported,
};

class THeldFile {
 public:
  THeldFile() = default;

  /// Resolves `path` once (links to the game's folder are followed), opens
  /// its folder, then the file in it for reading without following a link
  /// and without waiting, and checks that it is a regular file.
  static TIoStatus Open(TFileSystem& files, const std::string& path, THeldFile& held);

  bool IsOpen() const { return file_.IsOpen(); }
  int Folder() const { return folder_.Fd(); }
  int File() const { return file_.Fd(); }
  /// The file's name in its folder, and its full path with no link left.
  const std::string& Name() const { return name_; }
  const std::string& RealPath() const { return realPath_; }
  const TFileIdentity& Identity() const { return identity_; }
  /// The file's status when it was read or last saved.
  const struct stat& Info() const { return info_; }
  /// Whether the file's owner is another user than the effective one.
  bool BelongsToAnother() const;

  /// Takes the lock that tells editors of one file from each other (an
  /// exclusive flock), with a shared record lock on one byte far beyond any
  /// content, the mark by which one editor tells another from a program
  /// that merely locks the file. A flock held elsewhere without that mark,
  /// or a record lock for writing on the file, is another program's.
  TLockState Lock(TFileSystem& files);
  /// Whether the name now stands for another file than the one read or
  /// last saved, or that file changed since (its size or change time).
  bool ChangedOnDisk(TFileSystem& files) const;

  /// Opens the file for writing, through its held folder and without
  /// following a link, and checks that it is the very file held.
  TIoStatus OpenForWriting(TFileSystem& files, TFileHandle& writer) const;
  /// Gives the owner write permission through the held handle, where the
  /// file is read-only; `mode` says what its permission bits were.
  TIoStatus AllowWriting(TFileSystem& files, mode_t& mode) const;
  /// Leaves it read-only: `mode` without any write bit, set-id or sticky bit.
  TIoStatus MakeReadOnly(TFileSystem& files, mode_t mode) const;

  /// After a save by rename: the new file under the name, which must have
  /// the identity `expected`, is the one held from now on (with the lock,
  /// when the old one had it).
  TIoStatus TakeOver(TFileSystem& files, const TFileIdentity& expected);
  /// After a save in place or a completed journal: the status as it is now.
  TIoStatus Refresh(TFileSystem& files);

 private:
  /// Opens the name in the held folder with `access`, without following a
  /// link, when it stands for the file with `expected` identity.
  TIoStatus OpenNameOf(TFileSystem& files, const TFileIdentity& expected, int access,
                       TFileHandle& handle) const;

  TFileHandle folder_;
  TFileHandle file_;
  std::string name_;
  std::string realPath_;
  TFileIdentity identity_;
  struct stat info_ {};
  bool locked_ = false;
};
