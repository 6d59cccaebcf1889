#include "ModuleFaces.h"

// kModuleFaceList: the face of every module declared in
// plugin/CMakeLists.txt.
#include "ModuleFaceList.h"

std::span<const ModuleFace* const> ModuleFaces() { return kModuleFaceList; }
