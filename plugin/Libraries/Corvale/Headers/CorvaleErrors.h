// The plug-in's own 16-bit error codes, thrown as host::PluginError.
#pragma once

#include <cstdint>

// Memory exhausted, or an object that could not be made.
constexpr int16_t kMemoryFullError = -108;
// A dictionary entry or array element asked for is not there.
constexpr int16_t kCosNotFoundError = 8000;
// A Cos stream could not be made.
constexpr int16_t kCosStreamError = 8002;
// A dictionary entry could not be removed.
constexpr int16_t kCosRemoveError = -43;
