// Registration of the menu views with the object stream.
#pragma once

/// Registers TMenuBar 40, TMenuBox 41 and TStatusLine 42.
void RegisterMenus();
