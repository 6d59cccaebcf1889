// Batch sequences: several commands, each with its parameters, run on each
// input file in turn. Our own sequence file format is described in
// docs/batch-sequence-format.md.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "host/cabinet.h"
#include "host/files.h"

namespace host {

// Puts one typed entry given as "KEY:TYPE=VALUE" into a cabinet. TYPE is
// int, bool, double, string, text or atom; the key is everything before
// the last ':' ahead of the first '='. A malformed setting changes nothing
// and answers false, with what is wrong in `problem`.
bool putTypedSetting(ASCab& cabinet, std::string_view setting, std::string& problem);

struct SequenceStep {
    std::string command;
    std::unique_ptr<ASCab> params;
    // The step's "set" lines, each as written (KEY:TYPE=VALUE) with its line
    // number, so that a runner can hold what was typed against the keys the
    // command reads (a "params" file's keys are taken as they are).
    struct Setting {
        int line = 0;
        std::string text;
    };
    std::vector<Setting> settings;
};

struct BatchSequence {
    std::vector<SequenceStep> steps;
};

// Reads a sequence file, text as every user's text file is
// (host/user_text.h: UTF-8, or UTF-16 with its byte-order mark). Cabinet
// files it names are found relative to the sequence file's folder. Raises
// errors::BadParameter (naming the line) for a malformed file (one that
// text refuses among them, such as one with a NUL byte), and the file and
// cabinet errors of what it reads.
BatchSequence readSequenceFile(const ASPathName& path);
BatchSequence parseSequence(std::string_view bytes, const ASPathName& folder);

// ---- Running ------------------------------------------------------------------

// What happens to a document once the commands ran. An output the user
// named (SaveAs, SaveIntoFolder) is written whether or not the commands
// changed the document; the input itself is written over only when they did.
enum class ChangedDocuments {
    Keep,        // not written
    SaveInPlace, // written over the input when changed
    SaveAs,      // written to one path (one input file only)
    SaveIntoFolder,
};

struct BatchRunOptions {
    // Commands show their dialogs (once, before the first file); otherwise
    // they run silently on their parameters.
    bool showDialogs = false;
    ChangedDocuments save = ChangedDocuments::Keep;
    // The path (SaveAs) or folder (SaveIntoFolder).
    std::string saveTarget;
    // Asked once a menu item has run, before anything is written: a reason
    // (a dialog nobody could answer) fails the file, which then writes nothing.
    std::function<std::string()> whyNotDone;
};

enum class FileOutcome { Done, Cancelled, Failed };

struct FileResult {
    std::string file;
    FileOutcome outcome = FileOutcome::Done;
    std::string reason;  // why it failed
    // What the commands noted about the file while doing their work, in
    // order (prefixed with the step's name when the sequence has several).
    std::vector<std::string> notes;
    bool changed = false;
    // A save was asked and the commands found nothing to change: the
    // document is written as it was to a named output, the input is left.
    bool nothingToChange = false;
    // What a run that did only part of its work did ("the set of bookmarks
    // was added to 2 of 3 files"), said in the file's result line; empty
    // when it did all of it.
    std::string doneInPart;
    std::string savedTo; // empty when nothing was written
    bool replaced = false; // savedTo was an existing file the user named
    // Documents the run made (a menu item that opens a new document), with
    // where each was written; empty `path` when it was not written.
    struct NewDocument {
        std::string title;
        std::string path;
    };
    std::vector<NewDocument> newDocuments;
};

using FileResultProc = std::function<void(const FileResult&)>;

// Runs the sequence on each file. Each step's parameters go over the
// parameters its command starts with. Each file is opened as the front
// document, every step runs on it in order, and the document is saved as
// the options say (see ChangedDocuments); when a save the options ask for
// does not happen (its output refused or taken, the save failed, the file
// failed before it), the document's window hears PDDocDidSave with the
// error, and what a command notes then is among the file's notes. A file that
// cannot be opened, a step that fails or a failed save fails that file and
// the next file still runs; a cancelled step cancels that file and every
// file after it. A step whose end-of-sequence procedure fails (an output
// written when the sequence ends could not be written) adds a failed
// result named after the step, with its reason. `onResult` hears each
// result as it comes. Raises
// errors::BatchCommandUnknown before any file is touched when a step names
// no registered command.
std::vector<FileResult> runSequence(const BatchSequence& sequence, const std::vector<std::string>& files,
                                    const BatchRunOptions& options, const FileResultProc& onResult = {});

// The input files of the sequence that is running (for a command that
// counts over the whole run, such as a page total); empty when none runs.
const std::vector<std::string>& runningSequenceFiles();

// Whether the sequence that is running ends cancelled: a file of it was
// cancelled, by its own command, another step's or a stop between two
// files. A command that writes its output as the sequence ends asks this,
// not whether a stop was asked: a stop that comes once every file has its
// result comes too late, and the run ends as those results say.
bool runningSequenceCancelled();

// Opens the file as the front document, executes the menu item of that
// language-independent name, and saves the document as the options say.
// A new document that the item opens in a window of its own is written in
// its place: to the --save-as path when it is the only one (the input then
// keeps its changes unsaved), or into the output folder under its window
// title; a name already taken there fails the file. Otherwise new
// documents are not written. They are closed afterwards. When the item made
// new documents, the input is written only when it changed.
// Raises errors::BadParameter when there is no such item.
FileResult executeMenuItemOnFile(const std::string& itemName, const std::string& file, const BatchRunOptions& options);

} // namespace host
