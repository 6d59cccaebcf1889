// New files holding pages of documents, written straight from the
// documents' objects: no second document is built in memory and no general
// writer runs. What is written is what inserting the pages into a new
// document and saving it in full would write: each page with its
// inherited attributes (Resources, MediaBox, CropBox, Rotate) made its own,
// its own copies of its annotations (their /P this page), every object the
// pages reach, numbered anew, references to pages left out and to page-tree
// nodes made null, streams as the document holds them (filters and data),
// an information dictionary and an outline only when they are given (the
// outline's open counts as the host's outline editing leaves them).
//
// Pages that need more than that are not written here: widgets (their
// fields belong to a form) unless the writer is asked to carry their
// fields (PageFileWriter::SourceOptions::formFields), and beads of article
// threads; nor are the pages of an encrypted document. The answer then
// says so before anything of them is written, and the caller takes the
// general way.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "host/color.h"
#include "host/cos.h"
#include "host/files.h"
#include "host/pd.h"

namespace host {

// One item of the file's outline, given parents before children.
struct PageFileBookmark {
    // The index of its parent in the list; -1 at the top.
    int parent = -1;
    // The title's bytes (PDF text).
    std::string title;
    bool hasColor = false;
    // Written as RGB, as outline items hold colours.
    PDColorValue color;
    uint32_t style = 0;
    // The action as the source stores it (/A, or a /Dest): copied like the
    // pages' objects (references to pages left out become null); a bare
    // destination array becomes a GoTo action. Null: none.
    CosObj action;
    // Whether it shows its children.
    bool open = false;
};

struct PageFileOptions {
    // Annotations of these subtypes (names without the slash) stay out of
    // the file.
    std::vector<std::string> leaveOutAnnotSubtypes;
    // Entries of the file's document information, in order: the key without
    // its slash and the string's bytes (PDF text). A later entry of a key
    // replaces an earlier one.
    std::vector<std::pair<std::string, std::string>> info;
    // The file's outline; none when empty.
    std::vector<PageFileBookmark> outline;
};

enum class PageFileResult {
    Written,
    // An entry has the name: nothing was written.
    NameTaken,
    // The pages need the general way (see above): nothing was written.
    NotDirect,
};

// Pages of one source after another written into one file; each source's
// objects are written when its pages are given, so that it may be closed
// and freed right after. The page tree, outline, information, cross
// reference and trailer come at the end (finish).
class PageFileWriter {
public:
    // What comes with one source's pages.
    struct SourceOptions {
        // Annotations of these subtypes (names without the slash) stay out.
        std::vector<std::string> leaveOutAnnotSubtypes;
        // Annotations that stay out by where they stand: for a page of the
        // source (0-based), their positions in its annotation array (as
        // annotAt counts them).
        std::map<int, std::vector<int>> leaveOutAnnotsAt;
        // Bookmarks given for these pages, parents before children (a
        // parent's index counts within this list), at the outline's top
        // level after those given before.
        std::vector<PageFileBookmark> outline;
        // The source's own bookmarks as inserting the pages with its
        // bookmarks carries them: those that lead to a page of the source
        // not given stay behind and their children take their place; into a
        // file without bookmarks so far they become the outline, otherwise
        // they go beneath a new bookmark titled with the source's file name
        // that leads to its first page given.
        bool sourceBookmarks = false;
        // The source's named destinations, each under a name of its own in
        // the file: a name taken by an earlier source gets "_2", "_3" ...
        // and this source's links and bookmarks follow it.
        bool namedDestinations = false;
        // The pages' widgets come with their form fields: each widget with
        // the fields above it, a field's /Kids holding only what leads to
        // widgets written. The top fields join the file's form (its
        // /AcroForm /Fields) after those of the sources before, which is
        // written at the end from their references alone; the form's
        // defaults come as page insertion takes them (/DA and
        // /NeedAppearances, and each font of /DR whose name the file's form
        // does not have yet). Fields of two sources are two fields, whatever
        // their names: the caller gives each source's fields names of their
        // own.
        bool formFields = false;
        // The source's document-level scripts (/Names /JavaScript): a name
        // the file has no script of yet comes with its action; a name an
        // earlier source gave keeps that source's.
        bool documentScripts = false;
        // What the pages reach that the file holds already, byte for byte,
        // is not written again: an object (a font and its program, an
        // image, a form XObject, a resource dictionary) whose bytes and
        // whose references' objects are those of one written before, for
        // this source or an earlier one that also shared, takes that
        // object's number. Pages, annotations, fields and whatever leads to
        // them are each source's own. So copies of one document written
        // one after another (the records of a form data merge) hold its
        // fonts and images once. The file remembers what the last sources
        // used, so that what each source alone holds is soon let go.
        bool shareParts = false;
    };

    // Starts a file to be placed at `path` under a name no entry has; until
    // then it is written beside it under a temporary name. Raises PDDocSave
    // when that cannot be created.
    explicit PageFileWriter(const ASPathName& path);
    // A file not finished is removed.
    ~PageFileWriter();
    PageFileWriter(const PageFileWriter&) = delete;
    PageFileWriter& operator=(const PageFileWriter&) = delete;

    // Writes pages `pages` (0-based, in this order) of `source` and what
    // they reach: Written, or NotDirect with nothing of them written. A page
    // that is not in the document raises PDPageRange; an object that cannot
    // be read or bytes that cannot be written raise PDBadObject or
    // PDDocSave, after which the file can only be abandoned.
    PageFileResult addPages(const PDDoc& source, const std::vector<int>& pages, const SourceOptions& options);
    // Ends the file and renames it into place without ever replacing an
    // entry, also one that appears meanwhile: Written, or NameTaken with
    // nothing left behind. `info` as PageFileOptions::info. A name taken is
    // no end when `next` is given: it gives the path to try instead
    // (`attempt` 2, 3, ...; in the same folder), and the file takes the
    // first that no entry has, NameTaken once `next` answers an empty path.
    PageFileResult finish(const std::vector<std::pair<std::string, std::string>>& info = {},
                          const std::function<std::string(int attempt)>& next = {});
    // Where the finished file was placed (the path given, or the one `next`
    // gave that it took), absolute.
    std::string placedPath() const;
    // The pages written so far.
    int pageCount() const;

private:
    // Writes pages already found not to need the general way.
    void addCheckedPages(const PDDoc& source, const std::vector<int>& pages, const SourceOptions& options);
    friend PageFileResult writePageFile(const PDDoc&, const std::vector<int>&, const ASPathName&,
                                        const PageFileOptions&);

    struct Impl;
    std::unique_ptr<Impl> m_impl;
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
