// Collections: ordering, sorted insertion and search, growth, and the stream
// records of the framework's lists.
#include "tv/objects/collection.h"

#include <gtest/gtest.h>

#include "tv/objects/memory_stream.h"
#include "tv/objects/register_objects.h"
#include "tv/objects/str_collection.h"
#include "tv/objects/string_collection.h"

namespace {

// Checks the lists first in memory and then through their stream records. Insert takes over an
// owned string, while At lends a plain pointer, which the tests keep to tell equal strings apart
// by identity. Records are written out byte by byte: a type number, then count, limit and growth
// step as words with the low byte first, then the items, and for a string list the Duplicates byte
// at the end. The stream tests need the list types registered before a record can be turned into
// an object, so their fixture does that for each test.
std::string Bytes(std::initializer_list<int> values) {
  std::string bytes;
  for (int value : values) bytes.push_back(static_cast<char>(value));
  return bytes;
}

// An absent string is a null pointer in the list; StrOf turns it into empty text, so both look
// alike here. Tests that care also look at the pointer.
std::vector<std::string> Texts(const TStringCollection& list) {
  std::vector<std::string> texts;
  for (int i = 0; i < list.Count(); ++i) texts.emplace_back(StrOf(list.At(i)));
  return texts;
}

int Sign(int value) {
  // Reduces a difference of any size to -1, 0 or 1: for -2 it is 0 - 1.
  return (value > 0) - (value < 0);
}

TEST(StringOrderTest, BytesThenLength) {
  struct Case {
    std::string a, b;
    int sign;
  };
  // The byte 0x80 has to count as 128, above the 122 of z. Compared as a signed character it would
  // be negative and sort first.
  const Case cases[] = {
      {"S", "SO4", -1},                              // a prefix comes first
      {"Zinc", "calcium", -1},                       // capitals before small letters
      {"Na\x80", "Naz", 1},                          // a byte above 127 after plain ASCII
      {"", "A", -1},                                 // the empty name first
      {"Iron", "Iron", 0},     {"iron", "Iron", 1},  // no case folding
  };
  TStringCollection list(10, 5);
  for (const Case& c : cases) {
    PString a = NewStr(c.a), b = NewStr(c.b);
    EXPECT_EQ(Sign(list.Compare(StrOf(a.get()), StrOf(b.get()))), c.sign) << c.a << " / " << c.b;
    // Swapping the two must flip the sign, or a search would depend on which side the key stands.
    EXPECT_EQ(Sign(list.Compare(StrOf(b.get()), StrOf(a.get()))), -c.sign) << c.a << " / " << c.b;
  }
  PString a = NewStr("A"), c = NewStr("C"), ab = NewStr("AB");
  // A is 65 and C is 67, so the result is -2 and not merely some negative number.
  EXPECT_EQ(list.Compare(StrOf(a.get()), StrOf(c.get())), -2)
      << "the difference of the deciding bytes";
  EXPECT_EQ(list.Compare(StrOf(ab.get()), StrOf(a.get())), 1) << "the difference of the lengths";
}

TEST(StringCollectionTest, InsertKeepsKeyOrderAndRefusesAKeyPresent) {
  TStringCollection list(10, 5);
  for (const char* name : {"Sodium", "Calcium", "Zinc", "Aluminium"}) {
    EXPECT_TRUE(list.Insert(NewStr(name)).Added());
  }
  EXPECT_EQ(Texts(list), (std::vector<std::string>{"Aluminium", "Calcium", "Sodium", "Zinc"}));

  const TStr* present = list.At(2);
  PString copy = NewStr("Sodium");
  // Has to come before the insertion, which takes the string away from this pointer.
  EXPECT_EQ(list.IndexOf(copy.get()), 2) << "without duplicates, an equal key is found";
  TInsertResult result = list.Insert(std::move(copy));
  EXPECT_EQ(result.Outcome, TInsertOutcome::KeyPresent);
  // On a refusal the index names the item already there.
  EXPECT_EQ(result.Index, 2);
  EXPECT_TRUE(result.Message().empty());
  EXPECT_EQ(list.Count(), 4);
  // The same pointer as before: the refused string has not replaced the stored one.
  EXPECT_EQ(list.At(2), present);

  // Starts at a value that is no position, so the 2 below must come from the search. Iron belongs
  // between Calcium at 1 and Sodium at 2.
  int index = -1;
  PString missing = NewStr("Iron");
  EXPECT_FALSE(list.Search(StrOf(missing.get()), index));
  EXPECT_EQ(index, 2) << "where the key would be inserted";
}

TEST(StringCollectionTest, WithDuplicatesAnEqualKeyGoesInFrontAndIndexOfMeansIdentity) {
  TStringCollection list(10, 5);
  // Set before the first insertion; otherwise the second equal string would be refused.
  list.Duplicates = 1;
  ASSERT_TRUE(list.Insert(NewStr("Well done!")).Added());
  PString second = NewStr("Well done!");
  // The address is taken before the move, after which the owning pointer is empty.
  const TStr* secondPtr = second.get();
  const TStr* firstPtr = list.At(0);
  ASSERT_TRUE(list.Insert(std::move(second)).Added());
  ASSERT_TRUE(list.Insert(NewStr("Bravo")).Added());
  ASSERT_EQ(list.Count(), 3);
  // The second string went in front of the first, and Bravo then moved both back by one, to 1 and
  // 2.
  EXPECT_EQ(list.At(1), secondPtr);
  EXPECT_EQ(list.At(2), firstPtr);
  EXPECT_EQ(list.IndexOf(firstPtr), 2);
  EXPECT_EQ(list.IndexOf(secondPtr), 1);
  PString stranger = NewStr("Well done!");
  EXPECT_EQ(list.IndexOf(stranger.get()), -1) << "an equal but other string is not in the list";
}

TEST(StringCollectionTest, AbsentStringsAreEmptyStrings) {
  TStringCollection list(10, 5);
  ASSERT_TRUE(list.Insert(NewStr("B")).Added());
  ASSERT_TRUE(list.Insert(nullptr).Added());
  EXPECT_EQ(list.At(0), nullptr) << "the empty string sorts first";
  EXPECT_EQ(list.IndexOf(nullptr), 0);
  // An absent string and an empty one have the same key, so the second counts as present.
  EXPECT_EQ(list.Insert(NewStr("")).Outcome, TInsertOutcome::KeyPresent);
}

TEST(CollectionGrowthTest, GrowsByDeltaNeverShrinksAndReportsAFullList) {
  struct Case {
    int16_t limit, delta;
    int items;  // inserted before the one under test
    bool added;
    int16_t limitAfter;
  };
  // Each list is full when the tested item arrives. A limit of 60 with a step of 10 becomes 70, a
  // step of zero or less leaves the list full, and 16375 + 10 = 16385 is cut to 16380.
  const Case cases[] = {
      {60, 10, 60, true, 70},           {2, 0, 2, false, 2}, {2, -4, 2, false, 2},
      {16375, 10, 16375, true, 16380},  // capped
      {16380, 10, 16380, false, 16380},
  };
  for (const Case& c : cases) {
    TCollection list(c.limit, c.delta);
    // Null items are accepted any number of times here, so a list can be filled to its limit
    // without creating objects.
    for (int i = 0; i < c.items; ++i) ASSERT_TRUE(list.Insert(nullptr).Added());
    TInsertResult result = list.Insert(nullptr);
    EXPECT_EQ(result.Added(), c.added) << c.limit << "/" << c.delta;
    EXPECT_EQ(list.Limit, c.limitAfter) << c.limit << "/" << c.delta;
    if (!c.added) {
      EXPECT_EQ(result.Outcome, TInsertOutcome::ListFull);
      EXPECT_EQ(result.Message(), "The list is full.");
      EXPECT_EQ(list.Count(), c.items);
    }
  }
  // The fourth name exceeds the limit of 3 and raises it by the step to 4.
  TStringCollection names(3, 1);
  for (const char* name : {"a", "b", "c", "d"}) ASSERT_TRUE(names.Insert(NewStr(name)).Added());
  // AtDelete hands the removed item to the caller. Here it lives just long enough to be compared,
  // and the next call removes b.
  EXPECT_EQ(names.AtDelete(0)->View(), "a");
  names.AtDelete(0);
  EXPECT_EQ(names.Limit, 4) << "deleting leaves the capacity as it was";
  EXPECT_EQ(Texts(names), (std::vector<std::string>{"c", "d"}));
}

TEST(CollectionChangesTest, CountsWhatChangesTheItemsAndNothingElse) {
  // Room for two and no growth, so that the third string below is refused for lack of space.
  TStringCollection list(2, 0);
  uint64_t seen = list.Changes();
  // Tells whether the counter moved since the last call and remembers the new value, so each step
  // must be followed by its own call.
  auto changed = [&] {
    const bool moved = list.Changes() != seen;
    seen = list.Changes();
    return moved;
  };
  ASSERT_TRUE(list.Insert(NewStr("b")).Added());
  EXPECT_TRUE(changed()) << "an insertion";
  ASSERT_FALSE(list.Insert(NewStr("b")).Added());
  EXPECT_FALSE(changed()) << "a key already present";
  // Placed by index behind b, which breaks the order on purpose and gives the sort below something
  // to move.
  ASSERT_TRUE(list.AtInsert(1, NewStr("a")).Added());
  EXPECT_TRUE(changed());
  ASSERT_FALSE(list.Insert(NewStr("c")).Added());
  EXPECT_FALSE(changed()) << "a full list";
  int index = 0;
  EXPECT_TRUE(list.Search(StrOf(list.At(0)), index));
  EXPECT_FALSE(changed()) << "a search";
  EXPECT_TRUE(list.SortStable());
  EXPECT_TRUE(changed()) << "a sort that moved items";
  EXPECT_FALSE(list.SortStable());
  EXPECT_FALSE(changed()) << "a sort that moved none";
  (void)list.AtDelete(0);
  EXPECT_TRUE(changed()) << "a deletion";
  // The list cannot see an edit inside an item, so whoever makes one has to report it.
  list.NoteChange();
  EXPECT_TRUE(changed()) << "a change in place, noted";
  list.FreeAll();
  EXPECT_TRUE(changed());
}

class CollectionStreamTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Clears whatever is registered first, so that the types found later are those of
    // RegisterObjects alone.
    ResetStreamRegistry();
    RegisterObjects();
  }
  void TearDown() override { ResetStreamRegistry(); }
};

