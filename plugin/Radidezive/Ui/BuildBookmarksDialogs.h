// How the menu procedure and the batch command run the Build Bookmarks
// dialog.
#pragma once

#include <memory>

#include "host/cabinet.h"

// Modeless, beside the front document; the dialog deletes itself.
void ShowBuildBookmarksDialog();
// The batch command's options: the dialog runs modally on a copy of the
// command's parameters and answers the cabinet to store, or null when the
// parameters stay as they are.
std::unique_ptr<host::ASCab> RunBuildBookmarksForCommand(const host::ASCab& params);
