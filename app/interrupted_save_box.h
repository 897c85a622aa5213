// The question the editor asks when an interrupted save of CLUB.DTA cannot
// be completed (no room, no permission, a file changed since): the file
// was left exactly as it was, so the teacher may still read it as it is,
// read-only, or give the interrupted save up; nobody is locked out of a
// file that can be read.
#pragma once

#include <cstdint>
#include <string>

class TGroup;

enum class TInterruptedSaveChoice : uint8_t {
  ReadAsItIs,  // read the file as it is on disk; no save until it is opened again
  GiveUp,      // remove the journal, then read the file as it is
  Cancel,      // neither: another file may be chosen
};

/// Shows `reason` (why the save could not be completed, and what the file
/// is now) in a modal box on `desktop` with the three choices; Enter takes
/// the one that loses nothing, reading the file as it is.
TInterruptedSaveChoice AskAboutInterruptedSave(TGroup& desktop, const std::string& reason);
