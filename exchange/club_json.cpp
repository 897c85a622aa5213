// JSON conversion of the club lists, with a path in every refusal
// ("ions.items[2].name: ...").
#include "exchange/club_json.h"

#include <algorithm>
#include <cstdio>
#include <nlohmann/json.hpp>
#include <optional>
#include <ostream>

#include "exchange/list_defaults.h"
#include "exchange/list_rules.h"
#include "exchange/utf8_out.h"
#include "io/visible_text.h"
#include "tv/platform/cp437.h"
#include "tv/platform/translation.h"

using nlohmann::json;

namespace {

// Decoding helpers: each gives an error text (empty when all is well).

std::optional<int64_t> IntegerOf(const json& value) {
  // The library answers yes to is_number_integer for unsigned values too, so these are taken
  // first: reading one above INT64_MAX as int64_t would wrap to a negative number. A float such as
  // 2.0 passes neither test and gives nullopt, as do strings and booleans.
  if (value.is_number_unsigned()) {
    const uint64_t number = value.get<uint64_t>();
    if (number > static_cast<uint64_t>(INT64_MAX)) return std::nullopt;
    return static_cast<int64_t>(number);
  }
  if (value.is_number_integer()) return value.get<int64_t>();
  return std::nullopt;
}

// `low` and `high` are both allowed values. `out` is written only on success, so a caller's preset
// value survives a refusal; OptionalInteger relies on the error being returned all the same. The
// contains() test must precede object[key], since indexing a const object by an absent key is
// undefined in this library.
std::string Integer(const json& object, const std::string& where, const char* key, int64_t low,
                    int64_t high, int64_t& out) {
  const std::string path = where + "." + key;
  if (!object.contains(key)) return FormatText(TrUtf8("%s: missing"), {path});
  std::optional<int64_t> number = IntegerOf(object[key]);
  if (!number) return FormatText(TrUtf8("%s: must be a whole number"), {path});
  if (*number < low || *number > high) {
    return FormatText(TrUtf8("%s: %d is outside %d to %d"),
                      {path, std::to_string(*number), std::to_string(low), std::to_string(high)});
  }
  out = *number;
  return {};
}

// Takes true as 1, false as 0 and a number from 0 to 255 as it stands, so that a stored byte such
// as 2 can come back unchanged.
std::string Byte(const json& object, const std::string& where, const char* key, uint8_t& out) {
  const std::string path = where + "." + key;
  if (!object.contains(key)) return FormatText(TrUtf8("%s: missing"), {path});
  if (object[key].is_boolean()) {
    out = object[key].get<bool>() ? 1 : 0;
    return {};
  }
  int64_t number = 0;
  // The range or type error from Integer is replaced, because its wording would not tell the
  // reader that true and false are accepted too.
  if (std::string error = Integer(object, where, key, 0, 255, number); !error.empty()) {
    return FormatText(TrUtf8("%s: must be true, false or a byte value 0 to 255"), {path});
  }
  out = static_cast<uint8_t>(number);
  return {};
}

// The flag of an ion: 0 or 1 as a number, as the file holds it. `true`
// is refused: it would hide which byte goes into the file.
std::string Flag(const json& object, const std::string& where, uint8_t& out) {
  const std::string path = where + ".flag";
  if (!object.contains("flag")) return path + ": missing";
  const std::optional<int64_t> number = IntegerOf(object["flag"]);
  if (!number || (*number != 0 && *number != 1)) return path + ": must be 0 or 1";
  out = static_cast<uint8_t>(*number);
  return {};
}

// Names the character by its code point, with at least four hex digits: the euro sign is shown as
// U+20AC. Even eight digits fit into `code` with the prefix and the final zero.
std::string NoPlaceInCp437(const std::string& path, char32_t ch) {
  char code[16];
  std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(ch));
  return FormatText(TrUtf8("%s: the character %s has no place in CP437"), {path, code});
}

