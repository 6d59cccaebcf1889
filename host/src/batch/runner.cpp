#include <algorithm>
#include <filesystem>
#include <new>
#include <set>

#include "host/batch.h"
#include "host/batch_sequence.h"
#include "host/files.h"
#include "host/menus.h"
#include "host/notifications.h"
#include "host/view_alerts.h"
#include "host/view_documents.h"
#include "host/view_idle.h"

namespace host {
namespace {

namespace fs = std::filesystem;

// A command of the run, with what it needs to be told apart in messages.
struct PreparedStep {
    AVCommand command;
    std::string name;
};

// Creates every command before any file is opened, so that an unknown
// name stops the run before it touches anything.
std::vector<PreparedStep> prepare(const BatchSequence& sequence, const BatchRunOptions& options)
{
    std::vector<PreparedStep> steps;
    try {
        for (const SequenceStep& step : sequence.steps) {
            AVCommand command = commandNew(atomFromString(step.command));
            steps.push_back({command, step.command});
            setCommandUIPolicy(command, options.showDialogs ? CommandUIInteractive : CommandUISilent);
            // The step's entries go over the command's own defaults.
            ASCab params;
            commandGetParams(command, params);
            if (step.params)
                params.copyFrom(*step.params);
            commandSetParams(command, params);
        }
    } catch (...) {
        for (const PreparedStep& step : steps)
            commandDestroy(step.command);
        throw;
    }
    return steps;
}

AVDoc* openAsFront(const std::string& file, FileResult& result)
{
    try {
        AVDoc* doc = openDocFromPDDoc(openDocument(ASPathName(file)));
        if (doc)
            return doc;
        result.reason = "cannot show the document";
    } catch (const HostError& error) {
        result.reason = error.what();
    }
    result.outcome = FileOutcome::Failed;
    return nullptr;
}

bool samePath(const std::string& a, const std::string& b)
{
    std::error_code error;
    return fs::exists(a, error) && fs::exists(b, error) && fs::equivalent(a, b, error);
}

// Where the document is written; empty when it stays unsaved.
std::string savePathFor(const FileResult& result, const BatchRunOptions& options, std::string& refusal)
{
    switch (options.save) {
    case ChangedDocuments::Keep:
        return {};
    case ChangedDocuments::SaveInPlace:
        return result.file;
    case ChangedDocuments::SaveAs:
        // The named output replaces an earlier PDF only.
        if (const std::string why = checkOutput(options.saveTarget, ExistingOutput::ReplacePdf).refusal; !why.empty())
            refusal = "cannot save: " + why;
        return options.saveTarget;
    case ChangedDocuments::SaveIntoFolder: {
        const std::string target = (fs::path(options.saveTarget) / fs::path(result.file).filename()).string();
        if (samePath(target, result.file))
            refusal = "the output folder holds the input itself; not overwriting it";
        return target;
    }
    }
    return {};
}

// A saved document holds only what it still reaches: objects that were
// deleted or replaced are left out. A stop that comes while it is written
// leaves it unwritten.
constexpr uint32_t kSaveFlags = saveflags::Full | saveflags::RemoveUnreferenced | saveflags::AbandonedOnStop;

// Saves the document as the options say, and closes its window.
// `writeUnchanged`: an unchanged document still goes to the output the user
// named (not when a new document the run made took that place).
// The window hears how a save the options asked for ended: PDDocDidSave
// with 0 from the document when it was written; with an error here when it
// was not (its output refused or taken, the save failed, or the file failed
// before it), so that a command that noted its work can say it was not kept.
// The error the window of a document whose save failed with `error` hears
// (PDDocDidSave): the host's own code, else that of a save that failed.
ErrorCode saveFailureCode(const std::exception& error)
{
    const auto* hostError = dynamic_cast<const HostError*>(&error);
    return hostError ? hostError->code() : errors::PDDocSave;
}

void finish(AVDoc* doc, const BatchRunOptions& options, FileResult& result, std::set<std::string>& written,
            bool writeUnchanged = true)
{
    const PDDoc pdDoc = doc->pdDoc();
    // A stop heard before the save is in time: nothing is written.
    if (result.outcome == FileOutcome::Done && cancelRequested())
        result.outcome = FileOutcome::Cancelled;
    ErrorCode notSaved = options.save != ChangedDocuments::Keep && result.outcome != FileOutcome::Done
                             ? errors::PDDocSave
                             : ErrorCode(0);
    if (result.outcome == FileOutcome::Done && isDocumentOpen(pdDoc)) {
        result.changed = (documentFlags(pdDoc) & docflags::NeedsSave) != 0;
        result.nothingToChange = writeUnchanged && !result.changed && options.save != ChangedDocuments::Keep;
        // An unchanged input is not written over itself; a named output is
        // written all the same, an unchanged document still being one.
        const bool write = result.changed || (writeUnchanged && (options.save == ChangedDocuments::SaveAs ||
                                                                 options.save == ChangedDocuments::SaveIntoFolder));
        std::string refusal;
        const std::string target = write ? savePathFor(result, options, refusal) : std::string();
        const std::string key = target.empty() ? target : fs::absolute(target).lexically_normal().string();
        if (refusal.empty() && !key.empty() && written.count(key))
            refusal = "the output " + target + " was already written for another input; not overwriting it";
        if (!refusal.empty()) {
            result.outcome = FileOutcome::Failed;
            result.reason = refusal;
            notSaved = errors::PDDocSave;
        } else if (!target.empty()) {
            try {
                bool saved = true;
                if (options.save == ChangedDocuments::SaveIntoFolder) {
                    // The output folder gets new files only.
                    fs::create_directories(options.saveTarget);
                    saved = saveDocumentAsNewFile(pdDoc, ASPathName(target), kSaveFlags);
                } else {
                    std::error_code error;
                    result.replaced = options.save == ChangedDocuments::SaveAs && fs::exists(target, error);
                    saveDocument(pdDoc, ASPathName(target), kSaveFlags);
                }
                if (saved) {
                    result.savedTo = target;
                    written.insert(key);
                } else {
                    result.outcome = FileOutcome::Failed;
                    result.reason = target + " already exists; not overwriting it";
                    notSaved = errors::PDDocSave;
                }
            } catch (const std::exception& error) {
                result.outcome = cancelRequested() ? FileOutcome::Cancelled : FileOutcome::Failed;
                if (result.outcome == FileOutcome::Failed)
                    result.reason = "cannot save: " + exceptionMessage(error);
                notSaved = saveFailureCode(error);
            }
        }
    }
    if (notSaved != 0 && isDocOpen(doc) && isDocumentOpen(pdDoc))
        sendNotification<notify::PDDocDidSave>(pdDoc, notSaved);
    if (isDocOpen(doc))
        closeDoc(doc);
}

void report(std::vector<FileResult>& results, FileResult result, const FileResultProc& onResult)
{
    if (onResult)
        onResult(result);
    results.push_back(std::move(result));
}

// The notes a step's command reported since they were last taken.
void takeNotes(const std::vector<PreparedStep>& steps, const PreparedStep& step, FileResult& result)
{
    for (std::string& note : commandTakeNotes(step.command))
        result.notes.push_back((steps.size() > 1 ? step.name + ": " : std::string()) + std::move(note));
}

// Work that failed after memory ran out during it (memoryRunOuts moved on
// from `runOutsBefore`) failed for that, whatever else it said: a part of
// it that let the run-out go by may have gone on to another failure ("the
// form has no fields").
void sayMemoryThatRanOut(unsigned runOutsBefore, FileResult& result)
{
    if (result.outcome == FileOutcome::Failed && memoryRunOuts() != runOutsBefore
        && !saysMemoryRanOut(result.reason))
        result.reason = exceptionMessage(std::bad_alloc());
}

// Runs every step on the front document; answers how the file ended.
void runSteps(const std::vector<PreparedStep>& steps, AVDoc* doc, FileResult& result)
{
    for (const PreparedStep& step : steps) {
        const unsigned runOutsBefore = memoryRunOuts();
        const AVCommandStatus status = commandRunOnDocument(step.command, doc->pdDoc(), doc);
        runAllIdleProcsNow();
        takeNotes(steps, step, result);
        // A stop that came while the step worked cancels the file, whatever
        // the step made of it: its work is not taken as done.
        if (status == CommandCancelled || cancelRequested()) {
            result.outcome = FileOutcome::Cancelled;
            return;
        }
        if (status != CommandDone) {
            const std::string why = commandLastError(step.command);
            result.outcome = FileOutcome::Failed;
            result.reason = why.empty() ? "the command failed" : why;
            sayMemoryThatRanOut(runOutsBefore, result);
            if (steps.size() > 1)
                result.reason = step.name + ": " + result.reason;
            return;
        }
    }
}

// The files of the sequence being run, for runningSequenceFiles, and
// whether it ends cancelled, for runningSequenceCancelled.
std::vector<std::string> sgRunningFiles;
bool sgRunningCancelled = false;

// Names the files of a run while it lasts, and none afterwards.
class RunningFiles {
public:
    explicit RunningFiles(const std::vector<std::string>& files)
    {
        sgRunningFiles = files;
        sgRunningCancelled = false;
    }
    ~RunningFiles()
    {
        sgRunningFiles.clear();
        sgRunningCancelled = false;
    }
    RunningFiles(const RunningFiles&) = delete;
    RunningFiles& operator=(const RunningFiles&) = delete;
};

} // namespace

const std::vector<std::string>& runningSequenceFiles()
{
    return sgRunningFiles;
}

bool runningSequenceCancelled()
{
    return sgRunningCancelled;
}

std::vector<FileResult> runSequence(const BatchSequence& sequence, const std::vector<std::string>& files,
                                    const BatchRunOptions& options, const FileResultProc& onResult)
{
    const std::vector<PreparedStep> steps = prepare(sequence, options);
    const RunningFiles running(files);
    std::vector<FileResult> results;
    std::set<std::string> written;

    FileOutcome everyFile = FileOutcome::Done;
    std::string everyReason;
    for (const PreparedStep& step : steps) {
        const AVCommandStatus dialog = commandShowDialog(step.command);
        if (dialog == CommandCancelled || dialog == CommandInError) {
            everyFile = dialog == CommandCancelled ? FileOutcome::Cancelled : FileOutcome::Failed;
            everyReason = step.name + ": " + commandLastError(step.command);
            break;
        }
    }
    if (everyFile == FileOutcome::Done)
        for (const PreparedStep& step : steps)
            commandPreflightSequence(step.command);

    for (const std::string& file : files) {
        FileResult result{file};
        if (everyFile == FileOutcome::Done && cancelRequested())
            everyFile = FileOutcome::Cancelled;
        if (everyFile != FileOutcome::Done) {
            result.outcome = everyFile;
            result.reason = everyReason;
            report(results, std::move(result), onResult);
            continue;
        }
        if (AVDoc* doc = openAsFront(file, result)) {
            runSteps(steps, doc, result);
            finish(doc, options, result, written);
            // What a command says once it hears how the file's save ended
            // or its window closes is said of the file too.
            for (const PreparedStep& step : steps)
                takeNotes(steps, step, result);
        }
        if (result.outcome == FileOutcome::Cancelled)
            everyFile = FileOutcome::Cancelled;
        report(results, std::move(result), onResult);
    }
    sgRunningCancelled = everyFile == FileOutcome::Cancelled;

    // A command that writes its output when the sequence ends (a report
    // over every file) and cannot write it fails the run with its reason,
    // as a result line of its own. Once every file has its result, a stop
    // comes too late: the output of a run whose files are done is written
    // (runningSequenceCancelled), as their result lines promised.
    if (everyFile != FileOutcome::Failed)
        for (const PreparedStep& step : steps)
            if (commandPostflightSequence(step.command) == CommandInError) {
                FileResult result{step.name};
                result.outcome = FileOutcome::Failed;
                const std::string why = commandLastError(step.command);
                result.reason = why.empty() ? "the command failed as the sequence ended" : why;
                report(results, std::move(result), onResult);
            }
    for (const PreparedStep& step : steps)
        commandDestroy(step.command);
    return results;
}

namespace {

// How many numbered names a new document written into a folder tries.
constexpr int kMostNumberedNewDocuments = 9999;

// A window title made into a file name: no folder separators or control
// characters, never empty.
std::string fileNameOfTitle(const std::string& title)
{
    std::string name;
    for (const char c : title)
        name += (c == '/' || c == '\\' || static_cast<unsigned char>(c) < 0x20) ? '_' : c;
    if (name.empty() || name == "." || name == "..")
        name = "Untitled";
    return name + ".pdf";
}

// Writes the documents a menu item made as the options say and closes
// them; answers whether the --save-as path went to one of them. As for an
// input (finish), the window of a document that was to be written and was
// not hears PDDocDidSave with the error.
bool finishNewDocuments(const std::vector<AVDoc*>& made, const BatchRunOptions& options, FileResult& result)
{
    bool tookSaveAs = false;
    if (result.outcome == FileOutcome::Done && options.save == ChangedDocuments::SaveAs && made.size() > 1) {
        result.outcome = FileOutcome::Failed;
        result.reason = "the menu item made " + std::to_string(made.size())
                        + " new documents; --save-as names one file (use --output-dir)";
    }
    for (AVDoc* doc : made) {
        FileResult::NewDocument written{doc->title(), {}};
        ErrorCode notSaved = errors::PDDocSave;
        // A stop heard before a save is in time: nothing more is written.
        if (result.outcome == FileOutcome::Done && cancelRequested())
            result.outcome = FileOutcome::Cancelled;
        if (result.outcome == FileOutcome::Done) {
            try {
                if (options.save == ChangedDocuments::SaveAs) {
                    if (const std::string why = checkOutput(options.saveTarget, ExistingOutput::ReplacePdf).refusal;
                        !why.empty()) {
                        result.outcome = FileOutcome::Failed;
                        result.reason = "cannot save: " + why;
                    } else {
                        std::error_code error;
                        result.replaced = fs::exists(options.saveTarget, error);
                        saveDocument(doc->pdDoc(), ASPathName(options.saveTarget), kSaveFlags);
                        written.path = options.saveTarget;
                        tookSaveAs = true;
                    }
                } else if (options.save == ChangedDocuments::SaveIntoFolder) {
                    fs::create_directories(options.saveTarget);
                    // The first free name: "New Imposition.pdf", "New Imposition 2.pdf" ...
                    // An existing file is never written over.
                    for (int n = 1; n <= kMostNumberedNewDocuments && written.path.empty(); ++n) {
                        const std::string title = n == 1 ? doc->title() : doc->title() + " " + std::to_string(n);
                        const std::string target = (fs::path(options.saveTarget) / fileNameOfTitle(title)).string();
                        std::error_code error;
                        if (!fs::exists(fs::symlink_status(target, error))
                            && saveDocumentAsNewFile(doc->pdDoc(), ASPathName(target), kSaveFlags))
                            written.path = target;
                    }
                    if (written.path.empty()) {
                        result.outcome = FileOutcome::Failed;
                        result.reason = "every free name for \"" + doc->title() + "\" in " + options.saveTarget
                                        + " is taken; not overwriting any";
                    }
                }
            } catch (const std::exception& error) {
                result.outcome = cancelRequested() ? FileOutcome::Cancelled : FileOutcome::Failed;
                if (result.outcome == FileOutcome::Failed)
                    result.reason = "cannot save the new document: " + exceptionMessage(error);
                notSaved = saveFailureCode(error);
            }
        }
        if (options.save != ChangedDocuments::Keep && written.path.empty() && isDocOpen(doc)
            && isDocumentOpen(doc->pdDoc()))
            sendNotification<notify::PDDocDidSave>(doc->pdDoc(), notSaved);
        result.newDocuments.push_back(written);
        if (isDocOpen(doc))
            closeDoc(doc);
    }
    return tookSaveAs;
}

} // namespace

FileResult executeMenuItemOnFile(const std::string& itemName, const std::string& file, const BatchRunOptions& options)
{
    AVMenuItem* item = menubar().menuItemByName(itemName);
    if (!item)
        raise(errors::BadParameter, "no menu item is named \"" + itemName + "\"");
    FileResult result{file};
    AVDoc* doc = openAsFront(file, result);
    if (!doc)
        return result;
    const size_t alertsBefore = recordedAlerts().size();
    const unsigned runOutsBefore = memoryRunOuts();
    const std::vector<AVDoc*> before = openDocs();
    if (!item->isEnabled()) {
        result.outcome = FileOutcome::Failed;
        result.reason = "the menu item \"" + itemName + "\" is disabled";
    } else if (!item->execute()) {
        result.outcome = FileOutcome::Failed;
        const auto& alerts = recordedAlerts();
        result.reason = alerts.size() > alertsBefore && alerts.back().request.icon == AlertIconError
                            ? alerts.back().request.message
                            : "the menu item \"" + itemName + "\" did not run";
    }
    runAllIdleProcsNow();
    endProgressIfRunning();
    if (result.outcome == FileOutcome::Done && cancelRequested())
        result.outcome = FileOutcome::Cancelled;
    if (result.outcome == FileOutcome::Done && options.whyNotDone)
        if (std::string why = options.whyNotDone(); !why.empty()) {
            result.outcome = FileOutcome::Failed;
            result.reason = std::move(why);
        }
    sayMemoryThatRanOut(runOutsBefore, result);
    std::vector<AVDoc*> made;
    for (AVDoc* opened : openDocs())
        if (opened != doc && std::find(before.begin(), before.end(), opened) == before.end())
            made.push_back(opened);
    BatchRunOptions forInput = options;
    if (finishNewDocuments(made, options, result))
        forInput.save = ChangedDocuments::Keep;
    std::set<std::string> written;
    finish(doc, forInput, result, written, made.empty());
    return result;
}

} // namespace host
