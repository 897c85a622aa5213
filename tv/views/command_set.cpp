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

void EnableCommand(uint16_t command) {
  EnableCommands(TCommandSet{command});
}
void DisableCommand(uint16_t command) {
  DisableCommands(TCommandSet{command});
}

void ResetCommands() {
  const TCommandSet before = disabled;
  disabled = TCommandSet();
  Changed(before);
}

uint32_t CommandSetVersion() {
  return version;
}
