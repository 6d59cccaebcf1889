// The result of a run, one shape for every use case: how it ended, what it
// counted, what the user is told, and the files it wrote.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace run {

enum class Outcome {
    // The run did its work.
    Done,
    // The run found nothing to do and changed nothing.
    NothingDone,
    // The run made nothing; the messages say why.
    Failed,
    // The user stopped the run; nothing it would have written is left.
    Cancelled,
};

struct Result {
    Outcome outcome = Outcome::Done;
    // What the run counted, by name, in the order counted ("entries",
    // "pages" ...).
    std::vector<std::pair<std::string, long>> counts;
    // What the user is told, in order; for a run that failed, why.
    std::vector<std::string> messages;
    // The files written, in the order written.
    std::vector<std::string> outputs;

    bool Done() const { return outcome == Outcome::Done; }
    // The count of that name; 0 when the run did not count it.
    long Count(const std::string& name) const;
    // Sets (or adds) the count of that name.
    void SetCount(const std::string& name, long value);
    // The messages, one a line.
    std::string Message() const;

    // A run that failed for `why`.
    static Result Failure(const std::string& why);
    // A run the user stopped, with what it says.
    static Result Cancel(const std::string& what = {});
};

} // namespace run