// Strict UTF-8 to CP437: every character must have its byte.
std::string ToCp437(const std::string& utf8, const std::string& path, std::string& out) {
  // Built up byte by byte, so after a refusal `out` can hold the part converted so far; callers
  // use it only when the returned error is empty.
  out.clear();
  size_t i = 0;
  while (i < utf8.size()) {
    const std::optional<TUtf8Char> ch = DecodeUtf8At(utf8, i);
    if (!ch) return FormatText(TrUtf8("%s: not valid UTF-8"), {path});
    i += ch->Length;
    const std::optional<uint8_t> byte = UnicodeToCp437(ch->Code);
    if (!byte) return NoPlaceInCp437(path, ch->Code);
    out.push_back(static_cast<char>(*byte));
  }
  // Measured after the conversion, when each character is one byte. A text of 200 letters "é" is
  // 400 bytes of UTF-8 but counts as 200 here and passes.
  if (out.size() > 255) return FormatText(TrUtf8("%s: longer than 255 characters"), {path});
  return {};
}

std::string StringField(const json& object, const std::string& where, const char* key,
                        std::string& out) {
  const std::string path = where + "." + key;
  if (!object.contains(key)) return FormatText(TrUtf8("%s: missing"), {path});
  if (!object[key].is_string()) return FormatText(TrUtf8("%s: must be a string"), {path});
  return ToCp437(object[key].get<std::string>(), path, out);
}

// Stops at the first key that is not in `keys`. Without this a misspelt optional field, say
// "limits", would go unnoticed and the default be used in its place.
std::string OnlyKeys(const json& object, const std::string& where,
                     std::initializer_list<const char*> keys) {
  for (const auto& [key, value] : object.items()) {
    bool known = false;
    for (const char* allowed : keys) known = known || key == allowed;
    if (!known) {
      // At the top level `where` is empty and the key stands alone; inside a list the path is
      // joined with a dot, as in "ions.colour".
      std::string field = where;
      if (!field.empty()) field += '.';
      field += VisibleText(key);  // the description's own: shown escaped
      return FormatText(TrUtf8("%s: unknown field"), {field});
    }
  }
  return {};
}

// A head field that a description may leave out: `fallback` then.
std::string OptionalInteger(const json& object, const std::string& where, const char* key,
                            int64_t low, int64_t high, int64_t fallback, int64_t& out) {
  // The fallback is set before the test and is not checked against `low` and `high`; only a value
  // given in the description is.
  out = fallback;
  return object.contains(key) ? Integer(object, where, key, low, high, out) : std::string();
}

// A count, when given, must be the number of items; when left out it is
// that number.
std::string CheckCount(const json& object, const std::string& where, int64_t limit, size_t items) {
  if (!object.contains("count")) return {};
  int64_t count = 0;
  // A count above the limit is refused here as out of range, before it is compared with the items.
  // With a limit of 50, a count of 60 gets the range message even if there are 60 items.
  if (std::string error = Integer(object, where, "count", 0, limit, count); !error.empty())
    return error;
  if (static_cast<int64_t>(items) == count) return {};
  return FormatText(TrUtf8("%s.count: %d does not match the %d items"),
                    {where, std::to_string(count), std::to_string(items)});
}

// What a list's reading gives besides the list: its warnings, and which
// fields of its head were given; and what it takes for the duplicates
// that are not.
struct TListReading {
  // A reference, so the readings of several lists can add to one collection in the order they are
  // read; its owner must outlive this struct.
  TReadingWarnings& Warnings;
  THeadFields HeadGiven{};
  // Set by the caller before the reading, unlike HeadGiven, which ReadHead fills in.
  bool DuplicatesByDefault = false;
};