TEST_F(CollectionStreamTest, RegisterObjectsRegistersExactlyTheThreeLists) {
  EXPECT_NE(FindStreamRec(50), nullptr);
  EXPECT_NE(FindStreamRec(51), nullptr);
  EXPECT_NE(FindStreamRec(69), nullptr);
  // The same record must also be found by C++ type, as storing starts from an object and not from
  // a number.
  EXPECT_EQ(FindStreamRec(typeid(TStringCollection))->ObjType, 51);
  int registered = 0;
  // The counter is wider than the 16-bit type number: a 16-bit one would wrap to 0 after 0xFFFF
  // and never end the loop.
  for (int number = 0; number <= 0xFFFF; ++number) {
    registered += FindStreamRec(static_cast<uint16_t>(number)) != nullptr;
  }
  EXPECT_EQ(registered, 3);
}

TEST_F(CollectionStreamTest, StoredListKeepsOrderCountsAndFlagByteForByte) {
  // Unsorted items, an empty item, Limit 7, Delta -1 and a Duplicates byte of 2.
  const std::string record = Bytes({0x33, 0, 3, 0, 7, 0, 0xFF, 0xFF, 2, 'z', 'z', 0, 1, 'a', 2});
  TMemoryStream in(record);
  std::unique_ptr<TStringCollection> list = in.GetAs<TStringCollection>();
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(in.Status, stOk);
  // The record must be used up exactly, or an object stored behind it would be read from the wrong
  // place.
  EXPECT_EQ(in.GetPos(), static_cast<int64_t>(record.size()));
  EXPECT_EQ(Texts(*list), (std::vector<std::string>{"zz", "", "a"}));
  EXPECT_EQ(list->At(1), nullptr);
  EXPECT_EQ(list->Limit, 7);
  EXPECT_EQ(list->Delta, -1);
  // The byte is kept as 2 and not turned into 1; otherwise the stored record could not match
  // below.
  EXPECT_EQ(list->Duplicates, 2);

  TMemoryStream out;
  out.Put(list.get());
  EXPECT_EQ(out.Bytes(), record);
}

