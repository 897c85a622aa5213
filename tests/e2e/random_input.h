// TRandomInput: a seeded source of what a careless user and a noisy terminal
// send a full-screen program: keys, text, mouse reports, broken escape
// sequences, pastes, resizes (with dialogs open, too) and pauses. The same
// seed and the same sizes given to Next give the same actions, so a failing
// run can be replayed.
#pragma once

#include <cstdint>
#include <deque>
#include <random>
#include <string>
#include <string_view>

/// Bytes as a quoted C-like literal: Esc as \e, other unprintable bytes in
/// hex.
std::string PrintableBytes(std::string_view bytes);

/// One thing done to the program.
struct TRandomAction {
  enum class TKind : uint8_t {
    Bytes,   // written to the terminal's input at once, as one burst
    Resize,  // the terminal takes a new size
    Pause,   // nothing is sent for a while (a lone Esc resolves)
  };
  TKind Kind = TKind::Bytes;
  std::string Bytes;
  int Columns = 0;
  int Rows = 0;
  int Ms = 0;

  /// A one-line, printable account of the action for a failure report.
  std::string Describe() const;
};

class TRandomInput {
 public:
  /// With `closePastes`, every bracketed paste that the bytes open, even by
  /// accident, is closed before the burst ends; without, no paste is ever
  /// closed, so that a program must end an unfinished paste by itself.
  TRandomInput(uint64_t seed, bool closePastes);

  /// The next action, for a screen of the given size.
  TRandomAction Next(int columns, int rows);

  /// A whole number in [low, high].
  int Between(int low, int high);
  /// True with the given chance in percent.
  bool Chance(int percent);

  /// Whether a resize must avoid the size (columns × rows); the liveness
  /// check keeps a few sizes for itself.
  static bool Reserved(int columns, int rows);

 private:
  std::string Key();
  std::string Text();
  std::string Broken();
  std::string Mouse(int columns, int rows);
  std::string Paste();
  TRandomAction Resize();
  /// Keys that open dialogs, then resizes, queued as actions of their own.
  TRandomAction DialogThenResize();
  /// A list changed, closed, opened again and undone, queued as actions
  /// of their own.
  TRandomAction UndoAcrossOpenings();
  /// Closes a paste that the bytes sent so far leave open, or, when pastes
  /// are to stay open, takes every closing out.
  void SettlePastes(std::string& bytes);

  std::mt19937_64 random_;
  bool closePastes_;
  /// The last bytes sent, so that a paste opened across two bursts is seen.
  std::string tail_;
  /// Actions decided ahead, for bursts of resizes.
  std::deque<TRandomAction> pending_;
};
