// TResourceFile: objects by exact key, a fresh object per Get, and files that
// are not resource files of ours.
#include "tv/objects/resource_file.h"

#include <gtest/gtest.h>

#include "tests/dos/temp_dir.h"
#include "tv/objects/buf_stream.h"
#include "tv/objects/memory_stream.h"
#include "tv/objects/register_objects.h"
#include "tv/objects/string_collection.h"

namespace {

// Returns null when the list does not take a text as added. Put refuses a null object, so a list
// that could not be built fails the ASSERT_TRUE in SetUp instead of being stored short.
std::unique_ptr<TStringCollection> ListOf(std::initializer_list<const char*> texts) {
  auto list = std::make_unique<TStringCollection>(10, 5);
  for (const char* text : texts) {
    if (!list->Insert(NewStr(text)).Added()) return nullptr;
  }
  return list;
}

// Gives "" for a null object, another type or an empty list, so a failed Get shows as a text
// mismatch rather than a crash. The text is copied, as callers pass objects that live only to the
// end of the expression.
std::string FirstText(const TObject* object) {
  auto* list = dynamic_cast<const TStringCollection*>(object);
  return list && list->Count() > 0 ? std::string(StrOf(list->At(0))) : "";
}

class ResourceFileTest : public ::testing::Test {
 protected:
  // The registry is shared by the whole process, so it is emptied before the types are registered.
  // The writing TResourceFile is a local: it and its stream are gone before a test opens the file
  // again.
  void SetUp() override {
    ResetStreamRegistry();
    RegisterObjects();
    file = dir / "ED.REZ";
    TResourceFile rez(std::make_unique<TBufStream>(RealFileSystem(), file, stCreate, 1024));
    ASSERT_TRUE(rez.Put(ListOf({"menu"}).get(), "MyMenuBar"));
    ASSERT_TRUE(rez.Put(ListOf({"status"}).get(), "MyStatLine"));
    ASSERT_TRUE(rez.Put(ListOf({"old greeting"}).get(), "EdGreetBox"));
    ASSERT_TRUE(rez.Put(ListOf({"greeting"}).get(), "EdGreetBox"));  // replaces the first
  }
  void TearDown() override { ResetStreamRegistry(); }

  std::unique_ptr<TResourceFile> Open() {
    return std::make_unique<TResourceFile>(
        std::make_unique<TBufStream>(RealFileSystem(), file, stOpen, 1024));
  }

