// The programs' texts in the user's language: message catalogs of GNU
// gettext, the language chosen by LANGUAGE, LC_ALL, LC_MESSAGES and LANG.
// The English text is the key; without a catalog for the language, or under
// C, POSIX or English, every text is the English one, unchanged.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

/// Marks a text for the catalog where it is only named, to be translated
/// later where it is shown (a resource's text, a table of texts).
#define N_(text) text

/// The catalogs' domain, shared by the editor and clubtool.
inline constexpr const char* kTextDomain = "clubed";

/// Takes the language from the environment and binds the catalogs: those of
/// the first of `besideFolders` (relative to the program's folder) that is
/// a folder trusted as ED.REZ is (the user's or root's, written by nobody
/// else), else `installedFolder`. The texts of the catalogs are asked for
/// in UTF-8. Numbers stay formatted as in C.
void StartTranslation(const std::vector<std::string>& besideFolders,
                      const std::string& installedFolder);

/// The folder whose catalogs StartTranslation bound; empty before.
const std::string& TranslationFolder();

/// `english` translated, in UTF-8, for a terminal's or a file's text.
const char* TrUtf8(const char* english);

/// The form of `singular` or `plural` that the language uses for `count`,
/// translated, in UTF-8.
const char* TrPluralUtf8(const char* singular, const char* plural, unsigned long count);

/// The same in CP437, for the screen.
std::string TrPlural(const char* singular, const char* plural, unsigned long count);

/// `english` translated, in CP437, for the screen.
std::string Tr(const char* english);

/// A text that is already in CP437 (a resource's), translated paragraph by
/// paragraph: each line between newlines is looked up on its own, a leading
/// centring mark kept outside the lookup. Lines without a translation stay
/// as they are.
std::string TrShown(std::string_view cp437);

/// `pattern` with its "%s" (or "%d") filled by `values` in turn, "%N$s" by
/// the Nth value, and "%%" as "%". A directive without a value is left
/// out, so a faulty catalog can cut a text but never read past the values.
std::string FormatText(std::string_view pattern, std::initializer_list<std::string_view> values);
