// The editor's stream types, in the order start-up registers them.
#include "edit/register_editor_types.h"

#include "data/register_club_types.h"
#include "edit/int_input_line.h"
#include "edit/ion_name_line.h"
#include "edit/ion_suggestions.h"
#include "tv/controls/register_dialogs.h"
#include "tv/menus/register_menus.h"
#include "tv/objects/register_objects.h"
#include "tv/views/register_views.h"

void RegisterEditorTypes() {
  RegisterClubTypes();
  // The IonDataDialog resource is built with a TIntInputLine, a TIonNameLine and a TIonSuggestions
  // among plain buttons and labels, so reading it back needs these three registrations besides the
  // framework's.
  RegisterIntInputLine();
  RegisterIonNameLine();
  RegisterIonSuggestions();
  RegisterObjects();
  RegisterViews();
  RegisterMenus();
  RegisterDialogs();
}
