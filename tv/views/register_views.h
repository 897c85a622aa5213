// Registration of the framework's view types with the object stream.
#pragma once

/// Registers TView 1, TFrame 2, TScrollBar 3, TGroup 6, TWindow 7,
/// TBackground 30 and TDeskTop 31.
void RegisterViews();
