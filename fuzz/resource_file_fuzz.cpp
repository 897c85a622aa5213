// Fuzz target: a resource file of arbitrary bytes, its index and a Get of
// the keys the editor asks for.
#include <cstdint>
#include <memory>
#include <string>

#include "edit/register_editor_types.h"
#include "tv/objects/memory_stream.h"
#include "tv/objects/resource_file.h"

// Every type the editor registers before it opens ED.REZ, so the views of a
// damaged resource file are read as far as they go.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
  RegisterEditorTypes();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
  TResourceFile rez(
      std::make_unique<TMemoryStream>(std::string(reinterpret_cast<const char*>(bytes), size)));
  for (const char* key : {"MyMenuBar", "MyStatLine", "EdGreetBox", "HelpPlayBox", "HelpInstBox",
                          "EditWhichBox", "IonDataDialog"}) {
    std::unique_ptr<TObject> object = rez.Get(key);
  }
  if (rez.Count() > 0) {
    std::unique_ptr<TObject> first = rez.Get(rez.KeyAt(0));
    std::unique_ptr<TObject> again = rez.Get(rez.KeyAt(0));
  }
  return 0;
}
