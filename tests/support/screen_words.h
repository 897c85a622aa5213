// Reading the headless screen as a user reads it: its words.
#pragma once

#include <algorithm>
#include <cctype>
#include <sstream>
#include <string>
#include <string_view>

#include "tv/platform/headless_driver.h"

/// The words of a picture of the screen that hold a letter or digit, in
/// reading order, joined by single blanks: texts that a box wrapped read as
/// one line, and frames and shades drop out.
inline std::string PictureWords(const std::string& shown) {
  std::istringstream picture(shown);
  std::string word, words;
  while (picture >> word) {
    if (std::any_of(word.begin(), word.end(),
                    [](char c) { return std::isalnum(static_cast<unsigned char>(c)); }))
      words += (words.empty() ? "" : " ") + word;
  }
  return words;
}

/// The words on the screen, as PictureWords reads them.
inline std::string ScreenWords(const THeadlessDriver& screen) {
  return PictureWords(screen.Picture());
}

/// Whether the screen's words hold `text`.
inline bool ScreenShows(const THeadlessDriver& screen, std::string_view text) {
  return ScreenWords(screen).find(text) != std::string::npos;
}
