// The five bookmark batch commands of the group "Links & Bookmarks": one
// handler serves them all and learns from the command's name which one it
// runs. Their parameters are the cabinets the Bookmarks menu's dialogs fill.
#pragma once

#include "host/batch.h"

inline constexpr const char* kEditBookmarkCmd = "EditBookmarkCmd";
inline constexpr const char* kFindBookmarkCmd = "FindBookmarkCmd";
inline constexpr const char* kDeleteBookmarkCmd = "DeleteBookmarkCmd";
inline constexpr const char* kBuilderCmd = "BuilderCmd";
inline constexpr const char* kSortBookmarkCmd = "SortBookmarkCmd";

// Start-up: registers the handler for the five names (and their global
// commands).
void PIInitializeRadideziveCommandHandler();
// Unload: the host keeps the commands; nothing is left to free.
void PITerminateRadideziveCommandHandler();

// The one-line description of a command's parameters (key "1"), or nothing.
void PIBuildParamDescFromParams(host::AVCommand command, const host::ASCab& params, host::ASCab& description);
