// The club records: TIon, TIonCollection, TByteObject and their registration.
#include <gtest/gtest.h>

#include "data/byte_object.h"
#include "data/ion.h"
#include "data/ion_collection.h"
#include "tests/data/club_bytes.h"
#include "tests/data/club_types_test.h"
#include "tv/objects/memory_stream.h"

namespace {

using namespace club_bytes;

using ClubRecordsTest = ClubTypesTest;

// Puts records into a TMemoryStream and gets them back, comparing the bytes with the images from
// club_bytes. The test bodies register nothing themselves, so looking up a kind, storing it and
// building it depend on the registration being in place before they run. The remaining tests cover
// how the ion list orders and refuses ions, and what it records when an item is not an ion.
TEST_F(ClubRecordsTest, RegistersTheThreeKindsUnderTheirNumbers) {
  EXPECT_EQ(FindStreamRec(typeid(TIon))->ObjType, 100);
  EXPECT_EQ(FindStreamRec(typeid(TIonCollection))->ObjType, 101);
  EXPECT_EQ(FindStreamRec(typeid(TByteObject))->ObjType, 102);
}

TEST_F(ClubRecordsTest, IonRecordsKeepEveryValueTheFileHolds) {
  struct Case {
    Ion ion;
  };
  const Case cases[] = {
      {{"Sodium", "Na", 1, 1}},
      {{"Sulfate", "SO4", -2, 0}},
      {{"", "", -32768, 7}},  // absent strings, a flag byte other than 0 or 1
      {{std::string(255, 'N'), std::string(255, 'S'), 32767, 255}},
  };
  for (const Case& c : cases) {
    const std::string bytes = IonObject(c.ion);
    // The fixed 7 bytes are the type number (2), two length bytes, the valence (2) and the flag
    // (1).
    EXPECT_EQ(bytes.size(), 7 + c.ion.name.size() + c.ion.symbol.size());
    TMemoryStream in(bytes);
    std::unique_ptr<TIon> ion = in.GetAs<TIon>();
    ASSERT_NE(ion, nullptr);
    EXPECT_EQ(StrOf(ion->Name.get()), c.ion.name);
    EXPECT_EQ(StrOf(ion->Symbol.get()), c.ion.symbol);
    // An empty text in the file becomes a null pointer in memory and is written again as a single
    // zero length byte, so the round trip loses nothing.
    EXPECT_EQ(ion->Name == nullptr, c.ion.name.empty());
    EXPECT_EQ(ion->Valence, c.ion.valence);
    EXPECT_EQ(ion->Flag, c.ion.flag);
    TMemoryStream out;
    out.Put(ion.get());
    EXPECT_EQ(out.Bytes(), bytes);
  }
  TIon made("Calcium", "Ca", 2, true);
  TMemoryStream out;
  out.Put(&made);
  EXPECT_EQ(out.Bytes(), IonObject({"Calcium", "Ca", 2, 1}));
}

TEST_F(ClubRecordsTest, ByteObjectIsOneByte) {
  TByteObject object(0xA5);
  TMemoryStream out;
  out.Put(&object);
  EXPECT_EQ(out.Bytes(), U16(102) + "\xA5");
  // Put leaves the position behind the record, so the stream goes back to the start before reading
  // it.
  out.Seek(0);
  EXPECT_EQ(out.GetAs<TByteObject>()->Value, 0xA5);
}

TEST_F(ClubRecordsTest, IonListComparesByNameExactlyMinusOneZeroOrOne) {
  TIonCollection ions(10, 5);
  const PString a = NewStr("A"), z = NewStr("Z"), again = NewStr("A");
  // The results are checked as exact values, so returning just any negative or positive number
  // would fail.
  EXPECT_EQ(ions.Compare(StrOf(a.get()), StrOf(z.get())), -1);
  EXPECT_EQ(ions.Compare(StrOf(z.get()), StrOf(a.get())), 1);
  EXPECT_EQ(ions.Compare(StrOf(a.get()), StrOf(again.get())), 0);
  EXPECT_EQ(ions.Compare({}, StrOf(a.get())), -1) << "an absent name";

  for (auto [name, symbol] : {std::pair{"Sulfate", "SO4"}, {"Calcium", "Ca"}, {"S", "S"}}) {
    ASSERT_TRUE(ions.Insert(std::make_unique<TIon>(name, symbol, 2, false)).Added());
  }
  EXPECT_EQ(ions.KeyOf(ions.At(0)), "Calcium");
  // S comes before Sulfate because a name that is the start of another sorts first.
  EXPECT_EQ(ions.KeyOf(ions.At(1)), "S");
  EXPECT_EQ(ions.KeyOf(ions.At(2)), "Sulfate");
  // The name alone is the key: the different symbol, valence and flag do not make this second S
  // acceptable.
  EXPECT_EQ(ions.Insert(std::make_unique<TIon>("S", "x", 1, true)).Outcome,
            TInsertOutcome::KeyPresent);
}

// An absent item is held as absent and the record read on; any other kind
// stops the reading at its type number, before its record is read.
TEST_F(ClubRecordsTest, IonListRecordsItemsThatAreNoIons) {
  struct Case {
    std::string item;
    uint16_t objType;
  };
  const Case cases[] = {
      {U16(0), 0}, {U16(102) + "\x07", 102}, {StringList({}), 51}, {U16(999), 999}};
  for (const Case& c : cases) {
    // The header takes 8 bytes and the Iron record 13, so the second item starts at byte 21, the
    // Position expected below. Index counts from 0, so that item is 1.
    TMemoryStream in(U16(101) + U16(2) + U16(10) + U16(5) + IonObject({"Iron", "Fe"}) + c.item +
                     Zero());
    std::unique_ptr<TIonCollection> ions = in.GetAs<TIonCollection>();
    ASSERT_NE(ions, nullptr);
    EXPECT_EQ(ions->LoadFault.Kind, TLoadFault::TKind::WrongItem);
    EXPECT_EQ(ions->LoadFault.Index, 1);
    EXPECT_EQ(ions->LoadFault.Position, 21);
    EXPECT_EQ(ions->LoadFault.ObjType, c.objType);
    // An absent item is still noted in LoadFault, but the stream stays good and the null entry
    // counts as an item. For the other kinds the stream fails after the two bytes of the type
    // number, at 21 + 2 = 23.
    if (c.objType == 0) {
      EXPECT_EQ(in.Status, stOk);
      ASSERT_EQ(ions->Count(), 2);
      EXPECT_EQ(ions->At(1), nullptr);
    } else {
      EXPECT_EQ(in.Status, stGetError);
      EXPECT_EQ(static_cast<uint16_t>(in.ErrorInfo), c.objType);
      EXPECT_EQ(in.GetPos(), 23) << "the foreign record is not read";
    }
  }
}

}  // namespace
