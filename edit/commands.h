// The editor's own command numbers: those the menu bar and the status line
// of ED.REZ send to the application, and those of the list editor's buttons.
#pragma once

#include <cstdint>

enum : uint16_t {
  cmChooseList = 31,       // ask which list to edit, then edit it
  cmReloadData = 32,       // read CLUB.DTA again, as it is on disk now
  cmImportLists = 33,      // put the lists of a CSV table or JSON object in place
  cmExportLists = 34,      // write the lists as a CSV table
  cmEarlierVersions = 35,  // list the versions saves kept, and restore one
  cmHelpPlay = 115,        // show how the game uses the lists
  cmHelpInst = 116,        // show how to use the editor

  cmAddComment = 201,
  cmEditComment = 202,
  cmAddIon = 203,
  cmEditIon = 204,
  cmDeleteComment = 205,
  cmDeleteIon = 206,

  // Broadcast by the ion dialog's name line, with itself as info, whenever
  // the user changes its text.
  cmIonNameChanged = 220,
};
