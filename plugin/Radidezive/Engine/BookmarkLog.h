// Log lines of the bookmark dialogs and commands, under their command codes
// ("BmkSort", "BmkFind", "BmkDelete", ...).
#pragma once

void LogBookmarkLine(const char* code, const char* text);
