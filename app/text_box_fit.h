// Boxes of text made for the English texts, fitted to their translations.
#pragma once

#include "tv/objects/rect.h"

class TDialog;

/// Grows `box`, downwards first, then wider, until each of its texts has the
/// rows its lines take, as far as `room` (the desktop) allows: a longer
/// translation then fits where the English one did. Does nothing to a box
/// whose texts fit.
void GrowToItsText(TDialog& box, TPoint room);
