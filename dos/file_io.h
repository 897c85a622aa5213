// The DOS file handle services: open, create, read, write, seek, close, on
// POSIX file descriptors, with DOS error codes, each through the file system
// it is given. The read-only attribute (no
// write permission bits) is honoured for every user, root included.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "dos/dos_error.h"
#include "io/file_system.h"

/// Open modes: the DOS service in the high byte, the access code in the low.
enum : uint16_t {
  dosOpenRead = 0x3D00,       // open an existing file for reading
  dosOpenWrite = 0x3D01,      // open an existing file for writing
  dosOpenReadWrite = 0x3D02,  // open an existing file for reading and writing
  dosCreate = 0x3C00,         // create a file, or empty an existing one; read and write
};

/// Seek origins.
enum : int { dosSeekSet = 0, dosSeekCurrent = 1, dosSeekEnd = 2 };

/// Opens `path` (a full POSIX path of any length) in `mode`. Only a regular
/// file is opened: a directory (errno EISDIR), a FIFO, a device or a socket
/// give dosAccessDenied at once, without waiting on them; so does writing to
/// a read-only file (errno EACCES).
TDosStatus DosOpen(TFileSystem& files, const std::string& path, uint16_t mode, int& handle);

/// What `path` names, following symbolic links; for telling the user why a
/// file could not be opened. BrokenLink: a link that leads nowhere (to
/// nothing, or round in a loop).
enum class TPathKind : uint8_t { Missing, RegularFile, Directory, Other, BrokenLink };
TPathKind DosPathKind(TFileSystem& files, const std::string& path);
/// Why an entry of this kind, named `name`, is not the file wanted, in the
/// user's language; empty for a regular file or none. `folderRefusal` is
/// the sentence for a folder, marked for the catalog and with "%s" for the
/// name: N_("%s is a folder, not a data file."), say.
std::string PathKindRefusal(TPathKind kind, const std::string& name, const char* folderRefusal);
/// Whether this user's permissions let them read, or write, `path`.
bool DosReadable(TFileSystem& files, const std::string& path);
bool DosWritable(TFileSystem& files, const std::string& path);
/// Reads up to `count` bytes; `done` is less than `count` only at the end.
TDosStatus DosRead(TFileSystem& files, int handle, void* buffer, size_t count, size_t& done);
/// Writes `count` bytes, retrying short writes. When the disk is full DOS
/// writes fewer bytes without an error: `done` says how many went out.
TDosStatus DosWrite(TFileSystem& files, int handle, const void* buffer, size_t count, size_t& done);
TDosStatus DosSeek(TFileSystem& files, int handle, int64_t offset, int origin, int64_t& position);
TDosStatus DosFileSize(TFileSystem& files, int handle, int64_t& size);
/// Closes the handle; it is closed even when the call reports an error.
TDosStatus DosClose(TFileSystem& files, int handle);
