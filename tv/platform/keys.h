// Key codes. A plain character key has the CP437 byte as its code (0x20 to
// 0xFF); every named key has a code of 0x100 or above.
#pragma once

#include <cstdint>

enum : uint16_t {
  kbNoKey = 0,

  kbEnter = 0x100, kbEsc, kbTab, kbShiftTab, kbBack, kbIns, kbDel,
  kbUp, kbDown, kbLeft, kbRight, kbHome, kbEnd, kbPgUp, kbPgDn,
  kbCtrlLeft, kbCtrlRight, kbCtrlHome, kbCtrlEnd, kbCtrlPgUp, kbCtrlPgDn,
  kbCtrlBack, kbCtrlDel, kbCtrlEnter,

  kbF1 = 0x140, kbF2, kbF3, kbF4, kbF5, kbF6, kbF7, kbF8, kbF9, kbF10, kbF11, kbF12,
  kbShiftF1 = 0x150, kbShiftF2, kbShiftF3, kbShiftF4, kbShiftF5, kbShiftF6,
  kbShiftF7, kbShiftF8, kbShiftF9, kbShiftF10, kbShiftF11, kbShiftF12,
  kbAltF1 = 0x160, kbAltF2, kbAltF3, kbAltF4, kbAltF5, kbAltF6,
  kbAltF7, kbAltF8, kbAltF9, kbAltF10, kbAltF11, kbAltF12,

  // Ctrl+letter: kbCtrlA + (letter - 'A'). Ctrl+I, Ctrl+M and Ctrl+H arrive
  // as kbTab, kbEnter and kbBack, as on a terminal they are the same bytes.
  kbCtrlA = 0x201, kbCtrlB, kbCtrlC, kbCtrlD, kbCtrlE, kbCtrlF, kbCtrlG, kbCtrlH,
  kbCtrlI, kbCtrlJ, kbCtrlK, kbCtrlL, kbCtrlM, kbCtrlN, kbCtrlO, kbCtrlP, kbCtrlQ,
  kbCtrlR, kbCtrlS, kbCtrlT, kbCtrlU, kbCtrlV, kbCtrlW, kbCtrlX, kbCtrlY, kbCtrlZ,

  // Alt+letter and Alt+digit: kbAltA + (letter - 'A'), kbAlt0 + digit.
  kbAltA = 0x301, kbAltB, kbAltC, kbAltD, kbAltE, kbAltF, kbAltG, kbAltH,
  kbAltI, kbAltJ, kbAltK, kbAltL, kbAltM, kbAltN, kbAltO, kbAltP, kbAltQ,
  kbAltR, kbAltS, kbAltT, kbAltU, kbAltV, kbAltW, kbAltX, kbAltY, kbAltZ,
  kbAlt0 = 0x330, kbAlt1, kbAlt2, kbAlt3, kbAlt4, kbAlt5, kbAlt6, kbAlt7, kbAlt8, kbAlt9,
  kbAltSpace = 0x340,
};

/// Shift states carried by a key event (`controlKeyState`).
enum : uint8_t {
  kbShiftState = 0x01,
  kbCtrlState = 0x02,
  kbAltState = 0x04,
};

/// The Alt key code for a hot-key letter or digit (either case), or kbNoKey.
uint16_t GetAltCode(char letter);
/// The upper-case letter or digit of an Alt key code, or 0.
char GetAltChar(uint16_t keyCode);
/// The Ctrl key code for a letter (either case), or kbNoKey.
uint16_t GetCtrlCode(char letter);
