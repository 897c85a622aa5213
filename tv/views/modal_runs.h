// The records of the modal runs in progress in a group (TGroup::ExecView).
// Each record lives in the stack frame of its run; the group lists them,
// innermost last, so that it can end a run whose view leaves it, or every
// run when it goes away first, and so that it draws and routes events to
// the views that the runs borrow (shown in the group, owned by the caller).
#pragma once

#include <memory>
#include <vector>

// Known by name only, so that the list needs nothing of the views it lists
// (the records are made and ended where views are known: in the group).
class TGroup;
class TView;

/// One modal run.
struct TModalRun {
  TGroup* group;                  // the group it runs in; nullptr once the group is gone
  TView* view;                    // the view that runs
  TView* savedTop;                // the modal view to go back to
  bool borrowed;                  // shown in the group, owned by the caller
  bool ended = false;             // the view left the group during the run
  std::unique_ptr<TView> orphan;  // a subview the group handed over as it went

  /// Whether the run shows a borrowed view now.
  bool Borrowing() const { return borrowed && !ended; }
};

/// The runs in progress in one group, innermost last.
class TModalRuns {
 public:
  void Add(TModalRun& run) { runs_.push_back(&run); }
  void Forget(const TModalRun& run);
  /// The runs, innermost last: a copy, which stays whole while a run that a
  /// caller looks at ends, or another one begins.
  std::vector<TModalRun*> Runs() const { return runs_; }
  /// Forgets every run at once (the group goes away).
  void Clear() { runs_.clear(); }

  /// Whether a run shows `view` borrowed now.
  bool Borrows(const TView* view) const;
  /// The views borrowed by the runs, innermost last.
  std::vector<TView*> BorrowedViews() const;

 private:
  std::vector<TModalRun*> runs_;
};
