// The CSV files spreadsheets write, in each of their dialects, read back
// into the same lists: the fixtures are the table `clubtool csv` writes,
// saved again by LibreOffice, Gnumeric and Excel in their ways (separator,
// quoting, line ends, byte-order mark, code page).
#include <gtest/gtest.h>

#include "exchange/csv_dialect.h"
#include "tests/data/club_bytes.h"
#include "tests/tools/clubtool_run.h"

namespace {

using namespace club_bytes;

class SpreadsheetCsvTest : public TClubtoolFolder {};

std::string Fixture(const std::string& name) {
  return std::string(CLUBED_SOURCE_DIR "/tests/tools/spreadsheets/") + name;
}

// The lists every fixture holds, in CP437, with the heads of new lists;
// `sorted` as an import saves them, in order.
std::string FixtureLists(bool sorted = false, int ionLimit = 60, int ionDelta = 10, int limit = 20,
                         int delta = 5) {
  const Ion sodium{"Sodium", "Na", 1, 1}, sulfate{"Sulfate", "SO4", 2, 0}, iron{"Iron", "Fe", 3, 1};
  return IonList(sorted ? std::vector<Ion>{iron, sodium, sulfate}
                        : std::vector<Ion>{sodium, sulfate, iron},
                 ionLimit, ionDelta) +
         StringList({"Tr\x8As bien, \xAE"
                     "bravo\xAF!",
                     "Well done."},
                    limit, delta) +
         StringList({"Say \"again\"; slowly", "Try again."}, limit, delta);
}

TEST_F(SpreadsheetCsvTest, EveryDialectBuildsAndImportsTheSameLists) {
  const struct {
    const char* file;
    bool windows1252;
  } fixtures[] = {
      {"libreoffice-comma.csv", false},
      {"libreoffice-semicolon.csv", false},
      {"libreoffice-tab.csv", false},
      {"libreoffice-quote-all-text.csv", false},
      {"libreoffice-utf8-bom.csv", false},
      {"libreoffice-windows-1252.csv", true},
      {"excel-semicolon-windows-1252.csv", true},
      {"gnumeric-comma.csv", false},
      {"gnumeric-semicolon-always.csv", false},
      {"gnumeric-tab.csv", false},
  };
  for (const auto& fixture : fixtures) {
    SCOPED_TRACE(fixture.file);
    const std::string path = Fixture(fixture.file);
    const std::string note =
        fixture.windows1252
            ? "clubtool: " + path + ": the file is not UTF-8; it was read as Windows-1252.\n"
            : "";
    ::unlink((dir / "new.dta").c_str());
    TClubtoolRun build = Run("build " + path + " " + (dir / "new.dta"));
    EXPECT_EQ(build.code, 0);
    EXPECT_EQ(build.err, note);
    EXPECT_EQ(ReadFileBytes(dir / "new.dta"), FixtureLists());

    // Into a file of the game: its heads stay, and so do its bytes beyond
    // the new lists.
    const std::string old = WorkedExample() + std::string(300, 'T');
    const std::string game = Put("CLUB.DTA", old);
    TClubtoolRun import = Run("import --yes " + path + " " + game);
    EXPECT_EQ(import.code, 0) << import.err;
    EXPECT_EQ(import.err, note);
    const std::string lists = FixtureLists(true, 10, 5, 10, 5);
    EXPECT_EQ(ReadFileBytes(game), lists + old.substr(lists.size()));
    ::chmod(game.c_str(), 0644);
  }
}

// A letter that code page 437 lacks is refused with its row, and the
// reason says how the file was read.
TEST_F(SpreadsheetCsvTest, AWindows1252LetterWithoutAPlaceInCp437IsRefusedWithItsRow) {
  const std::string path = Put("lists.csv",
                               "list;name;symbol;valence;flag;comment\r\n"
                               "first_comments;;;;;Tr\xE8s bien\r\n"
                               "first_comments;;;;;\xC0 bient\xF4t\r\n");
  TClubtoolRun build = Run("build " + path + " " + (dir / "new.dta"));
  EXPECT_EQ(build.code, 1);
  EXPECT_EQ(build.err, "clubtool: " + path +
                           ": row 3: the comment \"\xC3\x80 bient\xC3\xB4t\" holds U+00C0, a "
                           "character that CLUB.DTA cannot hold (the file is not UTF-8; it was "
                           "read as Windows-1252).\n");
  // With a byte-order mark the file says it is UTF-8: a stray byte is then
  // its fault, not a code page's.
  Put("lists.csv", "\xEF\xBB\xBFlist,comment\r\nfirst_comments,Tr\xE8s\r\n");
  EXPECT_EQ(Run("build " + path + " " + (dir / "new.dta")).err,
            "clubtool: " + path + ": row 2: the comment is not valid UTF-8.\n");
  // UTF-16, as "Unicode text" is saved, in either byte order.
  for (const std::string mark : {"\xFF\xFE", "\xFE\xFF"}) {
    Put("lists.csv", mark + std::string("l\0i\0s\0t\0", 8));
    EXPECT_EQ(
        Run("build " + path + " " + (dir / "new.dta")).err,
        "clubtool: " + path + ": the file is UTF-16, which is not read; save it as CSV UTF-8.\n");
  }
  EXPECT_NE(::access((dir / "new.dta").c_str(), F_OK), 0) << "nothing is written";
}

TEST(CsvDialectTest, TheSeparatorIsToldFromTheHeaderLine) {
  const struct {
    std::string_view text;
    char separator;
  } cases[] = {
      {"list,name,comment\nions;x;y;z;w\n", ','},
      {"list;name;comment\r\nions,a,b,c,d,e\r\n", ';'},
      {"list\tname\tcomment", '\t'},
      {"\"li;st\",name\n", ','},       // a quoted separator is text
      {"\"a\"\"b;c\";name;x\n", ';'},  // and so is one after a doubled quote
      {"list\n", ','},                 // one column: nothing to tell
      {"", ','},
  };
  for (const auto& c : cases) EXPECT_EQ(FindSeparator(c.text), c.separator) << c.text;
}

TEST(CsvDialectTest, TextThatIsNotUtf8IsReadAsWindows1252) {
  const struct {
    std::string_view bytes;
    std::string_view utf8;
    bool windows1252;
  } cases[] = {
      {"caf\xC3\xA9", "caf\xC3\xA9", false},
      {"\xEF\xBB\xBF"
       "caf\xC3\xA9",
       "caf\xC3\xA9", false},
      {"caf\xE9", "caf\xC3\xA9", true},
      {"\x80\x9F\xA0\xFF", "\xE2\x82\xAC\xC5\xB8\xC2\xA0\xC3\xBF", true},  // € Ÿ nbsp ÿ
      {"\x81", "\xC2\x81", true},                // no letter: a C1 control, refused later
      {"a\xC0\xAF", "a\xC3\x80\xC2\xAF", true},  // an overlong form is no UTF-8
  };
  for (const auto& c : cases) {
    const TSpreadsheetText text = SpreadsheetText(c.bytes);
    EXPECT_EQ(text.Utf8, c.utf8) << c.bytes;
    EXPECT_EQ(text.FromWindows1252, c.windows1252) << c.bytes;
  }
}

}  // namespace
