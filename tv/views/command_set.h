// TCommandSet: a set of command numbers, and the application's set of
// enabled commands that buttons, menu items and status items consult.
#pragma once

#include <bitset>
#include <cstdint>
#include <initializer_list>

class TCommandSet {
 public:
  TCommandSet() = default;
  TCommandSet(std::initializer_list<uint16_t> commands) {
    for (uint16_t c : commands) bits_.set(c);
  }
  bool Has(uint16_t command) const { return bits_.test(command); }
  void EnableCmd(uint16_t command) { bits_.set(command); }
  void DisableCmd(uint16_t command) { bits_.reset(command); }
  void EnableCmd(const TCommandSet& other) { bits_ |= other.bits_; }
  void DisableCmd(const TCommandSet& other) { bits_ &= ~other.bits_; }
  bool IsEmpty() const { return bits_.none(); }
  friend bool operator==(const TCommandSet&, const TCommandSet&) = default;

 private:
  std::bitset<65536> bits_;
};

/// Whether `command` is enabled. Every command starts enabled.
bool CommandEnabled(uint16_t command);
/// Enable or disable commands. A change bumps CommandSetVersion, so views
/// that show a command's state (buttons, menu and status items) see it on
/// their next draw, and the program broadcasts cmCommandSetChanged.
void EnableCommands(const TCommandSet& commands);
void DisableCommands(const TCommandSet& commands);
void EnableCommand(uint16_t command);
void DisableCommand(uint16_t command);
/// Every command enabled again (for tests and a new program).
void ResetCommands();
/// Counts changes of the enabled set.
uint32_t CommandSetVersion();
