// Whether a text looks like what a spreadsheet made of another when it
// took a cell for a number, a date or a formula on the way in.
#pragma once

#include <optional>
#include <string>
#include <string_view>

/// Whether `after` looks like a spreadsheet's conversion of `before`: a
/// formula's result where `before` began with "=", `before` without its
/// leading zeros ("007" → "7"), or, where `before` held a digit, a
/// percentage, a date, or a number that it was not already ("1e3" →
/// "1000", "50%" → "0.5", "3/4" → "2027-03-04"). Equal texts are no change.
bool LooksChangedBySpreadsheet(std::string_view before, std::string_view after);

/// The value of `text` when it is a number as a spreadsheet reads or writes
/// one: digits with a decimal point or a lone decimal comma, group commas,
/// an exponent, a percentage (as its fraction). "007", "7" and "7e0" have
/// one value.
std::optional<double> SpreadsheetValue(std::string_view text);

/// SpreadsheetValue as a text to find equal values by ("" for none): texts
/// whose values agree in twelve digits have the same key. A spreadsheet
/// that kept a value but changed its form ("50%" to "0.5") is the surest
/// conversion of all.
std::string SpreadsheetValueKey(std::string_view text);
