// The list of modal runs in progress in a group.
#include "tv/views/modal_runs.h"

#include <algorithm>

void TModalRuns::Forget(const TModalRun& run) {
  // Matches by address, not by content; a run that Clear already dropped is simply not found.
  std::erase(runs_, &run);
}

bool TModalRuns::Borrows(const TView* view) const {
  return std::any_of(runs_.begin(), runs_.end(), [view](const TModalRun* run) {
    return run->Borrowing() && run->view == view;
  });
}

std::vector<TView*> TModalRuns::BorrowedViews() const {
  std::vector<TView*> views;
  for (const TModalRun* run : runs_) {
    // An ended run is skipped, since its view has left the group.
    if (run->Borrowing()) views.push_back(run->view);
  }
  return views;
}
