// Thread actions: whether the article they name is there, in this document
// or in the file the action names, with a well-formed first bead.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "Libraries/Pdf/Actions/ActionResolver.h"
#include "host/threads.h"

namespace actionresolver {

// What a thread action can ask of one thread of a document.
struct ThreadFacts {
    // The title's bytes; unset when the thread has no title string.
    std::optional<std::string> title;
    // The title could not be read (a damaged thread).
    bool titleBroken = false;
    bool valid = false;
    // Why its first bead is not a well-formed first bead; unset when it is.
    std::optional<ActionFault> firstBead;
};

// Every thread of the document, in order; throws when they cannot be read.
std::vector<ThreadFacts> ThreadsOf(const host::PDDoc& doc);

void JudgeThread(const host::PDAction& action, const host::PDDoc& doc, const ActionPolicy& policy,
                 ActionVerdict& verdict);

} // namespace actionresolver
