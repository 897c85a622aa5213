// Whether a text looks like what a spreadsheet made of another when it
// took a cell for a number, a date or a formula on the way in.
#pragma once

#include <string_view>

/// Whether `after` looks like a spreadsheet's conversion of `before`: a
/// formula's result where `before` began with "=", `before` without its
/// leading zeros ("007" → "7"), or, where `before` held a digit, a
/// percentage, a date, or a number that it was not already ("1e3" →
/// "1000", "50%" → "0.5", "3/4" → "2027-03-04"). Equal texts are no change.
bool LooksChangedBySpreadsheet(std::string_view before, std::string_view after);
