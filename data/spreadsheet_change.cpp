// The forms a spreadsheet turns a cell into when it reads a CSV file.
#include "data/spreadsheet_change.h"

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>

namespace {

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

bool IsLetter(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// The run of characters at `at` that `test` takes: its length.
template <class Test>
size_t RunOf(std::string_view text, size_t at, Test test) {
  size_t end = at;
  while (end < text.size() && test(text[end])) ++end;
  return end - at;
}

size_t Sign(std::string_view text) {
  return !text.empty() && (text[0] == '+' || text[0] == '-') ? 1 : 0;
}

// Digits with at most one decimal point or comma between them: "12",
// "-3.5", "0,25".
bool IsPlainDecimal(std::string_view text) {
  size_t at = Sign(text);
  const size_t whole = RunOf(text, at, IsDigit);
  if (whole == 0) return false;
  at += whole;
  if (at == text.size()) return true;
  if (text[at] != '.' && text[at] != ',') return false;
  const size_t fraction = RunOf(text, at + 1, IsDigit);
  return fraction > 0 && at + 1 + fraction == text.size();
}

// A number as a spreadsheet writes one: digits, group and decimal marks,
// an exponent ("1,000", "1E+03", "0.5").
bool IsNumber(std::string_view text) {
  size_t at = Sign(text);
  if (at == text.size() || !IsDigit(text[at])) return false;
  at += RunOf(text, at, [](char c) { return IsDigit(c) || c == '.' || c == ','; });
  if (at < text.size() && (text[at] == 'e' || text[at] == 'E')) {
    at += 1 + Sign(text.substr(at + 1));
    const size_t exponent = RunOf(text, at, IsDigit);
    if (exponent == 0) return false;
    at += exponent;
  }
  return at == text.size();
}

// "07" or "-007", as no spreadsheet writes a number; "0" and "0.5" are
// not.
bool HasLeadingZero(std::string_view text) {
  const size_t at = Sign(text);
  return text.size() > at + 1 && text[at] == '0' && IsDigit(text[at + 1]);
}

bool IsPercentage(std::string_view text) {
  if (!text.ends_with('%')) return false;
  text.remove_suffix(1);
  if (text.ends_with(' ')) text.remove_suffix(1);
  return IsPlainDecimal(text);
}

// "2027-03-04", "04/03/2027", "4.3.27": three runs of digits.
bool IsNumericDate(std::string_view text) {
  size_t at = 0;
  for (int part = 0; part < 3; ++part) {
    const size_t digits = RunOf(text, at, IsDigit);
    if (digits == 0 || digits > 4) return false;
    at += digits;
    if (part == 2) break;
    if (at == text.size() || (text[at] != '-' && text[at] != '/' && text[at] != '.')) return false;
    ++at;
  }
  return at == text.size();
}

// Whether `word` is a month's English name or its start ("Mar", "March",
// "Sept"), of three letters or more, in any case.
bool IsMonth(std::string_view word) {
  static constexpr std::string_view kMonths[] = {"january",   "february", "march",    "april",
                                                 "may",       "june",     "july",     "august",
                                                 "september", "october",  "november", "december"};
  if (word.size() < 3) return false;
  for (std::string_view month : kMonths) {
    if (word.size() > month.size()) continue;
    bool same = true;
    for (size_t i = 0; i < word.size() && same; ++i)
      same = (word[i] | 0x20) == month[i];  // letters only: the bit makes lower case
    if (same) return true;
  }
  return false;
}

// "4-Mar", "04-Mar-27", "Mar-04", "4. March 2027": digits and a month's name.
bool IsNamedDate(std::string_view text) {
  int digitRuns = 0, letterRuns = 0;
  for (size_t at = 0; at < text.size();) {
    if (const size_t digits = RunOf(text, at, IsDigit); digits > 0) {
      if (digits > 4) return false;
      ++digitRuns;
      at += digits;
    } else if (const size_t letters = RunOf(text, at, IsLetter); letters > 0) {
      if (!IsMonth(text.substr(at, letters))) return false;
      ++letterRuns;
      at += letters;
    } else if (text[at] == '-' || text[at] == ' ' || text[at] == '.' || text[at] == '/') {
      ++at;
    } else {
      return false;
    }
  }
  return letterRuns == 1 && digitRuns >= 1 && digitRuns <= 2;
}

bool IsDate(std::string_view text) {
  return IsNumericDate(text) || IsNamedDate(text);
}

// "007" read as the number 7, "0012.5" as 12.5.
bool LostLeadingZeros(std::string_view before, std::string_view after) {
  if (before.size() < 2 || before[0] != '0' || !IsPlainDecimal(before)) return false;
  const size_t zeros = RunOf(before, 0, [](char c) { return c == '0'; });
  std::string_view rest = before.substr(zeros);
  if (rest.empty() || !IsDigit(rest[0]))
    rest = before.substr(zeros - 1);  // "000" is "0", "00.5" is "0.5"
  return after == rest;
}

}  // namespace

std::optional<double> SpreadsheetValue(std::string_view text) {
  const bool percent = IsPercentage(text);
  if (percent) {
    text.remove_suffix(1);
    if (text.ends_with(' ')) text.remove_suffix(1);
  }
  if (!IsNumber(text)) return std::nullopt;
  std::string plain(text);
  // A lone comma is a decimal comma ("0,5"), unless three digits end the
  // number after it ("1,000"): then, like every comma beside a point, it
  // groups digits.
  const size_t commas = std::count(plain.begin(), plain.end(), ',');
  const size_t comma = plain.find(',');
  const bool grouping = comma != std::string::npos && plain.size() - comma == 4;
  if (commas == 1 && plain.find('.') == std::string::npos && !grouping) {
    plain[comma] = '.';
  } else {
    plain.erase(std::remove(plain.begin(), plain.end(), ','), plain.end());  // group marks
  }
  char* end = nullptr;
  const double value = std::strtod(plain.c_str(), &end);
  if (end != plain.c_str() + plain.size()) return std::nullopt;
  return percent ? value / 100 : value;
}

std::string SpreadsheetValueKey(std::string_view text) {
  const std::optional<double> value = SpreadsheetValue(text);
  if (!value) return {};
  char key[32];
  std::snprintf(key, sizeof key, "%.12g", *value);
  return key;
}

bool LooksChangedBySpreadsheet(std::string_view before, std::string_view after) {
  if (before == after) return false;
  if (before.starts_with('=')) return !after.starts_with('=');
  if (LostLeadingZeros(before, after)) return true;
  // A spreadsheet reads a value only out of a text with a digit in it, and
  // writes a number without leading zeros.
  if (before.find_first_of("0123456789") == std::string_view::npos) return false;
  if (IsPercentage(after) || IsDate(after)) return true;
  return IsNumber(after) && !HasLeadingZero(after) && !IsPlainDecimal(before);
}
