// RegisterObjects: the collection kinds under their fixed type numbers.
#include "tv/objects/register_objects.h"

#include "tv/objects/collection.h"
#include "tv/objects/str_collection.h"
#include "tv/objects/string_collection.h"

void RegisterObjects() {
  RegisterType(StreamRecOf<TCollection>(50));
  RegisterType(StreamRecOf<TStringCollection>(51));
  RegisterType(StreamRecOf<TStrCollection>(69));
}
