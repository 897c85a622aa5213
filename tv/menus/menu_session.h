// TMenuSession: one run of an open menu bar. It reads events itself (the
// program repaints before each one, so the open boxes show) until an item is
// chosen or the menu is closed. The boxes are inserted into the bar's owner
// while they are open, on top of everything, and disposed when they close.
//
// Keys: Left/Right move between the bar's menus (an open box follows),
// Up/Down/Home/End move in a box, Enter or an item's hot letter chooses or
// opens a sub-menu, Esc closes one level, F10 closes all, Alt+letter jumps to
// that bar menu, a shortcut key chooses its item. Mouse: a press or a drag
// highlights what is under it, a release on an item chooses it, a press
// outside every box closes the menu. A command arriving from elsewhere (the
// status line) closes the menu and is put back into the queue.
#pragma once

#include <cstdint>
#include <vector>

#include "tv/platform/event.h"

class TMenuBox;
class TMenuView;
struct TMenuItem;

class TMenuSession {
 public:
  /// A run of the menu of `bar`, the bar of titles along a row (a
  /// TMenuBar), whose boxes open below its titles.
  explicit TMenuSession(TMenuView& bar);
  /// Closes every box and takes the highlight off the bar.
  ~TMenuSession();
  TMenuSession(const TMenuSession&) = delete;
  TMenuSession& operator=(const TMenuSession&) = delete;

  /// Runs the menu from bar item `index`; returns the chosen command or 0.
  uint16_t Run(int index, bool dropDown, bool mouseHeld);

  /// The deepest open level: the last open box, else the bar.
  TMenuView& Deepest() const;

 private:
  // Where a point lies: level 0 the bar, level n the n-th open box, -1
  // outside all of them; item -1 for no item.
  struct THit {
    int level;
    int item;
  };

  void HandleKey(const TEvent& event);
  /// The keys that move in the menu, close it or choose; false for others.
  bool HandleMoveKey(uint16_t key);
  bool HandleAltKey(uint16_t key);
  bool HandleLetter(char letter);
  void CloseOneLevel();
  void MoveRight();
  void HandleMouse(const TEvent& event);
  void PressAt(THit hit);
  void DragTo(THit hit);
  void ReleaseAt(THit hit);
  THit HitTest(TPoint where) const;
  void TrackBox(THit hit);

  /// Highlights bar item `index`, closing every box; with `dropDown` its
  /// box opens.
  void SelectBarItem(int index, bool dropDown);
  void MoveOnBar(int direction);
  /// Opens the box of the deepest level's highlighted item, if it has one.
  void OpenSubMenu();
  /// Closes boxes until `keep` are left.
  void CloseBoxes(size_t keep);
  /// Puts every open box where it belongs (after the screen changed size).
  void PlaceBoxes();
  TRect BoxBounds(size_t level) const;
  /// Enter on the highlighted item of the deepest level.
  void Activate();
  void Choose(const TMenuItem& item);

  TMenuView& bar_;
  std::vector<TMenuBox*> boxes_;  // owned by the bar's owner while open
  bool dropped_ = false;          // boxes follow the highlight on the bar
  bool tracking_ = false;         // a mouse button is down
  bool done_ = false;
  uint16_t result_ = 0;
};
