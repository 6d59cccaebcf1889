/*
 * Implements the result's count lookup, message joining and its two ending constructors. Counts
 * live in a vector of pairs searched in order, so each name keeps the place of its first count.
 */
#include "Libraries/Corvale/Run/RunResult.h"

namespace run {

long Result::Count(const std::string& name) const
{
    for (const auto& [key, value] : counts)
        if (key == name)
            return value;
    return 0;
}

void Result::SetCount(const std::string& name, long value)
{
    for (auto& [key, current] : counts)
        if (key == name) {
            current = value;
            return;
        }
    // A name not yet counted goes at the end, keeping the order counted.
    counts.emplace_back(name, value);
}

std::string Result::Message() const
{
    std::string text;
    for (const std::string& message : messages) {
        if (!text.empty())
            text += '\n';
        text += message;
    }
    return text;
}

namespace {

// A result that ended as `outcome`, saying `text` when there is any.
Result Ended(Outcome outcome, const std::string& text)
{
    Result result;
    result.outcome = outcome;
    // An empty text adds no message, so Cancel() with no words leaves messages empty and Message()
    // answers "".
    if (!text.empty())
        result.messages.push_back(text);
    return result;
}

} // namespace

Result Result::Failure(const std::string& why)
{
    return Ended(Outcome::Failed, why);
}

Result Result::Cancel(const std::string& what)
{
    return Ended(Outcome::Cancelled, what);
}

} // namespace run
