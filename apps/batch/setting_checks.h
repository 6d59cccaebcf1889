// Checks of --set against the command it goes with, made before any file is
// opened: the command's own parameters (those a new command starts with)
// and the keys it says it reads besides (host::CommandParamKeysProp) name
// its keys and their types.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace host {
class ASCab;
struct SequenceStep;
}

namespace batchcli {

struct SettingCheck {
    // Refusals: the run does not start (a usage error).
    std::vector<std::string> problems;
    // Keys the command does not list: the run goes on, the value is passed
    // as given.
    std::vector<std::string> warnings;
};

// What --command and --sequence say of a command no plug-in registers.
std::string unknownCommand(const std::string& command);

// `settings` holds the --set values already put (with their types).
SettingCheck checkCommandSettings(const std::string& command, const host::ASCab& settings);
// The same, each message naming its key as `where` says the key was given
// ("--set KEY" above).
SettingCheck checkCommandSettings(const std::string& command, const host::ASCab& settings,
                                  const std::function<std::string(const std::string& key)>& where);

// The checks of --set, made of a sequence step's "set" lines (those of a
// "params" file are taken as they are, as --params is); each message names
// the sequence file and the line.
SettingCheck checkSequenceSettings(const std::string& sequenceFile, const host::SequenceStep& step);

// The warnings --exec gives for the keys of `settings` that no dialog the
// menu item ran reads: `read` holds the keys those dialogs read, `reader`
// names the first of them.
std::vector<std::string> keysNoDialogReads(const std::string& reader, const host::ASCab& read,
                                           const host::ASCab& settings);

// Puts the values of `settings` in the kind the command reads them as: a
// text given for a string it reads is that string, and the reverse (see
// host::takeAsRead).
void takeCommandSettingsAsRead(const std::string& command, host::ASCab& settings);

} // namespace batchcli
