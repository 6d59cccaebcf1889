// Tables of contents, as the shell sees them.
#pragma once

#include "Services/ModuleFace.h"

extern const ModuleFace kTOCModule;
