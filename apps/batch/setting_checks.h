// Checks of --set against the command it goes with, made before any file is
// opened: the command's own parameters (those a new command starts with)
// and the keys it says it reads besides (host::CommandParamKeysProp) name
// its keys and their types.
#pragma once

#include <string>
#include <vector>

namespace host {
class ASCab;
}

namespace batchcli {

struct SettingCheck {
    // Refusals: the run does not start (a usage error).
    std::vector<std::string> problems;
    // Keys the command does not list: the run goes on, the value is passed
    // as given.
    std::vector<std::string> warnings;
};

// `settings` holds the --set values already put (with their types).
SettingCheck checkCommandSettings(const std::string& command, const host::ASCab& settings);

// Puts the values of `settings` in the kind the command reads them as: a
// text given for a string it reads is that string, and the reverse (see
// host::takeAsRead).
void takeCommandSettingsAsRead(const std::string& command, host::ASCab& settings);

} // namespace batchcli
