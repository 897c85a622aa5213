// Texts through the catalogs: the values filled into a translated pattern,
// whatever order and count its directives have, the lower layers' messages
// in the form they are shown in, and a resource's CP437 text translated line
// by line, its centring marks kept.
#include "tv/platform/translation.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <filesystem>
#include <string>

#include "dos/dos_error.h"
#include "dos/file_io.h"
#include "tests/dos/temp_dir.h"
#include "tests/support/languages.h"
#include "tv/platform/cp437.h"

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

// The DOS services, the data file and safe saving do not know where their
// messages go: they come in the screen's CP437 while it is up, in UTF-8 on
// the terminal's lines, and in English without a catalog; a value filled in
// (a file's name) is never converted.
TEST_F(TranslationTest, TheLowerLayersMessagesTakeTheFormTheyAreShownIn) {
  const auto screen = [](std::string_view utf8) { return Utf8ToCp437(utf8); };
  UseLanguage("de");
  EXPECT_EQ(DosErrorText(dosDiskFull), "Datentr\xC3\xA4ger voll");
  const TShownForm before = SetShownForm(screen);
  EXPECT_EQ(before, nullptr);
  EXPECT_EQ(DosErrorText(dosDiskFull), "Datentr\x84ger voll");
  {
    const TUtf8Messages utf8;  // a caller that converts them itself
    EXPECT_EQ(DosErrorText(dosDiskFull), "Datentr\xC3\xA4ger voll");
  }
  EXPECT_EQ(DosErrorText(dosDiskFull), "Datentr\x84ger voll");
  EXPECT_EQ(
      PathKindRefusal(TPathKind::Directory, "K\xC3\xA4se", N_("%s is a folder, not a data file.")),
      "K\xC3\xA4se ist ein Ordner, keine Datendatei.");
  UseLanguage("");
  EXPECT_EQ(DosErrorText(dosDiskFull), "Disk full");
  EXPECT_EQ(SetShownForm(nullptr), +screen);
  EXPECT_EQ(PathKindRefusal(TPathKind::BrokenLink, "CLUB.DTA", ""),
            "CLUB.DTA is a link that leads nowhere.");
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
