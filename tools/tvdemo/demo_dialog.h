// The modal dialog of tvdemo (File > Dialog..., F2). It shows the controls
// of the framework; new controls are added here.
#pragma once

#include <memory>

#include "tv/views/dialog.h"

/// A new demo dialog, centred, ready for Desktop->ExecView.
std::unique_ptr<TDialog> MakeDemoDialog();
