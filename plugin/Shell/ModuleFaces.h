// The modules the plug-in is made of, each by its face, in the order of
// the plug-in's submenu and toolbar.
#pragma once

#include <span>

#include "Services/ModuleFace.h"

std::span<const ModuleFace* const> ModuleFaces();
