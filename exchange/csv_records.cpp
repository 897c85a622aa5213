// Splitting CSV text into records and fields, and quoting fields.
#include "exchange/csv_records.h"

#include "tv/platform/translation.h"

namespace {

// Walks a CSV text with one reading position, at_, which only moves forward. For each field Next
// picks QuotedField or PlainField by its first character, then expects a line end, a separator or
// the end of the text. CsvField does the opposite work, for a single field, and shares no state
// with the reader.
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

bool IsLineEnd(char c) {
  return c == '\r' || c == '\n';
}

}  // namespace

TCsvRecords::TCsvRecords(std::string_view text, char separator)
    : text_(text), separator_(separator) {
  if (text_.starts_with(kByteOrderMark)) at_ = kByteOrderMark.size();
}

// A malformed record also returns true, so the caller has to look at `error` after each call.
// `error` must come in empty: a text left in it ends the record after its first field. An empty
// line is a record of one empty field.
bool TCsvRecords::Next(std::vector<std::string>& fields, std::string& error) {
  if (at_ >= text_.size()) {
    fields.clear();
    return false;
  }
  ++row_;
  // The strings of the last record take this one's fields: a table of
  // thousands of rows then allocates for its first rows only.
  size_t count = 0;
  const auto take = [&fields, &count](std::string_view field) {
    if (count < fields.size()) {
      fields[count].assign(field);
    } else {
      fields.emplace_back(field);
    }
    ++count;
  };
  const auto done = [&fields, &count] {
    // Drops the strings left over from a longer record: after one of five fields, a record of two
    // keeps two.
    fields.resize(count);
    return true;
  };
  for (;;) {
    if (text_[at_] == '"') {
      take(QuotedField(error));
    } else {
      take(PlainField());
    }
    // The end of the text is tested before TakeLineEnd, which reads text_[at_] without a check of
    // its own.
    if (!error.empty() || at_ >= text_.size() || TakeLineEnd()) return done();
    if (text_[at_] != separator_) {
      error =
          FormatText(TrUtf8("text follows the closing quote of field %d"), {std::to_string(count)});
      return done();
    }
    ++at_;
    // A separator that ends the text leaves one more, empty, field.
    if (at_ >= text_.size()) {
      take({});
      return done();
    }
  }
}

std::string TCsvRecords::QuotedField(std::string& error) {
  std::string field;
  ++at_;  // the opening quote
  for (;;) {
    const size_t quote = text_.find('"', at_);
    if (quote == std::string_view::npos) {
      error = TrUtf8("a quoted field is not closed");
      // With the position at the end, a further call of Next returns false instead of reading on
      // from the middle of the broken field.
      at_ = text_.size();
      return field;
    }
    // For "a""b" the first pass appends a and one quote, and the second appends b and returns at
    // the closing quote.
    field.append(text_.substr(at_, quote - at_));
    at_ = quote + 1;
    if (at_ >= text_.size() || text_[at_] != '"') return field;
    field.push_back('"');  // "" stands for one quote
    ++at_;
  }
}

// A quote inside a field that does not start with one is an ordinary character here: a"b is read
// as it stands. The view points into the text, and Next copies it.
std::string_view TCsvRecords::PlainField() {
  const size_t start = at_;
  while (at_ < text_.size() && text_[at_] != separator_ && !IsLineEnd(text_[at_])) ++at_;
  return text_.substr(start, at_ - start);
}

bool TCsvRecords::TakeLineEnd() {
  if (text_[at_] == '\r') {
    ++at_;
    // CRLF is taken as one line end; otherwise the LF would be read as an empty record of its own.
    if (at_ < text_.size() && text_[at_] == '\n') ++at_;
    return true;
  }
  if (text_[at_] == '\n') {
    ++at_;
    return true;
  }
  return false;
}

std::string CsvField(std::string_view field) {
  // The separator looked for is always the comma, whatever separator a TCsvRecords was given.
  const bool quote = field.find_first_of(",\"\r\n") != std::string_view::npos ||
                     (!field.empty() && (field.front() == ' ' || field.back() == ' '));
  if (!quote) return std::string(field);
  std::string out = "\"";
  for (char c : field) {
    if (c == '"') out.push_back('"');
    out.push_back(c);
  }
  out.push_back('"');
  return out;
}
