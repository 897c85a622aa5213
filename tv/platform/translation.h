// The programs' texts in the user's language: message catalogs of GNU
// gettext, the language chosen by LANGUAGE, LC_ALL, LC_MESSAGES and LANG.
// The English text is the key; without a catalog for the language, or under
// C, POSIX or English, every text is the English one, unchanged. The
// lookup itself is lang/'s; here the texts are put in the screen's CP437.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "lang/text.h"

/// Takes the language from the environment and binds the catalogs: those of
/// the first of `besideFolders` (relative to the program's folder) that is
/// a folder trusted as ED.REZ is (the user's or root's, written by nobody
/// else), else `installedFolder`. The texts of the catalogs are asked for
/// in UTF-8. Numbers stay formatted as in C.
void StartTranslation(const std::vector<std::string>& besideFolders,
                      const std::string& installedFolder);

/// The folder whose catalogs StartTranslation bound; empty before.
const std::string& TranslationFolder();

/// The form of `singular` or `plural` that the language uses for `count`,
/// translated, in CP437, for the screen.
std::string TrPlural(const char* singular, const char* plural, unsigned long count);

/// `english` translated, in CP437, for the screen.
std::string Tr(const char* english);

/// A text that is already in CP437 (a resource's), translated paragraph by
/// paragraph: each line between newlines is looked up on its own, a leading
/// centring mark kept outside the lookup. Lines without a translation stay
/// as they are.
std::string TrShown(std::string_view cp437);
