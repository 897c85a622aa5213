// Finding the game's data file CLUB.DTA at start-up: in the current
// directory, or else through a file dialog in which the user locates it.
#pragma once

#include <string>

#include "io/file_system.h"

/// The full path of CLUB.DTA: the current directory's entry of that name
/// (letter case ignored, whatever its attributes; a link that leads nowhere
/// too, so that reading it tells why it cannot be read), else what the user picks
/// in the file dialog (see AskForDataFile). Empty when the user cancels
/// (cmQuit is then posted to the application) or when no dialog can be made
/// (nothing is posted). Paths are full POSIX paths with "/", never cut.
/// Every folder is looked at through `files`.
std::string LocateDataFile(TFileSystem& files);

/// The same for the folder or file given on the command line (`given`, as
/// typed; relative to the current directory): a folder's CLUB.DTA (or its
/// link that leads nowhere), else the file dialog in that folder; a file named CLUB.DTA (letter
/// case ignored) as its folder holds it, or as given when the folder has none (reading it then
/// tells why it cannot be read); a file of another name is refused with the wrong-name message and
/// the file dialog opens in its folder. An empty `given` is the current directory.
std::string LocateDataFile(TFileSystem& files, const std::string& given);

/// Runs the file dialog until the user picks a file named CLUB.DTA (letter
/// case ignored) or cancels; a file of another name is refused with a message
/// and the dialog runs again, keeping its directory and text. Gives the full
/// path of the chosen file (a name typed with a directory stays in that
/// directory); on Cancel, posts cmQuit
/// to the application and gives "". Without a program and desktop, or when
/// the dialog is not valid, gives "" and posts nothing.
std::string AskForDataFile(TFileSystem& files);
/// The same, with the dialog listing `folder` first (when it can).
std::string AskForDataFile(TFileSystem& files, const std::string& folder);
