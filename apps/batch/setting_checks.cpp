#include "setting_checks.h"

#include <algorithm>
#include <cctype>
#include <cstddef>

#include "host/batch.h"
#include "host/command_keys.h"
#include "host/cabinet.h"

namespace batchcli {
namespace {

// Letters to change, add or remove to turn one key into the other, ignoring
// case: a misspelt key is a few edits from the one meant.
size_t editDistance(const std::string& a, const std::string& b)
{
    std::vector<size_t> row(b.size() + 1);
    for (size_t j = 0; j <= b.size(); ++j)
        row[j] = j;
    for (size_t i = 1; i <= a.size(); ++i) {
        size_t diagonal = row[0];
        row[0] = i;
        for (size_t j = 1; j <= b.size(); ++j) {
            const size_t above = row[j];
            const bool same = std::tolower(static_cast<unsigned char>(a[i - 1])) ==
                              std::tolower(static_cast<unsigned char>(b[j - 1]));
            row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (same ? 0 : 1)});
            diagonal = above;
        }
    }
    return row[b.size()];
}

std::string closest(const std::string& key, const std::vector<std::string>& known)
{
    constexpr size_t kMostEdits = 3;
    std::string best;
    size_t bestDistance = kMostEdits + 1;
    for (const std::string& candidate : known) {
        const size_t distance = editDistance(key, candidate);
        if (distance < bestDistance) {
            best = candidate;
            bestDistance = distance;
        }
    }
    return best;
}

// The keys the command says it reads beyond its first parameters.
void readKeysOf(host::AVCommand probe, host::ASCab& read)
{
    host::ASCab props;
    props.putBoolean(host::CommandParamKeysProp, true);
    host::commandGetProps(probe, props);
    if (const host::ASCab* keys = props.getCabinet(host::CommandParamKeysProp))
        read.copyFrom(*keys);
}

// The parameters a new command starts with and the keys it reads besides;
// false when the host cannot make one to ask.
bool keysOf(host::ASAtom name, host::ASCab& parameters, host::ASCab& read)
{
    try {
        host::AVCommand probe = host::commandNew(name);
        host::commandGetParams(probe, parameters);
        try {
            readKeysOf(probe, read);
        } catch (const host::HostError&) {
        }
        host::commandDestroy(probe);
    } catch (const host::HostError&) {
        return false;
    }
    return true;
}

} // namespace

void takeCommandSettingsAsRead(const std::string& command, host::ASCab& settings)
{
    const host::ASAtom name = host::atomFromString(command);
    if (!host::isCommandRegistered(name))
        return;
    host::ASCab parameters;
    host::ASCab read;
    if (!keysOf(name, parameters, read))
        return;
    host::takeAsRead(parameters, settings);
    host::takeAsRead(read, settings);
}

SettingCheck checkCommandSettings(const std::string& command, const host::ASCab& settings)
{
    SettingCheck check;
    const host::ASAtom name = host::atomFromString(command);
    if (!host::isCommandRegistered(name)) {
        check.problems.push_back("unknown command \"" + command + "\" (--list-commands lists the commands)");
        return check;
    }
    host::ASCab parameters;
    host::ASCab read;
    if (!keysOf(name, parameters, read))
        return check; // nothing to compare with: the run reports what goes wrong
    const std::vector<std::string> known = parameters.keys();
    // A command that starts with no parameters names none of its keys:
    // there is nothing to compare with.
    if (known.empty() && read.keys().empty())
        return check;
    for (const std::string& key : settings.keys()) {
        const host::CabinetValueKind given = settings.kindOf(key);
        const std::string readKey = parameters.isKnown(key) ? std::string() : host::tableKeyOf(read, key);
        if (!readKey.empty()) {
            const host::CabinetValueKind wanted = read.kindOf(readKey);
            if (!host::kindFits(wanted, given))
                check.problems.push_back("--set " + key + ": " + command + " takes \"" + key + "\" as " +
                                         host::settingTypeName(wanted) + ", not " + host::settingTypeName(given));
        } else if (!parameters.isKnown(key)) {
            const std::string suggestion = closest(key, known);
            check.warnings.push_back("--set " + key + ": " + command + " has no parameter \"" + key + "\"" +
                                     (suggestion.empty() ? "" : "; did you mean \"" + suggestion + "\"?") +
                                     " (it is passed on as given)");
        } else if (parameters.kindOf(key) != given) {
            check.problems.push_back("--set " + key + ": " + command + " takes \"" + key + "\" as " +
                                     host::settingTypeName(parameters.kindOf(key)) + ", not " +
                                     host::settingTypeName(given));
        }
    }
    return check;
}

} // namespace batchcli
