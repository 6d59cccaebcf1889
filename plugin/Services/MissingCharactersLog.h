// The application-log lines of what a writer could not draw (the messages
// of run::MissingCharacters), one a line under the writer's category.
#pragma once

#include <string>
#include <vector>

namespace UOrvindaleUtils {
void LogMissingCharacters(const char* category, const std::vector<std::string>& messages);
} // namespace UOrvindaleUtils
