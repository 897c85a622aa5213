// Binding the message catalogs, looking texts up and filling their values.
#include "tv/platform/translation.h"

#include <fcntl.h>
#include <libintl.h>
#include <sys/stat.h>
#include <unistd.h>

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

}  // namespace

void StartTranslation(const std::vector<std::string>& besideFolders,
                      const std::string& installedFolder) {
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
  BindCatalogs(boundFolder);
}

const std::string& TranslationFolder() {
  return boundFolder;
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
