// Imposition, as the shell sees it.
#pragma once

#include "Services/ModuleFace.h"

extern const ModuleFace kImpositionModule;
