// Ending the program with an exit code, after whatever must be restored.
#pragma once

/// Adds a function that DosExit runs before the program ends (the terminal
/// driver restores the screen this way). The latest added runs first.
void DosAddExitHook(void (*hook)());

/// Runs the exit hooks, then ends the program with `code`.
[[noreturn]] void DosExit(int code);
