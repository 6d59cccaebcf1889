// Links, their audit and their reports, as the shell sees them.
#pragma once

#include "Services/ModuleFace.h"

extern const ModuleFace kVezaviModule;
