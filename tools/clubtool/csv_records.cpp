// Splitting CSV text into records and fields, and quoting fields.
#include "tools/clubtool/csv_records.h"

#include "tv/platform/translation.h"

namespace {

// Cuts CSV text into records one call at a time, and quotes single fields for writing. Next starts
// at the shared position at_, lets QuotedField or PlainField move it past a field, and then
// decides by the character found there whether the record goes on. CsvField is the reverse of
// QuotedField.
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

bool IsLineEnd(char c) {
  return c == '\r' || c == '\n';
}

}  // namespace

TCsvRecords::TCsvRecords(std::string_view text) : text_(text) {
  if (text_.starts_with(kByteOrderMark)) at_ = kByteOrderMark.size();
}

// Returns false only at the end of the text; a malformed record returns true with `error` set.
// `error` must be empty on entry, as it is tested after each field and not cleared here. An empty
// line gives one empty field.
bool TCsvRecords::Next(std::vector<std::string>& fields, std::string& error) {
  fields.clear();
  if (at_ >= text_.size()) return false;
  ++row_;
  for (;;) {
    const bool quoted = text_[at_] == '"';
    fields.push_back(quoted ? QuotedField(error) : PlainField());
    if (!error.empty()) return true;
    if (at_ >= text_.size() || TakeLineEnd()) return true;
    if (text_[at_] != ',') {
      error = FormatText(TrUtf8("text follows the closing quote of field %d"),
                         {std::to_string(fields.size())});
      return true;
    }
    ++at_;
    // A comma that ends the text leaves one more, empty, field.
    if (at_ >= text_.size()) {
      fields.emplace_back();
      return true;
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
      at_ = text_.size();
      return field;
    }
    field.append(text_.substr(at_, quote - at_));
    at_ = quote + 1;
    // A quote followed by another is data, any other closes the field: "a""b" is read as a"b.
    if (at_ >= text_.size() || text_[at_] != '"') return field;
    field.push_back('"');  // "" stands for one quote
    ++at_;
  }
}

std::string TCsvRecords::PlainField() {
  const size_t start = at_;
  while (at_ < text_.size() && text_[at_] != ',' && !IsLineEnd(text_[at_])) ++at_;
  return std::string(text_.substr(start, at_ - start));
}

bool TCsvRecords::TakeLineEnd() {
  // CR LF is taken as one line end, or each such line would be followed by an empty record. The
  // caller makes sure that at_ is inside the text.
  if (text_[at_] == '\r') {
    ++at_;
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
