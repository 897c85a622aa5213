// The stream registration of dialogs and controls.
#include "tv/controls/register_dialogs.h"

#include "tv/controls/button.h"
#include "tv/controls/cluster.h"
#include "tv/controls/history.h"
#include "tv/controls/input_line.h"
#include "tv/controls/label.h"
#include "tv/controls/list_box.h"
#include "tv/controls/param_text.h"
#include "tv/controls/static_text.h"
#include "tv/views/dialog.h"

// Ties the dialog class and ten control classes to the stream numbers 10 to 20, with no number
// used twice. A derived class has a number of its own beside its base, as TParamText (20) has
// beside TStaticText (17).
void RegisterDialogs() {
  RegisterType(StreamRecOf<TDialog>(10));
  RegisterType(StreamRecOf<TInputLine>(11));
  RegisterType(StreamRecOf<TButton>(12));
  RegisterType(StreamRecOf<TCluster>(13));
  RegisterType(StreamRecOf<TRadioButtons>(14));
  RegisterType(StreamRecOf<TCheckBoxes>(15));
  RegisterType(StreamRecOf<TListBox>(16));
  RegisterType(StreamRecOf<TStaticText>(17));
  RegisterType(StreamRecOf<TLabel>(18));
  RegisterType(StreamRecOf<THistory>(19));
  RegisterType(StreamRecOf<TParamText>(20));
}
