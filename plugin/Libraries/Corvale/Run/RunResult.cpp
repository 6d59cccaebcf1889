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

Result Result::Failure(const std::string& why)
{
    Result result;
    result.outcome = Outcome::Failed;
    if (!why.empty())
        result.messages.push_back(why);
    return result;
}

Result Result::Cancel(const std::string& what)
{
    Result result;
    result.outcome = Outcome::Cancelled;
    if (!what.empty())
        result.messages.push_back(what);
    return result;
}

} // namespace run
