// The random actions: which keys, texts, mouse reports and broken sequences
// are sent, and how often.
#include "tests/e2e/random_input.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <tuple>
#include <utility>

#include "tests/e2e/vterm_harness.h"

namespace {

// Turns a seeded stream of random numbers into actions for a terminal program and renders them as
// printable text for reports. Next hands out queued actions first; otherwise one roll picks a kind
// of action, and a helper for keys, text, mouse reports, broken sequences or pastes builds its
// bytes. Bytes built there pass through SettlePastes last, which closes pastes or strips their end
// markers. The helpers share one random engine, so the order and number of draws decide what a
// seed replays.
constexpr std::string_view kPasteStart = "\x1b[200~";
constexpr std::string_view kPasteEnd = "\x1b[201~";

// Returns a reference into `choices`, so the array must outlive its use; it must not be empty,
// since N - 1 would wrap around. An entry listed twice is twice as likely.
template <class T, size_t N>
const T& Pick(std::mt19937_64& random, const std::array<T, N>& choices) {
  return choices[std::uniform_int_distribution<size_t>(0, N - 1)(random)];
}

}  // namespace

// For example, the bytes 1b 5b 41 07 become "\e[A\x07", quotes included. The loop variable is
// unsigned so that a byte such as 0xe9 prints as two hex digits rather than as a sign-extended
// negative number.
std::string PrintableBytes(std::string_view bytes) {
  std::string text = "\"";
  for (unsigned char c : bytes) {
    if (c == 0x1b) {
      text += "\\e";
    } else if (c == '\\' || c == '"') {
      text += '\\';
      text += static_cast<char>(c);
    } else if (c >= 0x20 && c < 0x7f) {
      text += static_cast<char>(c);
    } else {
      char hex[8];
      std::snprintf(hex, sizeof hex, "\\x%02x", c);
      text += hex;
    }
  }
  return text + "\"";
}

// The random use test also hashes this text into its digest of the actions, so new wording changes
// the digest of an unchanged seed.
std::string TRandomAction::Describe() const {
  switch (Kind) {
    case TKind::Resize:
      return "resize " + std::to_string(Columns) + "x" + std::to_string(Rows);
    case TKind::Pause:
      return "pause " + std::to_string(Ms) + " ms";
    case TKind::Bytes:
      break;
  }
  return "send " + PrintableBytes(Bytes);
}

TRandomInput::TRandomInput(uint64_t seed, bool closePastes)
    : random_(seed), closePastes_(closePastes) {}

// Needs low <= high. Each call advances random_, also when the test calls it for its group sizes,
// so an added or dropped draw changes what follows for the same seed. The standard leaves the
// distribution's algorithm open, so another standard library may give other actions.
int TRandomInput::Between(int low, int high) {
  return std::uniform_int_distribution<int>(low, high)(random_);
}

// Draws from 1 to 100, so 0 is never true, 100 always is, and 30 is true for the 30 values 1 to
// 30. A number is drawn even when the outcome is certain.
bool TRandomInput::Chance(int percent) {
  return Between(1, 100) <= percent;
}

// These must stay equal to kCheckSizes in random_use_test.cpp.
bool TRandomInput::Reserved(int columns, int rows) {
  return (columns == 80 && rows == 25) || (columns == 90 && rows == 30);
}