TEST_F(CollectionStreamTest, InsertIntoAListReadUnsortedFollowsTheHalvingSearch) {
  // "D", "A" as stored: the search meets "D" first, so a second "D" is
  // refused and "B" goes to the front, though the last item is smaller.
  TMemoryStream in(Bytes({0x33, 0, 2, 0, 10, 0, 5, 0, 1, 'D', 1, 'A', 0}));
  std::unique_ptr<TStringCollection> list = in.GetAs<TStringCollection>();
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->Insert(NewStr("D")).Outcome, TInsertOutcome::KeyPresent);
  // The search compares B with D at index 0, finds it smaller and has nothing left in front, so it
  // never sees the A behind.
  EXPECT_TRUE(list->Insert(NewStr("B")).Added());
  EXPECT_EQ(Texts(*list), (std::vector<std::string>{"B", "D", "A"}));
}

TEST_F(CollectionStreamTest, LimitAboveTheMaximumIsTakenAsTheMaximum) {
  TMemoryStream in(Bytes({0x33, 0, 0, 0, 0xFF, 0x7F, 5, 0, 0}));
  std::unique_ptr<TStringCollection> list = in.GetAs<TStringCollection>();
  ASSERT_NE(list, nullptr);
  // A limit that is too high is lowered without an error, here from 32767; only counts that do not
  // fit are refused.
  EXPECT_EQ(in.Status, stOk);
  EXPECT_EQ(list->Limit, MaxCollectionSize);
}

