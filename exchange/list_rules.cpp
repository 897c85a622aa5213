// The shared reading rules of the lists' descriptions.
#include "exchange/list_rules.h"

#include "tv/platform/cp437.h"

namespace {

std::string Quoted(std::string_view bytes) {
  return "\"" + Cp437ToUtf8(bytes) + "\"";
}

std::string TooLong(std::string_view what, std::string_view bytes, size_t limit) {
  return "the " + std::string(what) + " " + Quoted(bytes) + " is longer than the " +
         std::to_string(limit) + " characters the editor takes";
}

}  // namespace

std::string Placed(std::string_view place, std::string_view text) {
  std::string placed;
  placed.reserve(place.size() + 2 + text.size());
  placed.append(place).append(": ").append(text);
  return placed;
}

void WarnOfIon(TReadingWarnings& warnings, std::string_view place, std::string_view name,
               std::string_view symbol, int valence) {
  if (name.empty()) warnings.Add([&] { return Placed(place, "the ion has no name"); });
  if (symbol.empty()) warnings.Add([&] { return Placed(place, "the ion has no symbol"); });
  if (valence < 1 || valence > 4) {
    warnings.Add([&] {
      return Placed(place, "the valence " + std::to_string(valence) + " is outside 1 to 4");
    });
  }
  if (name.size() > kEditorNameLength)
    warnings.Add([&] { return Placed(place, TooLong("name", name, kEditorNameLength)); });
  if (symbol.size() > kEditorSymbolLength)
    warnings.Add([&] { return Placed(place, TooLong("symbol", symbol, kEditorSymbolLength)); });
}

void WarnOfComment(TReadingWarnings& warnings, std::string_view place, std::string_view text) {
  if (text.size() > kEditorCommentLength)
    warnings.Add([&] { return Placed(place, TooLong("comment", text, kEditorCommentLength)); });
}

std::string TEntryNames::Add(std::string_view key, const std::string& place) {
  if (duplicatesAllowed_) return {};
  const auto [at, added] = places_.try_emplace(std::string(key), place);
  if (added) return {};
  return "the " + what_ + " " + Quoted(key) + " is in the list already (" + at->second +
         "), which takes no two equal " + what_ + "s";
}

std::string HeadFault(long long limit, long long delta, size_t items) {
  if (limit < static_cast<long long>(items)) {
    return "the limit " + std::to_string(limit) + " is below the " + std::to_string(items) +
           " items";
  }
  if (delta < 0) return "the delta " + std::to_string(delta) + " is below 0";
  return {};
}
