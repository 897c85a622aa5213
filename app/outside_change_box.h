// The question asked at Ok when CLUB.DTA was changed by another program
// since it was read.
#pragma once

#include <cstdint>
#include <string>

class TGroup;

enum class TOutsideChangeAnswer : uint8_t {
  SaveOver,  // write the lists in memory over the change
  Reload,    // read the file as it is now instead (its differences shown first)
  Keep,      // write nothing; the lists stay in memory
};

/// Runs the question about the file shown as `shownName` modally in
/// `desktop`: Yes, Reload or No; No is the default and focused, so that a
/// reflexive Enter writes nothing, and Esc is No too.
TOutsideChangeAnswer AskAboutOutsideChange(TGroup& desktop, const std::string& shownName);
