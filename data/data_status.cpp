// Statuses of the data layer and their messages.
#include "data/data_status.h"

#include <utility>

TDataStatus TDataStatus::Done() {
  TDataStatus status;
  status.ok_ = true;
  return status;
}

TDataStatus TDataStatus::Failed(std::string message) {
  TDataStatus status;
  status.message_ = std::move(message);
  return status;
}

const std::string& TDataStatus::Message() const {
  static const std::string kUnfinished = "The operation was not completed.";
  if (ok_ || !message_.empty()) return message_;
  return kUnfinished;
}
