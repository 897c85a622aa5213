// MessageBox: the standard modal message of the framework. Its kind gives
// the title, its buttons the commands it can end with; the text is wrapped
// and the box sized to it and centred on the desktop.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

#include "tv/objects/rect.h"

class TDialog;

/// Message box options: one kind (low bits) plus any of the buttons.
enum : uint16_t {
  mfWarning = 0x0000,       // title "Warning"
  mfError = 0x0001,         // title "Error"
  mfInformation = 0x0002,   // title "Information"
  mfConfirmation = 0x0003,  // title "Confirm"

  mfYesButton = 0x0100,     // "Yes", ends with cmYes
  mfNoButton = 0x0200,      // "No", cmNo
  mfOKButton = 0x0400,      // "OK", cmOK
  mfCancelButton = 0x0800,  // "Cancel", cmCancel
  // "No" is the default and has the focus, for a question whose Yes would
  // be unwise to give by a reflexive Enter.
  mfNoIsDefault = 0x1000,

  mfYesNoCancel = mfYesButton | mfNoButton | mfCancelButton,
  mfOKCancel = mfOKButton | mfCancelButton,
};

/// Shows `text` in a modal box on the desktop and returns the command of
/// the button pressed; Esc and the close icon give cmCancel, and so does a
/// program without a desktop. The buttons appear in the order Yes, No, OK,
/// Cancel; the first one has the focus and is the default (No, with
/// mfNoIsDefault and a No button).
uint16_t MessageBox(std::string_view text, uint16_t options);

/// Builds the box that MessageBox runs, sized for a desktop of `area`
/// columns and rows and centred in it (when inserted).
std::unique_ptr<TDialog> MakeMessageBox(std::string_view text, uint16_t options, TPoint area);