// The head of a list: count, limit, delta and duplicates, each of which may
// be left out (the limit and delta then of a new list, `defaults`, the
// duplicates as `reading` takes them), and the items array.
template <class List>
std::string ReadHead(const json& object, const std::string& where, const TListDefaults& defaults,
                     std::unique_ptr<List>& list, const json*& items, TListReading& reading) {
  // Checks the whole head before it creates the list, which it hands back empty; the caller then
  // fills it from `items`. On an error `list` is left as it was.
  if (!object.is_object()) return FormatText(TrUtf8("%s: must be an object"), {where});
  if (std::string error =
          OnlyKeys(object, where, {"count", "limit", "delta", "duplicates", "items"});
      !error.empty()) {
    return error;
  }
  int64_t limit = 0, delta = 0;
  // Stays in force when the field is absent, since Byte is called only if "duplicates" is given.
  uint8_t duplicates = reading.DuplicatesByDefault ? 1 : 0;
  std::string error =
      OptionalInteger(object, where, "limit", 0, MaxCollectionSize, defaults.Limit, limit);
  if (error.empty())
    error = OptionalInteger(object, where, "delta", INT16_MIN, INT16_MAX, defaults.Delta, delta);
  if (error.empty() && object.contains("duplicates"))
    error = Byte(object, where, "duplicates", duplicates);
  if (!error.empty()) return error;
  if (!object.contains("items") || !object["items"].is_array())
    return FormatText(TrUtf8("%s.items: must be an array"), {where});
  // Points into the parsed document and copies nothing, so the document must stay alive while the
  // caller walks the items.
  items = &object["items"];
  // Recorded because the finished list no longer shows whether its limit came from the description
  // or from the defaults, even when both are the same number.
  reading.HeadGiven = {object.contains("limit"), object.contains("delta"),
                       object.contains("duplicates")};
  // A limit left out is that of a new list, raised to the count, as far as
  // a list can hold; one given must hold the items.
  const auto count = static_cast<int64_t>(items->size());
  // For example, a default limit of 50 with 70 items becomes 70, while with 20 items it stays 50.
  // The inner min keeps the limit from rising past MaxCollectionSize.
  if (!reading.HeadGiven.Limit)
    limit = std::max<int64_t>(limit, std::min<int64_t>(count, MaxCollectionSize));
  // With no limit given, the count itself is passed in its place. The raised limit is capped at
  // MaxCollectionSize, so passing that would report a limit the description never named.
  if (error = HeadFault(reading.HeadGiven.Limit ? limit : count, delta, items->size());
      !error.empty())
    return where + ": " + error;
  // Comes after the limit is settled, because that limit is the upper bound for a given count.
  if (error = CheckCount(object, where, limit, items->size()); !error.empty()) return error;
  list = std::make_unique<List>(static_cast<int16_t>(limit), static_cast<int16_t>(delta));
  // Must be set before the items are read: ReadComments and ReadIons take from it whether equal
  // entries are allowed. Any byte but 0 allows them, and the byte is kept as given.
  list->Duplicates = duplicates;
  return {};
}

std::string ReadComments(const json& object, const std::string& where,
                         std::unique_ptr<TStringCollection>& list, TListReading& reading) {
  const json* items = nullptr;
  if (std::string error = ReadHead(object, where, kCommentListDefaults, list, items, reading);
      !error.empty())
    return error;
  if (items == nullptr) return FormatText(TrUtf8("%s.items: must be an array"), {where});
  TEntryNames seen(list->Duplicates != 0, "comment");
  for (size_t i = 0; i < items->size(); ++i) {
    const std::string path = where + ".items[" + std::to_string(i) + "]";
    if (!(*items)[i].is_string()) return FormatText(TrUtf8("%s: must be a string"), {path});
    std::string text;
    // Converted first, so that equal entries are looked for among the CP437 texts the list will
    // hold, not among the UTF-8 spellings.
    if (std::string error = ToCp437((*items)[i].get<std::string>(), path, text); !error.empty())
      return error;
    if (std::string error = seen.Add(text, path); !error.empty()) return Placed(path, error);
    WarnOfComment(reading.Warnings, path, text);
    // Inserting at Count() appends, which keeps the order of the description instead of sorting
    // the entries.
    TInsertResult result = list->AtInsert(list->Count(), NewStr(text));
    if (!result.Added()) return path + ": " + ListFullReason();
  }
  return {};
}

