// Signal handling of the terminal driver and the terminal's restore. The
// handlers use plain data, filled in before any of them can run, and
// nothing but async-signal-safe calls:
//   - deadly signals (SIGINT, SIGTERM, SIGHUP, SIGQUIT and the crashes)
//     restore the terminal and then end the program as the signal would;
//   - resizes, stops and continues are written to a pipe, for the input
//     loop to read and handle outside the handler.
#pragma once

#include <termios.h>

#include <cstddef>
#include <string>

/// What the notice pipe said since it was last read.
struct TSignalNotices {
  bool resized = false;
  bool stopped = false;
  bool continued = false;
};

/// Writes all of `data` to standard output, retrying short writes and
/// interruptions; safe in a signal handler. Gives up on an error.
void WriteToTerminal(const char* data, size_t length);
/// Remembers the terminal's modes to restore; false (errno set) when they
/// cannot be read.
[[nodiscard]] bool SaveTerminalModes(termios& modes);
/// The bytes that put the terminal back (leave the alternate screen, show
/// the cursor, ...), written before the modes are restored.
void SetRestoreBytes(const std::string& bytes);
/// The terminal is in the program's hands from now on: a restore is due.
void MarkTerminalTaken();
/// Restores the terminal when it is taken; safe in a signal handler.
void RestoreNow();

/// Opens the notice pipe and installs the handlers; false (errno set) when
/// the pipe cannot be made.
[[nodiscard]] bool InstallSignalHandlers();
/// Puts the handlers found back and closes the notice pipe.
void UninstallSignalHandlers();
/// The end of the notice pipe to wait on.
[[nodiscard]] int SignalNoticeFd();
/// Reads every notice that waits, without blocking.
[[nodiscard]] TSignalNotices TakeSignalNotices();

/// Stops the program as Ctrl+Z would, after the terminal is restored, until
/// the shell continues it (`fg`); the continue is not left as a notice.
void StopForShell();
/// The terminal is gone: ends as a hang-up signal would.
[[noreturn]] void DieOfHangUp();
