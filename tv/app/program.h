// TProgram: the application as a group that fills the screen, holding the
// desktop, the status line and the menu bar; it owns the driver, paints the
// screen before each wait for input and runs the main event loop.
#pragma once

#include <deque>
#include <memory>
#include <string>

#include "tv/platform/driver.h"
#include "tv/views/desktop.h"
#include "tv/views/group.h"

class TMenuBar;
class TStatusLine;

class TProgram : public TGroup {
 public:
  /// Makes the program object; nothing is shown before InitProgram.
  TProgram();
  /// Disposes the desktop, the menu bar and the status line, then the driver,
  /// which restores the terminal.
  ~TProgram() override;

  /// The framework's application initialisation: takes the driver, sizes the
  /// program to the screen, creates the desktop, then the status line through
  /// InitStatusLine, then the menu bar through InitMenuBar, and inserts those
  /// of the three that exist. Call it once the derived application is made
  /// (from its start-up, never from a base's constructor), so that the
  /// overrides are the ones called.
  void InitProgram(std::unique_ptr<TDriver> driver);
  virtual std::unique_ptr<TDeskTop> InitDeskTop(const TRect& bounds);
  virtual std::unique_ptr<TStatusLine> InitStatusLine();
  virtual std::unique_ptr<TMenuBar> InitMenuBar();

  /// The main event loop; returns when cmQuit has been handled.
  virtual void Run();
  void GetEvent(TEvent& event) override;
  /// The event is the first that the next GetEvent delivers (events put
  /// before it come first).
  void PutEvent(const TEvent& event) override;
  bool EventAvail() override;
  /// Whether the mouse events from the driver have let go of every button
  /// they pressed.
  bool MouseButtonsUp() override;
  void HandleEvent(TEvent& event) override;
  /// Called when the driver has no event for the program.
  virtual void Idle();

  /// Returns the view when it is valid (Valid(cmValid)); otherwise disposes
  /// it and returns nullptr.
  template <class T>
  std::unique_ptr<T> ValidView(std::unique_ptr<T> view) {
    if (view && !view->Valid(cmValid)) view.reset();
    return view;
  }

  /// Paints every view into the screen picture and hands it to the driver.
  void Paint();
  /// Lays out the bars and the desktop for the driver's screen size.
  void Relayout();

  /// What the status line says of a character that the program cannot
  /// take, in the words of the program's users.
  std::string RefusedCharacterNote = "Refused: that character cannot be used here.";

  TDriver& Driver() { return *driver_; }
  bool HasDriver() const { return driver_ != nullptr; }

 private:
  void PlaceCursor();
  void PutCursorOn(const TView& view, bool shown);
  /// The topmost of the program's own views under the mouse.
  TView* TopmostAt(const TEvent& event) const;
  /// A character that CP437 cannot hold is told on the status line, as
  /// RefusedCharacterNote, and goes no further.
  void RefuseCharacter(TEvent& event) const;
  /// Keeps heldButtons_ up to date with an event from the driver.
  void NoteButtons(const TEvent& event);

  std::unique_ptr<TDriver> driver_;
  std::deque<TEvent> pending_;
  uint32_t seenCommandSet_ = 0;
  /// The mouse buttons held, as the driver's events tell; whoever takes the
  /// release (a drag, or a box run in the middle of one), it is seen here.
  uint8_t heldButtons_ = 0;
};

/// The program, its desktop and its bars while the program exists.
extern TProgram* Application;
extern TDeskTop* Desktop;
extern TMenuBar* MenuBar;
extern TStatusLine* StatusLine;