TRandomAction TRandomInput::Next(int columns, int rows) {
  if (!pending_.empty()) {
    TRandomAction action = pending_.front();
    pending_.pop_front();
    return action;
  }
  TRandomAction action;
  const int roll = Between(1, 100);
  if (roll <= 6) {
    action = Resize();
    // Now and then several sizes in a row, as a window being dragged.
    for (int more = Chance(30) ? Between(1, 4) : 0; more > 0; --more) pending_.push_back(Resize());
    return action;
  }
  if (roll <= 9) return DialogThenResize();
  if (roll <= 11) return UndoAcrossOpenings();
  if (roll <= 15) {
    action.Kind = TRandomAction::TKind::Pause;
    action.Ms = Chance(70) ? Between(0, 60) : Between(60, 300);
    return action;
  }
  if (roll <= 62) {
    // Mostly a few keys; sometimes a long burst, as from a key held down.
    const int keys = Chance(10) ? Between(15, 60) : Between(1, 5);
    for (int k = 0; k < keys; ++k) action.Bytes += Key();
  } else if (roll <= 74) {
    action.Bytes = Text();
  } else if (roll <= 88) {
    action.Bytes = Mouse(columns, rows);
  } else if (roll <= 96) {
    action.Bytes = Broken();
    if (Chance(50)) action.Bytes += Key();
  } else {
    action.Bytes = Paste();
  }
  SettlePastes(action.Bytes);
  return action;
}

std::string TRandomInput::Key() {
  // Enter, Esc and Tab are listed twice to come up twice as often as the other entries.
  static const std::array<std::string_view, 28> named = {
      VtKeys::Enter, VtKeys::Enter,     VtKeys::Esc,      VtKeys::Esc,
      VtKeys::Tab,   VtKeys::Tab,       VtKeys::ShiftTab, VtKeys::Up,
      VtKeys::Down,  VtKeys::Right,     VtKeys::Left,     VtKeys::Home,
      VtKeys::End,   VtKeys::PgUp,      VtKeys::PgDn,     VtKeys::Ins,
      VtKeys::Del,   VtKeys::Backspace, "\x1bOA",         "\x1bOB",
      "\x1bOC",      "\x1bOD",          "\x1bOH",         "\x1bOF",  // application cursor keys
      "\x1b[1~",     "\x1b[4~",         "\x08",
      "\x1b\x7f",  // Alt-Backspace, the list editor's undo
  };
  static const std::array<std::string_view, 8> finals = {"A", "B", "C", "D", "H", "F", "P", "Q"};
  static const std::array<std::string_view, 6> tildes = {"2", "3", "5", "6", "15", "24"};
  const int roll = Between(1, 100);
  if (roll <= 40) return std::string(Pick(random_, named));
  if (roll <= 52) return VtKeys::F(Between(1, 10));
  if (roll <= 55) return Chance(50) ? VtKeys::ShiftF(Between(1, 12)) : VtKeys::F(Between(11, 12));
  if (roll <= 66) {
    // Alt and a letter, digit or sign; Alt-X less often, so that a run
    // reaches the dialogs before it ends.
    static constexpr std::string_view keys = "abcdefghijklmnopqrstuvwyzEFHIKLOPS0123456789-=";
    // Alt-X ends the program. With 11% of keys in this branch and 3% of those, it is about one key
    // in 300; the string above has no x for that reason.
    if (Chance(3)) return VtKeys::Alt('x');
    return VtKeys::Alt(keys[static_cast<size_t>(Between(0, static_cast<int>(keys.size()) - 1))]);
  }
  if (roll <= 72) return VtKeys::Ctrl(static_cast<char>('a' + Between(0, 25)));
  if (roll <= 78) {
    // Shift, Alt or Ctrl with an arrow, a function or an editing key.
    const std::string modifier = std::to_string(Between(2, 8));
    if (Chance(50)) return "\x1b[1;" + modifier + std::string(Pick(random_, finals));
    return "\x1b[" + std::string(Pick(random_, tildes)) + ";" + modifier + "~";
  }
  if (roll <= 84) return " ";
  // A hot key or a field's letter.
  static constexpr std::string_view letters = "aAbcdeEfFhHiIklmnNoOpPsSvVxyz0123456789.-+";
  return std::string(
      1, letters[static_cast<size_t>(Between(0, static_cast<int>(letters.size()) - 1))]);
}

