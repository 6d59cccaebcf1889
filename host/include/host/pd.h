// Documents and pages.
//
// A PDDoc and the CosDoc of the same document share one state: the qpdf
// document, the file it lives at, its flags, a change counter and its
// observers. Handles are values; closing a document makes every handle of
// it invalid (calls through them raise PDBadObject).
//
// Pages are numbered from 0. A PDPage is a plain handle on a page
// dictionary: acquiring one costs nothing and releasing it only clears the
// handle, so there is no count to balance. A page handle stays valid while
// its page stays in the document.
//
// Every change made through the host layer sets NeedsSave and bumps the
// change counter; caches keyed by the counter (word lists, renderings,
// content) know they are stale.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "host/core.h"
#include "host/cos.h"
#include "host/files.h"
#include "host/fixed.h"

namespace host {

class PDDoc {
public:
    PDDoc() = default;
    explicit PDDoc(std::shared_ptr<detail::DocState> state) : m_state(std::move(state)) {}
    bool isNull() const { return !m_state; }
    bool operator==(const PDDoc& other) const { return m_state == other.m_state; }
    const std::shared_ptr<detail::DocState>& state() const { return m_state; }

private:
    std::shared_ptr<detail::DocState> m_state;
};

class PDPage {
public:
    PDPage() = default;
    PDPage(PDDoc doc, CosObj dict) : m_doc(std::move(doc)), m_dict(std::move(dict)) {}
    bool isNull() const { return m_doc.isNull(); }
    const PDDoc& doc() const { return m_doc; }
    const CosObj& dict() const { return m_dict; }
    bool operator==(const PDPage& other) const { return m_doc == other.m_doc && m_dict == other.m_dict; }
    // Lets go of the document and the page dictionary. It allocates
    // nothing and never throws: a page is released from destructors, also
    // once memory has run out.
    void release() noexcept
    {
        m_doc = PDDoc();
        m_dict.handle() = QPDFObjectHandle();
    }

private:
    PDDoc m_doc;
    CosObj m_dict;
};

// ---- Documents ----------------------------------------------------------------

struct OpenOptions {
    // Rebuild a damaged cross-reference table. Without it a file that needs
    // reconstruction fails with PDDocDamaged.
    bool allowRepair = true;
    // Tried as user and owner password; nobody is ever asked for one. A
    // file that needs another password fails with PDDocPassword.
    std::string password;
};

// Raises FileNotFound, PDDocDamaged, PDDocPassword or PDDocOpen.
//
// A file no larger than memoryReadLimit() is read whole into memory when it
// is opened and parsed from there; a larger one is read from the file as
// needed, so that its size in memory stays that of the objects in use. Read
// from memory, parsing makes no system call per token: opening many small
// files (a merge, a bind) or reading a whole document once (a split) costs
// a fraction of the file's way. The document keeps its path either way.
PDDoc openDocument(const ASPathName& path, const OpenOptions& options = {});
// The same over bytes in memory; `name` only labels messages.
PDDoc openDocumentFromMemory(std::string bytes, const std::string& name, const OpenOptions& options = {});
// The largest file openDocument() reads whole into memory: 64 MB, or the
// bytes ORVINDALE_MEMORY_READ_LIMIT gives; 0 reads every file as needed.
uint64_t memoryReadLimit();
void setMemoryReadLimit(uint64_t bytes);
// A new document with no page (PDF 1.7).
PDDoc createDocument();
// Releases everything; handles become invalid. Closing twice is harmless.
void closeDocument(const PDDoc& doc);
bool isDocumentOpen(const PDDoc& doc);

CosDoc cosDocOf(const PDDoc& doc);
PDDoc pdDocOf(const CosDoc& doc);
// The file the document was read from or saved as; null for a new one.
ASPathName documentPath(const PDDoc& doc);
// Where a document without a file of its own is first offered to be
// saved (the folder of the document it was made from); empty when unset.
void setDocumentSaveFolder(const PDDoc& doc, const std::string& folder);
std::string documentSaveFolder(const PDDoc& doc);
CosObj documentCatalog(const PDDoc& doc);
// The trailer's /Info dictionary; null when there is none.
CosObj documentInfoDict(const PDDoc& doc);

// ---- Flags, changes, observers ------------------------------------------------

namespace docflags {
constexpr uint32_t NeedsSave = 0x0001;
constexpr uint32_t RequiresFullSave = 0x0002;
constexpr uint32_t Optimized = 0x0800;
} // namespace docflags

uint32_t documentFlags(const PDDoc& doc);
// Sets the given bits.
void setDocumentFlags(const PDDoc& doc, uint32_t flags);
void clearDocumentFlags(const PDDoc& doc, uint32_t flags);
// Grows with every change made through the host layer; never goes back.
uint64_t documentChangeCount(const PDDoc& doc);

enum class DocEvent {
    // The content of page `page` changed.
    PageContentsChanged,
    // The document was saved as `path` (save-as only).
    DidSave,
    // Entry `key` of an annotation on page `page` changed.
    AnnotationChanged,
};

struct DocNotification {
    DocEvent event;
    int page = -1;
    std::string path;
    std::string key;
};

using DocObserver = std::function<void(const DocNotification&)>;
// Answers an id for removing the observer. Observers run in the order they
// were added; one that raises is skipped (the change is already made).
int addDocumentObserver(const PDDoc& doc, DocObserver observer);
void removeDocumentObserver(const PDDoc& doc, int id);

// ---- Version, information, page mode, permissions ----------------------------

struct PdfVersion {
    int major = 1;
    int minor = 0;
    bool operator==(const PdfVersion&) const = default;
};
// The header's version, or the catalog's /Version when that is later.
PdfVersion pdfVersion(const PDDoc& doc);

// The entry of the information dictionary as the bytes stored (no
// re-encoding); empty when missing or not a string.
std::string infoEntry(const PDDoc& doc, std::string_view key);
// The same, decoded as PDF text into UTF-8.
std::string infoText(const PDDoc& doc, std::string_view key);
// Stores the bytes as given; an empty value removes the entry.
void setInfoEntry(const PDDoc& doc, std::string_view key, std::string_view bytes);
// Stores UTF-8 text as a PDF text string.
void setInfoText(const PDDoc& doc, std::string_view key, std::string_view utf8);

enum class PageMode : int {
    DontCare = 0,  // no /PageMode entry
    UseNone = 1,
    UseThumbs = 2,
    UseOutlines = 3,
    FullScreen = 4,
    UseOC = 5,
    UseAttachments = 6,
};
PageMode pageMode(const PDDoc& doc);
void setPageMode(const PDDoc& doc, PageMode mode);

// The permission word. An unencrypted document, and an encrypted one opened
// with its owner password, has every bit.
namespace permissions {
constexpr uint32_t Open = 0x0001;
constexpr uint32_t Secure = 0x0002;
constexpr uint32_t Print = 0x0004;
constexpr uint32_t Edit = 0x0008;            // change the document
constexpr uint32_t Copy = 0x0010;            // copy text and graphics
constexpr uint32_t EditNotes = 0x0020;       // add or change notes and form fields
constexpr uint32_t FillAndSign = 0x0100;     // fill in form fields
constexpr uint32_t Accessible = 0x0200;      // extract for accessibility
constexpr uint32_t DocAssembly = 0x0400;     // insert, delete, rotate pages
constexpr uint32_t HighPrint = 0x0800;       // print at full resolution
constexpr uint32_t Owner = 0x8000;           // all of them, as the owner
constexpr uint32_t All = 0xFFFF;
} // namespace permissions

uint32_t documentPermissions(const PDDoc& doc);

// Asking whether one operation on one kind of object is permitted, in the
// host's numbers. The answer is PermissionGranted or PermissionDenied, or
// PermissionUnknownRequest for a pair this host does not define.
namespace permissionrequest {
enum Object : int {
    Document = 1,
};
enum Operation : int {
    Modify = 3,     // change the document
    Copy = 4,       // copy text and graphics out of it
    Accessible = 5, // extract its content for accessibility
    Assemble = 9,   // insert, delete, rotate and reorder its pages
};
} // namespace permissionrequest
constexpr int PermissionGranted = 0;
constexpr int PermissionDenied = -1;
constexpr int PermissionUnknownRequest = -2;
int permissionRequest(const PDDoc& doc, int object, int operation);
bool hasSecurityData(const PDDoc& doc);
// The /Filter of the encryption dictionary ("Standard"); NullAtom when the
// document is not encrypted.
ASAtom securityHandler(const PDDoc& doc);

// ---- Pages ----------------------------------------------------------------------

// Positions for "after page": before the first page, after the last page.
constexpr int BeforeFirstPage = -1;
constexpr int AfterLastPage = -2;
// A count meaning "every page from the first one given".
constexpr int AllPages = -3;

int pageCount(const PDDoc& doc);
// Raises PDPageRange when `index` is not a page of the document.
PDPage acquirePage(const PDDoc& doc, int index);
// Clears the handle (see the header comment); allocates nothing and never
// throws.
void releasePage(PDPage& page) noexcept;
// The page of a page dictionary of this document; raises PDPageRange when
// the dictionary is not one of its pages.
PDPage pageFromDict(const PDDoc& doc, const CosObj& pageDict);
// The page's 0-based number; -1 when it is no longer in the document.
int pageNumber(const PDPage& page);
// The number of a page dictionary; -1 when it is not a page of `doc`.
int pageNumberOfDict(const PDDoc& doc, const CosObj& pageDict);
// Of the pages listed (0-based), those whose page object or content
// streams cannot be read from a damaged file (an object missing or beyond
// parsing, data that does not decode), each once, in the order listed.
// Raises PDPageRange for an index outside the document.
std::vector<int> unreadablePages(const PDDoc& doc, const std::vector<int>& pages);

enum class PageBox { Media, Crop, Bleed, Trim, Art };
// The box with PDF's inheritance and defaults: MediaBox and CropBox are
// inherited from the page tree; a missing MediaBox is US Letter; CropBox
// defaults to MediaBox; BleedBox, TrimBox and ArtBox default to CropBox.
// Always normalised (left <= right, bottom <= top).
ASFixedRect pageBox(const PDPage& page, PageBox box);
void setPageBox(const PDPage& page, PageBox box, const ASFixedRect& rect);
// 0, 90, 180 or 270 (inherited; other values are taken modulo 360 and
// rounded down to a multiple of 90).
int pageRotation(const PDPage& page);
void setPageRotation(const PDPage& page, int degrees);
// User space to the page as displayed: crop box and rotation applied, the
// origin at the displayed page's bottom left, y up, in points.
ASFixedMatrix pageDefaultMatrix(const PDPage& page);
// The same with y down and the origin at the displayed page's top left, for
// drawing into a window.
ASFixedMatrix pageFlippedMatrix(const PDPage& page);

// A new empty page after `afterIndex` (BeforeFirstPage for the front,
// AfterLastPage for the end) with the given media box.
PDPage createPage(const PDDoc& doc, int afterIndex, const ASFixedRect& mediaBox);
// Deletes pages first..last (inclusive, 0-based). Raises PDPageRange when
// the range is not inside the document.
void deletePages(const PDDoc& doc, int first, int last);
// Moves page `pageIndex` after page `afterIndex`, both numbered as before
// the move (BeforeFirstPage: to the front; AfterLastPage: to the end). A page moved forward past
// `afterIndex` > `pageIndex` ends at `afterIndex`; moved back it ends at
// `afterIndex` + 1.
void movePage(const PDDoc& doc, int afterIndex, int pageIndex);
// Says the content of the page changed: sets NeedsSave, bumps the change
// counter and tells the observers.
void notifyPageContentsChanged(const PDPage& page);

// ---- Inserting pages of another document ----------------------------------------

namespace insertflags {
// The outline comes along: see insertPages.
constexpr uint32_t Bookmarks = 0x0001;
// Article threads with beads on the inserted pages come along.
constexpr uint32_t Threads = 0x0002;
// The source's named destinations (name tree and catalog /Dests) come
// along; a name the target already has is given a new one ("name_2" ...),
// and the inserted links and bookmarks that used it use the new one.
constexpr uint32_t NamedDestinations = 0x0004;
// With Bookmarks: a bookmark that leads (by an explicit or a named
// destination) to a page of the source that is not inserted is left out,
// and its children take its place; a source none of whose bookmarks remain
// adds nothing to the outline.
constexpr uint32_t OnlyBookmarksOfInsertedPages = 0x0008;
// Document-level content too: named destinations (name tree and catalog
// /Dests) and, when the target has none, page layout, page mode and viewer
// preferences.
constexpr uint32_t All = 0x1000;
} // namespace insertflags

// Inserts `count` pages of `source` starting at `firstPage` (AllPages: all
// from there) after page `afterIndex` of `target` (BeforeFirstPage,
// AfterLastPage allowed). Each page gets its own copy of its annotations,
// in their order; resources, fonts and images shared by pages are copied
// once, also across calls with the same source. References to source pages
// (link destinations, actions, bookmarks) point at the inserted copies, or
// become null when the page was not inserted. Form fields of the inserted
// widgets always come along, with their parents; a field whose full name
// already exists in the target joins that field (the target's value is
// kept). With Bookmarks, the whole outline of the source is copied: it
// becomes the target's outline when the target has no bookmark, and goes
// beneath one new bookmark at the end of the target's top level (titled with
// the source's file name, or its title when it has no file) otherwise.
// With Threads, each source thread with beads on inserted pages becomes a
// new thread made of those beads. The source is only read and may be closed
// afterwards. Copies made for one source are reused by later calls with
// the same source while it stays unchanged; a page deleted from the target
// since no longer stands for its source page.
void insertPages(const PDDoc& target, int afterIndex, const PDDoc& source, int firstPage, int count,
                 uint32_t flags);
// The same for the pages listed, 0-based, in the order given (a page may be
// listed more than once, and references to it then lead to its last copy).
// One call carries the outline once, with destinations on every page
// listed, and makes each thread of the listed pages' beads, where a call
// per range would repeat the outline and cut threads into pieces. Raises
// PDPageRange, before changing anything, for an index outside the source.
void insertPageList(const PDDoc& target, int afterIndex, const PDDoc& source, const std::vector<int>& pages,
                    uint32_t flags);

// ---- Saving ------------------------------------------------------------------------

namespace saveflags {
// Every save writes a complete file; Full is accepted for clarity.
constexpr uint32_t Full = 0x01;
constexpr uint32_t Linearized = 0x04;
// Accepted for callers that pass it: saved files always hold binary data.
constexpr uint32_t BinaryOK = 0x10;
// Drop objects nothing refers to (kept otherwise).
constexpr uint32_t RemoveUnreferenced = 0x20;
// A copy made only to be read back at once by this process (page images,
// the word finder): an encrypted copy is not read back a second time to
// check it decodes, as copies that leave the process are.
constexpr uint32_t ReadInProcess = 0x40;
// A stop asked for (cancelRequested) while the file was written leaves it
// unwritten: the temporary is removed, nothing is put in place, and the
// save raises ViewCancelled.
constexpr uint32_t AbandonedOnStop = 0x80;
} // namespace saveflags

enum class SaveMode {
    // The document now lives at the new path; NeedsSave is cleared and the
    // observers hear DidSave.
    SaveAs,
    // Writes the file and changes nothing about the document.
    WriteCopy,
};

// Writes through a temporary file in the target folder renamed into place,
// so the path may be the one the document was read from. A failure raises
// PDDocSave and leaves any old file at `path` as it was.
void saveDocument(const PDDoc& doc, const ASPathName& path, uint32_t flags, SaveMode mode = SaveMode::SaveAs);
// The same, for a file that must not exist yet: the document is saved only
// under a name no entry has, and never replaces one, not even an entry that
// appears while it is written. Answers false, writing nothing there, when
// the name is taken.
bool saveDocumentAsNewFile(const PDDoc& doc, const ASPathName& path, uint32_t flags, SaveMode mode = SaveMode::SaveAs);
// The document's current bytes (a full save into memory).
std::string saveDocumentToMemory(const PDDoc& doc, uint32_t flags = saveflags::Full);

} // namespace host
