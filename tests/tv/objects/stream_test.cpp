// The object stream's encoding, error state and type registry, on a memory
// stream (the buffered file stream runs the same checks in buf_stream_test).
#include "tv/objects/stream.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "tv/objects/memory_stream.h"

namespace {

// Compares the exact bytes a TMemoryStream holds after writing, and the values and status that
// reading leaves behind. Most round trips write, seek back to 0 and read in the same order, since
// plain values carry no tags. Objects are preceded by a two-byte type number that is looked up in
// a global registry; the fixture fills it with two small kinds and empties it afterwards, so a
// test may add more. Null results are checked together with Status, because null can mean a stored
// null as well as a failure.
std::string Bytes(std::initializer_list<int> values) {
  std::string bytes;
  for (int value : values) bytes.push_back(static_cast<char>(value));
  return bytes;
}

// A small streamable kind of our own: one 16-bit value.
class TPoint16 : public TObject {
 public:
  explicit TPoint16(int16_t value) : Value(value) {}
  // Has to read exactly what Store writes: no object length is stored, so a mismatch would shift
  // everything that follows.
  explicit TPoint16(TStream& stream) : Value(stream.ReadI16()) {}
  void Store(TStream& stream) const { stream.WriteI16(Value); }
  int16_t Value;
};

// Has no data, so in a stream it is nothing but its type number: 300 is 0x012C, stored as 2C 01.
class TOther : public TObject {
 public:
  TOther() = default;
  explicit TOther(TStream&) {}
  void Store(TStream&) const {}
};

class TUnregistered : public TObject {};

// Left out of the fixture's registrations, so that a refusal in the death test is due to the
// number and not to the class.
class TFresh : public TObject {
 public:
  explicit TFresh(TStream&) {}
  void Store(TStream&) const {}
};

// An object that holds another object, to nest Get calls.
class TBox : public TObject {
 public:
  // Reading a box calls Get again from inside Get, one level deeper for each box.
  explicit TBox(TStream& stream) : Inner(stream.Get()) {}
  void Store(TStream& stream) const { stream.Put(Inner.get()); }
  std::unique_ptr<TObject> Inner;
};

class StreamTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetStreamRegistry();
    RegisterType(StreamRecOf<TPoint16>(7));
    RegisterType(StreamRecOf<TOther>(300));
  }
  void TearDown() override { ResetStreamRegistry(); }
};

TEST_F(StreamTest, NumbersAreLittleEndianAndTwosComplement) {
  TMemoryStream stream;
  stream.WriteU8(0xAB);
  stream.WriteI16(-2);
  stream.WriteU16(0x1234);
  stream.WriteI32(-100000);
  stream.WriteU32(0xDEADBEEF);
  // -2 is 0xFFFE and gives FE FF; -100000 is 0xFFFE7960 and gives 60 79 FE FF.
  EXPECT_EQ(stream.Bytes(),
            Bytes({0xAB, 0xFE, 0xFF, 0x34, 0x12, 0x60, 0x79, 0xFE, 0xFF, 0xEF, 0xBE, 0xAD, 0xDE}));
  stream.Seek(0);
  EXPECT_EQ(stream.ReadU8(), 0xAB);
  EXPECT_EQ(stream.ReadI16(), -2);
  EXPECT_EQ(stream.ReadU16(), 0x1234);
  EXPECT_EQ(stream.ReadI32(), -100000);
  EXPECT_EQ(stream.ReadU32(), 0xDEADBEEFu);
  EXPECT_EQ(stream.Status, stOk);
}

TEST_F(StreamTest, StringsAreALengthByteAndTheirBytes) {
  struct Case {
    std::string text;
    std::string encoded;
  };
  const std::string long300(300, 'x');
  // The last case holds a zero byte, which counts as text and does not end it.
  const Case cases[] = {
      {"", Bytes({0})},
      {"Na", Bytes({2, 'N', 'a'})},
      {std::string(255, 'y'), Bytes({0xFF}) + std::string(255, 'y')},
      {long300, Bytes({0xFF}) + std::string(255, 'x')},  // cut to 255
      {Bytes({0x80, 0xFF, 0x00}), Bytes({3, 0x80, 0xFF, 0x00})},
  };
  for (const Case& c : cases) {
    TMemoryStream stream;
    stream.WriteStr(c.text);
    EXPECT_EQ(stream.Bytes(), c.encoded) << c.text.size();
    stream.Seek(0);
    PString read = stream.ReadStr();
    // For the empty case the pointer is null, and StrOf has to turn that into an empty view.
    EXPECT_EQ(StrOf(read.get()), std::string_view(c.text).substr(0, 255));
    EXPECT_EQ(read == nullptr, c.text.empty()) << "an empty string is read as no string";
  }
  TMemoryStream absent;
  // The cast selects the overload that takes a text pointer; a null text is stored just like an
  // empty one.
  absent.WriteStr(static_cast<const TStr*>(nullptr));
  EXPECT_EQ(absent.Bytes(), Bytes({0}));
}

TEST_F(StreamTest, ReadPastTheEndZeroFillsTheWholeDestination) {
  TMemoryStream stream(Bytes({1, 2, 3}));
  // The nines make untouched bytes visible. Three of the five bytes were available, yet even those
  // are not handed over.
  uint8_t buffer[5] = {9, 9, 9, 9, 9};
  stream.Read(buffer, 5);
  EXPECT_THAT(buffer, ::testing::ElementsAre(0, 0, 0, 0, 0));
  EXPECT_EQ(stream.Status, stReadError);
  EXPECT_EQ(stream.ErrorInfo, 0);
}

