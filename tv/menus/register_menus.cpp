// The stream type numbers of the menu views, fixed for every resource file.
#include "tv/menus/register_menus.h"

#include "tv/menus/menu_bar.h"
#include "tv/menus/menu_box.h"
#include "tv/menus/status_line.h"
#include "tv/objects/stream.h"

void RegisterMenus() {
  RegisterType(StreamRecOf<TMenuBar>(40));
  RegisterType(StreamRecOf<TMenuBox>(41));
  RegisterType(StreamRecOf<TStatusLine>(42));
}
