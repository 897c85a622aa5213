// The one result of every operation of the I/O layer: done, or why not. A
// status that was never filled in is a failure, so that a path that forgets
// to say it succeeded cannot be taken for a success.
#pragma once

#include <string>

class [[nodiscard]] TIoStatus {
 public:
  /// A failure: nothing was done.
  TIoStatus() = default;

  static TIoStatus Done() {
    TIoStatus status;
    status.ok_ = true;
    return status;
  }
  /// The failure of a POSIX call with this errno.
  static TIoStatus FromErrno(int error);
  /// A failure that no errno describes, with its reason as a sentence part.
  static TIoStatus Failed(std::string reason);

  bool Ok() const { return ok_; }
  /// The errno of a failed POSIX call; 0 when done or not a call's failure.
  int Errno() const { return errno_; }
  /// Why it failed, as a sentence part ("No space left on device").
  std::string Reason() const;

 private:
  bool ok_ = false;
  int errno_ = 0;
  std::string reason_;
};
