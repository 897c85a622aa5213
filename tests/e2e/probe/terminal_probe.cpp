// terminal_probe: the terminal driver alone, for its end-to-end tests and
// for trying it by hand. It draws CP437 glyphs (control bytes included),
// the sixteen colours and the monochrome attributes, and writes every
// event it receives as a line of text. Keys with a job:
//   q  quit normally          x  std::exit(3) without the destructor
//   a  abort()                s  raise SIGSEGV
//   c  toggle a visible cursor at column 5 of row 0
// With PROBE_ZERO_TIMEOUT set it asks for events without waiting.
#include <signal.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <deque>
#include <iostream>
#include <string>
#include <vector>

#include "tv/platform/terminal_driver.h"

namespace {

std::string Describe(const TEvent& e) {
  char text[96];
  if (e.what == evKeyDown) {
    std::snprintf(text, sizeof text, "key %04x ch %02x st %d", e.keyDown.keyCode,
                  e.keyDown.charCode, e.keyDown.controlKeyState);
  } else if (e.what & evMouse) {
    const char* kind = e.what == evMouseDown   ? "down"
                       : e.what == evMouseUp   ? "up"
                       : e.what == evMouseMove ? "move"
                       : e.what == evMouseAuto ? "auto"
                                               : "wheel";
    std::snprintf(text, sizeof text, "mouse %s %d,%d b%d%s%s", kind, e.mouse.where.x,
                  e.mouse.where.y, e.mouse.buttons, e.mouse.doubleClick ? " dbl" : "",
                  e.mouse.wheel == mwUp     ? " up"
                  : e.mouse.wheel == mwDown ? " down"
                                            : "");
  } else if (e.what == evCommand) {
    std::snprintf(text, sizeof text, "cmd %d", e.message.command);
  } else {
    std::snprintf(text, sizeof text, "event %#x", e.what);
  }
  return text;
}

void Put(TDriver& driver, int x, int y, std::string_view bytes, uint8_t attr) {
  std::vector<TCell> cells;
  for (char c : bytes) cells.push_back({static_cast<uint8_t>(c), attr});
  driver.WriteRow(x, y, cells.data(), static_cast<int>(cells.size()));
}

void Draw(TDriver& driver, const std::deque<std::string>& log, bool cursor) {
  TPoint size = driver.Size();
  std::vector<TCell> blank(static_cast<size_t>(size.x), TCell{' ', 0x07});
  for (int y = 0; y < size.y; ++y) driver.WriteRow(0, y, blank.data(), size.x);

  char header[64];
  std::snprintf(header, sizeof header, "size %dx%d colors %d pid %d ", size.x, size.y,
                driver.HasColors() ? 1 : 0, static_cast<int>(getpid()));
  Put(driver, 0, 0, header, 0x07);
  // A double-line box holding text with control bytes and shades.
  Put(driver, 0, 1, "\xC9\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xBB", 0x1F);
  Put(driver, 0, 2, std::string("\xBA\x1B\x9B\x00\x07\x7F\xB0\xB1\xB2\xBA", 10), 0x1F);
  Put(driver, 0, 3, "\xC8\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xBC", 0x1F);
  Put(driver, 12, 2, "caf\x82 \xE6 \x01\x02", 0x07);
  for (int fg = 0; fg < 16; ++fg)
    Put(driver, fg, 4, std::string(1, static_cast<char>('A' + fg)), static_cast<uint8_t>(fg));
  for (int bg = 0; bg < 8; ++bg) Put(driver, bg, 5, "#", static_cast<uint8_t>(bg << 4 | 0x0F));
  Put(driver, 0, 6, "rev", 0x70);
  Put(driver, 4, 6, "bold", 0x0F);
  Put(driver, 9, 6, "under", 0x01);
  Put(driver, 15, 6, "hilite", 0x1E);
  int y = 8;
  for (const auto& line : log) Put(driver, 0, y++, line, 0x07);
  driver.SetCursor({5, 0}, cursor ? TCursorShape::Underline : TCursorShape::Hidden);
  driver.Flush();
}

}  // namespace

int main() {
  std::string error;
  std::unique_ptr<TDriver> driver = OpenTerminal(error);
  if (!driver) {
    std::cerr << error << "\n";
    return 1;
  }
  std::deque<std::string> log;
  bool cursor = false;
  bool zeroTimeout = std::getenv("PROBE_ZERO_TIMEOUT") != nullptr;
  Draw(*driver, log, cursor);
  for (;;) {
    TEvent event;
    if (zeroTimeout) {
      // Asks without waiting, as a program busy with other work would.
      if (!driver->NextEvent(event, 0)) {
        usleep(2000);
        continue;
      }
    } else if (!driver->NextEvent(event, -1)) {
      continue;
    }
    log.push_front(Describe(event));
    while (log.size() > 12) log.pop_back();
    if (event.what == evKeyDown) {
      switch (event.keyDown.charCode) {
        case 'q':
          return 0;
        case 'x':
          std::exit(3);
        case 'a':
          std::abort();
        case 's':
          raise(SIGSEGV);
          break;
        case 'c':
          cursor = !cursor;
          break;
        default:
          break;
      }
    }
    Draw(*driver, log, cursor);
  }
}
