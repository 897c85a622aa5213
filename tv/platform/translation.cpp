// Binding the message catalogs, looking texts up and filling their values.
#include "tv/platform/translation.h"

#include <fcntl.h>
#include <libintl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <clocale>
#include <cstdlib>

#include "io/file_system.h"
#include "tv/platform/cp437.h"

namespace {

constexpr char kCentre = 3;  // a static text's line that opens with it is centred

std::string boundFolder;

std::string ProgramFolder(TFileSystem& files) {
  std::string program;
  if (files.ReadLink("/proc/self/exe", program) != 0 || program.empty()) return {};
  return program.substr(0, program.rfind('/') + 1);
}

// A folder of catalogs may be used when it is one, after its links are
// followed, and only its owner (the user or root) may change what it holds:
// a catalog gives the texts shown, and another user's could say anything.
bool TrustedFolder(TFileSystem& files, const std::string& folder, std::string& resolved) {
  std::string real;
  if (files.ResolvePath(folder, real) != 0) return false;
  struct stat info {};
  if (files.StatAt(AT_FDCWD, real.c_str(), info, true) != 0 || !S_ISDIR(info.st_mode)) return false;
  if (info.st_uid != ::geteuid() && info.st_uid != 0) return false;
  if ((info.st_mode & (S_IWGRP | S_IWOTH)) != 0) return false;
  resolved = real;
  return true;
}

// The CP437 bytes that show the UTF-8 `text`; the msgid itself when the
// catalog has no translation for it.
std::string ShownTranslation(const std::string& english) {
  const char* translated = ::dgettext(kTextDomain, english.c_str());
  if (translated == english.c_str()) return {};
  return Utf8ToCp437(translated);
}

// The value that the directive at `at` of `pattern` (just past its "%")
// names, and where the directive ends; `next` counts the values used in turn.
struct TDirective {
  size_t End;
  size_t Value;  // SIZE_MAX: a literal "%"; past the values: none
};

TDirective ReadDirective(std::string_view pattern, size_t at, size_t& next) {
  constexpr size_t kNoValue = SIZE_MAX - 1;
  if (at >= pattern.size()) return {at, kNoValue};  // a "%" that ends the pattern
  if (pattern[at] == '%') return {at + 1, SIZE_MAX};
  size_t digits = at;
  while (digits < pattern.size() && pattern[digits] >= '0' && pattern[digits] <= '9') ++digits;
  if (digits > at && digits < pattern.size() && pattern[digits] == '$') {
    const size_t number =
        std::strtoul(std::string(pattern.substr(at, digits - at)).c_str(), nullptr, 10);
    const size_t end = digits + 2 <= pattern.size() ? digits + 2 : pattern.size();
    return {end, number == 0 ? kNoValue : number - 1};
  }
  return {at + 1, next++};
}

}  // namespace

void StartTranslation(const std::vector<std::string>& besideFolders,
                      const std::string& installedFolder) {
  (void)std::setlocale(LC_ALL, "");
  (void)std::setlocale(LC_NUMERIC, "C");
  boundFolder = installedFolder;
  TFileSystem& files = RealFileSystem();
  const std::string program = ProgramFolder(files);
  for (const std::string& beside : besideFolders) {
    std::string resolved;
    if (!program.empty() && TrustedFolder(files, program + beside, resolved)) {
      boundFolder = resolved;
      break;
    }
  }
  (void)::bindtextdomain(kTextDomain, boundFolder.c_str());
  (void)::bind_textdomain_codeset(kTextDomain, "UTF-8");
  // Naming the domain again also makes gettext look at the language anew.
  (void)::textdomain(kTextDomain);
}

const std::string& TranslationFolder() {
  return boundFolder;
}

const char* TrUtf8(const char* english) {
  // The empty text is the key of the catalog's header.
  if (*english == '\0') return english;
  return ::dgettext(kTextDomain, english);
}

const char* TrPluralUtf8(const char* singular, const char* plural, unsigned long count) {
  return ::dngettext(kTextDomain, singular, plural, count);
}

std::string TrPlural(const char* singular, const char* plural, unsigned long count) {
  return Utf8ToCp437(TrPluralUtf8(singular, plural, count));
}

std::string Tr(const char* english) {
  return Utf8ToCp437(TrUtf8(english));
}

std::string TrShown(std::string_view cp437) {
  std::string shown;
  size_t start = 0;
  while (start <= cp437.size()) {
    size_t end = cp437.find('\n', start);
    if (end == std::string_view::npos) end = cp437.size();
    std::string_view line = cp437.substr(start, end - start);
    if (!line.empty() && line.front() == kCentre) {
      shown += kCentre;
      line.remove_prefix(1);
    }
    const std::string translated =
        line.empty() ? std::string() : ShownTranslation(Cp437ToUtf8(line));
    shown += translated.empty() ? std::string(line) : translated;
    if (end < cp437.size()) shown += '\n';
    start = end + 1;
  }
  return shown;
}

std::string FormatText(std::string_view pattern, std::initializer_list<std::string_view> values) {
  std::string text;
  size_t next = 0;
  for (size_t i = 0; i < pattern.size();) {
    if (pattern[i] != '%') {
      text += pattern[i++];
      continue;
    }
    const TDirective directive = ReadDirective(pattern, i + 1, next);
    if (directive.Value == SIZE_MAX) {
      text += '%';
    } else if (directive.Value < values.size()) {
      text += *(values.begin() + directive.Value);
    }
    i = directive.End;
  }
  return text;
}
