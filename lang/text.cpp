// Looking texts up in the message catalogs and filling their values.
#include "lang/text.h"

#include <libintl.h>

#include <clocale>
#include <cstdint>
#include <cstdlib>

namespace {

TShownForm shownForm = nullptr;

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

void BindCatalogs(const std::string& folder) {
  (void)std::setlocale(LC_ALL, "");
  (void)std::setlocale(LC_NUMERIC, "C");
  (void)::bindtextdomain(kTextDomain, folder.c_str());
  (void)::bind_textdomain_codeset(kTextDomain, "UTF-8");
  // Naming the domain again also makes gettext look at the language anew.
  (void)::textdomain(kTextDomain);
}

const char* TrUtf8(const char* english) {
  // The empty text is the key of the catalog's header.
  if (*english == '\0') return english;
  return ::dgettext(kTextDomain, english);
}

const char* TrPluralUtf8(const char* singular, const char* plural, unsigned long count) {
  return ::dngettext(kTextDomain, singular, plural, count);
}

TShownForm SetShownForm(TShownForm form) {
  const TShownForm before = shownForm;
  shownForm = form;
  return before;
}

std::string TrMessage(const char* english) {
  const char* translated = TrUtf8(english);
  if (translated == english || shownForm == nullptr) return translated;
  return shownForm(translated);
}

std::string ShownText(std::string_view utf8) {
  return shownForm == nullptr ? std::string(utf8) : shownForm(utf8);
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
