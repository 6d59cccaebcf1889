// How the menu procedures and the batch commands run the bookmark dialogs.
#pragma once

#include <memory>

#include "host/cabinet.h"

// Modeless, beside the front document; the dialog deletes itself.
void ShowFindBookmarksDialog();
void ShowSortBookmarksDialog();
void ShowBookmarkPropertiesDialog();
// Modal; deleted when it closes.
void RunCollapseExpandDialog();

// The batch command's options: the dialog runs modally on a copy of the
// command's parameters and answers the cabinet to store, or null when the
// parameters stay as they are.
std::unique_ptr<host::ASCab> RunSortBookmarksForCommand(const host::ASCab& params);
std::unique_ptr<host::ASCab> RunFindBookmarksForCommand(const host::ASCab& params);
