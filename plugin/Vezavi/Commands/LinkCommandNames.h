// The names of the four link batch commands.
#pragma once

inline constexpr const char* kCommandCreatePageLinks = "ZEMO_CreatePageLinksCmd";
inline constexpr const char* kCommandCreateKeywordLinks = "ZEMO_CreateKeywordLinksCmd";
inline constexpr const char* kCommandDeleteLinks = "DeleteLinksCmd";
inline constexpr const char* kCommandFindReplaceLinks = "ChangeLinkFilesCmd";