// The parts are joined without a separator, so a cut-short UTF-8 character can be followed
// directly by a letter, and a number can run into a word.
std::string TRandomInput::Text() {
  static const std::array<std::string_view, 16> words = {
      "Sodium",
      "Na",
      "Cl",
      "Chlorid",
      "1",
      "2",
      "4",
      "5",
      "0",
      "32767",
      "-3",
      "99999",
      "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789",
      "CLUB.DTA",
      "../",
      "*.DTA",
  };
  static const std::array<std::string_view, 8> unusual = {
      "\xc3\xa9",          // é: a CP437 letter
      "\xe2\x96\x91",      // ░: a CP437 shade
      "\xf0\x9f\x98\x80",  // an emoji, which CP437 lacks
      "\xe4\xb8\xad",      // a wide character
      "\xe9",              // an 8-bit byte
      "\xff",
      "\xc3",  // UTF-8 cut short
      "\x7f",
  };
  std::string text;
  for (int parts = Between(1, 3); parts > 0; --parts) {
    const int roll = Between(1, 100);
    if (roll <= 50) {
      text += Pick(random_, words);
    } else if (roll <= 80) {
      // The range is printable ASCII from blank to tilde; control bytes and DEL stay out, so these
      // parts cannot start an escape sequence.
      for (int n = Between(1, 12); n > 0; --n) text += static_cast<char>(Between(0x20, 0x7e));
    } else {
      text += Pick(random_, unusual);
    }
  }
  return text;
}

std::string TRandomInput::Broken() {
  // Several entries stop before their final byte, so whatever is sent next may be read as part of
  // them. The pair of NUL bytes needs its explicit length, since a string_view made from the bare
  // literal would end at the first NUL.
  static const std::array<std::string_view, 24> fixed = {
      "\x1b[",
      "\x1b[1;",
      "\x1bO",
      "\x1b[<",
      "\x1b[<0;12",
      "\x1b[<0;12;",
      "\x1b[<0;0;0M",
      "\x1b[<99999;1;1M",
      "\x1b[<64;99999;99999M",
      "\x1b[<0;-5;3M",
      "\x1b[999999999999999999999A",
      "\x1b[1;999P",
      "\x1b[?1;2c",  // what a terminal answers to a query
      "\x1b[12;40R",
      "\x1b]0;title\x07",
      "\x1bPq#0;2;0;0;0\x1b\\",
      "\x1b\x1b\x1b",
      "\x1b[201~",  // the end of a paste that never began
      "\x80\xbf",
      "\xe2\x94",
      "\xff\xfe",
      std::string_view("\0\0", 2),
      "\x1b[[A",
      "\x1b[1;5",
  };
  const int roll = Between(1, 100);
  if (roll <= 45) return std::string(Pick(random_, fixed));
  if (roll <= 60) {
    // An old-style mouse report, which the program did not ask for.
    std::string report = "\x1b[M";
    // The three bytes stand for button, column and row, each sent with 32 added, hence the lower
    // limit of 0x20. Values from 0x80 up are not valid UTF-8 on their own.
    for (int k = 0; k < 3; ++k) report += static_cast<char>(Between(0x20, 0xff));
    return report;
  }
  if (roll <= 85) {
    // A control sequence with random parameters and final byte; 200 and 201
    // are left out, since they begin and end a paste.
    static const std::array<int, 10> numbers = {0, 1, 2, 5, 13, 24, 65535, 65536, 2147483647, 99};
    std::string sequence = "\x1b[";
    if (Chance(20)) sequence += Chance(50) ? "?" : "<";
    for (int n = Between(0, 4); n > 0; --n) {
      sequence += std::to_string(Pick(random_, numbers));
      // The separator is left out after the last number, when n is 1. Three numbers can give
      // "5;13:24", and zero numbers leave only the introducer, a possible prefix and the final
      // byte.
      if (n > 1) sequence += Chance(80) ? ";" : ":";
    }
    sequence += static_cast<char>(Between(0x40, 0x7e));
    return sequence;
  }
  // A few bytes of anything.
  std::string noise;
  // Any byte can occur, Esc and NUL included, so this may even open a paste by accident.
  for (int n = Between(1, 8); n > 0; --n) noise += static_cast<char>(Between(0, 255));
  return noise;
}

