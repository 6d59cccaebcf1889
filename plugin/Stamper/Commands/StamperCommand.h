// The batch command "StamperCmd" ("Stamp Document" in the group "Tolvek PDF
// Stamper Commands"): its parameters are a copy of a stamp profile's
// cabinet, and it stamps every document of the run with it through the
// stamping run (stamping::RunStamping, as a batch document), a whole
// document per call of its work procedure; the command keeps the counters
// that go on from one document to the next (batch and Bates numbers, the
// batch total) between its calls.
#pragma once

#include <functional>

#include "host/cabinet.h"

inline constexpr const char* kStamperCommandName = "StamperCmd";

void PIInitializeStampCommandHandler();
void PITerminateStampCommandHandler();

namespace StamperCommand {
// The dialog through which the user picks the profile (the profile
// manager in command mode): fills the cabinet with the chosen profile and
// answers true, or answers false when closed without one. Without it the
// command shows no dialog.
using ProfilePicker = std::function<bool(host::ASCab& params)>;
void SetProfilePicker(ProfilePicker picker);
} // namespace StamperCommand
