// Reading and writing the game's data file: the ion list and the two comment
// lists, three objects in a row from the first byte, in the object-stream
// encoding the game reads.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "data/club_digest.h"
#include "data/club_walker.h"
#include "data/data_status.h"
#include "data/ion_collection.h"
#include "io/file_system.h"
#include "io/io_status.h"
#include "saving/held_file.h"
#include "tv/objects/string_collection.h"

/// The lists read from a data file.
struct TClubData {
  std::unique_ptr<TIonCollection> Ions;
  std::unique_ptr<TStringCollection> FirstComments;
  std::unique_ptr<TStringCollection> SecondComments;
  /// Bytes after the third object, left by a save that wrote less than the
  /// file held; never read.
  int64_t TrailingBytes = 0;
  /// Empty, or a notice for the user: which lists were brought into order,
  /// a sentence for each, on lines of their own.
  std::string Notice;
};

/// How ReadClubFile hands over lists that are out of order.
enum class TListOrder : uint8_t {
  SortForEditing,  // each list sorted stably, with a Notice
  AsStored,        // as the file holds them, in the order a walk of it tells
};

struct [[nodiscard]] TClubReadResult {
  /// The lists, or none when the file was refused.
  std::unique_ptr<TClubData> Data;
  /// Why the file was refused: what went wrong and where.
  std::string Error;

  bool Ok() const { return Data != nullptr; }
};

/// Reads the data file at `path` completely or not at all. A file that cannot
/// be opened, ends before the third object is complete, holds a type number
/// other than the one of the list or the ion that belongs there (or none), or
/// a list whose Count does not fit, is refused with the reason; an object of
/// another kind is never built from the file.
/// For editing, a list that is not in order (the ions by name, the comments
/// by text) is sorted stably, with a Notice, since the editor finds entries
/// by halving; otherwise the stored order is kept. The stream types must
/// be registered (RegisterObjects, RegisterClubTypes).
/// Only a regular file is read: a folder or a special file (a FIFO, a
/// device) is refused at once, without waiting on it. The reasons name the
/// file `shownName`, or by its last part when that is empty.
TClubReadResult ReadClubFile(const std::string& path, TListOrder order = TListOrder::SortForEditing,
                             const std::string& shownName = {});

/// Why the file at `path` could not be opened for reading, naming it
/// `shownName`: a folder, not a regular file (as `files` sees it), else the
/// DOS reason `dosCode` ("Could not open NAME: File not found.").
std::string CannotOpenText(TFileSystem& files, const std::string& path,
                           const std::string& shownName, int16_t dosCode);

/// The same reading from `stream` (positioned at the start of the data),
/// with `fileName` naming the file in the reasons.
TClubReadResult ReadClubStream(TStream& stream, const std::string& fileName,
                               TListOrder order = TListOrder::SortForEditing);

/// The same reading from `stream`, item by item: the walker is told of each
/// part of the lists as it is read, and nothing is kept. The reasons are
/// ReadClubStream's, but a walker may have been told of the lists up to
/// where the reading stopped. Done when the whole file was walked.
TDataStatus WalkClubStream(TStream& stream, const std::string& fileName, TClubWalker& walker);

struct [[nodiscard]] TClubSaveResult {
  /// Failed until the new lists are in the file.
  TIoStatus Status;
  /// Why the save failed and what is on disk now, ready to show.
  std::string Error;
  /// When Ok: empty, or a sentence to show as information: the new lists
  /// are in the file, but something after that could not be done.
  std::string Warning{};
  /// When Ok: the digest of the lists as written, so that a caller need
  /// not encode them again to remember them.
  TClubDigest Written{};

  bool Ok() const { return Status.Ok(); }
};