std::string TRandomInput::Mouse(int columns, int rows) {
  // Gives a position counted from 0. For 25 rows, 3% of the calls give 25 to 325, off the screen;
  // of the rest, edgeChance percent give row 0 or 24, and the others any row from 0 to 24. The max
  // calls keep the range valid should the size be 0.
  auto place = [&](int size, int edgeChance) {
    if (Chance(3)) return Between(size, size + 300);  // beyond the screen
    if (Chance(edgeChance)) return Chance(50) ? 0 : std::max(size - 1, 0);
    return Between(0, std::max(size - 1, 0));
  };
  const int x = place(columns, 10);
  const int y = place(rows, 35);  // the menu bar and the status line
  const int button = Chance(85) ? 0 : Between(1, 2);
  const int roll = Between(1, 100);
  if (roll <= 35) return VtKeys::MousePress(x, y, button) + VtKeys::MouseRelease(x, y, button);
  if (roll <= 50) {
    // Both clicks hit the same cell within one burst, so they can count as a double click.
    const std::string click = VtKeys::MousePress(x, y) + VtKeys::MouseRelease(x, y);
    return click + click;
  }
  if (roll <= 68) {
    std::string drag = VtKeys::MousePress(x, y, button);
    int toX = x, toY = y;
    for (int steps = Between(1, 8); steps > 0; --steps) {
      // Only the low side is clamped: a step of -3 from column 1 stops at 0, while a drag may run
      // past the right or bottom edge.
      toX = std::max(0, toX + Between(-3, 3));
      toY = std::max(0, toY + Between(-2, 2));
      drag += VtKeys::MouseDrag(toX, toY, button);
    }
    // The other 15% leave the button down for the actions that follow; the test releases all three
    // buttons before it ends a run by keys.
    if (Chance(85)) drag += VtKeys::MouseRelease(toX, toY, button);
    return drag;
  }
  if (roll <= 84) {
    std::string turns;
    const bool up = Chance(50);
    for (int n = Between(1, 4); n > 0; --n) turns += VtKeys::Wheel(x, y, up);
    return turns;
  }
  // A press without its release, and below it a release that may have had no press, test a program
  // that expects them in pairs.
  if (roll <= 90) return VtKeys::MousePress(x, y, button);
  if (roll <= 95) return VtKeys::MouseRelease(x, y, button);
  // Movement with no button held.
  return "\x1b[<35;" + std::to_string(x + 1) + ";" + std::to_string(y + 1) + "M";
}

// Keys are mixed in on purpose, so escape sequences also turn up inside the pasted text.
std::string TRandomInput::Paste() {
  std::string content;
  for (int parts = Between(1, 4); parts > 0; --parts) {
    const int roll = Between(1, 100);
    if (roll <= 60) {
      content += Text();
    } else if (roll <= 80) {
      content += Chance(50) ? "\r\n" : "\t";
    } else {
      content += Key();
    }
  }
  return std::string(kPasteStart) + content + (closePastes_ ? std::string(kPasteEnd) : "");
}

TRandomAction TRandomInput::DialogThenResize() {
  // F2 opens the chooser of lists, Enter the list editor on the list
  // chosen, and Enter or Ins an entry's box on top of it; the size changes
  // with one, two or three of them open (or whatever the keys reach from
  // where the program is).
  static const std::array<std::string_view, 3> keys = {VtKeys::Enter, VtKeys::Ins, VtKeys::Down};
  TRandomAction open;
  open.Bytes = VtKeys::F(2);
  // Each key is queued as its own action, so the test waits for the program's answer between them.
  // With deeper at 2, the queue holds F2 and two picked keys, then one to three resizes.
  for (int deeper = Between(0, 2); deeper > 0; --deeper) {
    pending_.push_back(open);
    open.Bytes = std::string(Pick(random_, keys));
  }
  pending_.push_back(open);
  for (int sizes = Between(1, 3); sizes > 0; --sizes) pending_.push_back(Resize());
  // This is F2 only because the queue was empty on entry, which Next ensures by calling here after
  // its check of pending_.
  TRandomAction first = pending_.front();
  pending_.pop_front();
  return first;
}

