// ResFile, the resource file ED.REZ that the editor reads its menu bar,
// status line and dialogs from, and the keys of those resources.
#pragma once

#include <memory>
#include <string_view>

#include "tv/objects/resource_file.h"
#include "tv/views/view.h"

/// The name of the resource file, looked up in the current directory.
inline constexpr const char* kResourceFileName = "ED.REZ";

/// The keys of the seven resources in ED.REZ (letter case counts).
inline constexpr std::string_view kMenuBarKey = "MyMenuBar";
inline constexpr std::string_view kStatusLineKey = "MyStatLine";
inline constexpr std::string_view kGreetBoxKey = "EdGreetBox";
inline constexpr std::string_view kHelpPlayBoxKey = "HelpPlayBox";
inline constexpr std::string_view kHelpInstBoxKey = "HelpInstBox";
inline constexpr std::string_view kEditWhichBoxKey = "EditWhichBox";
inline constexpr std::string_view kIonDataDialogKey = "IonDataDialog";

/// ED.REZ, open from start-up to shut-down; empty before and after.
extern std::unique_ptr<TResourceFile> ResFile;

/// A new copy of the resource stored under `key`, owned by the caller, when
/// it is a T; nullptr when ResFile is not open, the key is absent or the
/// object is of another kind.
template <class T = TView>
std::unique_ptr<T> LoadResource(std::string_view key) {
  if (!ResFile) return nullptr;
  return DowncastOwned<T>(ResFile->Get(key));
}

/// Tells the user in an error box that ED.REZ lacks the resource `key`, for
/// a command that cannot go on without it.
void ReportMissingResource(std::string_view key);
