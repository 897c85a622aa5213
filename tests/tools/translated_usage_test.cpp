// clubtool's usage texts in each language of the catalogs: translated, and
// every line fits an 80-column terminal as the English ones do.
#include <gtest/gtest.h>

#include <string>

#include "tests/support/languages.h"
#include "tools/clubtool/tool_command_line.h"

namespace {

class TranslatedUsageTest : public ::testing::TestWithParam<std::string> {
 protected:
  void TearDown() override { UseLanguage(""); }
};

TEST_P(TranslatedUsageTest, EachUsageIsTranslatedAndFitsEightyColumns) {
  for (const char* command : {"", "show", "json", "csv", "check", "build", "recover"}) {
    UseLanguage("");
    const std::string english = ToolUsage(command);
    UseLanguage(GetParam());
    const std::string translated = ToolUsage(command);
    EXPECT_NE(translated, english) << command;
    EXPECT_LE(WidestLine(translated), 80u) << command << ":\n" << translated;
  }
}

INSTANTIATE_TEST_SUITE_P(Languages, TranslatedUsageTest, ::testing::ValuesIn(CatalogLanguages()),
                         [](const auto& test) { return test.param; });

}  // namespace
