// The history lists: the texts entered earlier into input lines, kept in
// memory for the run under a history number (the file dialog's names under
// one number, a search text under another), newest first.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

/// At most this many texts are kept under one history number; the oldest
/// goes when a new one comes.
constexpr size_t kMaxHistoryEntries = 20;

/// Records `text` as the newest entry of history `id`. An empty text is not
/// recorded; a text already in the list moves to the front instead of being
/// repeated.
void HistoryAdd(uint16_t id, std::string_view text);
/// The number of entries of history `id`.
size_t HistoryCount(uint16_t id);
/// Entry `index` of history `id`, 0 being the newest; "" when out of range.
std::string HistoryStr(uint16_t id, size_t index);
/// Forgets every history (for tests and a new program).
void ClearHistory();
