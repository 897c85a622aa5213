// TGroup: subviews, focus, event routing, drawing, modal runs, transfer data
// and the streaming of subviews.
#include "tv/views/group.h"

#include <algorithm>
#include <cstring>

namespace {

// Groups being read from a stream, innermost last, with the links their
// subviews asked for. Each link remembers the view that asked, so that it is
// filled in only if that view became one of the group's subviews.
struct TSubViewLink {
  const TView* requester;
  std::function<void(TView*)> resolve;
  int index;
};
struct TLoadContext {
  std::vector<TSubViewLink> links;
};
std::vector<TLoadContext*> loading;

// A stream that nests groups deeper than this is not one we wrote; refusing
// it keeps a hostile file from exhausting the stack.
constexpr size_t kMaxNesting = 32;

}  // namespace

TGroup::TGroup(const TRect& bounds) : TView(bounds) {
  Options |= ofSelectable;
  EventMask = 0xFFFF;
}

TGroup::TGroup(TStream& stream) : TView(stream) {
  if (loading.size() >= kMaxNesting) {
    stream.Error(stReadError, 0);
    return;
  }
  TLoadContext context;
  loading.push_back(&context);
  // Links whose requester is a kept subview, to be filled in at the end.
  std::vector<TSubViewLink> kept;
  const uint16_t count = stream.ReadU16();
  for (uint16_t i = 0; i < count && stream.Status == stOk; ++i) {
    const size_t firstLink = context.links.size();
    std::unique_ptr<TView> view = DowncastOwned<TView>(stream.Get());
    if (view == nullptr) {
      // Only views belong in a group: anything else means the stream is not
      // what we wrote.
      if (stream.Status == stOk) stream.Error(stReadError, 0);
      break;
    }
    // Everything this Get built other than the view itself (items of a
    // collection it read, objects it refused) may already be freed: only
    // the view's own links are kept. The view was allocated before any of
    // them, so no freed object can share its address.
    for (size_t k = firstLink; k < context.links.size(); ++k) {
      if (context.links[k].requester == view.get()) kept.push_back(std::move(context.links[k]));
    }
    context.links.erase(context.links.begin() + static_cast<std::ptrdiff_t>(firstLink),
                        context.links.end());
    view->Owner = this;
    subViews_.push_back(std::move(view));
  }
  loading.pop_back();
  const uint16_t current = stream.ReadU16();
  // A group that could not be read whole is thrown away by its reader; its
  // links are left empty rather than pointing into a half-built group.
  if (stream.Status != stOk) return;
  for (auto& link : kept) {
    link.resolve((link.index >= 1 && link.index <= static_cast<int>(subViews_.size()))
                     ? subViews_[static_cast<size_t>(link.index - 1)].get()
                     : nullptr);
  }
  if (current >= 1 && current <= subViews_.size()) SetCurrent(subViews_[current - 1u].get());
}

TGroup::~TGroup() {
  // Runs still in progress in this group end; a running subview of its own
  // goes to its run, which frees it when the run is over.
  for (TModalRun* run : modalRuns_.Runs()) {
    run->group = nullptr;
    if (run->savedTop == this) run->savedTop = nullptr;
    if (!run->borrowed) {
      const int at = IndexOf(run->view);
      if (at >= 0) {
        run->orphan = std::move(subViews_[static_cast<size_t>(at)]);
        subViews_.erase(subViews_.begin() + at);
      }
    }
    EndRun(*run);
  }
  modalRuns_.Clear();
  if (TopViewSlot() == this) TopViewSlot() = nullptr;
  // Subviews go last first, as they were put on top of each other.
  Current = nullptr;
  while (!subViews_.empty()) subViews_.pop_back();
}

void TGroup::Store(TStream& stream) const {
  TView::Store(stream);
  stream.WriteU16(static_cast<uint16_t>(subViews_.size()));
  for (const auto& view : subViews_) stream.Put(view.get());
  PutSubViewPtr(stream, Current);
}

void TGroup::PutSubViewPtr(TStream& stream, const TView* view) const {
  const int index = IndexOf(view);
  stream.WriteU16(static_cast<uint16_t>(index < 0 ? 0 : index + 1));
}

