// What a user does on the headless screen, as a script: one step runs each
// time the program waits for input, with the screen as it stands then.
#pragma once

#include <cstddef>
#include <functional>
#include <utility>
#include <vector>

class TScreenScript {
 public:
  using TStep = std::function<void()>;

  void Load(std::vector<TStep> steps) {
    steps_ = std::move(steps);
    next_ = 0;
  }
  /// Runs the next step; false when none is left.
  bool RunNext() {
    if (next_ >= steps_.size()) return false;
    steps_[next_++]();
    return true;
  }
  [[nodiscard]] bool UsedUp() const { return next_ == steps_.size(); }
  [[nodiscard]] size_t StepsRun() const { return next_; }
  [[nodiscard]] size_t Steps() const { return steps_.size(); }
  void Clear() { Load({}); }

 private:
  std::vector<TStep> steps_;
  size_t next_ = 0;
};
