// TView: the base of everything on the screen. A view has a position in its
// owner, a size, state and option flags, draws itself into the screen
// picture clipped to its owners, and handles events.
//
// A view and the group that owns it (TGroup, group.h) need each other, and
// this is the one pair of modules that may: a group is a view made of
// views, so group.h builds on this file; and a view cannot live without its
// owner, whose clip it draws within, whose current view it becomes when
// selected, whose event queue and modal run it reads from and whose focus it
// asks before taking its own. This file names TGroup only; view.cpp uses it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "tv/objects/object.h"
#include "tv/objects/rect.h"
#include "tv/objects/stream.h"
#include "tv/platform/driver.h"
#include "tv/platform/event.h"
#include "tv/views/command_set.h"
#include "tv/views/commands.h"
#include "tv/views/draw_buffer.h"
#include "tv/views/palette.h"

class TGroup;

/// State flags (`State`).
enum : uint16_t {
  sfVisible = 0x0001,
  sfCursorVis = 0x0002,
  sfCursorIns = 0x0004,  // block cursor (overwrite mode)
  sfShadow = 0x0008,
  sfActive = 0x0010,
  sfSelected = 0x0020,
  sfFocused = 0x0040,
  sfDragging = 0x0080,
  sfDisabled = 0x0100,
  sfModal = 0x0200,
  sfDefault = 0x0400,
  sfExposed = 0x0800,
};

/// Option flags (`Options`).
enum : uint16_t {
  ofSelectable = 0x0001,
  ofTopSelect = 0x0002,
  ofFirstClick = 0x0004,  // the click that selects the view is also handled by it
  ofFramed = 0x0008,
  ofPreProcess = 0x0010,   // sees focused events before the current view
  ofPostProcess = 0x0020,  // sees focused events the current view left
  ofBuffered = 0x0040,
  ofTileable = 0x0080,
  ofCenterX = 0x0100,
  ofCenterY = 0x0200,
  ofCentered = 0x0300,
  ofValidate = 0x0400,
};

/// How a view follows a change of its owner's size (`GrowMode`).
enum : uint8_t {
  gfGrowLoX = 0x01,
  gfGrowLoY = 0x02,
  gfGrowHiX = 0x04,
  gfGrowHiY = 0x08,
  gfGrowAll = 0x0F,
  gfGrowRel = 0x10,
};

/// Events routed by the focus chain, and those routed by position.
constexpr uint16_t kFocusedEvents = evKeyboard | evCommand;
constexpr uint16_t kPositionalEvents = evMouse;

class TView : public TObject {
 public:
  explicit TView(const TRect& bounds);
  /// Load: reads what Store wrote.
  explicit TView(TStream& stream);
  ~TView() override;

  virtual void Store(TStream& stream) const;

  // Geometry. Origin is relative to the owner.
  TRect GetBounds() const;
  /// The view's own rectangle: (0,0) to its size.
  TRect GetExtent() const;
  /// The part of the view that its owners leave visible, in its own
  /// coordinates (empty when it is entirely clipped).
  TRect GetClipRect() const;
  void SetBounds(const TRect& bounds);
  /// Moves and resizes the view (within its size limits) and redraws it.
  void Locate(TRect bounds);
  virtual void ChangeBounds(const TRect& bounds);
  /// How the view follows its owner's change from `delta`.
  void CalcBounds(TRect& bounds, TPoint delta) const;
  virtual void SizeLimits(TPoint& min, TPoint& max) const;
  /// The owner changed size while this view, which it does not own, runs
  /// modally in it; nothing by default.
  virtual void OwnerResized() {}
  void MoveTo(int x, int y);
  void GrowTo(int x, int y);

  TPoint MakeGlobal(TPoint local) const;
  TPoint MakeLocal(TPoint global) const;
  bool MouseInView(TPoint globalWhere) const;
  bool ContainsMouse(const TEvent& event) const;

  // Drawing. Draw writes the whole view; the program calls it while it
  // paints the screen. The writers clip to what the owners leave visible.
  virtual void Draw();
  /// Asks for the view to be shown again. The program repaints the whole
  /// screen before it waits for the next event, so this is the same as a
  /// request to repaint.
  void DrawView();
  void WriteBuf(int x, int y, int w, int h, const TCell* cells);
  void WriteLine(int x, int y, int w, int h, const TDrawBuffer& buffer);
  void WriteChar(int x, int y, uint8_t ch, uint8_t attr, int count);
  void WriteStr(int x, int y, std::string_view text, uint8_t attr);
  /// Darkens the cells of `area` (own coordinates), as a shadow does.
  void Shade(const TRect& area);

  // Cursor.
  void SetCursor(int x, int y);
  void ShowCursor();
  void HideCursor();
  void BlockCursor();
  void NormalCursor();

  // State.
  bool GetState(uint16_t mask) const { return (State & mask) == mask; }
  virtual void SetState(uint16_t state, bool enable);
  void Show();
  void Hide();
  bool Exposed() const;
  /// Makes the view its owner's current view, if it is selectable.
  void Select();
  /// Selects the view and makes sure its owners are focused too.
  bool Focus();
  /// Brings the view in front of its siblings.
  void MakeFirst();

  // Events.
  virtual void HandleEvent(TEvent& event);
  virtual void GetEvent(TEvent& event);
  virtual void PutEvent(const TEvent& event);
  /// Marks the event handled by this view.
  void ClearEvent(TEvent& event);
  /// Reads events until one of `mask` or a mouse release comes; returns
  /// false on the release. For views that follow a drag. A drag whose
  /// release went elsewhere (to a box that a key opened while the button
  /// was held) ends at the next other event, with a release nowhere on the
  /// screen, so that it neither acts nor keeps waiting.
  bool MouseEvent(TEvent& event, uint16_t mask);
  /// Whether the view has an event of `mask` pending (a key waiting).
  virtual bool EventAvail();
  /// Whether every mouse button is known to be up: the owner asks the
  /// program, which sees every mouse event. False when nobody knows.
  virtual bool MouseButtonsUp();

  // Modal runs.
  virtual uint16_t Execute();
  virtual void EndModal(uint16_t command);
  /// The innermost view in a modal run.
  TView* TopView();

  // Data transfer and validation.
  virtual size_t DataSize();
  virtual void GetData(void* record);
  virtual void SetData(const void* record);
  virtual bool Valid(uint16_t command);

  /// Whether the view shows the focus: it and all its owners are focused.
  bool IsFocusedChain() const;

  TGroup* Owner = nullptr;
  TPoint Origin;
  TPoint Size;
  TPoint Cursor;
  uint8_t GrowMode = 0;
  uint8_t DragMode = 0;
  uint16_t HelpCtx = 0;
  uint16_t State = sfVisible;
  uint16_t Options = 0;
  uint16_t EventMask = evMouseDown | evKeyDown | evCommand;
};

/// The slot that holds the innermost view of the modal runs in progress;
/// TGroup::ExecView and the program's Run set it.
TView*& TopViewSlot();

/// Sends an event of `what` with `command` and `info` to `receiver`; returns
/// the info pointer of the handled event (the handler sets it to itself
/// through ClearEvent), or nullptr when nobody handled it.
void* Message(TView* receiver, uint16_t what, uint16_t command, void* info);
