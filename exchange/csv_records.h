// CSV records (RFC 4180) as spreadsheets write them, and CSV fields as
// RFC 4180 asks them to be written.
#pragma once

#include <string>
#include <string_view>
#include <vector>

/// Reads the records of a CSV text one by one: fields split at the
/// separator (a comma unless told otherwise), quoted fields with "" for a
/// quote and line breaks inside them, records ended by CRLF, LF or CR. A
/// leading UTF-8 byte-order mark is skipped.
class TCsvRecords {
 public:
  explicit TCsvRecords(std::string_view text, char separator = ',');

  /// The next record's fields; false at the end of the text. A malformed
  /// record (a quoted field not closed, text after a closing quote) leaves
  /// its reason in `error` and ends the reading.
  bool Next(std::vector<std::string>& fields, std::string& error);
  /// The number of the record last read, from 1.
  int Row() const { return row_; }

 private:
  std::string QuotedField(std::string& error);
  std::string_view PlainField();
  /// Takes a line end at the reading position, if there is one.
  bool TakeLineEnd();

  std::string_view text_;
  char separator_;
  size_t at_ = 0;
  int row_ = 0;
};

/// `field` as a CSV field: quoted, with its quotes doubled, when it holds a
/// comma, a quote, a line break or a blank at either end; else as it is.
std::string CsvField(std::string_view field);
