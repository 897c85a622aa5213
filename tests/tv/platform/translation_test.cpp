// Texts through the catalogs: the values filled into a translated pattern,
// whatever order and count its directives have, and a resource's CP437 text
// translated line by line, its centring marks kept.
#include "tv/platform/translation.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <filesystem>
#include <string>

#include "tests/dos/temp_dir.h"
#include "tests/support/languages.h"

namespace {

TEST(FormatTextTest, FillsTheDirectivesWithTheValues) {
  struct {
    const char* pattern;
    std::string expected;
  } const cases[] = {
      {"%s saved: %d ions.", "CLUB.DTA saved: 28 ions."},
      {"%2$d ions in %1$s", "28 ions in CLUB.DTA"},
      {"100%% of %s", "100% of CLUB.DTA"},
      {"no directive", "no directive"},
      // A faulty catalog cannot read past the values: more directives than
      // values leave the rest out, and a bare "%" at the end is dropped.
      {"%s %s %s %3$s %0$s", "CLUB.DTA 28   "},
      {"%s %", "CLUB.DTA "},
      {"%9$s!", "!"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(FormatText(c.pattern, {"CLUB.DTA", "28"}), c.expected) << c.pattern;
}

class TranslationTest : public ::testing::Test {
 protected:
  void TearDown() override { UseLanguage(""); }
};

TEST_F(TranslationTest, WithoutACatalogEveryTextIsTheEnglishOne) {
  UseLanguage("");
  EXPECT_EQ(Tr("~F~ile"), "~F~ile");
  EXPECT_STREQ(TrUtf8(""), "") << "the empty text is not the catalog's header";
  UseLanguage("xx");  // no such catalog
  EXPECT_EQ(Tr("~F~ile"), "~F~ile");
  EXPECT_EQ(TrPlural("%s saved: %d ion, %d and %d comments.",
                     "%s saved: %d ions, %d and %d comments.", 2),
            "%s saved: %d ions, %d and %d comments.");
}

TEST_F(TranslationTest, TheScreenGetsCp437AndTheTerminalUtf8) {
  UseLanguage("de");
  EXPECT_EQ(Tr("~F~ile"), "~D~atei");
  EXPECT_EQ(Tr("Modified"), "Ge\x84ndert");
  EXPECT_STREQ(TrUtf8("Modified"), "Ge\xC3\xA4ndert");
  EXPECT_EQ(TrPlural("%s saved: %d ion, %d and %d comments.",
                     "%s saved: %d ions, %d and %d comments.", 1),
            "%s gespeichert: %d Ion, %d und %d Kommentare.");
  EXPECT_STREQ(TrUtf8(""), "");
}

TEST_F(TranslationTest, AResourceTextIsTranslatedLineByLine) {
  UseLanguage("de");
  // The greeting's shape: a centred title, a blank line, a paragraph, and a
  // line the catalog does not know, which stays as it is.
  const std::string shown = TrShown(
      "\x03"
      "CLUB.DTA Editor\n\nWelcome\n\x03Not in any catalog\n");
  EXPECT_EQ(shown,
            "\x03"
            "CLUB.DTA-Editor\n\nWillkommen\n\x03Not in any catalog\n");
  EXPECT_EQ(TrShown(""), "");
  EXPECT_EQ(TrShown("\n"), "\n");
}

// A folder of catalogs beside the program is used only when nobody but its
// owner may change it; else the installed folder is.
TEST_F(TranslationTest, CatalogsBesideTheProgramAreUsedOnlyWhenTrusted) {
  char self[PATH_MAX] = {};
  ASSERT_GT(::readlink("/proc/self/exe", self, sizeof self - 1), 0);
  const std::filesystem::path programFolder = std::filesystem::path(self).parent_path();
  TTempDir beside;
  const std::string relative = std::filesystem::relative(beside.Path(), programFolder).string();
  const std::string installed = CLUBED_BUILD_DIR "/locale";
  ASSERT_EQ(::chmod(beside.Path().c_str(), 0755), 0);
  StartTranslation({"no-such-folder", relative}, installed);
  EXPECT_EQ(TranslationFolder(), std::filesystem::canonical(beside.Path()).string());
  ASSERT_EQ(::chmod(beside.Path().c_str(), 0775), 0);
  StartTranslation({relative}, installed);
  EXPECT_EQ(TranslationFolder(), installed) << "a folder its group may write is passed over";
}

}  // namespace
