// The file dialog's list of entries.
#include "tv/dialogs/file_list.h"

#include "tv/platform/cp437.h"
#include "tv/views/draw_buffer.h"
#include "tv/views/group.h"

// Keeps one directory's listing and reports what happens to it by broadcasts through the owner,
// with the list itself as the sender. Receivers then ask FocusedEntry and InputTextOf, so the
// state must be up to date before a message goes out. NewEntries replaces the whole listing, after
// which pointers from FocusedEntry are no longer valid.
TFileList::TFileList(const TRect& bounds, TScrollBar* scrollBar)
    : TListViewer(bounds, 2, nullptr, scrollBar) {}

std::string TFileList::GetText(int item, int maxLen) {
  if (item < 0 || item >= static_cast<int>(entries_.size()) || maxLen <= 0) return "";
  const TFileEntry& entry = entries_[static_cast<size_t>(item)];
  std::string text = entry.Directory ? entry.Shown + "/" : entry.Shown;
  if (static_cast<int>(text.size()) > maxLen) text.resize(static_cast<size_t>(maxLen));
  return text;
}

const TFileEntry* TFileList::FocusedEntry() const {
  // On an empty list Focused is 0, which this check turns into nullptr.
  if (Focused < 0 || Focused >= static_cast<int>(entries_.size())) return nullptr;
  return &entries_[static_cast<size_t>(Focused)];
}

std::string TFileList::InputTextOf(const TFileEntry& entry) const {
  if (!entry.Directory) return entry.Shown;
  return entry.Shown + "/" + Utf8ToCp437(wildCard_);
}

void TFileList::NewEntries(std::vector<TFileEntry> entries, std::string directory,
                           std::string wildCard) {
  entries_ = std::move(entries);
  directory_ = std::move(directory);
  wildCard_ = std::move(wildCard);
  // Reset before the new range is set, as the old position may lie beyond a shorter listing.
  Focused = 0;
  TopItem = 0;
  SetRange(static_cast<int>(entries_.size()));
  // Comes last because its broadcast makes receivers read the new entries and wildcard. An empty
  // listing sends nothing.
  if (Range > 0) FocusItem(0);
}

void TFileList::FocusItem(int item) {
  // The focus moves first, so that receivers of the message find the new entry.
  TListViewer::FocusItem(item);
  Message(Owner, evBroadcast, cmFileFocused, this);
}

void TFileList::SelectItem(int) {
  Message(Owner, evBroadcast, cmFileDoubleClicked, this);
}

void TFileList::SetState(uint16_t state, bool enable) {
  TListViewer::SetState(state, enable);
  if ((state & sfSelected) && enable && FocusedEntry() != nullptr) {
    Message(Owner, evBroadcast, cmFileFocused, this);
  }
}

void TFileList::HandleEvent(TEvent& event) {
  TListViewer::HandleEvent(event);
  if (event.what == evKeyDown && event.keyDown.keyCode < 0x100 && event.keyDown.charCode > ' ') {
    FocusByLetter(static_cast<char>(event.keyDown.charCode));
    ClearEvent(event);
  }
}

void TFileList::FocusByLetter(char letter) {
  // From the entry after the focused one, round to the start.
  const int count = static_cast<int>(entries_.size());
  // With five entries and the focus on 3 the order is 4, 0, 1, 2, 3: the focused entry itself is
  // tried last. An empty list never reaches the remainder by zero.
  for (int step = 1; step <= count; ++step) {
    const int item = (Focused + step) % count;
    const std::string& shown = entries_[static_cast<size_t>(item)].Shown;
    if (!shown.empty() && UpCase(shown.front()) == UpCase(letter)) {
      FocusItem(item);
      return;
    }
  }
}
