// The user's private state folder, where journals of saves in place live:
// $XDG_STATE_HOME/clubed, else ~/.local/state/clubed. It is trusted only
// when it is a real folder of the effective user that nobody else may
// write, in folders of that user in which nobody else may move it: a root
// with another user's HOME neither reads nor writes that user's journals,
// and no member of a shared group can rename a pending journal away. The
// user's own private group (named after the user, with no other member)
// counts as the user.
#pragma once

#include <string>

#include "io/file_handle.h"
#include "io/file_system.h"
#include "io/io_status.h"

/// The state folder's path; it need not exist.
std::string StateFolderPath();

/// Opens the state folder into `folder`, making it (0700, with the missing
/// folders above it) when `create` is set. ENOENT when it is missing and not
/// made; any other failure says why it is not trusted.
TIoStatus OpenStateFolder(TFileSystem& files, bool create, TFileHandle& folder);
