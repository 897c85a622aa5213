// DosExit: exit hooks, then std::exit.
#include "dos/exit.h"

#include <cstdlib>
#include <vector>

namespace {
std::vector<void (*)()>& Hooks() {
  static std::vector<void (*)()> hooks;
  return hooks;
}
}  // namespace

void DosAddExitHook(void (*hook)()) {
  Hooks().push_back(hook);
}

void DosExit(int code) {
  std::vector<void (*)()> hooks;
  hooks.swap(Hooks());  // a hook that exits again does not rerun the others
  for (auto it = hooks.rbegin(); it != hooks.rend(); ++it) (*it)();
  std::exit(code);
}
