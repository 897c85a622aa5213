// terminfo through ncursesw: the only file of the tree that includes
// <curses.h>. Nothing here draws; curses' own screen handling is not used.
#include "tv/platform/terminfo.h"

#include <curses.h>
#include <term.h>
#include <unistd.h>

#include <cstring>

namespace {

bool IsString(const char* capability) {
  // terminfo answers (char*)-1 for a name that is not a string capability.
  return capability != nullptr &&
         capability != reinterpret_cast<const char*>(-1);  // NOLINT(performance-no-int-to-ptr)
}

// tigetflag gives 0 for an absent flag and -1 for a name that is no flag; both count as false
// here.
bool Flag(const char* name) {
  return tigetflag(name) > 0;
}

}  // namespace

void TTerminalCaps::Derive(const std::string& rep) {
  // Only rep as ESC [ n b, the standard repetition of the last character
  // printed, can follow a character of more than one byte.
  repeatRest.clear();
  // The prefix is tested first, so back() never sees an empty string. The five characters of %p1%c
  // are cut off: %p1%c ESC [ %p2%{1}%-%d b leaves ESC [ %p2%{1}%-%d b, which still takes the count
  // as its second parameter.
  if (rep.rfind("%p1%c\x1b[", 0) == 0 && rep.back() == 'b') repeatRest = rep.substr(5);
  // An empty rmacs would be found in any string, hence the first test. With sgr0 as ESC ( B ESC [
  // m and rmacs as ESC ( B the result is true.
  sgr0EndsAcs = !rmacs.empty() && sgr0.find(rmacs) != std::string::npos;
}

TTerminfoLoad LoadTerminfo(const char* term) {
  int status = 0;
  // Because status is passed, setupterm returns an error instead of printing a message and ending
  // the program.
  if (setupterm(term, STDOUT_FILENO, &status) != OK) return TTerminfoLoad::NoEntry;
  if (!IsString(tigetstr("cup")) || Flag("hc")) {
    // The entry is freed here, so UnloadTerminfo is due only after Loaded.
    del_curterm(cur_term);
    return TTerminfoLoad::NotFullScreen;
  }
  return TTerminfoLoad::Loaded;
}

void UnloadTerminfo() {
  del_curterm(cur_term);
}

std::string TerminfoString(const char* name) {
  const char* value = tigetstr(name);
  std::string out;
  if (!IsString(value)) return out;
  for (const char* p = value; *p; ++p) {
    // A padding mark is dropped wherever it stands: ESC [ J $<50> becomes ESC [ J. A $< with no
    // closing > is copied as ordinary text.
    if (p[0] == '$' && p[1] == '<') {
      if (const char* end = std::strchr(p, '>')) {
        // p rests on the closing >, and the loop's own step moves past it.
        p = end;
        continue;
      }
    }
    out += *p;
  }
  return out;
}

int TerminfoNumber(const char* name) {
  return tigetnum(name);
}

std::string FillParameters(const std::string& capability, int first, int second) {
  if (capability.empty()) return {};
  // tiparm returns a buffer that its next call reuses, so the result is copied. For cup as ESC [
  // %i%p1%d;%p2%d H, the values 4 and 9 give ESC [ 5;10 H, since %i adds one to both.
  const char* text = tiparm(capability.c_str(), first, second);
  return text ? std::string(text) : std::string();
}

TTerminalCaps ReadTerminalCaps() {
  TTerminalCaps caps;
  // Pairs a terminfo name with the field that receives it, so a further string capability needs
  // only a field and a row in the table.
  struct TNamed {
    const char* name;
    std::string TTerminalCaps::*field;
  };
  static constexpr TNamed kStrings[] = {
      {"cup", &TTerminalCaps::cup},     {"el", &TTerminalCaps::el},
      {"ech", &TTerminalCaps::ech},     {"cuf", &TTerminalCaps::cuf},
      {"cuf1", &TTerminalCaps::cuf1},   {"cub", &TTerminalCaps::cub},
      {"cub1", &TTerminalCaps::cub1},   {"cuu", &TTerminalCaps::cuu},
      {"cuu1", &TTerminalCaps::cuu1},   {"cud", &TTerminalCaps::cud},
      {"cud1", &TTerminalCaps::cud1},   {"hpa", &TTerminalCaps::hpa},
      {"vpa", &TTerminalCaps::vpa},     {"cr", &TTerminalCaps::cr},
      {"sgr0", &TTerminalCaps::sgr0},   {"setaf", &TTerminalCaps::setaf},
      {"setab", &TTerminalCaps::setab}, {"bold", &TTerminalCaps::bold},
      {"dim", &TTerminalCaps::dim},     {"rev", &TTerminalCaps::rev},
      {"smul", &TTerminalCaps::smul},   {"smacs", &TTerminalCaps::smacs},
      {"rmacs", &TTerminalCaps::rmacs}, {"enacs", &TTerminalCaps::enacs},
      {"acsc", &TTerminalCaps::acsc},   {"ich", &TTerminalCaps::ich},
      {"ich1", &TTerminalCaps::ich1},   {"smir", &TTerminalCaps::smir},
      {"rmir", &TTerminalCaps::rmir},   {"civis", &TTerminalCaps::civis},
      {"cnorm", &TTerminalCaps::cnorm}, {"cvvis", &TTerminalCaps::cvvis},
      {"smcup", &TTerminalCaps::smcup}, {"rmcup", &TTerminalCaps::rmcup},
      {"clear", &TTerminalCaps::clear},
  };
  for (const TNamed& named : kStrings) caps.*named.field = TerminfoString(named.name);
  caps.autoMargins = Flag("am");
  caps.newlineGlitch = Flag("xenl");
  caps.eraseInColour = Flag("bce");
  caps.moveInModes = Flag("msgr");
  caps.colors = tigetnum("colors");
  caps.pairs = tigetnum("pairs");
  // Comes after the table is read, because Derive looks at sgr0 and rmacs. rep itself is not kept,
  // only what Derive takes from it.
  caps.Derive(TerminfoString("rep"));
  return caps;
}