TRandomAction TRandomInput::UndoAcrossOpenings() {
  // A list is opened (the chooser opens on the last choice), changed by
  // a delete or an add, closed by Esc or Ok, opened again and undone, so
  // that undo reaches past the editor that made the change (or whatever
  // the keys do from where the program is).
  const std::string altBackspace = "\x1b\x7f";
  const std::string open = VtKeys::F(2);
  std::string change = VtKeys::Alt('d');
  if (Chance(30)) {
    // An ion, or a comment: the tabs and the digit go into the comment.
    change = VtKeys::Alt('a');
    for (std::string_view part : {std::string_view("Zz"), VtKeys::Tab, std::string_view("Z"),
                                  VtKeys::Tab, std::string_view("2"), VtKeys::Enter})
      change += part;
  }
  for (const std::string& bytes : {open, std::string(VtKeys::Enter), change,
                                   Chance(50) ? std::string(VtKeys::Esc) : VtKeys::Alt('o'), open,
                                   std::string(VtKeys::Enter), altBackspace}) {
    TRandomAction action;
    action.Bytes = bytes;
    pending_.push_back(action);
  }
  for (int more = Between(0, 2); more > 0; --more) pending_.back().Bytes += altBackspace;
  TRandomAction first = pending_.front();
  pending_.pop_front();
  return first;
}

TRandomAction TRandomInput::Resize() {
  static const std::array<std::pair<int, int>, 15> sizes = {{{1, 1},
                                                             {2, 1},
                                                             {1, 2},
                                                             {3, 3},
                                                             {10, 2},
                                                             {20, 5},
                                                             {30, 8},
                                                             {40, 12},
                                                             {60, 20},
                                                             {79, 24},
                                                             {81, 26},
                                                             {100, 30},
                                                             {132, 43},
                                                             {160, 50},
                                                             {220, 70}}};
  TRandomAction action;
  action.Kind = TRandomAction::TKind::Resize;
  // Only the free draw can hit a reserved size and repeat, since the table holds near misses such
  // as 79x24 and 81x26 but neither reserved size.
  do {
    if (Chance(60)) {
      std::tie(action.Columns, action.Rows) = Pick(random_, sizes);
    } else {
      action.Columns = Between(1, 220);
      action.Rows = Between(1, 70);
    }
  } while (Reserved(action.Columns, action.Rows));
  return action;
}

void TRandomInput::SettlePastes(std::string& bytes) {
  if (closePastes_) {
    // The tail makes a marker split over two bursts visible: after a burst ending in "\x1b[20",
    // one starting with "0~" completes the opening, and the end marker is added here.
    const std::string seen = tail_ + bytes;
    const size_t opened = seen.rfind(kPasteStart);
    const size_t closed = seen.rfind(kPasteEnd);
    // Only the last opening matters: if an end marker comes after it, the paste is already closed
    // and nothing is added.
    if (opened != std::string::npos && (closed == std::string::npos || closed < opened)) {
      bytes += kPasteEnd;
    }
  } else {
    for (size_t at = bytes.find(kPasteEnd); at != std::string::npos;
         at = bytes.find(kPasteEnd, at)) {
      // The search goes on from the same place, because the erase moves the following bytes there.
      // A burst that was only an end marker becomes empty and is still returned as an action.
      bytes.erase(at, kPasteEnd.size());
    }
  }
  // Appended after the changes above, so the tail holds what is really sent. Trimming from the
  // front drops an opening before the end marker that follows it, so a closed paste never looks
  // open later.
  tail_ += bytes;
  if (tail_.size() > 16) tail_.erase(0, tail_.size() - 16);
}
