// Reading and writing the data file: the worked example byte for byte, the
// edge cases of valid files, a table of malformed files with their reasons,
// and saves under injected faults.
#include "data/club_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "io/faulty_file_system.h"
#include "tests/data/club_bytes.h"
#include "tests/data/club_types_test.h"
#include "tests/dos/temp_dir.h"

namespace {

using namespace club_bytes;

// Copies each text out through StrOf, so that a whole list compares with a plain vector in one
// EXPECT_EQ and a mismatch in order, number or content shows in one message.
std::vector<std::string> Texts(const TStringCollection& list) {
  std::vector<std::string> texts;
  for (int i = 0; i < list.Count(); ++i) texts.emplace_back(StrOf(list.At(i)));
  return texts;
}

// The names in list order. An ion without a name has a null Name, and StrOf turns that into "", so
// the result can't tell a null from an empty text; a test that cares looks at Name itself.
std::vector<std::string> Names(const TIonCollection& ions) {
  std::vector<std::string> names;
  for (int i = 0; i < ions.Count(); ++i) names.emplace_back(StrOf(ions.At(i)->Name.get()));
  return names;
}

// The fixture of the tests below: a temporary folder and the path of a CLUB.DTA in it. GoogleTest
// builds a new fixture for each test, so no test sees a file that another left.
class ClubFileTest : public ClubTypesTest {
 protected:
  // Sets only the path; no file exists until a test writes one, which the tests of missing files,
  // folders, FIFOs and links rely on. The name matters, since the expected messages spell out
  // CLUB.DTA.
  void SetUp() override {
    ClubTypesTest::SetUp();
    file = dir / "CLUB.DTA";
  }

  // Replaces the file with `bytes` and reads it in the default order, the one that sorts lists and
  // leaves a notice. Tests that want the stored order call ReadClubFile once more on the same file
  // with TListOrder::AsStored.
  TClubReadResult ReadBytes(const std::string& bytes) {
    WriteFileBytes(file, bytes);
    return ReadClubFile(file);
  }

