// The command line of orvindale-batch.
#pragma once

#include <string>
#include <vector>

#include "page_mark_options.h"

namespace batchcli {

enum class Action {
    None, Help, Version, ListMenus, ListCommands, ListToolbars, Command, Sequence, Exec, Merge, MergeControl, PageMarks
};

enum class SaveChoice { None, InPlace, As, IntoFolder };

struct Options {
    Action action = Action::None;
    // The command name, sequence file, menu item name, merge output or
    // control file of the action.
    std::string actionArgument;
    std::string pluginDir;
    std::string paramsFile;
    std::vector<std::string> settings; // KEY:TYPE=VALUE, in order
    std::vector<int> answers;
    bool dialog = false;
    SaveChoice save = SaveChoice::None;
    std::string saveTarget;
    std::vector<std::string> files;
    PageMarkRequest pageMarks;
};

// The whole usage text, page-mark options included.
extern const std::string kUsage;

// Answers false with the reason in `problem` for a command line that is not
// one orvindale-batch runs.
bool parseOptions(int argc, char** argv, Options& options, std::string& problem);

// Whether the run may make widgets: commands that show their dialogs, and
// menu items, whose dialogs are made and answered unattended. Every other
// run does without them.
bool runMakesWidgets(const Options& options);

} // namespace batchcli
