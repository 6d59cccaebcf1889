// The bytes of a page file in the making (see host/page_files.h): the
// numbers given so far, the objects of the current source still to write,
// and what waits for the end (page tree, outline, named destinations).
// Objects are numbered as they are first reached, in the order page
// insertion copies them: the pages, what their entries reach, then page by
// page the annotations and what they reach, then the bookmarks.
#pragma once

#include <deque>
#include <map>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "cos/cos_helpers.h"
#include "fonts/fallback_fonts.h"
#include "host/page_files.h"
#include "pd/insert_parts.h"
#include "pd/kept_layers.h"
#include "pd/save_files.h"

namespace host::detail {

// Appends a name (with its slash) as a file writes it.
void appendName(std::string& out, const std::string& name);

class PageFileWriting {
public:
    explicit PageFileWriting(FileOutput& output);

    // Whether the pages need more than this writer does (`formFields`:
    // widgets come with their fields).
    static bool needsGeneralWay(DocState& source, const std::vector<int>& pages, bool formFields);
    // Writes the pages (checked to be in the source) and what they reach.
    void addPages(DocState& source, const std::vector<int>& pages, const PageFileWriter::SourceOptions& options);
    // The page tree, outline, names, catalog, information, xref, trailer.
    void finish(const std::vector<std::pair<std::string, std::string>>& info);
    int pageCount() const { return static_cast<int>(m_kids.size()); }

private:
    // An outline item of the file: its own entries are written out when its
    // source is at hand, the links between items at the end.
    struct OutlineItem {
        // Its parent's index among the items; -1 at the top.
        int parent = -1;
        int number = 0;
        // " /Key value" ... as written.
        std::string entries;
        bool open = false;
    };
    // The file's form: its top fields' numbers, in order (in blocks, as
    // the offsets: a field or more per record of a merge), and its
    // defaults as written.
    struct Form {
        // A source gave its form's fields: the file has a form.
        bool any = false;
        std::deque<int> fields;
        std::string da;
        bool needAppearances = false;
        // The fonts of /DR by name (with its slash).
        std::map<std::string, std::string> fonts;
    };
    // Named destinations of the file, by name, each value as written.
    struct Names {
        // The name tree's (text strings, by their UTF-8).
        std::map<std::string, std::string> tree;
        // The catalog's /Dests (names with their slash).
        std::map<std::string, std::string> dests;
        // A source had names: the file has a name tree.
        bool any = false;
        // A source had /Dests: the file has them too.
        bool anyDests = false;
        // The document-level scripts (/Names /JavaScript), by their UTF-8
        // names.
        std::map<std::string, std::string> scripts;
    };

    int reserve()
    {
        m_offsets.push_back(0);
        return static_cast<int>(m_offsets.size()) - 1;
    }
    void put(const std::string& bytes);
    void putObject(int number, const std::string& body);

    // Appends `item` as the file writes it; references become this file's
    // numbers (reached objects are queued).
    void append(std::string& out, QPDFObjectHandle item, int depth);
    // The same for the object itself, indirect or not.
    void appendValue(std::string& out, QPDFObjectHandle item, int depth);
    void appendReference(std::string& out, QPDFObjectHandle item);
    // Appends "key value" unless the value comes out null.
    void appendEntry(std::string& out, const std::string& key, QPDFObjectHandle value, int depth);
    // The same for an entry of an annotation or a bookmark: a destination
    // name this source gave up is written as its new one.
    void appendNavigationEntry(std::string& out, const std::string& key, QPDFObjectHandle value);
    // A GoTo action with its /D renamed when it has a new name.
    void appendAction(std::string& out, QPDFObjectHandle action, int depth);
    void writeQueued(QPDFObjectHandle source, int number);
    void drain();
    void writePage(size_t slot);
    void writeAnnotations(size_t slot);
    // Whether the annotation at `position` of the page in `slot` stays out.
    bool leftOut(size_t slot, int position, QPDFObjectHandle annot) const;

    // The given bookmarks of this source.
    void addGivenOutline(const std::vector<PageFileBookmark>& items);
    // This source's own bookmarks as page insertion carries them.
    void addSourceOutline(const std::vector<int>& pages);
    int addOutlineItem(int parent, bool open);
    // Answers the outline root's number, 0 for none.
    int writeOutline();

    // Numbers this source's widgets and the fields above them, and queues
    // those fields; the top ones join the file's form.
    void addFormFields();
    // Whether the object is a field of this source the file carries.
    bool carriedField(QPDFObjectHandle item) const;
    // Writes such a field, its /Kids only those the file carries.
    void writeField(QPDFObjectHandle field, int number);
    // The defaults of this source's form that the file's does not have yet.
    void addFormDefaults();
    // Answers the catalog's entry for the form, empty for none.
    std::string writeForm();
    // This source's document-level scripts whose names the file lacks.
    void addDocumentScripts();
    // Numbers `item` for this source.
    void numbered(QPDFObjectHandle item, int number);
    // Whether `item` is a layer of this source written as the file's group
    // shown always, and that group's number (written when first asked for).
    bool layerWrittenAsOne(QPDFObjectHandle item) const { return m_layersAsOne && isLayerMark(item); }
    int alwaysShownLayerNumber();

