/*
 * Builds a log entry from the command code and text, each read as Latin-1, and adds it to the
 * shared reports system's log.
 */
#include "Radidezive/Engine/BookmarkLog.h"

#include "Services/CReportsSystem.h"
#include "Services/CReportsSystem.h"

void LogBookmarkLine(const char* code, const char* text)
{
    CReportsSystem& log = UOrvindaleUtils::gReportsSystem;
    log.UpdateLog(log.ConstructLogInfo(QString::fromLatin1(code), QString::fromLatin1(text)));
}
