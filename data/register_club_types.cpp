// RegisterClubTypes: the fixed type numbers of the data file's records.
#include "data/register_club_types.h"

#include "data/byte_object.h"
#include "data/ion.h"
#include "data/ion_collection.h"

void RegisterClubTypes() {
  RegisterType(StreamRecOf<TIon>(kIonType));
  RegisterType(StreamRecOf<TIonCollection>(kIonCollectionType));
  RegisterType(StreamRecOf<TByteObject>(kByteObjectType));
}
