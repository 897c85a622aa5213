// mkrez: writes ED.REZ, the resource file of the editor, to the path given.
// The file is written beside its target and renamed over it only when it is
// complete, so a failed run never leaves a damaged ED.REZ; nobody but its
// owner may write it.
#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <memory>
#include <string>

#include "edit/register_editor_types.h"
#include "io/visible_text.h"
#include "rez/ed_resources.h"
#include "tv/objects/buf_stream.h"
#include "tv/objects/resource_file.h"

namespace {

bool WriteResources(const std::string& path, std::string& error) {
  auto stream = std::make_unique<TBufStream>(path, stCreate, 1024);
  TBufStream* file = stream.get();
  if (file->Status != stOk) {
    error = "cannot create " + VisibleText(path);
    return false;
  }
  TResourceFile resources(std::move(stream));
  for (const TEdResource& resource : MakeEdResources()) {
    if (!resources.Put(resource.View.get(), resource.Key)) {
      error = "cannot store " + std::string(resource.Key);
      return false;
    }
  }
  resources.Flush();
  file->Close();
  if (file->Status != stOk) {
    error = "cannot write " + VisibleText(path) + " (stream status " +
            std::to_string(file->Status) + ")";
    return false;
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: mkrez OUTPUT\n";
    return 2;
  }
  // Every kind a resource holds, registered as the editor registers them.
  RegisterEditorTypes();

  const std::string target = argv[1];
  const std::string partial = target + ".partial";
  std::string error;
  if (!WriteResources(partial, error)) {
    std::remove(partial.c_str());
    std::cerr << "mkrez: " << error << "\n";
    return 1;
  }
  // The editor uses an ED.REZ only when nobody but its owner may write it:
  // whatever the umask, the file is made that way.
  if (::chmod(partial.c_str(), S_IRUSR | S_IWUSR | S_IRGRP | S_IROTH) != 0) {
    const int modeError = errno;
    std::cerr << "mkrez: cannot set the permissions of " << VisibleText(partial) << ": "
              << std::strerror(modeError) << "\n";
    std::remove(partial.c_str());
    return 1;
  }
  if (std::rename(partial.c_str(), target.c_str()) != 0) {
    // The paths are the caller's: shown escaped, as every outside text.
    const int renameError = errno;
    std::cerr << "mkrez: cannot rename " << VisibleText(partial) << " to " << VisibleText(target)
              << ": " << std::strerror(renameError) << "\n";
    std::remove(partial.c_str());
    return 1;
  }
  return 0;
}