void TGroup::ReadSubViewLink(TStream& stream, const TView& requester,
                             std::function<void(TView*)> resolve) {
  const uint16_t index = stream.ReadU16();
  if (!loading.empty()) loading.back()->links.push_back({&requester, std::move(resolve), index});
}

// ---- subviews -------------------------------------------------------------

TView* TGroup::Insert(std::unique_ptr<TView> view) {
  return InsertBefore(std::move(view), nullptr);
}

TView* TGroup::InsertBefore(std::unique_ptr<TView> view, TView* target) {
  if (!view) return nullptr;
  TView* raw = view.get();
  raw->Owner = this;
  const int at = IndexOf(target);
  if (at < 0) {
    subViews_.push_back(std::move(view));
  } else {
    subViews_.insert(subViews_.begin() + at, std::move(view));
  }
  if (raw->Options & ofCenterX) raw->Origin.x = (Size.x - raw->Size.x) / 2;
  if (raw->Options & ofCenterY) raw->Origin.y = (Size.y - raw->Size.y) / 2;
  if (GetState(sfActive)) raw->SetState(sfActive, true);
  // The newest selectable view becomes current, so a dialog built in code
  // opens with the focus on its last control.
  if ((raw->Options & ofSelectable) && raw->GetState(sfVisible) && !raw->GetState(sfDisabled)) {
    SetCurrent(raw);
  }
  return raw;
}

std::unique_ptr<TView> TGroup::Remove(TView* view) {
  StopRunsOf(view);
  const int at = IndexOf(view);
  if (at < 0) return nullptr;
  if (Current == view) {
    SetCurrent(nullptr);
  }
  std::unique_ptr<TView> taken = std::move(subViews_[static_cast<size_t>(at)]);
  subViews_.erase(subViews_.begin() + at);
  taken->Owner = nullptr;
  return taken;
}

void TGroup::Delete(TView* view) {
  Remove(view).reset();
}

int TGroup::IndexOf(const TView* view) const {
  if (view == nullptr) return -1;
  for (size_t i = 0; i < subViews_.size(); ++i) {
    if (subViews_[i].get() == view) return static_cast<int>(i);
  }
  return -1;
}

TView* TGroup::FirstThat(const std::function<bool(TView&)>& test) const {
  for (const auto& view : subViews_) {
    if (test(*view)) return view.get();
  }
  return nullptr;
}

void TGroup::ForEach(const std::function<void(TView&)>& action) const {
  std::vector<TView*> snapshot;
  for (const auto& view : subViews_) snapshot.push_back(view.get());
  for (TView* view : snapshot) {
    if (IndexOf(view) >= 0) action(*view);
  }
}

// ---- focus ----------------------------------------------------------------

void TGroup::SetCurrent(TView* view) {
  if (Current == view) return;
  if (Current != nullptr) {
    TView* old = Current;
    if (old->GetState(sfFocused)) old->SetState(sfFocused, false);
    old->SetState(sfSelected, false);
  }
  Current = view;
  if (view != nullptr) {
    view->SetState(sfSelected, true);
    if (GetState(sfFocused)) view->SetState(sfFocused, true);
  }
}

static bool CanSelect(const TView& view) {
  return (view.Options & ofSelectable) && view.GetState(sfVisible) && !view.GetState(sfDisabled);
}

void TGroup::SelectNext(bool backwards) {
  const int count = static_cast<int>(subViews_.size());
  if (count == 0) return;
  const int start = std::max(IndexOf(Current), backwards ? 0 : -1);
  for (int step = 1; step <= count; ++step) {
    const int at = ((backwards ? start - step : start + step) % count + count) % count;
    TView* candidate = subViews_[static_cast<size_t>(at)].get();
    if (CanSelect(*candidate)) {
      if (candidate != Current) {
        if (Current != nullptr && !Current->Valid(cmReleasedFocus)) return;
        SetCurrent(candidate);
      }
      return;
    }
  }
}

TView* TGroup::FirstSelectable() const {
  return FirstThat([](TView& view) { return CanSelect(view); });
}

