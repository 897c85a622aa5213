// What a spreadsheet's CSV may look like besides the RFC's: another
// separator, another code page.
#pragma once

#include <optional>
#include <string>
#include <string_view>

/// The separator of the table `text`, told from its first line (quoted
/// fields left out): the one of comma, semicolon and tab that it holds
/// most often; a comma when it holds none of them.
char FindSeparator(std::string_view text);

struct TSpreadsheetText {
  std::string Utf8;              // the text as UTF-8
  bool FromWindows1252 = false;  // it was not UTF-8 and was read as Windows-1252
};

/// The UTF-8 text of a CSV file's bytes without their byte-order mark, when
/// they are UTF-8 (SpreadsheetText); nothing when they are to be read as
/// Windows-1252.
std::optional<std::string_view> AsUtf8(std::string_view bytes);

/// Windows-1252 bytes as UTF-8 (SpreadsheetText).
std::string Windows1252ToUtf8(std::string_view bytes);

/// The bytes of a CSV file as UTF-8 text. A file that starts with a UTF-8
/// byte-order mark, or is valid UTF-8 throughout, is UTF-8 (the mark is
/// dropped); any other is Windows-1252, the code page spreadsheets write
/// "CSV" in on Western European systems. Its five bytes that stand for no
/// letter become the C1 controls of their number, which nothing takes.
TSpreadsheetText SpreadsheetText(std::string_view bytes);
