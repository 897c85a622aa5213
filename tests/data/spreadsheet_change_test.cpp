// What a spreadsheet does to a cell on its way in, told from what a
// teacher does to a comment.
#include "data/spreadsheet_change.h"

#include <gtest/gtest.h>

namespace {

TEST(SpreadsheetChangeTest, TellsASpreadsheetsConversionsFromEdits) {
  const struct {
    const char* before;
    const char* after;
    bool bySpreadsheet;
  } cases[] = {
      // A formula's result.
      {"=1+1", "2", true},
      {"=A1", "", true},
      {"=1+1", "=1+2", false},
      // Leading zeros gone.
      {"007", "7", true},
      {"0012.5", "12.5", true},
      {"000", "0", true},
      {"00.5", "0.5", true},
      {"007", "8", false},
      // A number where there was other text.
      {"1e3", "1000", true},
      {"1E3", "1,000", true},
      {"50%", "0.5", true},
      {"3/4", "0.75", true},
      {"1 000", "1000", true},
      {"12", "13", false},  // a plain number changed by hand
      {"3.5", "3,5", false},
      {"Try again", "42", false},  // no digit in it: nothing to convert
      {"Brilliant!", "007", false},
      // A percentage or a date.
      {"0.5", "50%", true},
      {"3/4", "2027-03-04", true},
      {"3/4", "04/03/2027", true},
      {"3-4", "4-Mar", true},
      {"March 4", "03/04/27", true},
      {"1-2", "Jan-02", true},
      {"Page 2", "Page 3", false},  // words are no month
      {"Well done", "Well done!", false},
      {"", "", false},
      {"2+", "2+", false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(LooksChangedBySpreadsheet(c.before, c.after), c.bySpreadsheet)
        << '"' << c.before << "\" -> \"" << c.after << '"';
  }
}

// The value a spreadsheet sees in a text, whatever its form: what pairs a
// text with the one a spreadsheet wrote for it.
TEST(SpreadsheetChangeTest, TextsOfOneValueHaveOneKey) {
  const struct {
    const char* text;
    const char* key;
  } cases[] = {
      {"7", "7"},        {"007", "7"},       {"7e0", "7"},   {"1e3", "1000"},
      {"1,000", "1000"}, {"0,5", "0.5"},     {"50%", "0.5"}, {"12.5 %", "0.125"},
      {"-3", "-3"},      {"33.3%", "0.333"}, {"1/2", ""},    {"=1+1", ""},
      {"Well done", ""}, {"", ""},           {"1e", ""},     {"2027-03-04", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(SpreadsheetValueKey(c.text), c.key) << c.text;
}

}  // namespace
