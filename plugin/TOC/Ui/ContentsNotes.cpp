/*
 * Shows a contents run's messages in one alert titled "Contents", and shows nothing when the run
 * has no messages.
 */
#include "TOC/Ui/ContentsNotes.h"

#include "Services/UOrvindaleUtilsAlerts.h"

namespace toc {

void ShowContentsNotes(const run::Result& result)
{
    if (!result.messages.empty())
        UOrvindaleUtils::AlertNoteWithTitle("Contents", QString::fromStdString(result.Message()));
}

} // namespace toc
