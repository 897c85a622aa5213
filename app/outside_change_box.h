// The question asked at Ok when CLUB.DTA was changed by another program
// since it was read.
#pragma once

#include <cstdint>

class TGroup;

enum class TOutsideChangeAnswer : uint8_t {
  SaveOver,  // write the lists in memory over the change
  Reload,    // read the file as it is now instead (its differences shown first)
  Keep,      // write nothing; the lists stay in memory
};

/// Runs the question modally in `desktop`: Yes (the default, focused, as
/// the message box had it), Reload or No; Esc is No.
TOutsideChangeAnswer AskAboutOutsideChange(TGroup& desktop);
