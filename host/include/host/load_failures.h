// Why the system's loader could not load a library, as the host says it.
#pragma once

#include <string_view>

namespace host {

// Whether the loader's message (dlerror) for a library it could not load
// says that memory ran out: no memory for it, or a segment it could not
// map while the address space is limited.
bool loadingRanOutOfMemory(std::string_view loaderMessage);

} // namespace host
