// The modal run of an open menu: its boxes, keys and mouse.
#include "tv/menus/menu_session.h"

#include <algorithm>
#include <memory>

#include "tv/menus/menu_box.h"
#include "tv/menus/status_line.h"
#include "tv/views/group.h"

namespace {
// A driver that has nothing more to give (a test script that ran out) would
// keep the menu open forever; after this many empty events in a row the menu
// closes as if Esc had been pressed.
constexpr int kMaxIdleEvents = 1000;
}  // namespace

TMenuSession::TMenuSession(TMenuView& bar) : bar_(bar) {}

TMenuSession::~TMenuSession() {
  CloseBoxes(0);
  bar_.Current = -1;
}

uint16_t TMenuSession::Run(int index, bool dropDown, bool mouseHeld) {
  if (bar_.Owner == nullptr || bar_.Menu->Items.empty()) return 0;
  tracking_ = mouseHeld;
  SelectBarItem(index, dropDown);
  TPoint screen = bar_.Owner->Size;
  int idle = 0;
  while (!done_) {
    TEvent event;
    bar_.GetEvent(event);
    if (bar_.Owner->Size != screen) {
      screen = bar_.Owner->Size;
      PlaceBoxes();
    }
    if (event.what == evNothing) {
      if (++idle > kMaxIdleEvents) done_ = true;
      continue;
    }
    idle = 0;
    if (event.what == evKeyDown) {
      HandleKey(event);
    } else if (event.what & (evMouseDown | evMouseMove | evMouseAuto | evMouseUp)) {
      HandleMouse(event);
    } else if (event.what == evCommand) {
      // A command from elsewhere (a status line key) wins over the menu.
      bar_.PutEvent(event);
      done_ = true;
    }
  }
  return result_;
}

// ---- keyboard ---------------------------------------------------------------

void TMenuSession::HandleKey(const TEvent& event) {
  const uint16_t key = event.keyDown.keyCode;
  if (HandleMoveKey(key) || HandleAltKey(key)) return;
  if (key < 0x100 && event.keyDown.charCode != 0 &&
      HandleLetter(static_cast<char>(event.keyDown.charCode))) {
    return;
  }
  if (const TMenuItem* item = FindShortcut(*bar_.Menu, key)) Choose(*item);
}

bool TMenuSession::HandleMoveKey(uint16_t key) {
  TMenuView& deepest = Deepest();
  const size_t level = boxes_.size();
  switch (key) {
    case kbEsc:
      CloseOneLevel();
      return true;
    case kbF10:
      done_ = true;
      return true;
    case kbLeft:
      if (level >= 2) {
        CloseBoxes(level - 1);
      } else {
        MoveOnBar(-1);
      }
      return true;
    case kbRight:
      MoveRight();
      return true;
    case kbUp:
    case kbDown:
      if (level == 0) {
        dropped_ = true;
        OpenSubMenu();
      } else {
        deepest.MoveCurrent(key == kbDown ? 1 : -1);
      }
      return true;
    case kbHome:
    case kbEnd:
      if (level > 0) deepest.SelectEnd(key == kbEnd);
      return true;
    case kbEnter:
      Activate();
      return true;
    default:
      return false;
  }
}

void TMenuSession::CloseOneLevel() {
  if (boxes_.empty()) {
    done_ = true;
    return;
  }
  CloseBoxes(boxes_.size() - 1);
  if (boxes_.empty()) dropped_ = false;
}

void TMenuSession::MoveRight() {
  const TMenuItem* item = Deepest().CurrentItem();
  if (!boxes_.empty() && item != nullptr && item->SubMenu) {
    OpenSubMenu();
  } else {
    MoveOnBar(+1);
  }
}

// Alt+letter jumps to that menu of the bar, from any level.
bool TMenuSession::HandleAltKey(uint16_t key) {
  const char alt = GetAltChar(key);
  if (alt == 0) return false;
  const int index = FindHotKey(*bar_.Menu, alt);
  if (index < 0) return false;
  SelectBarItem(index, true);
  if (!bar_.Menu->Items[static_cast<size_t>(index)].SubMenu) Activate();
  return true;
}

// A letter is a hot key of the deepest level.
bool TMenuSession::HandleLetter(char letter) {
  TMenuView& deepest = Deepest();
  const int index = FindHotKey(*deepest.Menu, letter);
  if (index < 0) return false;
  const TMenuItem& item = deepest.Menu->Items[static_cast<size_t>(index)];
  if (boxes_.empty()) {
    SelectBarItem(index, true);  // drops its box down, if it has one
  } else {
    deepest.Current = index;
    if (item.SubMenu) OpenSubMenu();
  }
  if (!item.SubMenu) Choose(item);
  return true;
}

void TMenuSession::Activate() {
  const TMenuItem* item = Deepest().CurrentItem();
  if (item == nullptr) return;
  if (item->SubMenu) {
    dropped_ = true;
    OpenSubMenu();
  } else {
    Choose(*item);
  }
}

void TMenuSession::Choose(const TMenuItem& item) {
  // A dim item stays where it is: the highlight may rest on it, nothing more.
  if (item.SubMenu || !item.Enabled()) return;
  result_ = item.Command;
  done_ = true;
}

// ---- mouse ------------------------------------------------------------------