TEST_F(CollectionStreamTest, CountsThatDoNotFitPlaceNoItem) {
  struct Case {
    int16_t count, limit;
  };
  // In turn: a negative count, one above its limit, a negative limit with no items, and two counts
  // above the maximum of 16380, the last of them well within its stored limit.
  const Case cases[] = {{-1, 10}, {11, 10}, {0, -1}, {16381, 16381}, {20000, 0x7FFF}};
  for (const Case& c : cases) {
    TMemoryStream in;
    in.WriteU16(51);
    in.WriteI16(c.count);
    in.WriteI16(c.limit);
    in.WriteI16(5);
    // Real items follow the bad count, so a loader that ignored the check would place some of
    // them.
    for (int i = 0; i < 3; ++i) in.WriteStr("abc");
    in.WriteU8(0);
    // Writing left the position at the end; reading has to start at the type number.
    in.Seek(0);
    std::unique_ptr<TStringCollection> list = in.GetAs<TStringCollection>();
    // A bad count still gives an object, left empty, and the stream status and LoadFault tell what
    // happened.
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->Count(), 0) << c.count << "/" << c.limit;
    EXPECT_EQ(in.Status, stReadError);
    EXPECT_EQ(list->LoadFault.Kind, TLoadFault::TKind::CountOutOfRange);
    // Position 2 is where the count stands, right behind the two-byte type number.
    EXPECT_EQ(list->LoadFault.Position, 2);
    EXPECT_EQ(list->LoadFault.Count, c.count);
    EXPECT_EQ(list->LoadFault.Limit, c.limit);
  }
}

TEST_F(CollectionStreamTest, ATruncatedListKeepsOnlyWholeItems) {
  TMemoryStream in(Bytes({0x33, 0, 3, 0, 10, 0, 5, 0, 1, 'a', 5, 'b'}));
  std::unique_ptr<TStringCollection> list = in.GetAs<TStringCollection>();
  ASSERT_NE(list, nullptr);
  // The second string promises five characters and the record ends after one. The part that was
  // read is dropped, not kept as a shorter item.
  EXPECT_EQ(in.Status, stReadError);
  EXPECT_EQ(Texts(*list), (std::vector<std::string>{"a"}));
}

