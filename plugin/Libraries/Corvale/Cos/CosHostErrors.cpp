/*
 * Fetches the host's message for an error code and shows it in the viewer's alert.
 */
#include "Libraries/Corvale/Cos/CosHostErrors.h"

#include <vector>

#include "host/view_alerts.h"

void ShowHostErrorAlert(host::ErrorCode code, size_t bufferSize)
{
    // One zero byte beyond bufferSize ends the text even when all bufferSize bytes are filled.
    std::vector<char> message(bufferSize + 1, '\0');
    host::alertNote(host::errorMessage(code, message.data(), bufferSize));
}
