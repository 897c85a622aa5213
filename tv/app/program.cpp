// The main loop, the painting of the screen and the placing of the bars.
#include "tv/app/program.h"

#include "lang/text.h"
#include "tv/menus/menu_bar.h"
#include "tv/menus/status_line.h"
#include "tv/platform/cp437.h"
#include "tv/platform/keys.h"
#include "tv/views/notice.h"
#include "tv/views/screen_buffer.h"

TProgram* Application = nullptr;
TDeskTop* Desktop = nullptr;
TMenuBar* MenuBar = nullptr;
TStatusLine* StatusLine = nullptr;

namespace {

std::string ScreenForm(std::string_view utf8) {
  return Utf8ToCp437(utf8);
}

}  // namespace

TProgram::TProgram() : TGroup(TRect(0, 0, 0, 0)) {
  Application = this;
  State = sfVisible | sfSelected | sfFocused | sfActive | sfModal;
  Options = 0;
}

TProgram::~TProgram() {
  SetNoticeHandler(nullptr);
  (void)SetShownForm(nullptr);
  // The views go before the driver, which puts the terminal back.
  while (!SubViews().empty()) Delete(SubViews().back().get());
  Desktop = nullptr;
  MenuBar = nullptr;
  StatusLine = nullptr;
  driver_.reset();
  if (Application == this) Application = nullptr;
  if (TopViewSlot() == this) TopViewSlot() = nullptr;
}

void TProgram::InitProgram(std::unique_ptr<TDriver> driver) {
  // From now on, until the program ends, the lower layers' messages are for
  // its screen; those made before (the start-up's) stay for the terminal.
  (void)SetShownForm(&ScreenForm);
  driver_ = std::move(driver);
  UseColorPalette(driver_->HasColors());
  const TPoint size = driver_->Size();
  ScreenBuffer().Resize(size);
  SetBounds(TRect(0, 0, size.x, size.y));
  seenCommandSet_ = CommandSetVersion();

  TRect desk = GetExtent();
  desk.a.y += 1;
  desk.b.y -= 1;
  std::unique_ptr<TDeskTop> desktop = InitDeskTop(desk);
  std::unique_ptr<TStatusLine> statusLine = InitStatusLine();
  std::unique_ptr<TMenuBar> menuBar = InitMenuBar();
  Desktop = desktop.get();
  StatusLine = statusLine.get();
  MenuBar = menuBar.get();
  if (desktop) Insert(std::move(desktop));
  if (statusLine) Insert(std::unique_ptr<TView>(std::move(statusLine)));
  if (menuBar) Insert(std::unique_ptr<TView>(std::move(menuBar)));
  Relayout();
  SetNoticeHandler([](std::string_view text) {
    if (StatusLine != nullptr)
      StatusLine->ShowNote(text, TStatusLine::TNoteEnd::KeyOtherThanTyping);
  });
}

std::unique_ptr<TDeskTop> TProgram::InitDeskTop(const TRect& bounds) {
  return std::make_unique<TDeskTop>(bounds);
}

std::unique_ptr<TStatusLine> TProgram::InitStatusLine() {
  return nullptr;
}

std::unique_ptr<TMenuBar> TProgram::InitMenuBar() {
  return nullptr;
}

void TProgram::Relayout() {
  const TPoint size = driver_ ? driver_->Size() : Size;
  ScreenBuffer().Resize(size);
  SetBounds(TRect(0, 0, size.x, size.y));
  // Whatever bounds the bars were made with, each takes one full row.
  if (MenuBar) MenuBar->ChangeBounds(TRect(0, 0, size.x, 1));
  if (StatusLine) {
    StatusLine->ChangeBounds(TRect(0, size.y - 1, size.x, size.y));
  }
  if (Desktop) Desktop->ChangeBounds(TRect(0, 1, size.x, std::max(1, size.y - 1)));
}

void TProgram::Run() {
  TView*& topView = TopViewSlot();
  TView* const saved = topView;
  topView = this;
  SetState(sfModal, true);
  Execute();
  topView = saved;
}