void TGroup::SetState(uint16_t state, bool enable) {
  TView::SetState(state, enable);
  if (state & (sfActive | sfDragging)) {
    for (const auto& view : subViews_) view->SetState(state & (sfActive | sfDragging), enable);
  }
  if ((state & sfFocused) && Current != nullptr) Current->SetState(sfFocused, enable);
}

// ---- drawing --------------------------------------------------------------

void TGroup::Draw() {
  for (const auto& view : subViews_) {
    if (view->GetState(sfVisible)) DrawSubView(*view);
  }
  // Views borrowed for a modal run lie on top, the innermost run last.
  for (TView* view : modalRuns_.BorrowedViews()) {
    if (view->GetState(sfVisible)) DrawSubView(*view);
  }
}

void TGroup::DrawSubView(TView& view) {
  view.Draw();
  if (view.GetState(sfShadow)) {
    // The shadow falls two columns to the right and one row down.
    const TRect bounds = view.GetBounds();
    const TRect allowed = ClipFor(view);
    for (TRect shadow : {TRect(bounds.b.x, bounds.a.y + 1, bounds.b.x + 2, bounds.b.y + 1),
                         TRect(bounds.a.x + 2, bounds.b.y, bounds.b.x, bounds.b.y + 1)}) {
      shadow.Intersect(allowed);
      if (!shadow.Empty()) Shade(shadow);
    }
  }
}

void TGroup::Redraw() {
  DrawView();
}

void TGroup::ChangeBounds(const TRect& bounds) {
  const TPoint delta = (bounds.b - bounds.a) - Size;
  SetBounds(bounds);
  if (delta == TPoint{0, 0}) return;
  for (const auto& view : subViews_) {
    TRect r;
    view->CalcBounds(r, delta);
    view->ChangeBounds(r);
  }
  // Outer runs first, so an inner dialog fits around what is there now.
  for (TModalRun* run : modalRuns_.Runs()) {
    if (run->Borrowing() && run->view->Owner == this) run->view->OwnerResized();
  }
}

TRect TGroup::ClipFor(const TView&) const {
  return GetExtent();
}

// ---- events ---------------------------------------------------------------

void TGroup::HandleEvent(TEvent& event) {
  TView::HandleEvent(event);
  if (event.what == evNothing) return;
  if (event.what & kFocusedEvents) {
    RouteFocused(event);
  } else if (event.what & kPositionalEvents) {
    RoutePositional(event);
  } else if (event.what & evBroadcast) {
    RouteBroadcast(event);
  }
}

void TGroup::RouteFocused(TEvent& event) {
  std::vector<TView*> snapshot;
  for (const auto& view : subViews_) snapshot.push_back(view.get());
  auto deliver = [&](TView* view) {
    if (event.what == evNothing || IndexOf(view) < 0) return;
    if (view->GetState(sfDisabled) || !(view->EventMask & event.what)) return;
    view->HandleEvent(event);
  };
  TView* focused = Current;
  for (TView* view : snapshot) {
    if (view != focused && (view->Options & ofPreProcess)) deliver(view);
  }
  if (focused != nullptr) deliver(focused);
  for (TView* view : snapshot) {
    if (view != focused && (view->Options & ofPostProcess)) deliver(view);
  }
}

void TGroup::RoutePositional(TEvent& event) {
  // Views borrowed for a modal run lie on top of the subviews.
  std::vector<TView*> topFirst = modalRuns_.BorrowedViews();
  std::reverse(topFirst.begin(), topFirst.end());
  for (auto it = subViews_.rbegin(); it != subViews_.rend(); ++it) topFirst.push_back(it->get());
  for (TView* view : topFirst) {
    if (!view->ContainsMouse(event)) continue;
    if (!view->GetState(sfDisabled) && (view->EventMask & event.what)) view->HandleEvent(event);
    return;
  }
}

void TGroup::RouteBroadcast(TEvent& event) {
  // A broadcast reaches the borrowed views too: a dialog run modally must
  // hear, say, that the enabled commands changed.
  std::vector<TView*> snapshot;
  for (const auto& view : subViews_) snapshot.push_back(view.get());
  for (TView* view : modalRuns_.BorrowedViews()) snapshot.push_back(view);
  for (TView* view : snapshot) {
    if (event.what == evNothing) return;
    // A handler may have removed a later view, or ended its run.
    const bool stillHere = IndexOf(view) >= 0 || modalRuns_.Borrows(view);
    if (stillHere && (view->EventMask & evBroadcast)) view->HandleEvent(event);
  }
}

