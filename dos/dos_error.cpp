// DOS error codes from POSIX errno values, and their texts.
#include "dos/dos_error.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>

#include "io/file_system.h"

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
    default:
      return dosGeneralFailure;
  }
}

std::string DosErrorText(int16_t code) {
  switch (code) {
    case dosOk:
      return "No error";
    case dosInvalidFunction:
      return "Invalid function";
    case dosFileNotFound:
      return "File not found";
    case dosPathNotFound:
      return "Path not found";
    case dosTooManyOpenFiles:
      return "Too many open files";
    case dosAccessDenied:
      return "Access denied";
    case dosInvalidHandle:
      return "Invalid file handle";
    case dosNotEnoughMemory:
      return "Not enough memory";
    case dosInvalidAccessCode:
      return "Invalid file access code";
    case dosNoMoreFiles:
      return "No more files";
    case dosWriteProtected:
      return "Disk is write-protected";
    case dosSeekError:
      return "Seek error";
    case dosWriteFault:
      return "Write fault";
    case dosReadFault:
      return "Read fault";
    case dosGeneralFailure:
      return "General failure";
    case dosDiskFull:
      return "Disk full";
    case dosFileExists:
      return "File exists";
    default:
      return "DOS error " + std::to_string(code);
  }
}

std::string TDosStatus::Message() const {
  if (Errno != 0) return std::strerror(Errno);
  return DosErrorText(Code);
}

TDosStatus TDosStatus::FromErrno(int error, TFileSystem& files, const std::string& path) {
  if (error == ENOENT) {
    const size_t slash = path.rfind('/');
    if (slash != std::string::npos && slash != 0) {
      struct stat info;
      if (files.StatAt(AT_FDCWD, path.substr(0, slash).c_str(), info, true) != 0)
        return {dosPathNotFound, error};
    }
  }
  return FromErrno(error);
}
