/*
 * Writes each message as its own application-log entry under the given category, in order; an
 * empty list writes nothing.
 */
#include "Services/MissingCharactersLog.h"

#include "Services/CReportsSystem.h"

namespace UOrvindaleUtils {

void LogMissingCharacters(const char* category, const std::vector<std::string>& messages)
{
    for (const std::string& message : messages)
        gReportsSystem.UpdateLog(gReportsSystem.ConstructLogInfo(category, QString::fromStdString(message)));
}

} // namespace UOrvindaleUtils
