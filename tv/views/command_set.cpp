// The set of disabled commands: kept as the complement, so that every
// command is enabled until someone disables it.
#include "tv/views/command_set.h"

namespace {
TCommandSet disabled;
uint32_t version = 0;

void Changed(const TCommandSet& before) {
  if (!(before == disabled)) ++version;
}
}  // namespace

bool CommandEnabled(uint16_t command) {
  return !disabled.Has(command);
}

void EnableCommands(const TCommandSet& commands) {
  const TCommandSet before = disabled;
  disabled.DisableCmd(commands);
  Changed(before);
}

void DisableCommands(const TCommandSet& commands) {
  const TCommandSet before = disabled;
  disabled.EnableCmd(commands);
  Changed(before);
}

// One command at a time without a set of all commands on the stack: a set
// is 8 KiB, and the stack keeps its deepest use for as long as the program
// runs.
void EnableCommand(uint16_t command) {
  if (!disabled.Has(command)) return;
  disabled.DisableCmd(command);
  ++version;
}
void DisableCommand(uint16_t command) {
  if (disabled.Has(command)) return;
  disabled.EnableCmd(command);
  ++version;
}

void ResetCommands() {
  const TCommandSet before = disabled;
  disabled = TCommandSet();
  Changed(before);
}

uint32_t CommandSetVersion() {
  return version;
}
