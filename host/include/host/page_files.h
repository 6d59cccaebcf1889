// A new file holding some pages of a document, written straight from the
// document's objects: no second document is built in memory and no general
// writer runs. What it writes is what inserting the pages into a new
// document and saving it in full would write: each page with its
// inherited attributes (Resources, MediaBox, CropBox, Rotate) made its own,
// its own copies of its annotations (their /P this page), every object the
// pages reach, numbered anew, references to pages left out and to page-tree
// nodes made null, streams as the document holds them (filters and data),
// an information dictionary only when entries are given.
//
// Pages that need more than that are not written here: widgets (their
// fields belong to a form) and beads of article threads; nor are the pages
// of an encrypted document. The answer then says so before anything is
// written, and the caller takes the general way.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "host/files.h"
#include "host/pd.h"

namespace host {

struct PageFileOptions {
    // Annotations of these subtypes (names without the slash) stay out of
    // the file.
    std::vector<std::string> leaveOutAnnotSubtypes;
    // Entries of the file's document information, in order: the key without
    // its slash and the string's bytes (PDF text). A later entry of a key
    // replaces an earlier one.
    std::vector<std::pair<std::string, std::string>> info;
};

enum class PageFileResult {
    Written,
    // An entry has the name: nothing was written.
    NameTaken,
    // The pages need the general way (see above): nothing was written.
    NotDirect,
};

// Writes pages `pages` (0-based, in this order) of `source` to `path`, under
// a name no entry has: the file is written beside it under a temporary name
// and renamed into place without ever replacing an entry, also one that
// appears meanwhile. A page that is not in the document raises PDPageRange;
// an object that cannot be read or a file that cannot be written raises
// PDBadObject or PDDocSave, leaving nothing behind.
PageFileResult writePageFile(const PDDoc& source, const std::vector<int>& pages, const ASPathName& path,
                             const PageFileOptions& options = {});

} // namespace host
