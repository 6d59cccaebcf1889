/*
 * Parses one KEY:TYPE=VALUE setting and stores it in a cabinet under KEY as the named type. The
 * text before the first '=' is split at its last ':', so a key may hold colons and a value may
 * hold '=' or ':'. Each type has a strict parser of its own. Every refusal, including a HostError
 * from the cabinet, comes back as false with a message in problem rather than as a throw.
 */
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>

#include "host/batch_sequence.h"
#include "host/quoted_value.h"

namespace host {
namespace {

bool refuse(std::string_view setting, const std::string& why, std::string& problem)
{
    problem = "\"" + quotedExcerpt(setting) + "\": " + why;
    return false;
}

bool parseInt(const std::string& text, int32_t& value)
{
    if (text.empty())
        return false;
    errno = 0;
    char* end = nullptr;
    // Parsed as long long so values beyond 32 bits can be compared with the int32 bounds, e.g.
    // 3000000000 is refused; trailing text such as "12px" leaves end short of the terminator and
    // fails.
    const long long parsed = std::strtoll(text.c_str(), &end, 10);
    if (errno != 0 || *end != '\0' || parsed < std::numeric_limits<int32_t>::min() ||
        parsed > std::numeric_limits<int32_t>::max())
        return false;
    value = static_cast<int32_t>(parsed);
    return true;
}

bool parseDouble(const std::string& text, double& value)
{
    if (text.empty())
        return false;
    errno = 0;
    char* end = nullptr;
    value = std::strtod(text.c_str(), &end);
    // Refuses trailing text, a range error from strtod, and infinities or NaN, e.g. "inf" parses
    // but is not finite.
    return errno == 0 && *end == '\0' && std::isfinite(value);
}

bool parseBool(const std::string& text, bool& value)
{
    // Only these four spellings count; "True" or "yes" are refused.
    if (text == "true" || text == "1") {
        value = true;
        return true;
    }
    if (text == "false" || text == "0") {
        value = false;
        return true;
    }
    return false;
}

} // namespace

bool putTypedSetting(ASCab& cabinet, std::string_view setting, std::string& problem)
{
    const size_t equals = setting.find('=');
    if (equals == std::string_view::npos)
        return refuse(setting, "expected KEY:TYPE=VALUE", problem);
    const std::string_view left = setting.substr(0, equals);
    const size_t colon = left.rfind(':');
    // A ':' at the very start would leave an empty key, e.g. ":int=3" is refused.
    if (colon == std::string_view::npos || colon == 0)
        return refuse(setting, "expected KEY:TYPE=VALUE", problem);
    const std::string_view key = left.substr(0, colon);
    const std::string type(left.substr(colon + 1));
    const std::string value(setting.substr(equals + 1));

    try {
        if (type == "int") {
            int32_t number;
            if (!parseInt(value, number))
                return refuse(setting, "not a 32-bit integer", problem);
            cabinet.putInteger(key, number);
        } else if (type == "bool") {
            bool flag;
            if (!parseBool(value, flag))
                return refuse(setting, "a bool is true, false, 1 or 0", problem);
            cabinet.putBoolean(key, flag);
        } else if (type == "double") {
            double number;
            if (!parseDouble(value, number))
                return refuse(setting, "not a finite number", problem);
            cabinet.putDouble(key, number);
        } else if (type == "string") {
            // The cabinet cuts a string at its first zero byte, so one is refused here instead of
            // being silently shortened.
            if (value.find('\0') != std::string::npos)
                return refuse(setting, "a string cannot hold a zero byte", problem);
            cabinet.putString(key, value);
        } else if (type == "text") {
            cabinet.putText(key, ASText::fromUtf8(value));
        } else if (type == "atom") {
            cabinet.putAtom(key, atomFromString(value));
        } else {
            return refuse(setting, "unknown type \"" + type + "\" (int, bool, double, string, text or atom)", problem);
        }
    } catch (const HostError& error) {
        return refuse(setting, error.what(), problem);
    }
    return true;
}

} // namespace host
