// The stream type numbers of the views, fixed for every resource file.
#include "tv/views/register_views.h"

#include "tv/objects/stream.h"
#include "tv/views/desktop.h"
#include "tv/views/frame.h"
#include "tv/views/group.h"
#include "tv/views/scroll_bar.h"
#include "tv/views/view.h"
#include "tv/views/window.h"

void RegisterViews() {
  RegisterType(StreamRecOf<TView>(1));
  RegisterType(StreamRecOf<TFrame>(2));
  RegisterType(StreamRecOf<TScrollBar>(3));
  RegisterType(StreamRecOf<TGroup>(6));
  RegisterType(StreamRecOf<TWindow>(7));
  RegisterType(StreamRecOf<TBackground>(30));
  RegisterType(StreamRecOf<TDeskTop>(31));
}
