// Printing a file in two walks: what is printed of a file that changes
// between them, when the printer is made.
#include "tools/clubtool/walked_print.h"

#include <gtest/gtest.h>

#include <sstream>

#include "exchange/club_json.h"
#include "tests/data/club_bytes.h"
#include "tests/data/club_types_test.h"
#include "tests/dos/temp_dir.h"
#include "tools/clubtool/club_table.h"

namespace {

using namespace club_bytes;

// SetUp writes the worked example and opens it once. Print then walks that open file, so a test
// can rewrite the file on disk under it.
class WalkedPrintTest : public ClubTypesTest {
 protected:
  void SetUp() override {
    ClubTypesTest::SetUp();
    // The file has to be on disk before Open is called on it.
    WriteFileBytes(path, WorkedExample());
    ASSERT_TRUE(file.Open(path).Ok());
  }

  // Prints the file as json, or as tables, after `between` has been done
  // to it between the walks.
  std::string Print(
      bool json, const std::function<void()>& between = [] {}) {
    const TDataStatus printed = PrintWalked(file, "CLUB.DTA", [&](const TClubOutline& outline) {
      // The printer is made from the first walk's outline and before the second walk, so a change
      // made here falls exactly between the two.
      between();
      if (json) return std::unique_ptr<TClubPrinter>(new TClubJsonPrinter(out, outline));
      return std::unique_ptr<TClubPrinter>(new TClubTablePrinter(out, "CLUB.DTA", outline));
    });
    // Success gives an empty string, so one comparison checks both the outcome and the wording.
    return printed.Ok() ? std::string() : printed.Message();
  }

  // Declared before path, which is built from it, and destroyed after file.
  TTempDir dir;
  std::string path = dir / "CLUB.DTA";
  TClubFile file;
  std::ostringstream out;
};

TEST_F(WalkedPrintTest, AFileThatChangesBetweenTheWalksEndsNoDocument) {
  const std::string example = WorkedExample();
  std::string otherDuplicates = example;
  otherDuplicates[23] = 1;  // the ion list's Duplicates byte, which json prints before the ions
  // The example's first 24 bytes give way to another ion list.
  std::string longerName = IonList({{"Potassium", "K", 1, 1}}) + example.substr(24);
  const struct {
    std::string bytes;
    std::string reason;
  } cases[] = {
      {example.substr(0, 40),
       "CLUB.DTA changed while it was read, and what was printed is incomplete: CLUB.DTA ends "
       "early, at byte 40, inside the first comment list."},
      {otherDuplicates, "CLUB.DTA changed while it was read, and what was printed is incomplete."},
      {longerName, "CLUB.DTA changed while it was read, and what was printed is incomplete."},
  };
  for (const bool json : {true, false}) {
    for (const auto& c : cases) {
      // The case before left its changed bytes in the file, so each run starts from the example
      // again.
      WriteFileBytes(path, example);
      out.str("");
      EXPECT_EQ(Print(json, [&] { WriteFileBytes(path, c.bytes); }), c.reason);
      EXPECT_EQ(out.str(), "") << "what a printer still held is dropped";
    }
  }
}

bool EndsWith(const std::string& text, const std::string& end) {
  // The size is compared first because the unsigned subtraction would wrap for a text shorter than
  // the ending.
  return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

TEST_F(WalkedPrintTest, AFileThatStaysIsPrintedWhole) {
  EXPECT_EQ(Print(true), "");
  // The opening brace, newline, two spaces, quoted key, colon and space make 12 characters.
  EXPECT_EQ(out.str().substr(0, 12), "{\n  \"ions\": ");
  EXPECT_TRUE(EndsWith(out.str(), "\"trailing_bytes\": 0\n}\n")) << out.str();
  out.str("");
  EXPECT_EQ(Print(false), "");
  EXPECT_TRUE(EndsWith(out.str(), "\n\nBytes after the third object: 0\n")) << out.str();
}

}  // namespace
