// Statuses of the I/O layer and their reasons.
#include "io/io_status.h"

#include <cstring>
#include <utility>

#include "lang/text.h"

// Builds failures from the default status, which is already one, by adding an errno or a reason;
// when worded, a reason given comes before the errno's text.
TIoStatus TIoStatus::FromErrno(int error) {
  TIoStatus status;
  status.errno_ = error;
  return status;
}

TIoStatus TIoStatus::Failed(std::string reason) {
  TIoStatus status;
  status.reason_ = std::move(reason);
  return status;
}

std::string TIoStatus::Reason() const {
  if (ok_) return {};
  if (!reason_.empty()) return reason_;
  if (errno_ != 0) return ShownText(std::strerror(errno_));
  return TrMessage("The operation was not completed");
}
