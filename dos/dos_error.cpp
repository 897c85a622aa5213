// DOS error codes from POSIX errno values, and their texts.
#include "dos/dos_error.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>

#include "io/file_system.h"
#include "lang/text.h"

// Folds errno values into the fewer DOS codes and turns either into text. Several errno values
// share one code, so a status carries both, and its message prefers the errno. When a path is
// given, a missing file costs one more stat, on its parent directory, to choose between two codes.
int16_t DosErrorFromErrno(int error) {
  switch (error) {
    case 0:
      return dosOk;
    case ENOENT:
      return dosFileNotFound;
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP:
      return dosPathNotFound;
    case EMFILE:
    case ENFILE:
      return dosTooManyOpenFiles;
    case EACCES:
    case EPERM:
    case EISDIR:
    case ETXTBSY:
      return dosAccessDenied;
    case EBADF:
      return dosInvalidHandle;
    case ENOMEM:
      return dosNotEnoughMemory;
    case EINVAL:
      return dosInvalidFunction;
    case EROFS:
      return dosWriteProtected;
    case ESPIPE:
      return dosSeekError;
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
      return dosDiskFull;
    case EEXIST:
      return dosFileExists;
    // An errno not listed, such as EIO, still becomes a failure and never dosOk.
    default:
      return dosGeneralFailure;
  }
}

// Also knows codes that DosErrorFromErrno never gives, such as dosNoMoreFiles.
std::string DosErrorText(int16_t code) {
  switch (code) {
    case dosOk:
      return TrMessage("No error");
    case dosInvalidFunction:
      return TrMessage("Invalid function");
    case dosFileNotFound:
      return TrMessage("File not found");
    case dosPathNotFound:
      return TrMessage("Path not found");
    case dosTooManyOpenFiles:
      return TrMessage("Too many open files");
    case dosAccessDenied:
      return TrMessage("Access denied");
    case dosInvalidHandle:
      return TrMessage("Invalid file handle");
    case dosNotEnoughMemory:
      return TrMessage("Not enough memory");
    case dosInvalidAccessCode:
      return TrMessage("Invalid file access code");
    case dosNoMoreFiles:
      return TrMessage("No more files");
    case dosWriteProtected:
      return TrMessage("Disk is write-protected");
    case dosSeekError:
      return TrMessage("Seek error");
    case dosWriteFault:
      return TrMessage("Write fault");
    case dosReadFault:
      return TrMessage("Read fault");
    case dosGeneralFailure:
      return TrMessage("General failure");
    case dosDiskFull:
      return TrMessage("Disk full");
    case dosFileExists:
      return TrMessage("File exists");
    default:
      // An unknown code keeps its number in the text, so 99 can still be told from 98.
      return FormatText(TrMessage("DOS error %s"), {std::to_string(code)});
  }
}

std::string TDosStatus::Message() const {
  // EACCES and EISDIR are both dosAccessDenied, but here each keeps its own text.
  if (Errno != 0) return ShownText(std::strerror(Errno));
  return DosErrorText(Code);
}

// The errno arrives by value, so the stat below cannot disturb the one reported.
TDosStatus TDosStatus::FromErrno(int error, TFileSystem& files, const std::string& path) {
  if (error == ENOENT) {
    const size_t slash = path.rfind('/');
    // "b.txt" has no directory part, and "/b.txt" would leave an empty one, whose stat fails
    // although the root exists; both stay dosFileNotFound.
    if (slash != std::string::npos && slash != 0) {
      struct stat info;
      if (files.StatAt(AT_FDCWD, path.substr(0, slash).c_str(), info, true) != 0)
        return {dosPathNotFound, error};
    }
  }
  return FromErrno(error);
}
