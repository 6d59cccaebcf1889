/*
 * Wraps the C allocator, turning a zero size or count into 1 so every request, realloc included,
 * asks for a real block.
 */
#include "host/core.h"

#include <cstdlib>

namespace host {

void* hostMalloc(size_t size) { return std::malloc(size ? size : 1); }
void* hostCalloc(size_t count, size_t size) { return std::calloc(count ? count : 1, size ? size : 1); }
void* hostRealloc(void* block, size_t size) { return std::realloc(block, size ? size : 1); }
void hostFree(void* block) { std::free(block); }

} // namespace host