  TTempDir dir;
  std::string file;
};

// Takes the 64-byte example through a whole round: read, check each field, save, compare the
// bytes, then read and save again now that the file is read-only.
TEST_F(ClubFileTest, WorkedExampleIsReadAndWrittenBackByteForByte) {
  ::chmod(file.c_str(), 0644);
  TClubReadResult result = ReadBytes(WorkedExample());
  ASSERT_TRUE(result.Ok()) << result.Error;
  const TClubData& data = *result.Data;
  // An ASSERT rather than an EXPECT, because At(0) on the next line needs an ion to be there.
  ASSERT_EQ(data.Ions->Count(), 1);
  const TIon& sodium = *data.Ions->At(0);
  EXPECT_EQ(StrOf(sodium.Name.get()), "Sodium");
  EXPECT_EQ(StrOf(sodium.Symbol.get()), "Na");
  EXPECT_EQ(sodium.Valence, 1);
  EXPECT_EQ(sodium.Flag, 1);
  EXPECT_EQ(Texts(*data.FirstComments), std::vector<std::string>{"Well done!"});
  EXPECT_EQ(Texts(*data.SecondComments), std::vector<std::string>{"Try again."});
  // The casts to the common base let both comment lists stand in one initializer list, whose
  // elements must have one type.
  for (const TCollectionOf<TStr>* list :
       {static_cast<const TCollectionOf<TStr>*>(data.FirstComments.get()),
        static_cast<const TCollectionOf<TStr>*>(data.SecondComments.get())}) {
    // Limit and Delta come from the list's header in the file; they must survive reading, or the
    // save below could not give the same bytes.
    EXPECT_EQ(list->Limit, 10);
    EXPECT_EQ(list->Delta, 5);
  }
  EXPECT_EQ(data.TrailingBytes, 0);
  EXPECT_TRUE(data.Notice.empty());

  TClubSaveResult saved =
      WriteClubFile(file, data.Ions.get(), data.FirstComments.get(), data.SecondComments.get());
  ASSERT_TRUE(saved.Ok()) << saved.Error;
  EXPECT_EQ(ReadFileBytes(file), WorkedExample());
  EXPECT_EQ(ModeOf(file), 0444u) << "left read-only";
  // The digest worked out from the lists alone must match what the save reports, so a caller can
  // compare lists with a saved file without reading it back.
  const TClubDigest lists =
      DigestClubFile(data.Ions.get(), data.FirstComments.get(), data.SecondComments.get());
  EXPECT_TRUE(lists.Ok);
  EXPECT_EQ(lists.Size, WorkedExample().size());
  EXPECT_EQ(saved.Written, lists) << "the save tells the digest of what it wrote";

  // A read-only file is read, and saved again.
  ASSERT_TRUE(ReadClubFile(file).Ok());
  // The first save left the file with mode 0444, so this one shows that a save does not depend on
  // the file's own write permission.
  saved = WriteClubFile(file, data.Ions.get(), data.FirstComments.get(), data.SecondComments.get());
  EXPECT_TRUE(saved.Ok()) << saved.Error;
}

// Valid files whose lists are written back exactly as read.
TEST_F(ClubFileTest, ValidFilesKeepWhatTheyHold) {
  struct Case {
    std::string name;
    std::string bytes;
    int ions;
    // Bytes left over after the third list. They are counted, not refused, and are no part of what
    // EncodeClubFile gives.
    int64_t trailing;
  };
  const Case cases[] = {
      {"empty ion list", IonList({}, 60, 10) + StringList({"a"}) + StringList({}), 0, 0},
      {"bytes after the third object", WorkedExample() + "\x01\x02\x03\x04\x05", 1, 5},
      {"odd values",
       IonList({{std::string(255, 'N'), "", -300, 7}}, 1, 0, 2) +
           StringList({"", "a", "z"}, 3, -1, 2) + StringList({}, 0, 0, 0),
       1, 0},
      {"equal names in order",
       IonList({{"Iron", "Fe", 2}, {"Iron", "Fe", 3}}, 10, 5, 1) + StringList({}) + StringList({}),
       2, 0},
  };
  for (const Case& c : cases) {
    TClubReadResult result = ReadBytes(c.bytes);
    ASSERT_TRUE(result.Ok()) << c.name << ": " << result.Error;
    const TClubData& data = *result.Data;
    EXPECT_EQ(data.Ions->Count(), c.ions) << c.name;
    EXPECT_EQ(data.TrailingBytes, c.trailing) << c.name;
    EXPECT_TRUE(data.Notice.empty()) << c.name;
    std::string encoded;
    ASSERT_TRUE(EncodeClubFile(data.Ions.get(), data.FirstComments.get(), data.SecondComments.get(),
                               encoded));
    // Only the three lists are encoded. For the second case the input has 64 + 5 bytes, and the
    // first 64 are compared.
    EXPECT_EQ(encoded, c.bytes.substr(0, c.bytes.size() - static_cast<size_t>(c.trailing)))
        << c.name;
  }
}

// Reads one file in both orders. Sorting must be stable: the two ions named Iron have valences 2
// and 3 in the file, and in that order they must stand at places 2 and 3 of the sorted list.
TEST_F(ClubFileTest, AnUnsortedIonListIsSortedStablyWithANotice) {
  TClubReadResult result = ReadBytes(IonList({{"Zinc", "Zn", 2},
                                              {"Iron", "Fe", 2},
                                              {"Copper", "Cu", 2},
                                              {"Iron", "Fe", 3},
                                              {"", "", 1}}) +
                                     StringList({}) + StringList({}));
  ASSERT_TRUE(result.Ok()) << result.Error;
  const TClubData& data = *result.Data;
  EXPECT_EQ(Names(*data.Ions), (std::vector<std::string>{"", "Copper", "Iron", "Iron", "Zinc"}));
  EXPECT_EQ(data.Ions->At(2)->Valence, 2) << "ions of equal name keep their stored order";
  EXPECT_EQ(data.Ions->At(3)->Valence, 3);
  // An empty name in the file is read as a null pointer, and a null name sorts before the others.
  EXPECT_EQ(data.Ions->At(0)->Name, nullptr);
  EXPECT_EQ(data.Notice, "The ion list in CLUB.DTA was not in order; it will be saved sorted.");

  // Reading as stored neither sorts nor leaves a notice, although the same bytes gave one above.
  TClubReadResult stored = ReadClubFile(file, TListOrder::AsStored);
  ASSERT_TRUE(stored.Ok()) << stored.Error;
  EXPECT_EQ(Names(*stored.Data->Ions),
            (std::vector<std::string>{"Zinc", "Iron", "Copper", "Iron", ""}));
  EXPECT_TRUE(stored.Data->Notice.empty()) << "the stored order is kept as it is";
}

// Each list that had to be sorted adds its own line to the notice, in the order of the lists in
// the file and with a line break between lines. Equal texts are all kept: "b", "a", "b" becomes
// "a", "b", "b".
TEST_F(ClubFileTest, CommentListsOutOfOrderAreSortedStablyWithANoticeEach) {
  struct {
    const char* name;
    std::string first, second;
    std::vector<std::string> firstSorted, secondSorted;
    std::string notice;
  } const cases[] = {
      {"the first list",
       StringList({"Zed", "Good", "Bad", "Good"}),
       StringList({"Fine"}),
       {"Bad", "Good", "Good", "Zed"},
       {"Fine"},
       "The first list of comments in CLUB.DTA was not in order; it will be saved sorted."},
      {"the second list, twins kept",
       StringList({"Bad", "Good"}),
       StringList({"b", "a", "b"}, 10, 5, 1),
       {"Bad", "Good"},
       {"a", "b", "b"},
       "The second list of comments in CLUB.DTA was not in order; it will be saved sorted."},
      {"both, and the ions",
       StringList({"b", "a"}),
       StringList({"d", "c"}),
       {"a", "b"},
       {"c", "d"},
       "The ion list in CLUB.DTA was not in order; it will be saved sorted.\n"
       "The first list of comments in CLUB.DTA was not in order; it will be saved sorted.\n"
       "The second list of comments in CLUB.DTA was not in order; it will be saved sorted."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The expected notice decides the ion list: where it speaks of the ions, Zinc is put before
    // Argon to earn that line, and otherwise the list is empty and so in order.
    const std::string ions = c.notice.find("ion list") != std::string::npos
                                 ? IonList({{"Zinc", "Zn", 2}, {"Argon", "Ar", 1}})
                                 : IonList({});
    TClubReadResult result = ReadBytes(ions + c.first + c.second);
    ASSERT_TRUE(result.Ok()) << result.Error;
    EXPECT_EQ(Texts(*result.Data->FirstComments), c.firstSorted);
    EXPECT_EQ(Texts(*result.Data->SecondComments), c.secondSorted);
    EXPECT_EQ(result.Data->Notice, c.notice);

    TClubReadResult stored = ReadClubFile(file, TListOrder::AsStored);
    ASSERT_TRUE(stored.Ok()) << stored.Error;
    EXPECT_TRUE(stored.Data->Notice.empty()) << "shown as stored";
  }
}

// Both stored Limits, 30000 and 0x7FFF (32767), are above 16380 and come back as 16380. Such a
// file is still read, unlike one whose Count is above the maximum.
TEST_F(ClubFileTest, ALimitAboveTheMaximumIsTakenAsTheMaximum) {
  TClubReadResult result = ReadBytes(IonList({}, 30000) + StringList({}, 0x7FFF) + StringList({}));
  ASSERT_TRUE(result.Ok()) << result.Error;
  EXPECT_EQ(result.Data->Ions->Limit, 16380);
  EXPECT_EQ(result.Data->FirstComments->Limit, 16380);
}

// Each message must name the kind of damage, the byte where it was found and the object expected
// there, so the test compares whole texts and not just the failure.
TEST_F(ClubFileTest, MalformedFilesAreRefusedWithWhatAndWhere) {
  const std::string example = WorkedExample();
  const std::string ions = IonList({{"Sodium", "Na", 1, 1}});  // 24 bytes
  const std::string comments = StringList({"Well done!"});     // 20 bytes
  struct Case {
    std::string bytes;
    std::string reason;
  };
  // A list starts with its type number, Count, Limit and Delta, two bytes each. With 24 bytes for
  // the ions and 20 for each comment list, the lists start at 0, 24 and 44, their Counts at 2, 26
  // and 46, and ion 1 at 8. An ion with "Na" for name and symbol takes 2 + 3 + 3 + 2 + 1 = 11
  // bytes, which puts ion 2 at 19. A Count of 16381 comes with an equal Limit, so that the maximum
  // is what it breaks and not the Limit.
  const Case cases[] = {
      {"", "CLUB.DTA is empty."},
      {example.substr(0, 5), "CLUB.DTA ends early, at byte 5, inside the ion list."},
      {example.substr(0, 24), "CLUB.DTA ends early, at byte 24, inside the first comment list."},
      {example.substr(0, 30), "CLUB.DTA ends early, at byte 30, inside the first comment list."},
      {example.substr(0, 63), "CLUB.DTA ends early, at byte 63, inside the second comment list."},
      {U16(999) + example.substr(2),
       "CLUB.DTA holds the unknown type number 999 at byte 0, where the ion list should be."},
      {ions + U16(0x4242) + comments,
       "CLUB.DTA holds the unknown type number 16962 at byte 24, where the first comment list "
       "should be."},
      {U16(101) + U16(1) + U16(10) + U16(5) + U16(7) + Zero() + comments + comments,
       "CLUB.DTA holds the unknown type number 7 at byte 8, where ion 1 should be."},
      {comments + comments + comments,
       "CLUB.DTA holds another kind of object (type 51) at byte 0, where the ion list should be."},
      {ions + ions + comments,
       "CLUB.DTA holds another kind of object (type 101) at byte 24, where the first comment list "
       "should be."},
      {ions + comments + U16(102) + "\x01",
       "CLUB.DTA holds another kind of object (type 102) at byte 44, where the second comment list "
       "should be."},
      {U16(0) + comments + comments,
       "CLUB.DTA holds no object at byte 0, where the ion list should be."},
      {ions + comments + U16(0),
       "CLUB.DTA holds no object at byte 44, where the second comment list should be."},
      {U16(101) + U16(1) + U16(10) + U16(5) + U16(0) + Zero() + comments + comments,
       "CLUB.DTA holds no object at byte 8, where ion 1 should be."},
      {U16(101) + U16(2) + U16(10) + U16(5) + IonObject({"Na", "Na"}) + U16(102) + "\x01" + Zero() +
           comments + comments,
       "CLUB.DTA holds another kind of object (type 102) at byte 19, where ion 2 should be."},
      {U16(101) + U16(-1) + U16(10) + U16(5) + Zero() + comments + comments,
       "CLUB.DTA is damaged at byte 2: the ion list has a Count of -1, below 0."},
      {ions + comments + U16(51) + U16(11) + U16(10) + U16(5),
       "CLUB.DTA is damaged at byte 46: the second comment list has a Count of 11, above its Limit "
       "of 10."},
      {ions + U16(51) + U16(16381) + U16(16381) + U16(5),
       "CLUB.DTA is damaged at byte 26: the first comment list has a Count of 16381, more than a "
       "list can hold "
       "(16380)."},
  };
  for (const Case& c : cases) {
    TClubReadResult result = ReadBytes(c.bytes);
    EXPECT_FALSE(result.Ok());
    EXPECT_EQ(result.Error, c.reason);
  }
  ::unlink(file.c_str());
  // With the file gone the system's reason is given, and the name in the message is the last part
  // of the path unless the caller hands over another.
  EXPECT_EQ(ReadClubFile(file).Error, "Could not open CLUB.DTA: File not found.");
  EXPECT_EQ(ReadClubFile(file, TListOrder::AsStored, "some/CLUB.DTA").Error,
            "Could not open some/CLUB.DTA: File not found.")
      << "a caller may name the file as it was given";
}

// A kind that counts how often it is built from a stream.
struct TProbe : TObject {
  // Shared by all probes and kept between reads, so the test sets it to 0 before each case.
  static inline int Built = 0;
  // Counts first and then takes two bytes from the stream, as a real record would, so a probe
  // built by mistake shows in Built even if the read fails afterwards.
  explicit TProbe(TStream& stream) {
    ++Built;
    stream.ReadU16();
  }
  void Store(TStream& /*stream*/) const {}
};

// A registered kind of object where an ion or a list belongs is refused by
// its type number before anything reads its record from the file's bytes.
TEST_F(ClubFileTest, AnotherRegisteredKindIsNeverBuiltFromTheFile) {
  // Type 500 must be registered for this test to mean anything: an unregistered number gets the
  // "unknown type number" message instead, and nothing could be built from it.
  RegisterType(StreamRecOf<TProbe>(500));
  std::string ionAsProbe = WorkedExample();
  // Byte 8 holds the type number of the first ion, after the eight bytes of the list's header;
  // byte 24, changed below, holds that of the first comment list.
  ionAsProbe.replace(8, 2, U16(500));
  std::string listAsProbe = WorkedExample();
  listAsProbe.replace(24, 2, U16(500));
  const std::pair<std::string, std::string> cases[] = {
      {ionAsProbe,
       "CLUB.DTA holds another kind of object (type 500) at byte 8, where ion 1 should be."},
      {U16(500) + WorkedExample().substr(2),
       "CLUB.DTA holds another kind of object (type 500) at byte 0, where the ion list should be."},
      {listAsProbe,
       "CLUB.DTA holds another kind of object (type 500) at byte 24, where the first comment list "
       "should be."},
  };
  for (const auto& [bytes, reason] : cases) {
    TProbe::Built = 0;
    EXPECT_EQ(ReadBytes(bytes).Error, reason);
    EXPECT_EQ(TProbe::Built, 0) << reason;
  }
}

// A folder or a FIFO named CLUB.DTA is refused at once: opening a FIFO for
// reading would wait for a writer for ever.
TEST_F(ClubFileTest, OnlyARegularFileIsRead) {
  ASSERT_EQ(::mkdir(file.c_str(), 0755), 0);
  EXPECT_EQ(ReadClubFile(file).Error, "CLUB.DTA is a folder, not a data file.");
  ASSERT_EQ(::rmdir(file.c_str()), 0);
  ASSERT_EQ(::mkfifo(file.c_str(), 0644), 0);
  EXPECT_EQ(ReadClubFile(file).Error, "CLUB.DTA is not a regular file.");
  // The check looks at what a link leads to, so a link to the FIFO is refused as well. The message
  // uses the name passed as the third argument, not the FIFO's path.
  const std::string link = dir / "LINK.DTA";
  ASSERT_EQ(::symlink(file.c_str(), link.c_str()), 0);
  EXPECT_EQ(ReadClubFile(link, TListOrder::SortForEditing, link).Error,
            link + " is not a regular file.");
}

// A link that leads nowhere, dangling or in a loop, is told as such rather
// than as a missing file.
TEST_F(ClubFileTest, ALinkThatLeadsNowhereIsSaidToBeOne) {
  // First a link to a name that doesn't exist, then a link to itself. Once the link is removed
  // too, the same path gives the plain "File not found" message.
  ASSERT_EQ(::symlink((dir / "gone").c_str(), file.c_str()), 0);
  EXPECT_EQ(ReadClubFile(file).Error, "CLUB.DTA is a link that leads nowhere.");
  ASSERT_EQ(::unlink(file.c_str()), 0);
  ASSERT_EQ(::symlink("CLUB.DTA", file.c_str()), 0);
  EXPECT_EQ(ReadClubFile(file).Error, "CLUB.DTA is a link that leads nowhere.");
  ASSERT_EQ(::unlink(file.c_str()), 0);
  EXPECT_EQ(ReadClubFile(file).Error, "Could not open CLUB.DTA: File not found.");
}

// CLUB.DTA that is a link to another folder's file is named by that file,
// whether it is read or refused; a name given by the caller stays.
TEST_F(ClubFileTest, ALinkIsNamedByTheFileItLeadsTo) {
  TTempDir other;
  // The temporary folder's path may itself run through a link, so it is resolved first; otherwise
  // it could differ from the resolved path that TClubFile reports.
  const std::string real = std::filesystem::canonical(other.Path()).string() + "/CLUB.DTA";
  WriteFileBytes(real, WorkedExample());
  ASSERT_EQ(::symlink(real.c_str(), file.c_str()), 0);
  // One TClubFile is opened several times here, and each Open replaces the shown name. An empty
  // Message() means that the opening succeeded.
  TClubFile held;
  ASSERT_EQ(held.Open(file).Message(), "");
  EXPECT_EQ(held.ShownName(), real);
  EXPECT_EQ(held.RealPath(), real);
  ASSERT_EQ(held.Open(file, "lessons").Message(), "");
  EXPECT_EQ(held.ShownName(), "lessons");

  // The link stays while its target becomes a folder, so the refusal too must name the target and
  // not the link.
  std::filesystem::remove(real);
  ASSERT_EQ(::mkdir(real.c_str(), 0755), 0);
  EXPECT_EQ(ReadClubFile(file).Error, real + " is a folder, not a data file.");

  // Not a link: the name as the folder holds it.
  ASSERT_EQ(::unlink(file.c_str()), 0);
  WriteFileBytes(file, WorkedExample());
  ASSERT_EQ(held.Open(file).Message(), "");
  EXPECT_EQ(held.ShownName(), "CLUB.DTA");
}
// A link to a file deep down: messages name it by the end of its path, so
// that what they say of it stays in view.
TEST_F(ClubFileTest, ALinkToALongPathIsNamedByItsEnd) {
  TTempDir other;
  std::string folder = std::filesystem::canonical(other.Path()).string();
  // Twelve folders of 200 letters add 12 * 201 = 2412 characters to the path, far more than a
  // message shows, while each name stays within the usual limit of 255 bytes.
  for (int i = 0; i < 12; ++i) {
    folder += "/" + std::string(200, 'd');
    ASSERT_EQ(::mkdir(folder.c_str(), 0755), 0);
  }
  const std::string real = folder + "/CLUB.DTA";
  WriteFileBytes(real, WorkedExample());
  ASSERT_EQ(::symlink(real.c_str(), file.c_str()), 0);
  TClubFile held;
  ASSERT_EQ(held.Open(file).Message(), "");
  EXPECT_EQ(held.RealPath(), real);
  const std::string& shown = held.ShownName();
  EXPECT_LE(shown.size(), 200u);
  EXPECT_TRUE(shown.starts_with("...")) << shown;
  // After the three dots the shown name must be the exact end of the real path: a shown name of
  // 200 characters holds the last 197 of it.
  EXPECT_EQ(real.substr(real.size() - (shown.size() - 3)), shown.substr(3));
}

// CLUB.DTA swapped for a link to another class's file between the look at
// the name and the opening: the messages name the file held.
TEST_F(ClubFileTest, ANameSwappedForALinkWhileOpeningIsNamedByTheFileItLeadsTo) {
  TTempDir other;
  const std::string real = std::filesystem::canonical(other.Path()).string() + "/CLUB.DTA";
  WriteFileBytes(real, WorkedExample());
  WriteFileBytes(file, WorkedExample());
  TFaultyFileSystem files;
  bool swapped = false;
  files.BeforeCall = [&](TFileCall call) {
    // The swap takes place just before the first call that resolves the path, when the name has
    // already been looked at as a regular file. The flag keeps later calls from swapping again.
    if (call != TFileCall::ResolvePath || swapped) return;
    swapped = true;
    ASSERT_EQ(::unlink(file.c_str()), 0);
    ASSERT_EQ(::symlink(real.c_str(), file.c_str()), 0);
  };
  TClubFile held(files);
  ASSERT_EQ(held.Open(file).Message(), "");
  EXPECT_EQ(held.RealPath(), real);
  // Had the name been settled by the first look, this would be "CLUB.DTA", as for a file that is
  // not a link.
  EXPECT_EQ(held.ShownName(), real);
}

// Cuts the 64-byte example to each length from 0 to 63. The reported byte must be the length
// itself, the place where the data ran out, and only length 0 counts as empty.
TEST_F(ClubFileTest, EveryTruncationOfAValidFileIsRefused) {
  const std::string example = WorkedExample();
  for (size_t length = 0; length < example.size(); ++length) {
    TClubReadResult result = ReadBytes(example.substr(0, length));
    EXPECT_FALSE(result.Ok()) << length;
    EXPECT_NE(result.Error.find(length == 0 ? "is empty"
                                            : "ends early, at byte " + std::to_string(length)),
              std::string::npos)
        << result.Error;
  }
}

// Lists of texts of every length, large enough that the file is read in
// several blocks and texts stand across the ends of blocks.
std::string ManyBlocks(size_t items) {
  std::vector<Ion> ions;
  std::vector<std::string> first, second;
  for (size_t i = 0; i < items; ++i) {
    // Room for the 20 digits of the largest 64-bit size_t and the closing null.
    char number[24];
    std::snprintf(number, sizeof number, "%05zu", i);
    ions.push_back({number + std::string(i * 37 % 251, 'n'), std::string(i * 11 % 256, 's'),
                    static_cast<int>(i % 7) - 3, static_cast<int>(i % 2)});
    first.push_back(number + std::string(i * 53 % 251, 'f'));
    second.push_back(i < 50 ? std::string() : number + std::string(i % 251, 't'));
  }
  return IonList(ions, static_cast<int>(items), 0) + StringList(first, static_cast<int>(items), 0) +
         StringList(second, static_cast<int>(items), 0);
}

TEST_F(ClubFileTest, AFileOfManyBlocksIsReadByteForByte) {
  const std::string bytes = ManyBlocks(3000);
  // Guards the test's purpose: if the block size grew past this, the file would no longer cover
  // several blocks and the test would prove little.
  ASSERT_GT(bytes.size(), 4 * text_arena::TReadSpace::kSize);
  TClubReadResult result = ReadBytes(bytes);
  ASSERT_TRUE(result.Ok()) << result.Error;
  EXPECT_TRUE(result.Data->Notice.empty()) << result.Data->Notice;
  std::string encoded;
  ASSERT_TRUE(EncodeClubFile(result.Data->Ions.get(), result.Data->FirstComments.get(),
                             result.Data->SecondComments.get(), encoded));
  // EXPECT_TRUE on a comparison, since EXPECT_EQ would print both large binary strings on a
  // failure.
  EXPECT_TRUE(encoded == bytes) << "the lists as read are the file";

  // Given back out of order, and read once more over the same memory.
  std::unique_ptr<TIon> ion = result.Data->Ions->AtDelete(1500);
  result.Data->FirstComments.reset();
  ion.reset();
  result.Data.reset();
  result = ReadBytes(bytes);
  ASSERT_TRUE(result.Ok()) << result.Error;
  // 2999 * 37 % 251 is 21, so the last name is "02999" and 21 letters; a text from the end of the
  // list shows that the second read filled the memory correctly.
  EXPECT_EQ(StrOf(result.Data->Ions->At(2999)->Name.get()),
            "02999" + std::string(2999 * 37 % 251, 'n'));
}

TEST_F(ClubFileTest, AFileCutNearTheEndOfABlockIsRefused) {
  const std::string bytes = ManyBlocks(3000);
  const size_t block = text_arena::TReadSpace::kSize;
  // Lengths from 300 bytes before the end of the first block to almost 300 after it, in steps of
  // 7, so the cut falls both inside the first block and shortly into the second.
  for (size_t length = block - 300; length < block + 300; length += 7) {
    TClubReadResult result = ReadBytes(bytes.substr(0, length));
    EXPECT_FALSE(result.Ok()) << length;
    EXPECT_NE(result.Error.find("ends early, at byte " + std::to_string(length)), std::string::npos)
        << result.Error;
  }
}

TEST_F(ClubFileTest, ASaveOfLessKeepsTheLengthAndReadsBackAsSaved) {
  TClubReadResult result = ReadBytes(WorkedExample());
  ASSERT_TRUE(result.Ok());
  TClubData& data = *result.Data;
  // Emptying the first list saves 11 bytes and "Again!" adds 7 to the second, so the new lists
  // take 24 + 9 + 27 = 60 of the file's 64 bytes.
  data.FirstComments->AtDelete(0);
  ASSERT_TRUE(data.SecondComments->Insert(NewStr("Again!")).Added());
  TClubSaveResult saved =
      WriteClubFile(file, data.Ions.get(), data.FirstComments.get(), data.SecondComments.get());
  ASSERT_TRUE(saved.Ok()) << saved.Error;
  const std::string bytes = ReadFileBytes(file);
  EXPECT_EQ(bytes.size(), 64u) << "the file is never shortened";
  const std::string expected =
      IonList({{"Sodium", "Na", 1, 1}}) + StringList({}) + StringList({"Again!", "Try again."});
  EXPECT_EQ(bytes.substr(0, expected.size()), expected);
  // The last four bytes are still those of the old file. The reader stops after the third list and
  // reports them as trailing bytes, so they do no harm to the lists read back.
  EXPECT_EQ(bytes.substr(expected.size()), WorkedExample().substr(expected.size()));

  TClubReadResult again = ReadClubFile(file);
  ASSERT_TRUE(again.Ok()) << again.Error;
  EXPECT_EQ(again.Data->FirstComments->Count(), 0);
  EXPECT_EQ(Texts(*again.Data->SecondComments), (std::vector<std::string>{"Again!", "Try again."}));
  EXPECT_EQ(again.Data->TrailingBytes, static_cast<int64_t>(64 - expected.size()));
}

TEST_F(ClubFileTest, AnAbsentListIsWrittenAsNoObject) {
  std::string bytes;
  // A null list becomes the type number 0 in two bytes, which makes six for three lists.
  // ReadClubFile refuses such a 0 where a list should be, so this encodes but is not a file that
  // can be read.
  ASSERT_TRUE(EncodeClubFile(nullptr, nullptr, nullptr, bytes));
  EXPECT_EQ(bytes, std::string(6, '\0'));
}

// Runs one save for each place where it can fail and checks that the file still holds the old
// example byte for byte. The added ion makes the new image differ from the old bytes, so a save
// that got through in part would show.
TEST_F(ClubFileTest, FailedSavesLeaveTheOldBytesAndSayWhy) {
  TClubReadResult result = ReadBytes(WorkedExample());
  ASSERT_TRUE(result.Ok());
  TClubData& data = *result.Data;
  ASSERT_TRUE(data.Ions->Insert(std::make_unique<TIon>("Chloride", "Cl", 1, false)).Added());
  std::string image;
  ASSERT_TRUE(
      EncodeClubFile(data.Ions.get(), data.FirstComments.get(), data.SecondComments.get(), image));

  struct Case {
    std::string name;
    TFileFaults faults;
  };
  std::vector<Case> cases;
  // In place, the journal goes to the state folder.
  TTempDir state;
  ::setenv("XDG_STATE_HOME", state.Path().c_str(), 1);
  // The first pass lets the save create a file beside CLUB.DTA; the second refuses that with
  // EACCES, which makes it write in place. The refusal holds for this folder only, so the journal
  // can still be created in the state folder.
  for (int inPlace = 0; inPlace < 2; ++inPlace) {
    const int create = inPlace ? EACCES : 0;  // the directory refuses new files
    const std::string in = dir.Path();
    // The image has 64 + 17 = 81 bytes with Chloride added, so each pass tries a write failure
    // after 0 to 80 bytes.
    for (int64_t k = 0; k < static_cast<int64_t>(image.size()); ++k) {
      cases.push_back({"write fails after " + std::to_string(k),
                       {.FailWriteAfter = k, .FailCreate = create, .FailCreateIn = in}});
    }
    cases.push_back({"disk full", {.DiskFull = true, .FailCreate = create, .FailCreateIn = in}});
    cases.push_back({"fsync fails", {.FailFsync = EIO, .FailCreate = create, .FailCreateIn = in}});
  }
  // Only with a new file beside the old one is there a rename to fail, so this case leaves
  // creation allowed.
  cases.push_back({"rename fails", {.FailRename = EIO}});
  for (const Case& c : cases) {
    WriteFileBytes(file, WorkedExample());
    // The lambda ends the life of the file and the faulty file system before the bytes are
    // compared, so what their destructors do is covered too. It returns a value, so it uses
    // EXPECT: the ASSERT macros need a function that returns void.
    TClubSaveResult saved = [&] {
      TFaultyFileSystem faults(c.faults);
      TClubFile held(faults);
      EXPECT_EQ(held.Open(file).Message(), "");
      return held.Save(data.Ions.get(), data.FirstComments.get(), data.SecondComments.get());
    }();
    EXPECT_FALSE(saved.Ok()) << c.name;
    EXPECT_EQ(ReadFileBytes(file), WorkedExample()) << c.name;
  }

  WriteFileBytes(file, WorkedExample());
  {
    TFaultyFileSystem faults({.DiskFull = true});
    TClubFile held(faults);
    EXPECT_EQ(held.Open(file).Message(), "");
    TClubSaveResult saved =
        held.Save(data.Ions.get(), data.FirstComments.get(), data.SecondComments.get());
    // The message gives the reason and also says that the old file is intact, which the loop above
    // has checked for each failure.
    EXPECT_EQ(saved.Error,
              "Could not save CLUB.DTA: No space left on device. The file on disk is unchanged.");
  }
  ::unlink(file.c_str());
  // A save replaces a file that exists and doesn't bring back one that was deleted; the access
  // check below makes sure that none was created on the way.
  TClubSaveResult saved =
      WriteClubFile(file, data.Ions.get(), data.FirstComments.get(), data.SecondComments.get());
  EXPECT_EQ(saved.Error,
            "Could not save CLUB.DTA: The file no longer exists, and a save does not create it.");
  EXPECT_NE(::access(file.c_str(), F_OK), 0);
  // XDG_STATE_HOME was set for the whole process, so the change would outlast this test and reach
  // those that run after it.
  RestoreTestStateHome();
}

}  // namespace
