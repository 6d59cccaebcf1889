/*
 * Writes one line to the application's shared log, under the given category.
 */
#include "SM/Engine/PageMarks/PageMarkLog.h"

#include "Services/CReportsSystem.h"

namespace pagemark::log {

void Write(const char* category, const char* text)
{
    CReportsSystem& log = UOrvindaleUtils::gReportsSystem;
    // Both strings are taken as Latin-1 text.
    log.UpdateLog(log.ConstructLogInfo(QString::fromLatin1(category), QString::fromLatin1(text)));
}

} // namespace pagemark::log
