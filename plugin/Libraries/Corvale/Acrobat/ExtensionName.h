// The name the plug-in gives the host: in its handshake, and as the owner of
// the notifications and windows it registers.
#pragma once

#include "host/core.h"

host::ASAtom GetExtensionName();