struct [[nodiscard]] TClubRecoveryResult {
  /// Done (also when there was nothing to complete), or why an interrupted
  /// save could not be completed and what the file on disk is now: it is
  /// not read unless the user asks for it.
  TDataStatus Status;
  /// Empty, or that an interrupted save was completed, ready to show.
  std::string Notice{};
  /// When failed: the file was left exactly as it was found and the
  /// journal kept, so that the file can be read as it is (read-only), or
  /// the save given up (DropInterruptedSave).
  bool AsFound = false;

  bool Ok() const { return Status.Ok(); }
};

/// The most bytes the three lists can take in the file: the bound of what a
/// journal of this file may hold.
uint64_t MaxListsSize();

/// The data file as the editor holds it from its reading to its last save:
/// resolved once, its folder and the file kept open, every later step on
/// those handles (saving/held_file.h).
class TClubFile {
 public:
  explicit TClubFile(TFileSystem& files = RealFileSystem()) : files_(&files) {}

  /// Opens the file at `path`, naming it `shownName` in every reason (when
  /// empty: its last part, or the real path when that part is a link);
  /// fails with the reason when it cannot.
  TDataStatus Open(const std::string& path, const std::string& shownName = {});
  bool IsOpen() const { return held_.IsOpen(); }
  /// The file system every later step goes through (tests put a faulty one).
  void UseFileSystem(TFileSystem& files) { files_ = &files; }
  /// How the messages name the file: `shownName`, else its last part, or,
  /// when that is a link, the full path of the file it leads to.
  const std::string& ShownName() const { return shownName_; }
  /// The full path of the file held, with no link left; empty when none.
  const std::string& RealPath() const { return held_.RealPath(); }

  /// Completes a save of the file that was cut short while it rewrote the
  /// file in place (a crash, a kill), from the user's own journal; removes a
  /// journal that was not complete. To be called before the file is read.
  TClubRecoveryResult CompleteInterruptedSave();
  /// Gives up the interrupted save of the file: the user's own journal of
  /// it is removed, and the file stays as it is on disk. Done also when
  /// there was none; else fails with the reason.
  TDataStatus DropInterruptedSave();
  /// Whether the user's own journal holds an interrupted save of the file;
  /// `ignored` gets why a journal found there is not one to use.
  bool HasInterruptedSave(std::string& ignored);
  /// Reads the lists from the held file, as ReadClubFile does.
  TClubReadResult Read(TListOrder order = TListOrder::SortForEditing);
  /// Walks the lists of the held file, as WalkClubStream does.
  TDataStatus Walk(TClubWalker& walker);
  /// Takes the lock that tells editors of one file from each other.
  TLockState Lock() { return held_.Lock(*files_); }
  /// Whether the file on disk is no longer the one read or last saved.
  bool ChangedOnDisk() const { return held_.ChangedOnDisk(*files_); }
  /// Writes the three lists from the first byte of the held file (an absent
  /// list is written as no object), keeps the old bytes beyond the new
  /// content, and leaves the file read-only. Any failure leaves the old file
  /// as it was and says why; a file that no longer exists is not created.
  TClubSaveResult Save(const TIonCollection* ions, const TStringCollection* firstComments,
                       const TStringCollection* secondComments);

 private:
  /// Whether the entry `path` names, not followed, is the held file.
  bool NamesHeldFile(const std::string& path) const;

  TFileSystem* files_;
  THeldFile held_;
  std::string shownName_;
};

/// Opens the file at `path` and completes an interrupted save of it
/// (TClubFile::CompleteInterruptedSave); a file that cannot be opened is
/// left as it was found, with the reason.
TClubRecoveryResult CompleteInterruptedClubSave(const std::string& path);

/// Opens the file at `path` and saves the lists into it (TClubFile::Save).
TClubSaveResult WriteClubFile(const std::string& path, const TIonCollection* ions,
                              const TStringCollection* firstComments,
                              const TStringCollection* secondComments);

/// The bytes that WriteClubFile puts at the start of the file; false when a
/// list holds an object of an unregistered kind.
bool EncodeClubFile(const TIonCollection* ions, const TStringCollection* firstComments,
                    const TStringCollection* secondComments, std::string& bytes);
