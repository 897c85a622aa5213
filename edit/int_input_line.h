// TIntInputLine: the input line of the ion dialog's valence. The user types
// freely; the dialog's record gets a 16-bit integer instead of the text, and
// the dialog cannot close (other than by cancelling) while the text is not a
// whole number from 0 to 32767. It is only ever read from ED.REZ.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "tv/controls/input_line.h"

/// The stream type number of TIntInputLine.
constexpr uint16_t kIntInputLineType = 500;

/// The value of an integer text: leading blanks (character 32 only), one
/// optional sign, then decimal digits or "$" and hexadecimal digits, and
/// nothing after them. Nothing for any other text, for a text without
/// digits, and for a value that does not fit in a signed 32-bit integer.
std::optional<int32_t> IntegerValueOf(std::string_view text);

/// Whether `text` is an integer from 0 to 32767, the entries the line takes.
bool IsAcceptableInteger(std::string_view text);

class TIntInputLine : public TInputLine {
 public:
  /// The rest of the program only reads the line from a stream; this
  /// constructor is for the resource builder and for tests.
  TIntInputLine(const TRect& bounds, int maxLen);
  /// Load: the input line's record, then Reserved1 and Reserved2.
  explicit TIntInputLine(TStream& stream);
  void Store(TStream& stream) const override;

  /// 2: the record is one 16-bit integer, whatever the line's length.
  size_t DataSize() override;
  /// The text's value when it is acceptable, else 0; shows nothing.
  void GetData(void* record) override;
  /// The record's signed 16-bit value in decimal, cut to the line's
  /// length, with the whole text selected.
  void SetData(const void* record) override;
  /// True for cmValid and cmCancel, and for an acceptable text; otherwise
  /// tells the user that only an integer may be entered and returns false,
  /// leaving the text for correction.
  bool Valid(uint16_t command) override;

  /// Kept with the stream record and written back as read; nothing else
  /// uses them.
  uint16_t Reserved1 = 0;
  uint16_t Reserved2 = 0;
};

/// Registers TIntInputLine as stream type 500.
void RegisterIntInputLine();
