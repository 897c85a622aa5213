// The history lists, one deque of texts per history number.
#include "tv/controls/history_list.h"

#include <algorithm>
#include <deque>
#include <map>

namespace {

// The map is made on first use, so it exists whenever one of the functions below is called.
std::map<uint16_t, std::deque<std::string>>& Histories() {
  static std::map<uint16_t, std::deque<std::string>> histories;
  return histories;
}

}  // namespace

void HistoryAdd(uint16_t id, std::string_view text) {
  if (text.empty()) return;
  std::deque<std::string>& list = Histories()[id];
  const auto old = std::find(list.begin(), list.end(), text);
  // The text passed in must not point into this entry, which is gone before the copy is made.
  // Adding "a" to "b", "a" gives "a", "b".
  if (old != list.end()) list.erase(old);
  list.emplace_front(text);
  while (list.size() > kMaxHistoryEntries) list.pop_back();
}

size_t HistoryCount(uint16_t id) {
  // Looks the number up without creating an empty list for it.
  const auto found = Histories().find(id);
  return found == Histories().end() ? 0 : found->second.size();
}

std::string HistoryStr(uint16_t id, size_t index) {
  const auto found = Histories().find(id);
  if (found == Histories().end() || index >= found->second.size()) return "";
  return found->second[index];
}

void ClearHistory() {
  Histories().clear();
}
