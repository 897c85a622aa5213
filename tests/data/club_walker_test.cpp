// The item-by-item walk of a data file against the reader that holds it:
// the same reasons for every refusal, the same lists for every file taken.
#include "data/club_walker.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "data/club_file.h"
#include "tests/data/club_bytes.h"
#include "tests/data/club_types_test.h"
#include "tests/dos/temp_dir.h"
#include "tests/support/club_walk_record.h"
#include "tv/objects/memory_stream.h"

namespace {

using namespace club_bytes;

using ClubWalkerTest = ClubTypesTest;

// What the walk of `bytes` tells, or its reason; and the same of the reader:
// the lists it read, walked, or its reason.
std::pair<std::string, std::string> WalkAndRead(const std::string& bytes) {
  TMemoryStream walked(bytes);
  TClubWalkRecord record;
  const TDataStatus walkStatus = WalkClubStream(walked, "CLUB.DTA", record);
  const std::string walk = walkStatus.Ok() ? record.Text : walkStatus.Message();
  TMemoryStream read(bytes);
  const TClubReadResult result = ReadClubStream(read, "CLUB.DTA", TListOrder::AsStored);
  if (!result.Ok()) return {walk, result.Error};
  TClubWalkRecord held;
  club_walk::WalkClubData(*result.Data, held);
  return {walk, held.Text};
}

// Files of every shape the reader meets: valid ones with trailing bytes,
// lists out of order, limits cut and odd Duplicates bytes; every truncation
// of the example; and every byte of the example set to the values that
// turn it into another type number, count or length.
std::vector<std::string> Shapes() {
  const std::string example = WorkedExample();
  std::vector<std::string> shapes = {
      example + "left over",
      IonList({{"Zinc", "Zn", 2}, {"Argon", "Ar", 0, 0}}, 30000, -3, 7) +
          StringList({"b", "", "a"}, 0x7FFF, 0, 1) + StringList({}),
      IonList({}, 0, 0) + StringList({}, 0, 0) + StringList({"x"}, 1, 0, 255),
  };
  for (size_t length = 0; length < example.size(); ++length)
    shapes.push_back(example.substr(0, length));
  for (size_t at = 0; at < example.size(); ++at) {
    for (const int value : {0x00, 0x01, 0x02, 0x0B, 0x33, 0x64, 0x65, 0x66, 0x7F, 0xFF}) {
      std::string bytes = example;
      bytes[at] = static_cast<char>(value);
      shapes.push_back(bytes);
    }
  }
  return shapes;
}

TEST_F(ClubWalkerTest, AWalkTellsWhatTheReaderReadsAndRefusesWhatItRefuses) {
  int refused = 0;
  for (const std::string& bytes : Shapes()) {
    const auto [walk, read] = WalkAndRead(bytes);
    EXPECT_EQ(walk, read) << testing::PrintToString(bytes);
    refused += read.find("CLUB.DTA") == 0 ? 1 : 0;
  }
  EXPECT_GT(refused, 100) << "the shapes include many a damaged file";
}

TEST_F(ClubWalkerTest, TheExampleIsWalkedInTheOrderOfTheFile) {
  EXPECT_EQ(WalkAndRead(WorkedExample()).first,
            "list 0 count 1 limit 10 delta 5\n"
            "ion 0 Sodium|Na|1|1\n"
            "end 0 duplicates 0 in order\n"
            "list 1 count 1 limit 10 delta 5\n"
            "comment 1 0 Well done!\n"
            "end 1 duplicates 0 in order\n"
            "list 2 count 1 limit 10 delta 5\n"
            "comment 2 0 Try again.\n"
            "end 2 duplicates 0 in order\n"
            "trailing 0\n");
}

// A file of many read blocks, walked twice through one opening: texts stand
// across the ends of blocks, and the second walk starts again at the first
// byte.
TEST_F(ClubWalkerTest, AHeldFileOfManyBlocksIsWalkedAsItIsRead) {
  std::vector<Ion> ions;
  std::vector<std::string> comments;
  for (int i = 0; i < 4000; ++i) {
    ions.push_back({std::to_string(10000 + i) + std::string(i % 240, 'n'),
                    std::string(i * 7 % 256, 's'), i % 9 - 4, i % 3});
    comments.push_back(std::string(i * 13 % 256, static_cast<char>('a' + i % 26)));
  }
  // The second list in order, so that a key compared across the end of a
  // block shows in the order the walk tells.
  std::vector<std::string> sorted = comments;
  std::sort(sorted.begin(), sorted.end(),
            [](const std::string& a, const std::string& b) { return CompareStr(a, b) < 0; });
  const std::string bytes = IonList(ions, 4000, 0) + StringList(comments, 4000, 0, 1) +
                            StringList(sorted, 4000, 0) + "tail";
  ASSERT_GT(bytes.size(), 4 * text_arena::TReadSpace::kSize);
  TTempDir dir;
  const std::string path = dir / "CLUB.DTA";
  WriteFileBytes(path, bytes);

  TClubFile file;
  ASSERT_TRUE(file.Open(path).Ok());
  TClubWalkRecord first, second, held;
  ASSERT_TRUE(file.Walk(first).Ok());
  ASSERT_TRUE(file.Walk(second).Ok());
  const TClubReadResult read = file.Read(TListOrder::AsStored);
  ASSERT_TRUE(read.Ok()) << read.Error;
  club_walk::WalkClubData(*read.Data, held);
  EXPECT_TRUE(first.Text == held.Text);
  EXPECT_TRUE(second.Text == held.Text);
  EXPECT_NE(held.Text.find("end 0 duplicates 0 in order\nlist 1"), std::string::npos);
  EXPECT_NE(held.Text.find("end 1 duplicates 1 out of order\nlist 2"), std::string::npos);
  EXPECT_NE(held.Text.find("end 2 duplicates 0 in order\ntrailing 4\n"), std::string::npos);

  // Cut short in place, under the open handle: the walk says where.
  const size_t cutAt = IonList(ions, 4000, 0).size() + 100;
  WriteFileBytes(path, bytes.substr(0, cutAt));
  TClubWalkRecord cut;
  EXPECT_EQ(file.Walk(cut).Message(), "CLUB.DTA ends early, at byte " + std::to_string(cutAt) +
                                          ", inside the first comment list.");
}

}  // namespace
