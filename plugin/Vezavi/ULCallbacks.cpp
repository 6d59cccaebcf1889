/*
 * Holds the storage for the shared Links submenu pointer, which starts null.
 */
#include "ULCallbacks.h"

host::AVMenu* ULCallbacks::smRightClickMenu = nullptr;
