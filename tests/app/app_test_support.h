// What the application's tests share: a folder to start the editor in, with
// a copy of build/ED.REZ (whole or without some resources), the stream
// registrations the editor makes, and reading words off the screen (from
// tests/support/screen_words.h).
#pragma once

#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <initializer_list>
#include <memory>
#include <sstream>
#include <string>
#include <string_view>

#include "app/ed_app.h"
#include "edit/list_rec.h"
#include "edit/register_editor_types.h"
#include "tests/dos/temp_dir.h"
#include "tests/support/screen_words.h"
#include "tv/objects/buf_stream.h"
#include "tv/objects/resource_file.h"
#include "tv/platform/headless_driver.h"
#include "tv/views/command_set.h"

namespace app_test {

/// The resource file the build made.
/// The editor's globals as a new program has them: every command enabled,
/// no stream kind registered, no list chosen or being edited.
inline void ResetEditorGlobals() {
  ResetCommands();
  ResetStreamRegistry();
  ListChoice = 0;
  ListData = {};
}

inline std::string BuiltResourceFile() {
  return CLUBED_BUILD_DIR "/ED.REZ";
}

/// A fresh registry with every kind the editor registers, in its order.
inline void RegisterEverything() {
  ResetStreamRegistry();
  RegisterEditorTypes();
}

/// Writes to `path` a resource file holding the resources of build/ED.REZ
/// except those under `omit`. Leaves the registry empty, as the editor
/// expects to find it.
inline bool WriteResourcesWithout(const std::string& path,
                                  std::initializer_list<std::string_view> omit) {
  RegisterEverything();
  bool ok = true;
  {
    TResourceFile built(
        std::make_unique<TBufStream>(RealFileSystem(), BuiltResourceFile(), stOpenRead, 1024));
    TResourceFile made(std::make_unique<TBufStream>(RealFileSystem(), path, stCreate, 1024));
    ok = built.Stream().Status == stOk && built.Count() == 7 && made.Stream().Status == stOk;
    for (int i = 0; ok && i < built.Count(); ++i) {
      const std::string key = built.KeyAt(i);
      if (std::find(omit.begin(), omit.end(), key) != omit.end()) continue;
      std::unique_ptr<TObject> object = built.Get(key);
      ok = object != nullptr && made.Put(object.get(), key);
    }
    made.Flush();
    ok = ok && made.Stream().Status == stOk;
  }
  ResetStreamRegistry();
  return ok;
}

using ::ScreenWords;

inline bool Shows(const THeadlessDriver& screen, std::string_view text) {
  return ScreenShows(screen, text);
}

/// Runs a test in its own folder as the current directory, and back.
class TWorkingFolder {
 public:
  TWorkingFolder() : saved_(std::filesystem::current_path()) {
    std::filesystem::current_path(dir_.Path());
  }
  ~TWorkingFolder() { std::filesystem::current_path(saved_); }
  std::string operator/(const std::string& name) const { return dir_ / name; }
  const std::string& Path() const { return dir_.Path(); }

 private:
  TTempDir dir_;
  std::filesystem::path saved_;
};

}  // namespace app_test
