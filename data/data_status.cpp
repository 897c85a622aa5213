// Statuses of the data layer and their messages.
#include "data/data_status.h"

#include <utility>

#include "lang/text.h"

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

// A status never filled in and a failure given an empty message both get the general sentence; a
// finished one returns its empty message.
std::string TDataStatus::Message() const {
  if (ok_ || !message_.empty()) return message_;
  return TrMessage("The operation was not completed.");
}
