// Cabinet keys shared by the bookmark dialogs, the tree-wide operations and
// the bookmark batch commands.
#pragma once

inline constexpr const char* kPIText = "mtext";
inline constexpr const char* kPITreeCount = "mtreeCount";
inline constexpr const char* kPIBuilderInsertion = "mbuilderInsertion";
