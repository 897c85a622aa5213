// TListRec and ListData: the list being edited and its focused entry, shared
// by the list chooser, the list editor and the entry dialogs.
#pragma once

#include "tv/controls/list_box.h"

/// The list editor's transfer record: the list box's own record, so that
/// the dialog's data is exactly its list box's. `List` is the comment list
/// being edited (FirstComments or SecondComments), or none while the ions
/// are, since their list box reads the names from the ions; it is never
/// owned through the record. `Selection` is the focused index.
using TListRec = TListBoxRec;

/// The one list record of the program: no list and index 0 at start.
extern TListRec ListData;
