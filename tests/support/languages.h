// The languages of the build's catalogs, for tests that try every screen
// in each: the language chosen as the environment chooses it.
#pragma once

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "tv/platform/translation.h"

/// Chooses `language` ("de", ...) as LANGUAGE does, through the build's
/// catalogs; the empty language is English.
inline void UseLanguage(const std::string& language) {
  ::setenv("LC_ALL", "C.UTF-8", 1);
  if (language.empty()) {
    ::unsetenv("LANGUAGE");
  } else {
    ::setenv("LANGUAGE", language.c_str(), 1);
  }
  StartTranslation({}, CLUBED_BUILD_DIR "/locale");
}

/// Every language that po/ holds a catalog of: a new one is tested as it
/// comes.
inline std::vector<std::string> CatalogLanguages() {
  std::vector<std::string> languages;
  for (const auto& entry : std::filesystem::directory_iterator(CLUBED_SOURCE_DIR "/po"))
    if (entry.path().extension() == ".po") languages.push_back(entry.path().stem().string());
  std::sort(languages.begin(), languages.end());
  return languages;
}

/// The characters of the longest line of `utf8`.
inline size_t WidestLine(const std::string& utf8) {
  size_t widest = 0, width = 0;
  for (const char c : utf8) {
    if (c == '\n') {
      width = 0;
    } else if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) {
      widest = std::max(widest, ++width);
    }
  }
  return widest;
}
