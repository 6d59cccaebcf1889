// The report of a failed internal assertion: a programming error inside the
// plug-in ends the current operation with the plug-in's error code 1, and the
// host boundary that catches it shows the text to the user.
#pragma once

namespace orvindale {

// Throws host::PluginError(1) carrying
// "Assertion '<expression>' failed in module: <file> at line: <line>".
[[noreturn]] void AVAssertFailed(const char* expression, const char* file, int line);

} // namespace orvindale

#define ORV_ASSERT(expression)                                                                      \
    do {                                                                                            \
        if (!(expression))                                                                          \
            ::orvindale::AVAssertFailed(#expression, __FILE__, __LINE__);                          \
    } while (0)

// For checks whose report names a text other than the tested expression.
#define ORV_ASSERT_TEXT(expression, text)                                                           \
    do {                                                                                            \
        if (!(expression))                                                                          \
            ::orvindale::AVAssertFailed(text, __FILE__, __LINE__);                                 \
    } while (0)
