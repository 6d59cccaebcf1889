/*
 * Serves the five bookmark batch commands through one handler. kCommands ties each command name to
 * a Which value and a title, and every callback looks the command up to choose its branch.
 * SetParams checks the required keys before storing, ShowDialog runs the matching dialog and
 * stores what it returns, and Work runs the step: the build through BuilderCommandWork, every
 * other command through Operate. After each Work the command is reset to ready before errors or
 * notes are reported.
 */
#include "Radidezive/Commands/RadideziveCommandHandler.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Libraries/Corvale/Acrobat/BatchCommandHandler.h"
#include "Libraries/Corvale/Acrobat/BatchCommandJob.h"
#include "Radidezive/Ui/BookmarkDialogs.h"
#include "Radidezive/Ui/BuildBookmarksDialogs.h"
#include "Radidezive/Commands/BuilderCommand.h"
#include "Radidezive/Ui/CAddBookmarksDlg.h"
#include "Radidezive/Engine/BookmarkFind.h"
#include "Radidezive/Engine/BookmarkKeys.h"
#include "Radidezive/Engine/BookmarkOperations.h"
#include "Radidezive/Engine/BookmarkSort.h"
#include "Radidezive/Engine/BookmarkTree.h"
#include "Radidezive/Engine/BuildLevels.h"
#include "Libraries/Corvale/Utilities/TextHelpers.h"
#include "host/core.h"

namespace {

constexpr const char* kPIGroupTitle = "Links & Bookmarks";
constexpr const char* kSecured = "The document's security does not allow its bookmarks to be changed.";

enum class Which { None, Edit, Find, Delete, Builder, Sort };

struct CommandName {
    Which which;
    const char* name;
    const char* genericTitle;
};

constexpr CommandName kCommands[] = {
    {Which::Edit, kEditBookmarkCmd, "Add Bookmarks"},       {Which::Find, kFindBookmarkCmd, "Find Bookmarks"},
    {Which::Delete, kDeleteBookmarkCmd, "Delete All Bookmarks"}, {Which::Builder, kBuilderCmd, "Build Bookmarks"},
    {Which::Sort, kSortBookmarkCmd, "Sort Bookmarks"},
};

// Gives null for a command not in kCommands, which WhichOf turns into Which::None.
const CommandName* Lookup(host::AVCommand command) { return batchcommand::FindEntry(command, kCommands); }

Which WhichOf(host::AVCommand command)
{
    const CommandName* entry = Lookup(command);
    return entry ? entry->which : Which::None;
}

void PutText(host::ASCab& cab, const char* key, const std::string& text)
{
    cab.putText(key, host::ASText::fromUtf8(text));
}

// What each command reads ("DeleteBookmarkCmd" reads nothing: every key
// given to it is one it ignores).
std::function<void(host::ASCab&)> ReadKeysOf(Which which)
{
    // Which::None gives an empty function, so Props hands unknown commands no key reader.
    switch (which) {
    case Which::Edit:
        return [](host::ASCab& keys) { PutTreeKeys(keys); };
    case Which::Find:
        return [](host::ASCab& keys) { PutFindKeys(keys); };
    case Which::Sort:
        return [](host::ASCab& keys) { PutSortKeys(keys); };
    case Which::Builder:
        return [](host::ASCab& keys) { PutBuildKeys(keys); };
    case Which::Delete:
        return [](host::ASCab&) {};
    case Which::None:
        break;
    }
    return nullptr;
}

// The operation of one step, its progress and the stops it hears on
// `job`; false fails the step with `why`.
bool Operate(Which which, host::ASCab& params, const host::PDDoc& doc, run::Job& job, std::string& why)
{
    // `why` is set before each call, so a step that answers false already carries its message.
    switch (which) {
    case Which::Edit:
        why = "No bookmark tree could be applied.";
        return CreateAPIBookmarkTree(&params, doc);
    case Which::Find:
        why = "No bookmarks matching the provided text could be found.";
        return FindReplaceAPIBookmark(&params, doc, nullptr, &job);
    case Which::Delete:
        why = "The bookmarks could not be deleted.";
        return DeleteAllBookmarks(doc, &job);
    case Which::Sort:
        why = "The sort specification names no bookmarks of this document.";
        return SortAPIBookmark(&params, doc, &job);
    case Which::Builder:
        // The build never reaches Operate, since Work handles it first; here it would fall to the
        // unknown-command message.
        break; // worked page by page in Work()
    case Which::None:
        break;
    }
    why = "Unknown bookmark command.";
    return false;
}

class BookmarkCommands : public batchcommand::Handler {
public:
    std::vector<std::string> Names() const override
    {
        std::vector<std::string> names;
        for (const CommandName& entry : kCommands)
            names.emplace_back(entry.name);
        return names;
    }

    void Created(host::AVCommand command) override
    {
        try {
            host::ASCab empty;
            // A new command starts with an empty parameter cabinet; a failure to store it is
            // ignored.
            host::commandSetParams(command, empty);
        } catch (const std::exception&) {
        }
    }

    host::AVCommandStatus SetParams(host::AVCommand command, host::ASCab* params) override
    {
        const host::ASCab none;
        // Missing params are checked as an empty cabinet, so an Add step without a positive tree
        // count or a Sort step without text is refused before anything is stored.
        const host::ASCab& given = params ? *params : none;
        const Which which = WhichOf(command);
        if (which == Which::Edit && given.getInteger(kPITreeCount, 0) <= 0)
            return host::CommandInError;
        if (which == Which::Sort) {
            const host::ASText* text = given.getText(kPIText);
            if (!text || text->isEmpty())
                return host::CommandInError;
        }
        return batchcommand::StoreParams(command, params);
    }

