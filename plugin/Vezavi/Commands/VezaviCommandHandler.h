// The four link batch commands of the group "Tolvek PDF Links": page links,
// keyword links, link deletion and the find and replace of destinations.
// One handler serves them all; a run works one page per call.
#pragma once

#include "Vezavi/Commands/LinkCommandNames.h"

// Start-up: registers the handler under the four names.
void PIInitializeVezaviCommandHandler();
// Unload: the host keeps the commands; a call that still reaches one of
// them finds no handler.
void PITerminateVezaviCommandHandler();
