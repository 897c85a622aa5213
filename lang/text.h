// The programs' texts in the user's language: message catalogs of GNU
// gettext, the language chosen by LANGUAGE, LC_ALL, LC_MESSAGES and LANG.
// The English text is the key; without a catalog for the language, or under
// C, POSIX or English, every text is the English one, unchanged. Every layer
// may use this; it uses none of them. Texts come out in UTF-8; the screen's
// own form is made where texts are shown.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

/// Marks a text for the catalog where it is only named, to be translated
/// later where it is shown (a resource's text, a table of texts).
#define N_(text) text

/// The catalogs' domain, shared by the editor and clubtool.
inline constexpr const char* kTextDomain = "clubed";

/// Takes the language from the environment and looks for the catalogs in
/// `folder`. The texts of the catalogs are asked for in UTF-8. Numbers stay
/// formatted as in C.
void BindCatalogs(const std::string& folder);

/// `english` translated, in UTF-8, for a terminal's or a file's text.
const char* TrUtf8(const char* english);

/// The form of `singular` or `plural` that the language uses for `count`,
/// translated, in UTF-8.
const char* TrPluralUtf8(const char* singular, const char* plural, unsigned long count);

/// How the program shows texts at present: a conversion of a UTF-8 text
/// into the form it is shown in, or none (nullptr) where they stay UTF-8.
using TShownForm = std::string (*)(std::string_view utf8);

/// Sets the form of TrMessage's texts: the screen's while it is up, none
/// (UTF-8, for the terminal's lines) otherwise. Returns the one before.
TShownForm SetShownForm(TShownForm form);

/// While it lives, TrMessage's texts are UTF-8 whatever the form set: for
/// a caller that converts the messages it asks for itself.
class TUtf8Messages {
 public:
  TUtf8Messages() : before_(SetShownForm(nullptr)) {}
  ~TUtf8Messages() { (void)SetShownForm(before_); }
  TUtf8Messages(const TUtf8Messages&) = delete;
  TUtf8Messages& operator=(const TUtf8Messages&) = delete;

 private:
  TShownForm before_;
};

/// A message of a layer that does not know where it is shown (the data
/// file's, the DOS services', safe saving's): `english` translated and in
/// the form set by SetShownForm. An English text is returned as it is.
std::string TrMessage(const char* english);

/// A UTF-8 text from outside (a reason of the system's) in the form set by
/// SetShownForm.
std::string ShownText(std::string_view utf8);

/// `pattern` with its "%s" (or "%d") filled by `values` in turn, "%N$s" by
/// the Nth value, and "%%" as "%". A directive without a value is left
/// out, so a faulty catalog can cut a text but never read past the values.
std::string FormatText(std::string_view pattern, std::initializer_list<std::string_view> values);
