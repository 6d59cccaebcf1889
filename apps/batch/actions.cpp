#include "actions.h"

#include <algorithm>
#include <cstdio>
#include <functional>
#include <unistd.h>

#include "console.h"
#include "host/batch.h"
#include "host/batch_sequence.h"
#include "host/menus.h"
#include "host/text_controls.h"
#include "host/view_progress.h"
#include "host/view_toolbars.h"
#include "merge_actions.h"
#include "page_mark_sequence.h"
#include "plugin_table.h"
#include "setting_checks.h"
#include "unattended_dialogs.h"

namespace batchcli {
namespace {

// Each message one line, whatever names and texts it quotes.
void complain(const std::string& message) { printLine(stderr, "orvindale-batch: " + host::quoteControls(message)); }

// One line for the file, however its name or the reason reads.
void printResultLine(const std::string& line) { printLine(stdout, host::quoteControls(line)); }

// The group a command's handler names ("GroupTitle"); empty when it names
// none or the command has no global instance.
std::string commandGroup(const std::string& name)
{
    try {
        host::AVCommand command = host::findGlobalCommand(host::atomFromString(name));
        if (!command)
            return {};
        host::ASCab props;
        props.putNull("GroupTitle");
        host::commandGetProps(command, props);
        const host::ASText* group = props.kindOf("GroupTitle") == host::CabinetValueKind::Text ? props.getText("GroupTitle") : nullptr;
        return group ? group->utf8() : std::string();
    } catch (const std::exception&) {
        return {};
    }
}

host::BatchRunOptions runOptions(const Options& options)
{
    host::BatchRunOptions run;
    run.showDialogs = options.dialog;
    run.saveTarget = options.saveTarget;
    switch (options.save) {
    case SaveChoice::None:
        run.save = host::ChangedDocuments::Keep;
        break;
    case SaveChoice::InPlace:
        run.save = host::ChangedDocuments::SaveInPlace;
        break;
    case SaveChoice::As:
        run.save = host::ChangedDocuments::SaveAs;
        break;
    case SaveChoice::IntoFolder:
        run.save = host::ChangedDocuments::SaveIntoFolder;
        break;
    }
    return run;
}

// The existing file a save replaced: the input's output, or the new
// document a menu item made, written in its place.
std::string replacedFile(const host::FileResult& result)
{
    if (!result.savedTo.empty())
        return result.savedTo;
    for (const auto& made : result.newDocuments)
        if (!made.path.empty())
            return made.path;
    return result.file;
}

// How many result lines were printed: the inputs of a run get theirs in
// order.
size_t sgLinesPrinted = 0;

// The result line of a file ("FILE: done", "FILE: done, nothing to change"
// when a save was asked of a document the run did not change, "FILE: done,
// WHAT" when the run did only part of its work, "FILE: failed: REASON",
// "FILE: cancelled"), and a note when a change was not written or an
// output was written unchanged, and what the commands noted.
void printResult(const host::FileResult& result)
{
    ++sgLinesPrinted;
    switch (result.outcome) {
    case host::FileOutcome::Done:
        printResultLine(result.file + (result.nothingToChange ? ": done, nothing to change" : ": done")
                        + (result.doneInPart.empty() ? "" : ", " + result.doneInPart));
        if (result.nothingToChange && !result.savedTo.empty())
            complain(result.savedTo + ": written unchanged");
        if (result.replaced)
            complain(replacedFile(result) + ": replaced the existing file");
        if (result.changed && result.savedTo.empty())
            complain(result.file + ": changed but not saved (use --save, --save-as or --output-dir)");
        for (const auto& made : result.newDocuments)
            complain(made.path.empty() ? result.file + ": new document \"" + made.title
                                             + "\" not saved (use --save-as or --output-dir)"
                                       : result.file + ": new document \"" + made.title + "\" written to " + made.path);
        break;
    case host::FileOutcome::Cancelled:
        printResultLine(result.file + ": cancelled");
        break;
    case host::FileOutcome::Failed:
        printResultLine(result.file + ": failed: " + result.reason);
        break;
    }
    for (const std::string& note : result.notes)
        complain(result.file + ": " + note);
}

// 3 when a file was cancelled, else 1 when one failed, else 0.
int exitStatus(const std::vector<host::FileResult>& results)
{
    bool failed = false;
    for (const auto& result : results) {
        if (result.outcome == host::FileOutcome::Cancelled)
            return kExitCancelled;
        failed = failed || result.outcome == host::FileOutcome::Failed;
    }
    return failed ? kExitFailure : kExitOk;
}

// The parameters from --params, then each --set in order. Answers false
// (usage error) when they are not valid.
bool readParams(const Options& options, host::ASCab& params)
{
    if (!options.paramsFile.empty()) {
        try {
            host::cabinetReadFileInto(params, host::ASPathName(options.paramsFile));
        } catch (const host::HostError& error) {
            complain("--params " + options.paramsFile + ": " + error.what());
            return false;
        }
    }
    for (const std::string& setting : options.settings) {
        std::string problem;
        if (!host::putTypedSetting(params, setting, problem)) {
            complain("--set " + problem);
            return false;
        }
    }
    return true;
}

// Puts the --set values alone (already found valid by readParams).
void putTypedSettings(const Options& options, host::ASCab& typed)
{
    for (const std::string& setting : options.settings) {
        std::string problem;
        host::putTypedSetting(typed, setting, problem);
    }
}

// Prints the warnings and refusals of a check; answers whether the run may
// start.
bool reportCheck(const SettingCheck& check)
{
    for (const std::string& warning : check.warnings)
        complain("warning: " + warning);
    for (const std::string& problem : check.problems)
        complain(problem);
    return check.problems.empty();
}

// The one-step sequence of --command.
bool commandSequence(const Options& options, host::BatchSequence& sequence)
{
    auto params = std::make_unique<host::ASCab>();
    if (!readParams(options, *params))
        return false;
    // Only what was typed on the command line is held against the command's
    // own parameters: a --params file saved by a dialog holds keys of its
    // own that the command reads but does not start with.
    host::ASCab typed;
    putTypedSettings(options, typed);
    if (!reportCheck(checkCommandSettings(options.actionArgument, typed)))
        return false;
    takeCommandSettingsAsRead(options.actionArgument, *params);
    sequence.steps.push_back({options.actionArgument, std::move(params)});
    return true;
}

int runOnFiles(const Options& options)
{
    host::BatchSequence sequence;
    if (options.action == Action::Command) {
        if (!commandSequence(options, sequence))
            return kExitUsage;
    } else if (options.action == Action::PageMarks) {
        const BatchFunctionTable::Table* table = pluginTable();
        if (!table || !table->pageMarkSequence)
            return kExitFailure;
        sequence = pageMarkSequence(*table, options.pageMarks);
    } else {
        try {
            sequence = host::readSequenceFile(host::ASPathName(options.actionArgument));
        } catch (const host::HostError& error) {
            complain("--sequence " + options.actionArgument + ": " + error.what());
            return kExitUsage;
        }
        // A command no plug-in registers is asked for wrongly, as with
        // --command: nothing runs.
        for (const host::SequenceStep& step : sequence.steps)
            if (!host::isCommandRegistered(host::atomFromString(step.command))) {
                complain("--sequence " + options.actionArgument + ": " + unknownCommand(step.command));
                return kExitUsage;
            }
        // Its "set" lines are held against the keys each command reads, as
        // --set is: every step's, before any step runs.
        bool settingsFit = true;
        for (const host::SequenceStep& step : sequence.steps)
            settingsFit = reportCheck(checkSequenceSettings(options.actionArgument, step)) && settingsFit;
        if (!settingsFit)
            return kExitUsage;
        // A text set where a step's command reads a string is that string,
        // as with --set.
        for (host::SequenceStep& step : sequence.steps)
            if (step.params)
                takeCommandSettingsAsRead(step.command, *step.params);
    }
    try {
        return exitStatus(host::runSequence(sequence, options.files, runOptions(options), printResult));
    } catch (const host::HostError& error) {
        complain(error.what());
        return kExitFailure;
    }
}

// Hands the plug-in a procedure to tell when the item's dialog names the
// keys it reads, for as long as the object lives.
class KeysHeard {
public:
    KeysHeard(const BatchFunctionTable::Table* table,
              std::function<void(const std::string& reader, const host::ASCab& keys)> heard)
        : m_table(table)
    {
        if (m_table->hearUnattendedKeys)
            m_table->hearUnattendedKeys(std::move(heard));
    }
    ~KeysHeard()
    {
        if (m_table->hearUnattendedKeys)
            m_table->hearUnattendedKeys({});
    }
    KeysHeard(const KeysHeard&) = delete;
    KeysHeard& operator=(const KeysHeard&) = delete;

private:
    const BatchFunctionTable::Table* m_table;
};

std::string itemTitle(const std::string& name)
{
    const host::AVMenuItem* item = host::menubar().menuItemByName(name);
    return item ? item->title() : name;
}

int execMenuItem(const Options& options)
{
    const BatchFunctionTable::Table* table = pluginTable();
    if (!table || !table->runDialogsUnattended)
        return kExitFailure;
    if (!host::menubar().menuItemByName(options.actionArgument)) {
        complain("unknown menu item \"" + options.actionArgument + "\" (--list-menus lists the items)");
        return kExitUsage;
    }
    std::unique_ptr<host::ASCab> values;
    if (!options.paramsFile.empty() || !options.settings.empty()) {
        values = std::make_unique<host::ASCab>();
        if (!readParams(options, *values))
            return kExitUsage;
    }
    // Keys no dialog of the item reads are named, as --command names those
    // its command does not read: as soon as its dialog is reached, before
    // the item does any work.
    host::ASCab typed;
    putTypedSettings(options, typed);
    bool dialogReadKeys = false;
    const KeysHeard heard(table, [&typed, &dialogReadKeys](const std::string& reader, const host::ASCab& read) {
        dialogReadKeys = true;
        for (const std::string& warning : keysNoDialogReads(reader, read, typed))
            complain("warning: " + warning);
    });
    table->runDialogsUnattended(std::move(values));
    const DialogCloser closer;
    // A dialog that could not be answered: the item did not do its work,
    // and nothing is written.
    host::BatchRunOptions run = runOptions(options);
    run.whyNotDone = [table, &closer] {
        const std::string refused = table->unattendedRefusal ? table->unattendedRefusal() : std::string();
        return refused.empty() ? closer.closed() : refused;
    };
    host::FileResult result;
    try {
        result = host::executeMenuItemOnFile(options.actionArgument, options.files.front(), run);
    } catch (const host::HostError& error) {
        complain(error.what());
        return kExitFailure;
    }
    // Values of the wrong kind are refused as --command refuses them: a
    // usage error; the item did nothing with them.
    const std::string refused = table->unattendedRefusal ? table->unattendedRefusal() : std::string();
    if (!refused.empty() && table->unattendedValuesMisfit && table->unattendedValuesMisfit()) {
        complain(refused);
        return kExitUsage;
    }
    // A dialog whose work was done in part says how much in the line.
    if (result.outcome == host::FileOutcome::Done && table->unattendedDoneInPart)
        result.doneInPart = table->unattendedDoneInPart();
    // An item that did its work without a dialog that reads keys (one that
    // only asks a question, or none) took none of them.
    if (!dialogReadKeys && result.outcome == host::FileOutcome::Done)
        for (const std::string& key : typed.keys())
            complain("warning: --set " + key + ": the menu item \"" + itemTitle(options.actionArgument) +
                     "\" opens no dialog that reads settings (it is ignored)");
    return printResults({result});
}

} // namespace

int printResults(const std::vector<host::FileResult>& results)
{
    for (const host::FileResult& result : results)
        printResult(result);
    return exitStatus(results);
}

namespace {

// The inputs of the action that get a result line each, in order.
std::vector<std::string> inputsWithLines(const Options& options)
{
    std::vector<std::string> inputs;
    switch (options.action) {
    case Action::Command:
    case Action::Sequence:
    case Action::PageMarks:
        inputs = options.files;
        break;
    case Action::Exec:
        inputs.assign(options.files.begin(), options.files.begin() + std::min<size_t>(1, options.files.size()));
        break;
    case Action::Merge:
    case Action::MergeControl:
        inputs = {options.actionArgument};
        break;
    default:
        break;
    }
    return inputs;
}

// For each reason, the lines that fail each input, made before the run.
std::vector<std::vector<std::string>> sgLastLines;

} // namespace

void failInputsWithoutLine(const Options& options, const std::string& reason)
{
    const std::vector<std::string> inputs = inputsWithLines(options);
    for (size_t input = sgLinesPrinted; input < inputs.size(); ++input) {
        host::FileResult failed{inputs[input]};
        failed.outcome = host::FileOutcome::Failed;
        failed.reason = reason;
        printResult(failed);
    }
}

void prepareLastLines(const Options& options, const std::vector<std::string>& reasons)
{
    const std::vector<std::string> inputs = inputsWithLines(options);
    sgLastLines.assign(reasons.size(), {});
    for (size_t reason = 0; reason < reasons.size(); ++reason)
        for (const std::string& input : inputs)
            sgLastLines[reason].push_back(host::quoteControls(input + ": failed: " + reasons[reason]) + '\n');
}

void printLastLines(size_t reason) noexcept
{
    if (reason >= sgLastLines.size())
        return;
    std::fflush(stdout);
    const std::vector<std::string>& lines = sgLastLines[reason];
    for (size_t input = sgLinesPrinted; input < lines.size(); ++input)
        writeWhole(STDOUT_FILENO, lines[input]);
    sgLinesPrinted = std::max(sgLinesPrinted, lines.size());
}

int runAction(const Options& options)
{
    // No clearing of the cancel request here: a Ctrl+C that came during
    // start-up cancels the run.
    switch (options.action) {
    case Action::ListMenus:
        std::fputs(host::menubar().describe().c_str(), stdout);
        return kExitOk;
    case Action::ListToolbars:
        std::fputs(host::describeToolBars().c_str(), stdout);
        return kExitOk;
    case Action::ListCommands:
        for (const std::string& name : host::registeredCommandNames()) {
            const std::string group = commandGroup(name);
            std::printf("%s%s\n", name.c_str(), group.empty() ? "" : ("  (" + group + ")").c_str());
        }
        return kExitOk;
    case Action::Command:
    case Action::Sequence:
    case Action::PageMarks:
        return runOnFiles(options);
    case Action::Exec:
        return execMenuItem(options);
    case Action::Merge:
        return runMerge(options);
    case Action::MergeControl:
        return runMergeControl(options);
    default:
        return kExitUsage;
    }
}

} // namespace batchcli