// ---- modal runs -----------------------------------------------------------

uint16_t TGroup::ExecView(TView* view) {
  if (view == nullptr) return cmCancel;
  TView*& topView = TopViewSlot();
  TView* const savedCurrent = Current;
  TModalRun run{this, view, topView, view->Owner == nullptr, false, nullptr};
  if (run.borrowed) Borrow(*view);
  modalRuns_.Add(run);
  view->SetState(sfModal, true);
  SetCurrent(view);
  topView = view;
  const uint16_t result = view->Execute();
  // `this` may be gone by now (the run's record says so), and a view that
  // was removed during the run may be gone too: touch neither then.
  TopViewSlot() = run.savedTop;
  if (run.group == nullptr) return result;
  modalRuns_.Forget(run);
  if (run.ended) return result;
  view->SetState(sfModal, false);
  if (run.borrowed) {
    if (Current == view) SetCurrent(nullptr);
    view->Owner = nullptr;
  }
  // The focus goes back to what had it, be it a subview or a view borrowed
  // by an outer run.
  const bool stillHere = IndexOf(savedCurrent) >= 0 || modalRuns_.Borrows(savedCurrent);
  if (savedCurrent != view && stillHere) SetCurrent(savedCurrent);
  return result;
}

void TGroup::Borrow(TView& view) {
  // Placed as Insert places an owned subview, without taking it.
  view.Owner = this;
  if (view.Options & ofCenterX) view.Origin.x = (Size.x - view.Size.x) / 2;
  if (view.Options & ofCenterY) view.Origin.y = (Size.y - view.Size.y) / 2;
  if (GetState(sfActive)) view.SetState(sfActive, true);
}

void TGroup::EndRun(TModalRun& run) {
  TView* view = run.view;
  run.ended = true;
  if (view == nullptr) return;  // never: ExecView runs no null view
  if (Current == view) Current = nullptr;
  view->SetState(sfModal | sfSelected | sfFocused, false);
  view->Owner = nullptr;
  // A group's loop ends after the event it is handling, without asking
  // Valid, as nobody could answer a refusal any more. (A plain view's run
  // ends at once anyway.)
  if (auto* group = dynamic_cast<TGroup*>(view)) {
    group->EndState = cmCancel;
    group->runAbandoned_ = true;
  }
}

void TGroup::StopRunsOf(const TView* view) {
  for (TModalRun* run : modalRuns_.Runs()) {
    if (run->view == view && !run->ended) EndRun(*run);
  }
}

uint16_t TGroup::Execute() {
  runAbandoned_ = false;
  do {
    EndState = 0;
    do {
      TEvent event;
      GetEvent(event);
      HandleEvent(event);
      if (event.what != evNothing) EventError(event);
    } while (EndState == 0);
  } while (!runAbandoned_ && !Valid(EndState));
  if (runAbandoned_) return cmCancel;
  return EndState;
}

void TGroup::EndModal(uint16_t command) {
  if (GetState(sfModal)) {
    EndState = command;
  } else {
    TView::EndModal(command);
  }
}

void TGroup::EventError(TEvent&) {}

// ---- data -----------------------------------------------------------------

size_t TGroup::DataSize() {
  size_t total = 0;
  for (const auto& view : subViews_) total += view->DataSize();
  return total;
}

void TGroup::GetData(void* record) {
  auto* bytes = static_cast<uint8_t*>(record);
  for (const auto& view : subViews_) {
    view->GetData(bytes);
    bytes += view->DataSize();
  }
}

void TGroup::SetData(const void* record) {
  const auto* bytes = static_cast<const uint8_t*>(record);
  for (const auto& view : subViews_) {
    view->SetData(bytes);
    bytes += view->DataSize();
  }
}

bool TGroup::Valid(uint16_t command) {
  if (command == cmReleasedFocus) return Current == nullptr || Current->Valid(command);
  for (const auto& view : subViews_) {
    if (!view->Valid(command)) return false;
  }
  return true;
}
