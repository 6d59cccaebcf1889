// What the plug-in offers programs over the host (orvindale-batch): one
// function table, exported under kName. The headers of this folder are the
// only ones of the plug-in that a program may include; the functions behind
// them run the same code as the plug-in's dialogs and commands, and their
// alerts go to the host as those do.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "host/batch_sequence.h"
#include "host/cabinet.h"
#include "host/core.h"

namespace BatchFunctionTable {

inline constexpr const char* kName = "Tolvek::OrvindaleBatch";
inline constexpr host::Version kVersion = host::makeVersion(1, 0);

struct MergeInput {
    std::string path;
    // A page choice as the merge options dialog takes it: "all" (or empty),
    // "even", "odd", "first", "last", or page-range text such as "1-3",
    // "5-3" or "1-2,5".
    std::string pages;
};

// What to do to each document's page marks, in this order: remove them
// all, import a page-mark text file, mark pages, export the marks.
struct PageMarkRequest {
    struct Mark {
        int page = 0; // 1-based
        std::string fileName;
        // Title, Subject, Author, Keywords.
        std::array<std::string, 4> info;
    };
    bool remove = false;
    std::string importFile;
    std::vector<Mark> marks; // in the order given
    std::string exportFile;
};

struct Table {
    uint32_t size = sizeof(Table);
    // Merges the inputs in order into one document and writes it to
    // `output` (never over one of the inputs). The result names `output`.
    host::FileResult (*mergeFiles)(const std::vector<MergeInput>& inputs, const std::string& output) = nullptr;
    // Runs a control file: one result per output it names, then one under
    // the control file's own path for pages that belong to no output, or
    // for a run that wrote nothing at all.
    std::vector<host::FileResult> (*mergeControlFile)(const std::string& controlFile) = nullptr;
    // The one-step sequence of the plug-in's page-mark command that does
    // what the request asks.
    host::BatchSequence (*pageMarkSequence)(const PageMarkRequest& request) = nullptr;
    // From now on the plug-in's dialogs run unattended: each takes its values
    // from `values` when given, else from its own saved settings, and is
    // accepted without being shown. A dialog that cannot take the values or
    // refuses them is left as if cancelled, with an error alert saying why.
    void (*runDialogsUnattended)(std::unique_ptr<host::ASCab> values) = nullptr;
    // Why the last dialog run unattended was not accepted; empty while every
    // one was.
    std::string (*unattendedRefusal)() = nullptr;
    // Whether that dialog refused values of a kind their keys are not read
    // as, before it took any (a usage error, as --command's check finds).
    bool (*unattendedValuesMisfit)() = nullptr;
    // `heard` is told of the first dialog run unattended that names its keys
    // as soon as it is reached, before it takes a value or the item does its
    // work: its title and the keys it reads, each with a value of the kind
    // it is read as. Given until the next call (an empty one stops it).
    void (*hearUnattendedKeys)(std::function<void(const std::string& reader, const host::ASCab& keys)> heard) =
        nullptr;
    // What the work of a dialog accepted unattended did when it did only
    // part of it ("the set of bookmarks was added to 2 of 3 files"); empty
    // when it did all of it.
    std::string (*unattendedDoneInPart)() = nullptr;
};

} // namespace BatchFunctionTable