std::string ReadIons(const json& object, const std::string& where,
                     std::unique_ptr<TIonCollection>& list, TListReading& reading) {
  const json* items = nullptr;
  if (std::string error = ReadHead(object, where, kIonListDefaults, list, items, reading);
      !error.empty())
    return error;
  if (items == nullptr) return FormatText(TrUtf8("%s.items: must be an array"), {where});
  TEntryNames seen(list->Duplicates != 0, "name");
  for (size_t i = 0; i < items->size(); ++i) {
    const std::string path = where + ".items[" + std::to_string(i) + "]";
    const json& item = (*items)[i];
    if (!item.is_object()) return FormatText(TrUtf8("%s: must be an object"), {path});
    if (std::string error = OnlyKeys(item, path, {"name", "symbol", "valence", "flag"});
        !error.empty())
      return error;
    std::string name, symbol;
    int64_t valence = 0;
    uint8_t flag = 0;
    // The fields are read in a fixed order and the first error stops the rest, so an ion with
    // several faults is reported for one of them only.
    std::string error = StringField(item, path, "name", name);
    if (error.empty()) error = StringField(item, path, "symbol", symbol);
    if (error.empty()) error = Integer(item, path, "valence", INT16_MIN, INT16_MAX, valence);
    if (error.empty()) error = Flag(item, path, flag);
    // The name is entered in `seen` only once all four fields are good. Add's error does not carry
    // the place in the form wanted, so Placed joins it with the path.
    if (error.empty() && !(error = seen.Add(name, path)).empty()) error = Placed(path, error);
    if (!error.empty()) return error;
    WarnOfIon(reading.Warnings, path, name, symbol, static_cast<int>(valence));
    auto ion = std::make_unique<TIon>(name, symbol, static_cast<int16_t>(valence), false);
    // The constructor is given a plain false; the byte read from the description is stored
    // afterwards.
    ion->Flag = flag;
    TInsertResult result = list->AtInsert(list->Count(), std::move(ion));
    if (!result.Added()) return path + ": " + ListFullReason();
  }
  return {};
}

}  // namespace

std::string ListFullReason() {
  return FormatText(TrUtf8("the list is full: it holds %s items at most"),
                    {std::to_string(MaxCollectionSize)});
}

TClubFromJson ClubFromJson(std::string_view text, const std::array<bool, 3>& duplicates) {
  // The false turns exceptions off: a syntax error yields a discarded value, which is tested next.
  // That result alone sets NotJson; valid JSON of the wrong shape, such as "[]", leaves it false.
  const json document = json::parse(text, nullptr, false);
  if (document.is_discarded()) return {nullptr, TrUtf8("not valid JSON"), true};
  if (!document.is_object()) return {nullptr, TrUtf8("the data must be a JSON object")};
  // "trailing_bytes" is allowed so that the printer's own output can be read back, but its value
  // is not used.
  if (std::string error =
          OnlyKeys(document, "", {"ions", "first_comments", "second_comments", "trailing_bytes"});
      !error.empty()) {
    return {nullptr, error};
  }
  auto data = std::make_unique<TClubData>();
  // Looked for before any list is read, so an absent list is reported ahead of a fault inside an
  // earlier one. It also makes the indexing of the const document below valid.
  for (const char* key : {"ions", "first_comments", "second_comments"}) {
    if (!document.contains(key)) return {nullptr, FormatText(TrUtf8("%s: missing"), {key})};
  }
  TClubFromJson lists;
  // All three share lists.Warnings, so `lists` has to be declared first and outlive them. The
  // order is that of `duplicates` and HeadGiven: ions, first comments, second comments.
  std::array<TListReading, 3> readings{TListReading{lists.Warnings, {}, duplicates[0]},
                                       TListReading{lists.Warnings, {}, duplicates[1]},
                                       TListReading{lists.Warnings, {}, duplicates[2]}};
  std::string error = ReadIons(document["ions"], "ions", data->Ions, readings[0]);
  if (error.empty())
    error = ReadComments(document["first_comments"], "first_comments", data->FirstComments,
                         readings[1]);
  if (error.empty())
    error = ReadComments(document["second_comments"], "second_comments", data->SecondComments,
                         readings[2]);
  // Returns a fresh result, so warnings gathered before the refusal are dropped and no half-read
  // list gets out.
  if (!error.empty()) return {nullptr, error};
  for (size_t at = 0; at < readings.size(); ++at) lists.HeadGiven[at] = readings[at].HeadGiven;
  lists.Data = std::move(data);
  return lists;
}

