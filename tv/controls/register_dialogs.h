// RegisterDialogs: the stream types of dialogs and their controls.
#pragma once

/// Registers TDialog (10), TInputLine (11), TButton (12), TCluster (13),
/// TRadioButtons (14), TCheckBoxes (15), TListBox (16), TStaticText (17), TLabel (18),
/// THistory (19) and TParamText (20). Call it once, after RegisterViews.
void RegisterDialogs();
