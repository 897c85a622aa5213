// RegisterClubTypes: the fixed type numbers of the data file's records.
#include "data/register_club_types.h"

#include "data/byte_object.h"
#include "data/ion.h"
#include "data/ion_collection.h"

void RegisterClubTypes() {
  RegisterType(StreamRecOf<TIon>(100));
  RegisterType(StreamRecOf<TIonCollection>(101));
  RegisterType(StreamRecOf<TByteObject>(102));
}