  TTempDir dir;
  std::string file;
};

TEST_F(ResourceFileTest, GetFindsExactKeysOnly) {
  std::unique_ptr<TResourceFile> rez = Open();
  EXPECT_EQ(rez->Stream().Status, stOk);
  // Four Puts under three different keys leave three entries.
  ASSERT_EQ(rez->Count(), 3);
  // Stored after the two "My" keys, yet first: entries stand in key order, not in the order of the
  // Puts.
  EXPECT_EQ(rez->KeyAt(0), "EdGreetBox");
  EXPECT_EQ(FirstText(rez->Get("MyMenuBar").get()), "menu");
  EXPECT_EQ(FirstText(rez->Get("MyStatLine").get()), "status");
  EXPECT_EQ(FirstText(rez->Get("EdGreetBox").get()), "greeting");
  for (const char* missing :
       {"mymenubar", "MYMENUBAR", "MyMenuBar ", "MyMenu", "", "HelpPlayBox"}) {
    EXPECT_EQ(rez->Get(missing), nullptr) << missing;
  }
}

TEST_F(ResourceFileTest, EachGetReadsANewObject) {
  std::unique_ptr<TResourceFile> rez = Open();
  std::unique_ptr<TObject> first = rez->Get("MyMenuBar");
  std::unique_ptr<TObject> second = rez->Get("MyMenuBar");
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  // Both objects are still alive here, so differing addresses do prove two objects; a freed one
  // could lend its address to the next.
  EXPECT_NE(first.get(), second.get());
  EXPECT_EQ(FirstText(second.get()), "menu");
}

TEST_F(ResourceFileTest, ReadingLeavesTheFileUntouched) {
  const std::string before = ReadFileBytes(file);
  {
    // The inner block closes the file before it is read back, so bytes written on closing would
    // show too.
    std::unique_ptr<TResourceFile> rez = Open();
    (void)rez->Get("MyStatLine");
  }
  EXPECT_EQ(ReadFileBytes(file), before);
}

TEST_F(ResourceFileTest, PutRefusesWhatItCannotStore) {
  TResourceFile rez(std::make_unique<TMemoryStream>());
  TCollection unregisteredKind(1, 1);
  ResetStreamRegistry();
  // From here only TStringCollection has a stream record, which is why the plain TCollection is
  // refused.
  RegisterType(StreamRecOf<TStringCollection>(51));
  EXPECT_FALSE(rez.Put(&unregisteredKind, "Plain"));
  EXPECT_FALSE(rez.Put(ListOf({"x"}).get(), ""));
  // A key is stored behind a single length byte, so 256 characters are one too many.
  EXPECT_FALSE(rez.Put(ListOf({"x"}).get(), std::string(256, 'k')));
  EXPECT_FALSE(rez.Put(nullptr, "None"));
  EXPECT_EQ(rez.Count(), 0);
}

TEST_F(ResourceFileTest, FilesThatAreNotOursGiveAnEmptyIndex) {
  const std::string good = ReadFileBytes(file);
  // Low byte first: u32(10) gives 0A 00 00 00.
  auto u32 = [](uint32_t v) {
    return std::string{static_cast<char>(v), static_cast<char>(v >> 8), static_cast<char>(v >> 16),
                       static_cast<char>(v >> 24)};
  };
  // Six bytes, followed by the four-byte position of the index. An index right behind them
  // therefore starts at 10, while 3 falls inside the header.
  const std::string header = std::string("CREZ") + '\x01' + '\0';
  const std::string cases[] = {
      "",
      "random bytes that mean nothing at all",
      header + u32(0x7FFFFFF0) + "padding",                  // index past the end
      header + u32(3) + "0000",                              // index inside the header
      header + u32(10) + u32(0xFFFFFFFF) + "a few entries",  // absurd count
      header + u32(10) + u32(1) + "\x03Key" + u32(9999),     // entry past the index
      good.substr(0, good.size() - 3),                       // truncated index
      std::string("CREZ") + '\x02' + '\0' + good.substr(6),  // another version
  };
  for (const std::string& bytes : cases) {
    WriteFileBytes(file, bytes);
    std::unique_ptr<TResourceFile> rez = Open();
    EXPECT_EQ(rez->Count(), 0) << bytes.size();
    EXPECT_EQ(rez->Get("MyMenuBar"), nullptr);
    // Bad contents show only as an empty index; the stream status tells of the opening itself.
    EXPECT_EQ(rez->Stream().Status, stOk) << "the file did open";
  }
}

TEST_F(ResourceFileTest, ADamagedObjectYieldsNothingAndSparesTheOthers) {
  // Find the object of the first key and spoil its type number.
  std::string bytes = ReadFileBytes(file);
  // The length 4 is spelled out because the pattern holds zero bytes, which would otherwise end
  // it. 0x33 is 51, the type number, low byte first.
  const size_t at = bytes.find(std::string("\x33\x00\x01\x00", 4));
  ASSERT_NE(at, std::string::npos);
  bytes[at] = '\x77';
  WriteFileBytes(file, bytes);
  std::unique_ptr<TResourceFile> rez = Open();
  int found = 0;
  for (const char* key : {"MyMenuBar", "MyStatLine", "EdGreetBox"})
    found += rez->Get(key) != nullptr;
  // One object is lost and the index still leads to the other two.
  EXPECT_EQ(found, 2);
}

TEST_F(ResourceFileTest, AMissingFileShowsInTheStreamStatus) {
  TResourceFile rez(std::make_unique<TBufStream>(RealFileSystem(), dir / "NONE.REZ", stOpen, 1024));
  EXPECT_EQ(rez.Stream().Status, stInitError);
  EXPECT_EQ(rez.Get("MyMenuBar"), nullptr);
}

}  // namespace
