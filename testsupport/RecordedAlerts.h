// The messages of the alerts the host recorded, in order.
#pragma once

#include <string>
#include <vector>

#include "host/view_alerts.h"

namespace testsupport {

inline std::vector<std::string> AlertMessages()
{
    std::vector<std::string> messages;
    for (const host::AlertRecord& record : host::recordedAlerts())
        messages.push_back(record.request.message);
    return messages;
}

} // namespace testsupport
