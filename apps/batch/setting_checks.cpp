#include "setting_checks.h"

#include <algorithm>
#include <cctype>
#include <cstddef>

#include <map>

#include "host/batch.h"
#include "host/batch_sequence.h"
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

// The keys the command says it reads beyond its first parameters; false
// when it says nothing of them.
bool readKeysOf(host::AVCommand probe, host::ASCab& read)
{
    host::ASCab props;
    props.putBoolean(host::CommandParamKeysProp, true);
    host::commandGetProps(probe, props);
    const host::ASCab* keys = props.getCabinet(host::CommandParamKeysProp);
    if (!keys)
        return false;
    read.copyFrom(*keys);
    return true;
}

// The parameters a new command starts with and the keys it reads besides;
// false when the host cannot make one to ask, or the command names no key
// at all (no parameters to start with, no keys read): then there is
// nothing to compare with.
bool keysOf(host::ASAtom name, host::ASCab& parameters, host::ASCab& read)
{
    bool declared = false;
    try {
        host::AVCommand probe = host::commandNew(name);
        host::commandGetParams(probe, parameters);
        try {
            declared = readKeysOf(probe, read);
        } catch (const host::HostError&) {
        }
        host::commandDestroy(probe);
    } catch (const host::HostError&) {
        return false;
    }
    return declared || !parameters.keys().empty();
}

// The keys a misspelt `given` may have meant: those the command starts with
// and those it reads besides, a numbered one ('#') with the number `given`
// ends in (1 when it ends in none).
std::vector<std::string> keysMeant(const std::string& given, const host::ASCab& parameters, const host::ASCab& read)
{
    size_t digits = given.size();
    while (digits > 0 && std::isdigit(static_cast<unsigned char>(given[digits - 1])))
        --digits;
    const std::string number = digits < given.size() ? given.substr(digits) : "1";
    std::vector<std::string> known = parameters.keys();
    for (std::string key : read.keys()) {
        if (!key.empty() && key.back() == '#')
            key = key.substr(0, key.size() - 1) + number;
        known.push_back(key);
    }
    return known;
}

} // namespace

std::vector<std::string> keysNoDialogReads(const std::string& reader, const host::ASCab& read,
                                           const host::ASCab& settings)
{
    std::vector<std::string> warnings;
    const host::ASCab none;
    for (const std::string& key : settings.keys()) {
        if (!host::tableKeyOf(read, key).empty())
            continue;
        const std::string suggestion = closest(key, keysMeant(key, none, read));
        warnings.push_back("--set " + key + ": the dialog \"" + reader + "\" does not read \"" + key + "\"" +
                           (suggestion.empty() ? "" : "; did you mean \"" + suggestion + "\"?") + " (it is ignored)");
    }
    return warnings;
}

std::string unknownCommand(const std::string& command)
{
    return "unknown command \"" + command + "\" (--list-commands lists the commands)";
}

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
    return checkCommandSettings(command, settings, [](const std::string& key) { return "--set " + key; });
}

SettingCheck checkCommandSettings(const std::string& command, const host::ASCab& settings,
                                  const std::function<std::string(const std::string& key)>& where)
{
    SettingCheck check;
    const host::ASAtom name = host::atomFromString(command);
    if (!host::isCommandRegistered(name)) {
        check.problems.push_back(unknownCommand(command));
        return check;
    }
    host::ASCab parameters;
    host::ASCab read;
    if (!keysOf(name, parameters, read))
        return check; // nothing to compare with: the run reports what goes wrong
    for (const std::string& key : settings.keys()) {
        const host::CabinetValueKind given = settings.kindOf(key);
        const std::string readKey = parameters.isKnown(key) ? std::string() : host::tableKeyOf(read, key);
        if (!readKey.empty()) {
            const host::CabinetValueKind wanted = read.kindOf(readKey);
            if (!host::kindFits(wanted, given))
                check.problems.push_back(where(key) + ": " + command + " takes \"" + key + "\" as " +
                                         host::settingTypeName(wanted) + ", not " + host::settingTypeName(given));
        } else if (!parameters.isKnown(key)) {
            const std::string suggestion = closest(key, keysMeant(key, parameters, read));
            check.warnings.push_back(where(key) + ": " + command + " has no parameter \"" + key + "\"" +
                                     (suggestion.empty() ? "" : "; did you mean \"" + suggestion + "\"?") +
                                     " (it is passed on as given)");
        } else if (!host::kindFits(parameters.kindOf(key), given)) {
            check.problems.push_back(where(key) + ": " + command + " takes \"" + key + "\" as " +
                                     host::settingTypeName(parameters.kindOf(key)) + ", not " +
                                     host::settingTypeName(given));
        }
    }
    return check;
}

SettingCheck checkSequenceSettings(const std::string& sequenceFile, const host::SequenceStep& step)
{
    host::ASCab typed;
    std::map<std::string, int> lineOf; // a key set twice is named at its last line, whose value counts
    for (const host::SequenceStep::Setting& setting : step.settings) {
        host::ASCab one;
        std::string problem;
        if (!host::putTypedSetting(one, setting.text, problem))
            continue; // the file was refused for it when read
        for (const std::string& key : one.keys())
            lineOf[key] = setting.line;
        typed.copyFrom(one);
    }
    return checkCommandSettings(step.command, typed, [&](const std::string& key) {
        return "--sequence " + sequenceFile + ", line " + std::to_string(lineOf[key]) + ": set " + key;
    });
}

} // namespace batchcli
