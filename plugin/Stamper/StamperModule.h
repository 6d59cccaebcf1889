// Stamps, as the shell sees them.
#pragma once

#include "Services/ModuleFace.h"

extern const ModuleFace kStamperModule;
