// The integer input line: its conversion rules, its 16-bit record, the check
// that keeps its dialog open, and its stream record.
#include "edit/int_input_line.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <optional>
#include <string>

#include "tests/support/headless_app.h"
#include "tests/support/screen_words.h"
#include "tv/app/application.h"
#include "tv/controls/register_dialogs.h"
#include "tv/objects/memory_stream.h"
#include "tv/platform/headless_driver.h"
#include "tv/views/dialog.h"
#include "tv/views/register_views.h"

namespace {

// One row serves two tests: the conversion test compares both results, and the GetData test uses
// acceptable to choose between the value and 0. A text can convert and still be refused: "32768"
// gives 32768 and "-1" gives -1, both outside 0 to 32767. An acceptable row must have a value,
// because the GetData test dereferences it.
struct TConversionCase {
  const char* text;
  std::optional<int32_t> value;  // nothing: a conversion failure
  bool acceptable;
};

// Every rule of the conversion, and the bounds of the acceptable range.
const TConversionCase kConversions[] = {
    {"", std::nullopt, false},
    {"   ", std::nullopt, false},
    {"0", 0, true},
    {"-0", 0, true},
    {"+0", 0, true},
    {"7", 7, true},
    {" 7", 7, true},
    {"    12", 12, true},
    {"7 ", std::nullopt, false},
    {"\t7", std::nullopt, false},  // only character 32 counts as a blank
    {"+7", 7, true},
    {"- 7", std::nullopt, false},
    {"--7", std::nullopt, false},
    {"+-7", std::nullopt, false},
    {"007", 7, true},
    {"32767", 32767, true},
    {"32768", 32768, false},
    {"-1", -1, false},
    {"-32768", -32768, false},
    {"$1F", 31, true},
    {"$1f", 31, true},
    {"-$1F", -31, false},
    {" +$7FFF", 32767, true},
    {"$7FFF", 32767, true},
    {"$8000", 32768, false},
    {"$", std::nullopt, false},
    {"-", std::nullopt, false},
    {"+", std::nullopt, false},
    {"-$", std::nullopt, false},
    {"$ 1", std::nullopt, false},
    {"$G", std::nullopt, false},
    {"1F", std::nullopt, false},  // hexadecimal digits need the "$"
    {"abc", std::nullopt, false},
    {"1.5", std::nullopt, false},
    {"1e3", std::nullopt, false},
    {"2147483647", 2147483647, false},
    {"-2147483648", INT32_MIN, false},
    {"2147483648", std::nullopt, false},
    {"-2147483649", std::nullopt, false},
    {"99999999999999999999999", std::nullopt, false},
    {"$7FFFFFFF", 2147483647, false},
    {"$80000000", std::nullopt, false},
    {"-$80000000", INT32_MIN, false},
    {"$FFFFFFFFFFFFFFFFFFFF", std::nullopt, false},
};

TEST(IntegerConversionTest, FollowsTheRulesOfAnIntegerEntry) {
  for (const TConversionCase& c : kConversions) {
    SCOPED_TRACE(std::string("text \"") + c.text + "\"");
    EXPECT_EQ(IntegerValueOf(c.text), c.value);
    EXPECT_EQ(IsAcceptableInteger(c.text), c.acceptable);
  }
}

// Reads the line's record as a dialog's caller would. The buffer is longer than the record and
// filled with 0xAA, so a write past the second byte changes record[2] and fails the test.
int16_t ReadRecord(TIntInputLine& line) {
  uint8_t record[4] = {0xAA, 0xAA, 0xAA, 0xAA};
  line.GetData(record);
  EXPECT_EQ(record[2], 0xAA) << "GetData writes two bytes only";
  // Low byte first: 32767 arrives as FF 7F and becomes 0xFF | 0x7F00 = 0x7FFF. The step through
  // uint16_t keeps the 16 bits as they are before they are read as signed.
  return static_cast<int16_t>(static_cast<uint16_t>(record[0] | (record[1] << 8)));
}

TEST(IntInputLineTest, GetDataGivesTheValueOrZero) {
  TIntInputLine line(TRect(0, 0, 10, 1), 5);
  for (const TConversionCase& c : kConversions) {
    SCOPED_TRACE(std::string("text \"") + c.text + "\"");
    // Assigning Data directly goes round the maximum length of 5, so the long rows such as
    // "-2147483648" reach the conversion uncut.
    line.Data = c.text;
    // "$1F" must give 31, while "32768" must give 0 although it converts. The value is
    // dereferenced only for acceptable rows, so the rows with nothing in them are never read.
    EXPECT_EQ(ReadRecord(line), c.acceptable ? *c.value : 0);
  }
}

// SetData does not apply the range of an acceptable entry: negative values are shown too. A text
// longer than maxLen loses its end, so -32768 shows whole at 6 characters but as "-3276" at 5.
TEST(IntInputLineTest, SetDataShowsTheDecimalTextAllSelected) {
  struct {
    int16_t value;
    int maxLen;
    const char* text;
  } const cases[] = {
      {4, 5, "4"},           {-12, 5, "-12"},      {32767, 5, "32767"}, {0, 5, "0"},
      {-32768, 6, "-32768"}, {-32768, 5, "-3276"}, {12345, 2, "12"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    TIntInputLine line(TRect(0, 0, 10, 1), c.maxLen);
    // The record is built low byte first, as GetData writes it: -12 is 0xFFF4, so the bytes are F4
    // and FF.
    const uint8_t record[2] = {static_cast<uint8_t>(c.value & 0xFF),
                               static_cast<uint8_t>(static_cast<uint16_t>(c.value) >> 8)};
    line.SetData(record);
    EXPECT_EQ(line.Data, c.text);
    EXPECT_EQ(line.SelStart, 0);
    // The selection covers the text after the cut, so for "-3276" it ends at 5 and not at 6.
    EXPECT_EQ(line.SelEnd, static_cast<int>(line.Data.size()));
  }
}

// The record is a 16-bit number and not the text, so even a line of length 0 or 255 takes two
// bytes.
TEST(IntInputLineTest, DataSizeIsTwoWhateverTheLength) {
  for (int maxLen : {0, 1, 5, 255}) {
    TIntInputLine line(TRect(0, 0, 10, 1), maxLen);
    EXPECT_EQ(line.DataSize(), 2u);
  }
}

TEST(IntInputLineTest, StoreAndLoadKeepTheLineAndTheReservedWords) {
  ResetStreamRegistry();
  RegisterViews();
  RegisterDialogs();
  RegisterIntInputLine();
  TIntInputLine line(TRect(3, 4, 12, 5), 5);
  // The text is no integer on purpose: the stream must keep what was typed, without converting or
  // checking it. The cursor and selection values below all differ, so fields stored in one order
  // and loaded in another would show.
  line.Data = "12a";
  line.CurPos = 2;
  line.SelStart = 1;
  line.SelEnd = 3;
  line.Options |= ofCentered;
  line.Reserved1 = 0xBEEF;
  line.Reserved2 = 0x0102;

  TMemoryStream stream;
  stream.Put(&line);
  stream.Seek(0);
  EXPECT_EQ(stream.ReadU16(), kIntInputLineType);
  // Reading the type number moved the position past it, and GetAs needs to start at that number to
  // find out what to build.
  stream.Seek(0);
  std::unique_ptr<TIntInputLine> back = stream.GetAs<TIntInputLine>();
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(stream.Status, stOk);
  // Ending exactly at the end shows that Load reads as many bytes as Store wrote; a mismatch would
  // shift every object after this one in a longer stream.
  EXPECT_EQ(stream.GetPos(), stream.GetSize());
  EXPECT_EQ(back->GetBounds(), line.GetBounds());
  EXPECT_EQ(back->Options, line.Options);
  EXPECT_EQ(back->MaxLen, 5);
  EXPECT_EQ(back->Data, "12a");
  EXPECT_EQ(back->CurPos, 2);
  EXPECT_EQ(back->SelStart, 1);
  EXPECT_EQ(back->SelEnd, 3);
  EXPECT_EQ(back->Reserved1, 0xBEEF);
  EXPECT_EQ(back->Reserved2, 0x0102);

  // The reserved words follow the input line's own record, low byte first.
  TMemoryStream plain;
  const TInputLine& asInputLine = line;
  // The qualified call bypasses the override and writes the base record alone, which gives the
  // offset where the reserved words begin.
  asInputLine.TInputLine::Store(plain);
  TMemoryStream full;
  line.Store(full);
  // Two 16-bit words make the four extra bytes. The test stops here on a mismatch, since the reads
  // below depend on that offset.
  ASSERT_EQ(full.GetSize(), plain.GetSize() + 4);
  full.Seek(plain.GetSize());
  uint8_t tail[4];
  full.Read(tail, 4);
  EXPECT_EQ(tail[0], 0xEF);
  EXPECT_EQ(tail[1], 0xBE);
  EXPECT_EQ(tail[2], 0x02);
  EXPECT_EQ(tail[3], 0x01);
  ResetStreamRegistry();
}

using TestApp = THeadlessApp;

struct IntInputLineValidTest : ::testing::Test {
  void SetUp() override {
    ResetCommands();
    // The message box is closed by the first Enter; anything else would
    // leave it open, so the idle hook ends it as a safety net.
    app.screen->OnIdle = [this] {
      // Idle is reached only when the queued input has run out, so a count of 0 shows that Valid
      // returned without waiting for a key.
      ++idleCalls;
      app.screen->PushKey(kbEsc);
    };
  }
  // Whether the screen shows the error box with the message, which the box
  // may wrap: the words of the screen are read row by row, skipping frames
  // and shades.
  bool MessageShown() {
    const std::string words = ScreenWords(*app.screen);
    return words.find("Error") != std::string::npos &&
           words.find("Only an integer may be entered here.") != std::string::npos;
  }
  TestApp app;
  // Counts only while the hook from SetUp is in place; a test that sets its own OnIdle leaves it
  // unchanged.
  int idleCalls = 0;
};

TEST_F(IntInputLineValidTest, CancelAndValidAreGrantedWithoutLooking) {
  TIntInputLine line(TRect(0, 0, 10, 1), 5);
  line.Data = "abc";
  EXPECT_TRUE(line.Valid(cmCancel));
  EXPECT_TRUE(line.Valid(cmValid));
  EXPECT_EQ(idleCalls, 0) << "no message box ran";
}

TEST_F(IntInputLineValidTest, AnAcceptableTextIsValid) {
  TIntInputLine line(TRect(0, 0, 10, 1), 5);
  for (const char* text : {"0", "-0", " 7", "$7FFF", "32767"}) {
    line.Data = text;
    EXPECT_TRUE(line.Valid(cmOK)) << text;
  }
  EXPECT_EQ(idleCalls, 0);
}

TEST_F(IntInputLineValidTest, AnyOtherTextShowsTheErrorAndRefuses) {
  TIntInputLine line(TRect(0, 0, 10, 1), 5);
  bool shown = false;
  // The screen is painted before the program waits, so at idle it shows the
  // message box.
  app.screen->OnIdle = [&] {
    shown = MessageShown();
    // Valid does not return until its message box is closed, so this key has to come from the
    // hook, while the call is still running.
    app.screen->PushKey(kbEnter);
  };
  for (const char* text : {"", "  ", "32768", "-1", "7 ", "abc", "$"}) {
    SCOPED_TRACE(text);
    line.Data = text;
    // Cleared for each text, so that a box seen for an earlier one cannot count for this one.
    shown = false;
    EXPECT_FALSE(line.Valid(cmOK));
    EXPECT_TRUE(shown) << "the message box showed the message";
    EXPECT_EQ(line.Data, text) << "the text stays for correction";
  }
  line.Data = "x";
  shown = false;
  EXPECT_FALSE(line.Valid(cmYes)) << "every command but cmValid and cmCancel is checked";
  EXPECT_TRUE(shown);
}

TEST_F(IntInputLineValidTest, KeepsItsDialogOpenUntilTheTextIsAnInteger) {
  TDialog dialog(TRect(10, 5, 40, 12), "Ion");
  // The dialog owns the line; the pointer returned by Insert is good for as long as the dialog
  // lives.
  auto* line = dialog.Insert(std::make_unique<TIntInputLine>(TRect(2, 2, 10, 3), 5));
  line->Data = "abc";
  int messages = 0;
  app.screen->OnIdle = [&] {
    if (MessageShown()) {
      ++messages;
      app.screen->PushKey(kbEnter);  // closes the message
      // Only the first message queues the correction. The Enter before it closes the box, and the
      // keys after it are left for the dialog: End, three Backspaces for "abc", then "3" and a
      // second cmOK.
      if (messages == 1) {
        // Correct the text, then try again.
        app.screen->PushKey(kbEnd);
        for (int i = 0; i < 3; ++i) app.screen->PushKey(kbBack);
        app.screen->PushText("3");
        app.screen->PushCommand(cmOK);
      }
    } else {
      app.screen->PushKey(kbEsc);  // safety net: a failing test still ends
    }
  };
  // Queued before ExecView, because that call does not return until the dialog ends. The first
  // cmOK is refused by the line, and the one queued by the hook is granted.
  app.screen->PushCommand(cmOK);
  EXPECT_EQ(Desktop->ExecView(&dialog), cmOK);
  // Exactly one message means that the first cmOK was refused and the second passed.
  EXPECT_EQ(messages, 1);
  EXPECT_EQ(ReadRecord(*line), 3);

  line->Data = "abc";
  messages = 0;
  app.screen->OnIdle = [&] { app.screen->PushKey(kbEsc); };
  app.screen->PushKey(kbEsc);
  EXPECT_EQ(Desktop->ExecView(&dialog), cmCancel) << "cancelling needs no integer";
  // Leaving by cancel neither clears nor corrects the text.
  EXPECT_EQ(line->Data, "abc");
}

}  // namespace