    bool Props(host::AVCommand command, batchcommand::Properties& properties) override
    {
        const CommandName* entry = Lookup(command);
        properties.groupTitle = kPIGroupTitle;
        properties.genericTitle = entry ? entry->genericTitle : nullptr;
        // Only commands found in kCommands can describe their parameters and show a dialog.
        properties.canDescribeParams = properties.canShowDialog = entry != nullptr;
        properties.describe = [command](const host::ASCab& params, host::ASCab& description) {
            PIBuildParamDescFromParams(command, params, description);
        };
        properties.readKeys = ReadKeysOf(WhichOf(command));
        return true;
    }

    host::AVCommandStatus ShowDialog(host::AVCommand command) override;
    host::AVCommandStatus Work(host::AVCommand command) override;
};

BookmarkCommands& Handler()
{
    // One instance for the process, the same one passed to Register and Forget.
    static BookmarkCommands handler;
    return handler;
}

host::AVCommandStatus BookmarkCommands::ShowDialog(host::AVCommand command)
{
    try {
        host::ASCab params;
        GetParams(command, &params);
        std::unique_ptr<host::ASCab> chosen;
        switch (WhichOf(command)) {
        case Which::Sort:
            chosen = RunSortBookmarksForCommand(params);
            break;
        case Which::Find:
            chosen = RunFindBookmarksForCommand(params);
            break;
        case Which::Edit:
            chosen = RunAddBookmarksForCommand(params);
            break;
        case Which::Builder:
            chosen = RunBuildBookmarksForCommand(params);
            break;
        default:
            return host::CommandReady;
        }
        // A null result from the dialog leaves the stored parameters as they were; the step is
        // ready either way, and unknown commands are ready without any dialog.
        if (chosen)
            host::commandSetParams(command, *chosen);
        return host::CommandReady;
    } catch (const std::exception&) {
        return host::CommandInError;
    }
}

using batchcommand::ReportError;
using batchcommand::ResetCommand;

host::AVCommandStatus BookmarkCommands::Work(host::AVCommand command)
{
    const Which which = WhichOf(command);
    const host::PDDoc doc = host::commandPDDoc(command);
    if (doc.isNull())
        return host::CommandInError;
    if (batchcommand::RefusedBySecurity(command, doc, kSecured))
        return host::CommandInError;
    host::ASCab none;
    // Without stored parameters a local empty cabinet stands in, so reads see their defaults; the
    // state cabinet is created when missing.
    host::ASCab* stored = host::commandGetCab(command, host::CommandParamsCab, false);
    host::ASCab& params = stored ? *stored : none;
    host::ASCab* state = host::commandGetCab(command, host::CommandStateCab, true);
    // Only while the command is ready: an Add step without a tree count gets 0, and the cursor is
    // kept in the state cabinet.
    if (host::commandStatus(command) == host::CommandReady) {
        if (which == Which::Edit && params.getInteger(kPITreeCount, -1) < 0)
            params.putInteger(kPITreeCount, 0);
        batchcommand::KeepCursor(command, *state);
    }
    std::string why;
    if (which == Which::Builder) {
        host::AVCommandStatus status = host::CommandInError;
        std::vector<std::string> notes;
        try {
            // BuilderCommandWork reports a cancel itself; a thrown exception leaves the status in
            // error with the exception's message.
            status = BuilderCommandWork(doc, params, why, notes);
        } catch (const std::exception& error) {
            why = host::exceptionMessage(error);
        }
        // The command is reset to ready before the error and notes are reported.
        ResetCommand(command, host::CommandReady);
        if (status == host::CommandInError)
            ReportError(command, host::errors::General, why);
        for (const std::string& note : notes)
            batchcommand::ReportNote(command, note);
        return status;
    }
    bool done = false;
    batchcommand::CommandJob job(command);
    try {
        done = Operate(which, params, doc, job, why);
    } catch (const host::HostError& error) {
        // A host error keeps its own code and text; any other exception leaves `done` false with
        // its message in `why`.
        ReportError(command, error.code(), error.what());
        ResetCommand(command, host::CommandReady);
        return host::CommandInError;
    } catch (const std::exception& error) {
        why = host::exceptionMessage(error);
    }
    ResetCommand(command, host::CommandReady);
    // A stop heard as the bookmarks were looked at: nothing was changed.
    if (job.CancelRequested())
        return host::CommandCancelled;
    if (!done) {
        ReportError(command, host::errors::General, why);
        return host::CommandInError;
    }
    return host::CommandDone;
}

} // namespace

void PIBuildParamDescFromParams(host::AVCommand command, const host::ASCab& params, host::ASCab& description)
{
    try {
        description.makeEmpty();
        // Read once for every command; only Find and Sort put it into the description.
        const std::string text(static_cast<const char*>(PIStringFromASText(params.getText(kPIText))));
        switch (WhichOf(command)) {
        case Which::Edit:
            // A count of 3 gives "Number of bookmarks: 3"; Delete and Build get no description
            // line.
            PutText(description, "1", "Number of bookmarks: " + std::to_string(params.getInteger(kPITreeCount, 0)));
            break;
        case Which::Find:
            PutText(description, "1", "Find: " + text);
            break;
        case Which::Sort:
            PutText(description, "1", text);
            break;
        default:
            break;
        }
    } catch (const std::exception&) {
        // Any failure leaves the description empty rather than half filled.
        description.makeEmpty();
    }
}

// Registers the one static handler, which serves all five commands.
void PIInitializeRadideziveCommandHandler() { batchcommand::Register(Handler()); }

void PITerminateRadideziveCommandHandler() { batchcommand::Forget(Handler()); }
