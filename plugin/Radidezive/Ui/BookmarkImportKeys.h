// The import choice of the bookmark editor, kept in its cabinet: which
// source the tree is imported from, and the file.
#pragma once

inline constexpr const char* kPIIniState = "mtreeIniState";
inline constexpr const char* kPIIniFile = "mtreeIniFile";
// Import sources of "mtreeIniState".
enum TreeImportSource { kImportCurrentPdf = 0, kImportFile = 1, kImportFolder = 2, kImportContentsPage = 3 };
