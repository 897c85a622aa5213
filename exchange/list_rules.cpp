// The shared reading rules of the lists' descriptions.
#include "exchange/list_rules.h"

#include "lang/text.h"
#include "tv/platform/cp437.h"

namespace {

// Checks the entries and heads of the lists and words what is wrong with them. WarnOfIon and
// WarnOfComment add to the caller's TReadingWarnings and let the entry pass, while
// TEntryNames::Add and HeadFault return a reason, empty when there is nothing to object to.
// Lengths and equality are judged on the CP437 bytes; Quoted turns them into UTF-8 only for the
// message.
std::string Quoted(std::string_view bytes) {
  return "\"" + Cp437ToUtf8(bytes) + "\"";
}

// `pattern` names the text and the most characters the editor takes.
std::string TooLong(const char* pattern, std::string_view bytes, size_t limit) {
  return FormatText(TrUtf8(pattern), {Quoted(bytes), std::to_string(limit)});
}

}  // namespace

std::string Placed(std::string_view place, std::string_view text) {
  std::string placed;
  // The 2 is for the colon and the blank, so the appends need no further allocation.
  placed.reserve(place.size() + 2 + text.size());
  placed.append(place).append(": ").append(text);
  return placed;
}

// The checks are independent, so one ion can add several warnings: no name, no symbol and a
// valence of 0 add three. The lambdas capture by reference, which holds because Add calls them at
// once or not at all.
void WarnOfIon(TReadingWarnings& warnings, std::string_view place, std::string_view name,
               std::string_view symbol, int valence) {
  if (name.empty()) warnings.Add([&] { return Placed(place, TrUtf8("the ion has no name")); });
  if (symbol.empty()) warnings.Add([&] { return Placed(place, TrUtf8("the ion has no symbol")); });
  if (valence < 1 || valence > 4) {
    warnings.Add([&] {
      return Placed(
          place, FormatText(TrUtf8("the valence %s is outside 1 to 4"), {std::to_string(valence)}));
    });
  }
  // One CP437 byte is one character, so the size in bytes is the length the editor counts: 12
  // pass, 13 bring the warning.
  if (name.size() > kEditorNameLength)
    warnings.Add([&] {
      // N_ only marks the pattern for translation; TooLong looks the translation up when the
      // warning is made.
      return Placed(place,
                    TooLong(N_("the name %1$s is longer than the %2$s characters the editor takes"),
                            name, kEditorNameLength));
    });
  if (symbol.size() > kEditorSymbolLength)
    warnings.Add([&] {
      return Placed(
          place, TooLong(N_("the symbol %1$s is longer than the %2$s characters the editor takes"),
                         symbol, kEditorSymbolLength));
    });
}

void WarnOfComment(TReadingWarnings& warnings, std::string_view place, std::string_view text) {
  if (text.size() > kEditorCommentLength)
    warnings.Add([&] {
      return Placed(
          place, TooLong(N_("the comment %1$s is longer than the %2$s characters the editor takes"),
                         text, kEditorCommentLength));
    });
}

std::string TEntryNames::Add(std::string_view key, const std::string& place) {
  if (duplicatesAllowed_) return {};
  // try_emplace leaves an existing entry alone, so at->second is still the place of the first one.
  // A third equal entry is therefore reported against the first, not the second.
  const auto [at, added] = places_.try_emplace(std::string(key), place);
  if (added) return {};
  const char* pattern =
      what_ == "name"
          ? TrUtf8("the name %1$s is in the list already (%2$s), which takes no two equal names")
          : TrUtf8(
                "the comment %1$s is in the list already (%2$s), which takes no two equal "
                "comments");
  return FormatText(pattern, {Quoted(key), at->second});
}

std::string HeadFault(long long limit, long long delta, size_t items) {
  // The count is cast to the signed type so that a negative limit compares as below it; as an
  // unsigned number, -1 would pass as huge. A limit equal to the count is accepted: 6 items need
  // at least 6.
  if (limit < static_cast<long long>(items)) {
    return FormatText(TrUtf8("the limit %1$s is below the %2$s items"),
                      {std::to_string(limit), std::to_string(items)});
  }
  if (delta < 0) return FormatText(TrUtf8("the delta %s is below 0"), {std::to_string(delta)});
  return {};
}
