// The menu tree and status line that the menu tests run on.
#pragma once

#include <memory>
#include <vector>

#include "tv/menus/menu.h"
#include "tv/menus/status_line.h"
#include "tv/views/commands.h"

enum : uint16_t {
  cmNew = 100,
  cmOpen = 101,
  cmUndo = 110,
  cmCut = 111,
  cmAlpha = 120,
  cmBeta = 121,
  cmQuick = 130,
  cmHelpKey = 140,
  cmHidden = 141,
};

// File: New, Open... F3, a line, Exit Alt-X. Edit: Undo Ctrl-Z, Cut, More
// (a sub-menu: Alpha, Beta F5). Quick: a command right on the bar.
inline std::unique_ptr<TMenu> TestMenu() {
  return NewMenu(
      NewSubMenu("~F~ile",
                 NewMenu(NewItem("~N~ew", cmNew), NewItem("~O~pen...", "F3", kbF3, cmOpen),
                         NewLine(), NewItem("E~x~it", "Alt-X", kbAltX, cmQuit))),
      NewSubMenu("~E~dit",
                 NewMenu(NewItem("~U~ndo", "Ctrl-Z", kbCtrlZ, cmUndo), NewItem("Cu~t~", cmCut),
                         NewSubMenu("~M~ore", NewMenu(NewItem("~A~lpha", cmAlpha),
                                                      NewItem("~B~eta", "F5", kbF5, cmBeta))))),
      NewItem("~Q~uick", cmQuick));
}

// " F1 Help  F2 Open  Alt-X Exit " and an item without text on F9.
inline std::vector<TStatusDef> TestStatusDefs() {
  return {{0,
           0xFFFF,
           {{"~F1~ Help", kbF1, cmHelpKey},
            {"~F2~ Open", kbF2, cmOpen},
            {"", kbF9, cmHidden},
            {"~Alt-X~ Exit", kbAltX, cmQuit}}}};
}
