// The modules the plug-in is made of, each by its face (the list is made
// by the build from the modules plugin/CMakeLists.txt declares).
#pragma once

#include <span>

#include "Services/ModuleFace.h"

std::span<const ModuleFace* const> ModuleFaces();
