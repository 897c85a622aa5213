// DOS file attributes on POSIX: read-only means "no write permission bits",
// directories and dot-names (hidden) are reported as DOS would show them.
#pragma once

#include <cstdint>
#include <string>

#include "dos/dos_error.h"
#include "io/file_system.h"

enum : uint8_t {
  faReadOnly = 0x01,
  faHidden = 0x02,
  faSysFile = 0x04,
  faVolumeID = 0x08,
  faDirectory = 0x10,
  faArchive = 0x20,
  faAnyFile = 0x3F,
};

/// The attributes of `path` (following symbolic links).
TDosStatus DosGetAttributes(TFileSystem& files, const std::string& path, uint8_t& attributes);
/// Sets the read-only bit as given: set, every write bit is removed; clear,
/// the owner gets write permission back (other bits are kept as they are).
/// The other attributes cannot be changed here and are ignored.
TDosStatus DosSetAttributes(TFileSystem& files, const std::string& path, uint8_t attributes);

/// The attributes DOS would show for an entry named `name` with this mode.
uint8_t DosAttributesOf(const std::string& name, unsigned mode);
