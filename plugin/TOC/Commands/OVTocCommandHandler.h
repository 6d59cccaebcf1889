// The batch command "TocCmd": builds a table of contents into every
// document a sequence processes, with the contents settings cabinet kept
// as its parameters.
#pragma once

inline constexpr const char* kTocCommandName = "TocCmd";

// Start-up: registers the handler (and the global command).
void PIInitializeTOCCommandHandler();
// Unload: the host keeps the commands; nothing is left to free.
void PITerminateTOCCommandHandler();
