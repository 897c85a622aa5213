// TGroup: a view made of subviews. The subviews are kept in insertion
// order, which is also their Tab order; the last one is drawn on top.
// Keyboard events and commands go down the chain of current views,
// mouse events to the topmost subview under the pointer, broadcasts to all.
//
// A group is a view, so it builds on view.h; a view in turn works through
// the group that owns it (its clip, its selection, its events and its
// focus: see view.h), so the two need each other, the one pair of modules
// that may.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "tv/views/modal_runs.h"
#include "tv/views/view.h"

class TGroup : public TView {
 public:
  explicit TGroup(const TRect& bounds);
  explicit TGroup(TStream& stream);
  ~TGroup() override;

  /// Writes the subviews with Put, then the index of the current one.
  void Store(TStream& stream) const override;

  /// Adds a subview on top of the others (and last in Tab order); the group
  /// owns it. A selectable view becomes current when there is none yet and
  /// the view is visible. Returns the view.
  TView* Insert(std::unique_ptr<TView> view);
  template <class T>
  T* Insert(std::unique_ptr<T> view) {
    T* raw = view.get();
    Insert(std::unique_ptr<TView>(std::move(view)));
    return raw;
  }
  /// Inserts in front of `target` in Tab order (below it on the screen).
  TView* InsertBefore(std::unique_ptr<TView> view, TView* target);
  /// Takes a subview out of the group and hands it back to the caller.
  std::unique_ptr<TView> Remove(TView* view);
  /// Removes and disposes a subview.
  void Delete(TView* view);

  const std::vector<std::unique_ptr<TView>>& SubViews() const { return subViews_; }
  /// Position of a subview in insertion order, or -1.
  int IndexOf(const TView* view) const;
  /// The first subview for which `test` is true, in insertion order.
  TView* FirstThat(const std::function<bool(TView&)>& test) const;
  void ForEach(const std::function<void(TView&)>& action) const;

  /// Makes `view` current: the previous current view loses the selection
  /// (and the focus), the new one gains them.
  void SetCurrent(TView* view);
  /// Selects the next selectable, visible, enabled subview in Tab order, as
  /// Tab does (backwards false), or the previous one, as Shift+Tab does;
  /// wrapping around.
  void SelectNext(bool backwards);
  /// The first selectable subview, or nullptr.
  TView* FirstSelectable() const;

  void Draw() override;
  /// Redraws the group and all its subviews.
  void Redraw();
  /// Also tells the views that run modally in the group without belonging
  /// to it (OwnerResized), as they are not among the subviews it places.
  void ChangeBounds(const TRect& bounds) override;
  /// The part of the group (own coordinates) in which `child` is drawn and
  /// takes the mouse: all of it, unless a derived group keeps some for
  /// itself.
  virtual TRect ClipFor(const TView& child) const;
  void SetState(uint16_t state, bool enable) override;
  void HandleEvent(TEvent& event) override;

  /// Runs `view` modally in this group: it is made current and runs its own
  /// event loop until it ends. A view without an owner is borrowed for the
  /// run: shown on top of the subviews, but never owned, so the caller keeps
  /// owning it at all times; it leaves the group when the run ends. Given
  /// nullptr it returns cmCancel at once. Should the view be removed, or the
  /// group destroyed, during the run, the run ends with cmCancel (a group
  /// that goes away hands a running subview of its own to the run, which
  /// frees it when it ends).
  uint16_t ExecView(TView* view);
  /// The group's own modal loop: events until EndModal, and then only if
  /// Valid agrees with the ending command.
  uint16_t Execute() override;
  void EndModal(uint16_t command) override;
  /// Called for an event that nobody in a modal run handled.
  virtual void EventError(TEvent& event);

  /// The transfer record is the records of the subviews in insertion order.
  size_t DataSize() override;
  void GetData(void* record) override;
  void SetData(const void* record) override;
  /// Every subview must agree (cmReleasedFocus asks only the current one).
  bool Valid(uint16_t command) override;

  // Links between subviews on a stream (a label's link, a list's scroll
  // bars): written as the linked subview's position + 1 (0 for none) and
  // read back while the group loads. A link is resolved once the group has
  // read all its subviews, and only into the subview that asked for it:
  // an object that was read but not kept (a stray object inside a
  // collection, a subview after which the load failed) is gone by then.
  void PutSubViewPtr(TStream& stream, const TView* view) const;
  /// Reads a link written by PutSubViewPtr on behalf of `requester`, the
  /// view being loaded. `target` (a field of the requester) is set when the
  /// group that is loading has read all its subviews and the requester is
  /// one of them; it stays nullptr when the link names no subview, one of
  /// another kind, or when the group's load fails. Only valid inside a Load.
  template <class T>
  static void GetSubViewPtr(TStream& stream, const TView& requester, T*& target) {
    target = nullptr;
    ReadSubViewLink(stream, requester, [&target](TView* view) { target = dynamic_cast<T*>(view); });
  }
  static void ReadSubViewLink(TStream& stream, const TView& requester,
                              std::function<void(TView*)> resolve);

  TView* Current = nullptr;
  uint16_t EndState = 0;

 private:
  void Borrow(TView& view);
  void EndRun(TModalRun& run);
  void StopRunsOf(const TView* view);

  void DrawSubView(TView& view);
  void RouteFocused(TEvent& event);
  void RoutePositional(TEvent& event);
  void RouteBroadcast(TEvent& event);

  std::vector<std::unique_ptr<TView>> subViews_;
  TModalRuns modalRuns_;
  bool runAbandoned_ = false;  // this group's own run was ended from outside
};