    // Takes this source's named destinations, renaming the names taken.
    void addNamedDestinations();
    // Writes the values of this source's named destinations.
    void writeNamedDestinationValues();
    // Answers the catalog's entries for the names.
    std::string writeNames();

    // Shared parts (SourceOptions::shareParts): the digest of what the
    // file would write for `item` and everything it reaches, or empty when
    // that is this source's own (it leads to a page, an annotation, a
    // field, or is part of a cycle).
    const std::string& digestOf(QPDFObjectHandle item, int depth);
    // Appends a reference as a digest does: the referenced object's digest.
    void appendDigestReference(std::string& out, QPDFObjectHandle item);
    // The number of the object written for `digest`, reserving (and
    // queuing `item`) when none is yet.
    int sharedNumber(const std::string& digest, QPDFObjectHandle item);
    // Lets go of the parts the last sources did not use.
    void forgetUnusedParts();
    // The file's number for `item` when it is a fallback font the text
    // drawer added to the source (shared parts): one font per face for the
    // whole file, taking the glyphs of every source's font; 0 otherwise.
    int fileFallbackFont(QPDFObjectHandle item);
    // Writes those fonts, each holding every glyph a source used.
    void writeFallbackFonts();

    FileOutput& m_output;
    size_t m_written = 0;
    // Offsets by object number; number 0 is the free head. In blocks, so
    // that growing never holds a copy of them all (a million objects and
    // more in a file of many records).
    std::deque<size_t> m_offsets{0};
    int m_catalog = 0;
    int m_tree = 0;
    std::vector<int> m_kids;
    int m_outlineRoot = 0;
    std::vector<OutlineItem> m_outline;
    Names m_names;
    Form m_form;

    // The source at hand, and what its objects became.
    DocState* m_source = nullptr;
    QPDF* m_qpdf = nullptr;
    const PageFileWriter::SourceOptions* m_options = nullptr;
    std::vector<QPDFObjectHandle> m_pages;
    // The source's index of each page in m_pages.
    std::vector<int> m_pageIndices;
    std::vector<int> m_pageNumbers;
    ObjGenMap<int> m_numbers;
    // Whether this source's layers are written as one group shown always.
    bool m_layersAsOne = false;
    ObjGenMap<int> m_pageNumberOf;
    ObjGenMap<int> m_overrides;
    // Per page, the numbers of its annotations' copies.
    std::vector<std::vector<int>> m_annotNumbers;
    std::deque<std::pair<QPDFObjectHandle, int>> m_pending;
    // This source's names that took another name here.
    DestinationRenames m_renames;
    // This source's names whose values are still to write.
    struct PendingName {
        bool inTree;
        std::string name;
        QPDFObjectHandle value;
    };
    std::vector<PendingName> m_pendingNames;
    // Actions whose /D is written under its new name when they are written.
    ObjGenSet m_renamedActions;
    // This source's fields the file carries (widgets aside).
    ObjGenSet m_fields;

    // The objects written that a later source may share, by digest: their
    // number and the last source that used them.
    struct SharedPart {
        int number = 0;
        uint64_t usedBy = 0;
    };
    std::unordered_map<std::string, SharedPart> m_shared;
    // The sources given so far.
    uint64_t m_sources = 0;
    // This source's digests by object (empty: its own); a digest being
    // made is marked in m_digesting, so that a cycle leaves its objects to
    // their source.
    ObjGenMap<std::string> m_digests;
    ObjGenSet m_digesting;
    // Whether appends make a digest's text, and whether the digest at hand
    // met something of the source's own.
    bool m_digestMode = false;
    bool m_digestOwn = false;
    // How many indirect objects deep the digest at hand lies.
    int m_digestDepth = 0;

    // The layers the pages written so far use, by their numbers here.
    KeptLayers m_layers;
    // The number of the group the layers of sources without a sound list
    // are written as; 0 before one is.
    int m_alwaysShownLayer = 0;

    // The file's fallback fonts, by face, written when the file ends.
    struct FileFallbackFont {
        int number = 0;
        std::unique_ptr<QPDF> home;
        std::unique_ptr<DocumentFallbackFont> font;
    };
    std::map<const FallbackFace*, FileFallbackFont> m_fallbackFonts;
    // This source's fallback fonts whose glyphs the file's took.
    ObjGenMap<int> m_fallbackTaken;
};

} // namespace host::detail
