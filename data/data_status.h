// The result of an operation of the data layer that can fail: done, or the
// sentence that tells the user why not, ready to show. A status that was
// never filled in is a failure, so that a path that forgets to say it
// succeeded cannot be taken for a success.
#pragma once

#include <string>

class [[nodiscard]] TDataStatus {
 public:
  /// A failure: nothing was done.
  TDataStatus() = default;

  static TDataStatus Done();
  /// A failure, with what went wrong and where as a sentence for the user.
  static TDataStatus Failed(std::string message);

  bool Ok() const { return ok_; }
  /// Why it failed, as a sentence; empty when done.
  std::string Message() const;

 private:
  bool ok_ = false;
  std::string message_;
};
