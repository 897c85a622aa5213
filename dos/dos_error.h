// DOS error codes, and the result of every DOS service: the DOS code that the
// object streams record, and the POSIX errno behind it for messages.
#pragma once

#include <cstdint>
#include <string>

class TFileSystem;

/// DOS error codes that the services give.
enum : int16_t {
  dosOk = 0,
  dosInvalidFunction = 1,
  dosFileNotFound = 2,
  dosPathNotFound = 3,
  dosTooManyOpenFiles = 4,
  dosAccessDenied = 5,
  dosInvalidHandle = 6,
  dosNotEnoughMemory = 8,
  dosInvalidAccessCode = 12,
  dosNoMoreFiles = 18,
  dosWriteProtected = 19,
  dosSeekError = 25,
  dosWriteFault = 29,
  dosReadFault = 30,
  dosGeneralFailure = 31,
  dosDiskFull = 39,
  dosFileExists = 80,
};

/// The DOS code for a POSIX errno.
int16_t DosErrorFromErrno(int error);

/// What a DOS service did: `Code` 0 for success, else the DOS error code and
/// the errno it came from (0 when the failure was not a POSIX call's). A
/// status that was never filled in is a failure, so that a service that
/// forgets to say it succeeded cannot be taken for a success.
struct [[nodiscard]] TDosStatus {
  int16_t Code = dosGeneralFailure;
  int Errno = 0;

  bool Ok() const { return Code == dosOk; }
  /// A sentence part for the user: the system's text for errno, else the
  /// DOS code's meaning ("File not found").
  std::string Message() const;

  static TDosStatus Success() { return {dosOk, 0}; }
  /// The status for a failed POSIX call with this errno.
  static TDosStatus FromErrno(int error) { return {DosErrorFromErrno(error), error}; }
  /// The same for a call on `path`: a missing file whose directory is
  /// missing too (as `files` sees it) is dosPathNotFound, as DOS tells them
  /// apart.
  static TDosStatus FromErrno(int error, TFileSystem& files, const std::string& path);
};

/// The meaning of a DOS error code, in English.
std::string DosErrorText(int16_t code);
