// How the Cos wrappers meet host errors: some turn them into the plug-in's
// codes, some into a fallback answer.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "host/core.h"

// Runs a host call whose failure the wrapper reports as the plug-in error
// `code`, keeping the host's message.
template <typename Call>
auto WithPluginError(int16_t code, Call&& call)
{
    try {
        return call();
    } catch (const host::HostError& error) {
        throw host::PluginError(code, error.what());
    }
}

// Runs a read that answers `fallback` when it fails, or passes the failure
// on when asked to.
template <typename Value, typename Call>
Value OrFallback(bool passFailureOn, Value fallback, Call&& call)
{
    try {
        return call();
    } catch (const host::HostError&) {
        if (passFailureOn)
            throw;
    } catch (const host::PluginError&) {
        if (passFailureOn)
            throw;
    }
    return fallback;
}

// Shows the host's message for `code`, cut to fit `bufferSize` bytes with
// its terminator, in the viewer's one-button alert.
void ShowHostErrorAlert(host::ErrorCode code, size_t bufferSize);
