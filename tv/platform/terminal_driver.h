// The terminal driver: the real screen, keyboard and mouse, with the
// terminal's capabilities from terminfo (ncursesw). Its curses parts stay
// inside terminfo.cpp; the bytes of an update come from TScreenWriter.
//
// Output: CP437 cells become Unicode in UTF-8 locales and the alternate
// character set or plain ASCII elsewhere; bytes 0-31 and 127 show as their
// glyphs, so no control byte of any text reaches the terminal. Colours are
// the sixteen of the original screen (bright foregrounds as bold where the
// terminal has only eight); without colours, or with NO_COLOR set,
// HasColors() is false and attributes become reverse video, bold and
// underline. An update sends only the cells that changed, with the shortest
// cursor motions and colour changes the terminal offers; the attributes
// are reset only when the program leaves or is suspended.
//
// Input: see TInputDecoder. Ctrl+Z suspends the program (the terminal is
// restored first) and `fg` repaints the whole screen. A resize arrives as
// the command cmScreenResized, after which Size() is the new size.
//
// Every way out restores the terminal: the destructor, std::exit, SIGINT,
// SIGTERM, SIGHUP (restore, then die of the signal), and a crash (SIGSEGV,
// SIGBUS, SIGILL, SIGFPE, SIGABRT, SIGQUIT: precomputed bytes written with
// write(2), termios put back, the signal raised again).
#pragma once

#include <memory>
#include <string>

#include "tv/platform/driver.h"

/// Takes over the terminal on standard input and output. When they are not
/// a terminal, TERM is unset or `dumb`, or terminfo has no full-screen
/// entry for TERM, returns null and a one-line message naming TERM in
/// `error`, without having sent anything to the terminal. Only one
/// terminal driver may be open at a time.
[[nodiscard]] std::unique_ptr<TDriver> OpenTerminal(std::string& error);

/// Puts the terminal back the way the program found it, now: leaves the
/// alternate screen, shows the cursor, turns mouse reports and bracketed
/// paste off, resets attributes and restores the terminal modes. Safe to
/// call more than once and from a signal handler; does nothing when no
/// terminal driver is open. The driver must not draw afterwards.
void RestoreTerminal();