void TMenuSession::HandleMouse(const TEvent& event) {
  const THit hit = HitTest(event.mouse.where);
  switch (event.what) {
    case evMouseDown:
      tracking_ = true;
      PressAt(hit);
      return;
    case evMouseMove:
    case evMouseAuto:
      if (tracking_) DragTo(hit);
      return;
    case evMouseUp:
      tracking_ = false;
      ReleaseAt(hit);
      return;
    default:
      return;
  }
}

void TMenuSession::PressAt(THit hit) {
  if (hit.level < 0) {
    done_ = true;  // a click outside the menu closes it
  } else if (hit.level > 0) {
    TrackBox(hit);
  } else if (hit.item >= 0) {
    if (hit.item == bar_.Current && !boxes_.empty()) {
      done_ = true;  // the open menu's title again: closes it
    } else {
      SelectBarItem(hit.item, true);
    }
  }
}

void TMenuSession::DragTo(THit hit) {
  if (hit.level == 0 && hit.item >= 0 && hit.item != bar_.Current) {
    SelectBarItem(hit.item, true);
  } else if (hit.level > 0) {
    TrackBox(hit);
  }
}

// The release chooses the command item under it; on a title or a sub-menu
// item it leaves that menu open.
void TMenuSession::ReleaseAt(THit hit) {
  if (hit.level < 0 || hit.item < 0) return;
  if (hit.level > 0) {
    TrackBox(hit);
  } else if (hit.item != bar_.Current) {
    SelectBarItem(hit.item, true);
  }
  const TMenuView& view = hit.level == 0 ? static_cast<const TMenuView&>(bar_)
                                         : *boxes_[static_cast<size_t>(hit.level - 1)];
  const TMenuItem* item = view.CurrentItem();
  if (item != nullptr && !item->SubMenu) Choose(*item);
}

void TMenuSession::TrackBox(THit hit) {
  TMenuBox* box = boxes_[static_cast<size_t>(hit.level - 1)];
  if (hit.item < 0) return;
  // A deeper box stays open only while the pointer is on the item it
  // belongs to.
  if (hit.item != box->Current || boxes_.size() == static_cast<size_t>(hit.level)) {
    CloseBoxes(static_cast<size_t>(hit.level));
    box->Current = hit.item;
    OpenSubMenu();
  }
}

TMenuSession::THit TMenuSession::HitTest(TPoint where) const {
  for (size_t i = boxes_.size(); i-- > 0;) {
    const TMenuBox* box = boxes_[i];
    if (box->MouseInView(where)) {
      return {static_cast<int>(i) + 1, box->ItemAt(box->MakeLocal(where))};
    }
  }
  if (bar_.MouseInView(where)) return {0, bar_.ItemAt(bar_.MakeLocal(where))};
  return {-1, -1};
}

// ---- levels -----------------------------------------------------------------

TMenuView& TMenuSession::Deepest() const {
  if (boxes_.empty()) return bar_;
  return *boxes_.back();
}

void TMenuSession::SelectBarItem(int index, bool dropDown) {
  CloseBoxes(0);
  const int count = static_cast<int>(bar_.Menu->Items.size());
  bar_.Current = std::clamp(index, 0, count - 1);
  if (bar_.Menu->Items[static_cast<size_t>(bar_.Current)].IsSeparator()) bar_.MoveCurrent(1);
  dropped_ = dropDown;
  if (dropped_) OpenSubMenu();
}

void TMenuSession::MoveOnBar(int direction) {
  const int from = bar_.Current;
  bar_.MoveCurrent(direction);
  const int to = bar_.Current;
  bar_.Current = from;
  SelectBarItem(to, dropped_);
}

void TMenuSession::OpenSubMenu() {
  const TMenuItem* item = Deepest().CurrentItem();
  if (item == nullptr || !item->SubMenu) return;
  auto box = std::make_unique<TMenuBox>(TRect(0, 0, 0, 0), item->SubMenu.get());
  box->SelectDefault();
  TMenuBox* raw = bar_.Owner->Insert(std::move(box));
  boxes_.push_back(raw);
  raw->SetBounds(BoxBounds(boxes_.size()));
}

void TMenuSession::CloseBoxes(size_t keep) {
  while (boxes_.size() > keep) {
    TMenuBox* box = boxes_.back();
    boxes_.pop_back();
    if (bar_.Owner != nullptr) bar_.Owner->Delete(box);
  }
}

void TMenuSession::PlaceBoxes() {
  for (size_t level = 1; level <= boxes_.size(); ++level) {
    boxes_[level - 1]->SetBounds(BoxBounds(level));
  }
}

TRect TMenuSession::BoxBounds(size_t level) const {
  // In the owner's coordinates: a bar's box drops below its title, a
  // sub-menu opens beside the item that it belongs to.
  const TMenuBox& box = *boxes_[level - 1];
  TRect limits = bar_.Owner->GetExtent();
  // Boxes stay above a status line at the bottom, so that it remains
  // visible and a click on it always means it.
  for (const auto& view : bar_.Owner->SubViews()) {
    if (dynamic_cast<const TStatusLine*>(view.get()) != nullptr && view->GetState(sfVisible) &&
        view->Origin.y > bar_.Origin.y) {
      limits.b.y = std::min(limits.b.y, view->Origin.y);
    }
  }
  const TMenuView& parent = level == 1 ? bar_ : *boxes_[level - 2];
  const TPoint origin = parent.SubMenuOrigin(parent.Current);
  // A bar's box drops below the bar, never over it.
  if (level == 1) limits.a.y = std::min(origin.y, limits.b.y);
  return TMenuBox::BoundsFor(*box.Menu, origin, limits);
}
