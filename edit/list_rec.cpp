// The program's list record.
#include "edit/list_rec.h"

TListRec ListData;