TEST_F(StreamTest, ErrorStateIsSticky) {
  TMemoryStream stream(Bytes({5, 'a', 'b'}));
  stream.Error(stError, 6);
  stream.Error(stReadError, 0);  // a second failure does not overwrite the first
  EXPECT_EQ(stream.Status, stError);
  EXPECT_EQ(stream.ErrorInfo, 6);

  EXPECT_EQ(stream.ReadU8(), 0) << "reads give zeros without touching the medium";
  EXPECT_EQ(stream.GetPos(), 0);
  EXPECT_EQ(stream.ReadStr(), nullptr);
  EXPECT_EQ(stream.Get(), nullptr);
  stream.WriteU16(0xFFFF);
  // On a healthy stream this would append the two zero bytes of a null object.
  stream.Put(nullptr);
  EXPECT_EQ(stream.Bytes(), Bytes({5, 'a', 'b'})) << "writes are dropped";
  EXPECT_EQ(stream.Status, stError);

  // Clears the error only; the position never moved from 0, so the next read gives the first byte,
  // 5.
  stream.Reset();
  EXPECT_EQ(stream.ReadU8(), 5);
}

TEST_F(StreamTest, GetAndPutUseTheRegistry) {
  TMemoryStream stream;
  TPoint16 point(-3);
  stream.Put(&point);
  stream.Put(nullptr);
  // Type 7, then -3 as FD FF, then type 0 for the null object.
  EXPECT_EQ(stream.Bytes(), Bytes({7, 0, 0xFD, 0xFF, 0, 0}));

  stream.Seek(0);
  std::unique_ptr<TPoint16> read = stream.GetAs<TPoint16>();
  ASSERT_NE(read, nullptr);
  EXPECT_EQ(read->Value, -3);
  EXPECT_EQ(stream.Get(), nullptr) << "type number 0 is no object";
  EXPECT_EQ(stream.Status, stOk);
}

TEST_F(StreamTest, GetAsRefusesAnotherKind) {
  TMemoryStream stream(Bytes({0x2C, 0x01}));  // a TOther
  // A wrong kind is no stream error, so the status cannot tell this null from a stored null
  // object.
  EXPECT_EQ(stream.GetAs<TPoint16>(), nullptr);
  EXPECT_EQ(stream.Status, stOk);
}

TEST_F(StreamTest, UnregisteredTypeNumberStopsTheStream) {
  // Type 0x0539, followed by a valid TPoint16. The later Get must not pick that up, as nobody
  // knows where the unknown object ends.
  TMemoryStream stream(Bytes({0x39, 0x05, 7, 0, 1, 0}));
  EXPECT_EQ(stream.Get(), nullptr);
  EXPECT_EQ(stream.Status, stGetError);
  EXPECT_EQ(stream.ErrorInfo, 0x539);
  EXPECT_EQ(stream.Get(), nullptr) << "every later Get gives no object";
  EXPECT_EQ(stream.Status, stGetError);
}

TEST_F(StreamTest, PutOfAnUnregisteredKindWritesNothing) {
  TMemoryStream stream;
  TUnregistered object;
  stream.Put(&object);
  EXPECT_EQ(stream.Status, stPutError);
  // The type is looked up before anything is written, so no stray type number is left in the
  // stream.
  EXPECT_TRUE(stream.Bytes().empty());
}

// Each pair of bytes opens a box inside the previous one. A depth limit stops this with
// stGetError; running out of data would have given stReadError. The outer boxes are still built,
// so the result is not null.
TEST_F(StreamTest, DeeplyNestedObjectsAreRefused) {
  RegisterType(StreamRecOf<TBox>(8));
  std::string bytes;
  for (int i = 0; i < 1000; ++i) bytes += Bytes({8, 0});
  TMemoryStream stream(bytes);
  EXPECT_NE(stream.Get(), nullptr);
  EXPECT_EQ(stream.Status, stGetError);
}

TEST_F(StreamTest, LongTextsHaveASixteenBitLength) {
  TMemoryStream stream;
  const std::string text(300, 'h');
  stream.WriteText(text);
  EXPECT_EQ(stream.Bytes().substr(0, 2), Bytes({0x2C, 0x01}));
  stream.Seek(0);
  EXPECT_EQ(stream.ReadText(), text);

  // Claims 65535 characters while two follow; the result is empty and not the part that was there.
  TMemoryStream lying(Bytes({0xFF, 0xFF, 'a', 'b'}));
  EXPECT_EQ(lying.ReadText(), "");
  EXPECT_EQ(lying.Status, stReadError);
}

using StreamRegistryDeathTest = StreamTest;

// Zero is reserved for the null object, 7 belongs to TPoint16 already, and 901 is free but
// TPoint16 has a number.
TEST_F(StreamRegistryDeathTest, RegisteringZeroOrTwiceIsRuntimeError212) {
  // This style runs the test program anew for each death check, so the exit happens in a child
  // process and the registry here stays as it was.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(RegisterType(StreamRecOf<TFresh>(0)), ::testing::ExitedWithCode(212),
              "Runtime error 212");
  EXPECT_EXIT(RegisterType(StreamRecOf<TFresh>(7)), ::testing::ExitedWithCode(212),
              "Runtime error 212");
  EXPECT_EXIT(RegisterType(StreamRecOf<TPoint16>(901)), ::testing::ExitedWithCode(212),
              "Runtime error 212");
}

}  // namespace