void TProgram::GetEvent(TEvent& event) {
  if (!pending_.empty()) {
    event = pending_.front();
    pending_.pop_front();
  } else {
    Paint();
    if (driver_ == nullptr || !driver_->NextEvent(event, -1)) {
      event = TEvent();
      Idle();
    }
    NoteButtons(event);
    if (event.what == evCommand && event.message.command == cmScreenResized) {
      Relayout();
      event = TEvent();
    }
    RefuseCharacter(event);
  }
  // The status line sees every key first, and the clicks on it, so its keys
  // work inside dialogs too.
  if (StatusLine != nullptr) {
    TView* statusView = StatusLine;
    if (event.what == evKeyDown || (event.what == evMouseDown && TopmostAt(event) == statusView)) {
      statusView->HandleEvent(event);
    }
  }
}

void TProgram::RefuseCharacter(TEvent& event) const {
  if (event.what != evKeyDown || event.keyDown.keyCode != kbRefusedChar) return;
  // The status line says so now, and its note stays while typing goes on: a
  // paste arrives in one burst, so the characters after a refused one would
  // otherwise end the note before it could be read. The next key that types
  // nothing (Enter, Tab, an arrow) or a click ends it.
  if (StatusLine != nullptr) {
    StatusLine->HandleEvent(event);
    StatusLine->ShowNote(RefusedCharacterNote, TStatusLine::TNoteEnd::KeyOtherThanTyping);
  }
  event = TEvent();
}

void TProgram::NoteButtons(const TEvent& event) {
  if (event.what == evMouseUp) {
    heldButtons_ &= static_cast<uint8_t>(~event.mouse.buttons);
  } else if (event.what & evMouse) {
    heldButtons_ = event.mouse.buttons;  // every button held, as the driver says
  }
}

bool TProgram::MouseButtonsUp() {
  return heldButtons_ == 0;
}

TView* TProgram::TopmostAt(const TEvent& event) const {
  for (auto it = SubViews().rbegin(); it != SubViews().rend(); ++it) {
    if ((*it)->ContainsMouse(event)) return it->get();
  }
  return nullptr;
}

void TProgram::PutEvent(const TEvent& event) {
  pending_.push_back(event);
}

bool TProgram::EventAvail() {
  return !pending_.empty();
}

void TProgram::HandleEvent(TEvent& event) {
  TGroup::HandleEvent(event);
  if (event.what == evCommand && event.message.command == cmQuit) {
    EndModal(cmQuit);
    ClearEvent(event);
  }
}

void TProgram::Idle() {
  if (seenCommandSet_ != CommandSetVersion()) {
    seenCommandSet_ = CommandSetVersion();
    Message(this, evBroadcast, cmCommandSetChanged, nullptr);
  }
}

void TProgram::Paint() {
  if (driver_ == nullptr) return;
  if (seenCommandSet_ != CommandSetVersion()) Idle();
  TScreenBuffer& screen = ScreenBuffer();
  if (screen.Size() != driver_->Size()) Relayout();
  screen.Clear();
  Draw();
  for (int y = 0; y < screen.Size().y; ++y) driver_->WriteRow(0, y, screen.Row(y), screen.Size().x);
  PlaceCursor();
  driver_->Flush();
}

void TProgram::PlaceCursor() {
  // The cursor follows the focus, shown or not, since screen readers and
  // braille displays follow it: while a menu runs, its highlighted item;
  // else the innermost focused view, shown only where that view shows it
  // (where text is typed).
  if (TView* menu = MenuBar != nullptr ? MenuBar->CursorView() : nullptr) {
    PutCursorOn(*menu, false);
    return;
  }
  TView* view = this;
  while (auto* group = dynamic_cast<TGroup*>(view)) {
    if (group->Current == nullptr) break;
    view = group->Current;
  }
  // A group at the end of the chain has nothing focused inside it.
  if (view != this && dynamic_cast<TGroup*>(view) == nullptr && view->IsFocusedChain()) {
    PutCursorOn(*view, view->GetState(sfCursorVis));
  } else {
    driver_->SetCursor({-1, -1}, TCursorShape::Hidden);
  }
}

void TProgram::PutCursorOn(const TView& view, bool shown) {
  if (!view.GetClipRect().Contains(view.Cursor)) {
    driver_->SetCursor({-1, -1}, TCursorShape::Hidden);
    return;
  }
  TCursorShape shape = TCursorShape::Hidden;
  if (shown) shape = view.GetState(sfCursorIns) ? TCursorShape::Block : TCursorShape::Underline;
  driver_->SetCursor(view.MakeGlobal(view.Cursor), shape);
}