namespace {

// Writes 0 as false, 1 as true and, say, 2 as the number 2; Byte accepts all three forms, so the
// value survives a round trip.
void DuplicatesValue(TUtf8Out& out, uint8_t stored) {
  if (stored <= 1) {
    out << (stored == 1 ? "true" : "false");
  } else {
    out << int64_t{stored};
  }
}

// Indexed by the number of the TClubList. The first entry also opens the document and the others
// begin with the comma after the previous list, so the lists must be printed in this order.
constexpr const char* kListKeys[3] = {
    "{\n  \"ions\": ", ",\n  \"first_comments\": ", ",\n  \"second_comments\": "};

}  // namespace

// The outline is needed because the walk hands over a list's duplicates byte only in ListEnds,
// while the JSON has it ahead of the items. The printer keeps its own copy.
TClubJsonPrinter::TClubJsonPrinter(std::ostream& out, const TClubOutline& outline)
    : TClubPrinter(out), outline_(outline) {}

// A list's head at the second level of indentation, up to its items.
void TClubJsonPrinter::ListBegins(TClubList list, const TListHead& head) {
  const auto at = static_cast<size_t>(list);
  out_ << kListKeys[at] << "{\n    \"count\": " << int64_t{head.Count}
       << ",\n    \"limit\": " << int64_t{head.Limit} << ",\n    \"delta\": " << int64_t{head.Delta}
       << ",\n    \"duplicates\": ";
  DuplicatesValue(out_, outline_.Duplicates[at]);
  // No bracket yet: the first item writes it, or ListEnds writes "[]" if there is none.
  out_ << ",\n    \"items\": ";
  items_ = head.Count;
}

// Index 0 opens the array and later ones put the comma before themselves, so no item needs to know
// whether it is the last.
void TClubJsonPrinter::IonRead(int index, const TIonRecord& ion) {
  out_ << (index ? ",\n      " : "[\n      ") << "{\n        \"name\": ";
  out_.JsonString(ion.Name);
  out_ << ",\n        \"symbol\": ";
  out_.JsonString(ion.Symbol);
  out_ << ",\n        \"valence\": " << int64_t{ion.Valence}
       << ",\n        \"flag\": " << int64_t{ion.Flag} << "\n      }";
}

void TClubJsonPrinter::CommentRead(TClubList, int index, std::string_view text) {
  out_ << (index ? ",\n      " : "[\n      ");
  out_.JsonString(text);
}

void TClubJsonPrinter::ListEnds(TClubList, uint8_t, bool) {
  // Relies on the head's count matching the items reported: at 0 nothing has opened the array, so
  // both brackets are written here; otherwise only the closing one is.
  out_ << (items_ == 0 ? "[]" : "\n    ]") << "\n  }";
}

void TClubJsonPrinter::FileEnds(int64_t trailingBytes) {
  // Leaves the outer object open; its brace and the final line end are the text of Closing().
  out_ << ",\n  \"trailing_bytes\": " << trailingBytes;
}