TEST_F(CollectionStreamTest, PlainCollectionHoldsObjectsAndAbsentItems) {
  TCollection inner(2, 2);
  ASSERT_TRUE(inner.Insert(nullptr).Added());
  TCollection outer(4, 0);
  auto strings = std::make_unique<TStrCollection>(1, 1);
  // 300 characters are more than the 255 a single length byte can count.
  ASSERT_TRUE(strings->Insert(TLongStr::Make(std::string(300, 'L'))).Added());
  ASSERT_TRUE(outer.Insert(std::move(strings)).Added());
  ASSERT_TRUE(outer.Insert(nullptr).Added());

  TMemoryStream stream;
  stream.Put(&outer);
  // Type 50, count 2, limit 4 and step 0; then the first item begins with a type number of its
  // own, 69, by which the loader knows what to create.
  EXPECT_EQ(stream.Bytes().substr(0, 10), Bytes({50, 0, 2, 0, 4, 0, 0, 0, 69, 0}));
  stream.Seek(0);
  std::unique_ptr<TCollection> read = stream.GetAs<TCollection>();
  ASSERT_NE(read, nullptr);
  EXPECT_EQ(stream.Status, stOk);
  ASSERT_EQ(read->Count(), 2);
  // The list stores its items as plain objects, so the cast shows that the item came back with its
  // own type.
  auto* texts = dynamic_cast<TStrCollection*>(read->At(0));
  ASSERT_NE(texts, nullptr);
  EXPECT_EQ(StrOf(texts->At(0)), std::string(300, 'L'));
  EXPECT_EQ(read->At(1), nullptr);
  EXPECT_EQ(read->IndexOf(texts), 0);
}

TEST_F(CollectionStreamTest, SortStableOrdersEqualKeysAsTheyCame) {
  TMemoryStream record(Bytes({0x33, 0, 3, 0, 10, 0, 1, 0, 1, 'b', 1, 'a', 1, 'b', 1}));
  std::unique_ptr<TStringCollection> list = record.GetAs<TStringCollection>();
  ASSERT_NE(list, nullptr);
  // The pointers are kept from before the sort, since the two strings are equal in text and only
  // their addresses show which came first.
  const TStr* firstB = list->At(0);
  const TStr* secondB = list->At(2);
  EXPECT_TRUE(list->SortStable());
  EXPECT_EQ(Texts(*list), (std::vector<std::string>{"a", "b", "b"}));
  EXPECT_EQ(list->At(1), firstB);
  EXPECT_EQ(list->At(2), secondB);
  EXPECT_FALSE(list->SortStable()) << "nothing moves the second time";
}

// The order found while reading, or by a sort, is remembered until the list
// changes; a change is looked at afresh.
TEST_F(CollectionStreamTest, TheOrderIsKnownUntilTheListChanges) {
  TMemoryStream inOrder(Bytes({0x33, 0, 3, 0, 10, 0, 1, 0, 1, 'a', 1, 'b', 1, 'b', 0}));
  std::unique_ptr<TStringCollection> list = inOrder.GetAs<TStringCollection>();
  ASSERT_NE(list, nullptr);
  // Two equal neighbours count as sorted, even with the Duplicates byte at 0.
  EXPECT_TRUE(list->IsSorted());
  EXPECT_FALSE(list->SortStable());
  // AtInsert puts the item where it is told, without looking at the order.
  ASSERT_TRUE(list->AtInsert(0, NewStr("z")).Added());
  EXPECT_FALSE(list->IsSorted()) << "an item put out of order";
  EXPECT_TRUE(list->SortStable());
  EXPECT_EQ(Texts(*list), (std::vector<std::string>{"a", "b", "b", "z"}));
  EXPECT_TRUE(list->IsSorted());

  TMemoryStream outOfOrder(Bytes({0x33, 0, 2, 0, 10, 0, 1, 0, 1, 'b', 1, 'a', 0}));
  // The assignment destroys the first list, so no pointer into it may be used from here on.
  list = outOfOrder.GetAs<TStringCollection>();
  ASSERT_NE(list, nullptr);
  EXPECT_FALSE(list->IsSorted());
  (void)list->AtDelete(0);
  // One item is left, and a single item is always in order.
  EXPECT_TRUE(list->IsSorted()) << "looked at afresh after the change";
}

}  // namespace
