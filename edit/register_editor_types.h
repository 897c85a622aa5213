// Registration of every stream type that ED.REZ and CLUB.DTA hold.
#pragma once

/// Registers, in this order: the club types (100, 101, 102), the integer
/// input line (500), the ion dialog's name line and list of known ions
/// (510, 511), then the framework's objects, views, menus and dialogs.
/// Called once, before either file is read or written.
void RegisterEditorTypes();
