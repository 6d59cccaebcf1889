// Whether a web-address action's address answers, as the policy asks it.
#pragma once

#include <string>

#include "Libraries/Pdf/Actions/ActionResolver.h"

namespace actionresolver {

bool WebAddressAnswers(const std::string& address, const host::PDDoc& doc, const ActionPolicy& policy);

} // namespace actionresolver
