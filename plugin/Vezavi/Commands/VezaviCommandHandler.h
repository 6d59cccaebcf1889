// The four link batch commands of the group "Tolvek PDF Links": page links,
// keyword links, link deletion and the find and replace of destinations.
// One handler serves them all; a run works one page per call.
#pragma once

inline constexpr const char* kCommandCreatePageLinks = "ZEMO_CreatePageLinksCmd";
inline constexpr const char* kCommandCreateKeywordLinks = "ZEMO_CreateKeywordLinksCmd";
inline constexpr const char* kCommandDeleteLinks = "DeleteLinksCmd";
inline constexpr const char* kCommandFindReplaceLinks = "ChangeLinkFilesCmd";

// Start-up: registers the handler under the four names.
void PIInitializeVezaviCommandHandler();
// Unload: the host keeps the commands; nothing is left to free.
void PITerminateVezaviCommandHandler();
