// The terminal's capabilities as terminfo describes them (through
// ncursesw). Only terminfo.cpp sees <curses.h>, whose macros clash with
// ordinary names; everything else works with the plain strings here.
#pragma once

#include <string>

/// The terminfo strings and flags the terminal driver works with, padding
/// ("$<5>") removed. An empty string: the terminal has no such capability.
struct TTerminalCaps {
  // Motions and erasing.
  std::string cup, el, ech, cuf, cuf1, cub, cub1, cuu, cuu1, cud, cud1, hpa, vpa, cr;
  std::string repeatRest;  // rep after its character: ESC [ count-1 b on xterm
  // Whether rep repeats a character of more than one byte (UTF-8) as well:
  // the multiplexers repeat only one-byte characters, whatever TERM says.
  bool repeatsWide = true;
  // Renditions and the alternate character set.
  std::string sgr0, setaf, setab, bold, dim, rev, smul, smacs, rmacs, enacs, acsc;
  std::string ich, ich1, smir, rmir;  // to put a character into the last cell
  // The cursor and the screen.
  std::string civis, cnorm, cvvis, smcup, rmcup, clear;
  bool autoMargins = false;
  bool newlineGlitch = false;  // xenl: the last column can be written
  bool eraseInColour = false;  // bce: erasing fills with the current background
  bool moveInModes = false;    // msgr: moving keeps reverse and underline intact
  bool sgr0EndsAcs = false;
  int colors = -1;
  int pairs = -1;

  /// Derives repeatRest and sgr0EndsAcs from the strings read; called by
  /// ReadTerminalCaps, and by whoever fills the strings in by hand.
  void Derive(const std::string& rep);
  /// Whether the terminal can repeat or erase characters: only then are the
  /// motions and runs that save bytes on a slow link used, so that other
  /// terminals get the output they always had.
  [[nodiscard]] bool HasRepeatOrErase() const { return !repeatRest.empty() || !ech.empty(); }
};

/// What LoadTerminfo found.
enum class TTerminfoLoad : unsigned char { Loaded, NoEntry, NotFullScreen };

/// Loads the terminfo entry of `term` for the terminal on standard output;
/// on Loaded it stays loaded until UnloadTerminfo.
[[nodiscard]] TTerminfoLoad LoadTerminfo(const char* term);
void UnloadTerminfo();

/// The loaded entry's capabilities.
[[nodiscard]] TTerminalCaps ReadTerminalCaps();
/// One string capability of the loaded entry, without padding; empty when
/// it has none.
[[nodiscard]] std::string TerminfoString(const char* name);
/// One number capability of the loaded entry; negative when it has none.
[[nodiscard]] int TerminfoNumber(const char* name);

/// A parameterised terminfo string with its parameters filled in; empty
/// when the capability is. Needs no loaded entry.
[[nodiscard]] std::string FillParameters(const std::string& capability, int first, int second = 0);
