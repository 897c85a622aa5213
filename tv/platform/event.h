// TEvent: what the drivers deliver and the views pass around.
#pragma once

#include <cstdint>

#include "tv/objects/rect.h"
#include "tv/platform/keys.h"

/// Event kinds (`what`). evMouse, evKeyboard and evMessage are masks.
enum : uint16_t {
  evNothing = 0x0000,
  evMouseDown = 0x0001,
  evMouseUp = 0x0002,
  evMouseMove = 0x0004,
  evMouseAuto = 0x0008,   // repeated while a button is held still
  evMouseWheel = 0x0020,  // mouse.wheel says which way
  evKeyDown = 0x0010,
  evCommand = 0x0100,
  evBroadcast = 0x0200,

  evMouse = evMouseDown | evMouseUp | evMouseMove | evMouseAuto | evMouseWheel,
  evKeyboard = evKeyDown,
  evMessage = 0xFF00,
};

/// Mouse buttons (`mouse.buttons`).
enum : uint8_t {
  mbLeftButton = 0x01,
  mbRightButton = 0x02,
  mbMiddleButton = 0x04,
};

/// Wheel directions (`mouse.wheel`).
enum : int8_t {
  mwNone = 0,
  mwUp = -1,
  mwDown = 1,
};

struct TEvent {
  uint16_t what = evNothing;

  struct KeyDown {
    uint16_t keyCode = kbNoKey;
    uint8_t charCode = 0;         // the CP437 byte of a character key, else 0
    uint8_t controlKeyState = 0;  // kbShiftState, kbCtrlState, kbAltState
  } keyDown;

  struct Mouse {
    TPoint where;  // screen position (global)
    uint8_t buttons = 0;
    bool doubleClick = false;
    int8_t wheel = mwNone;
    uint8_t controlKeyState = 0;
  } mouse;

  struct Message {
    uint16_t command = 0;
    void* infoPtr = nullptr;
    int32_t infoInt = 0;
  } message;

  static TEvent Key(uint16_t keyCode, uint8_t charCode = 0, uint8_t shiftState = 0) {
    TEvent e;
    e.what = evKeyDown;
    e.keyDown = {keyCode, charCode, shiftState};
    return e;
  }
  /// A plain character key: code and character are the CP437 byte.
  static TEvent Char(uint8_t ch) { return Key(ch, ch); }
  static TEvent Command(uint16_t command, void* info = nullptr) {
    TEvent e;
    e.what = evCommand;
    e.message.command = command;
    e.message.infoPtr = info;
    return e;
  }
  static TEvent Mouse(uint16_t what, TPoint where, uint8_t buttons = mbLeftButton,
                      bool doubleClick = false) {
    TEvent e;
    e.what = what;
    e.mouse.where = where;
    e.mouse.buttons = buttons;
    e.mouse.doubleClick = doubleClick;
    return e;
  }
};
