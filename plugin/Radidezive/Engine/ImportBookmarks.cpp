/*
 * Copies bookmarks into a target document, either from another PDF's outline or from a bookmark
 * list file. The constructor pads the target with blank pages so that page numbers from the source
 * have a page to point at. The PDF path runs LoadBookmarksFromPDF, CopyBookmarkTree and
 * CopyOneBookmark, and CopyDestinationByNumber rewrites go-to destinations by page number. The
 * list path runs LoadBookmarksFromCSV, which hands each row to AddCSVBookmark together with the
 * current bookmark and previous level carried from row to row.
 */
#include "Radidezive/Engine/ImportBookmarks.h"

#include <QFileInfo>
#include <exception>

#include "Radidezive/Engine/APIAction.h"
#include "Radidezive/Engine/BookmarkOperations.h"
#include "host/actions.h"
#include "host/cos.h"
#include "host/fixed.h"
#include "host/view_documents.h"

namespace {

// The destination array of a resolved go-to, its page as a number.
bool CopyDestinationByNumber(const host::PDAction& action, const host::PDDoc& sourceDoc,
                             const host::PDBookmark& target, const host::PDDoc& targetDoc)
{
    // Answers false when the destination does not resolve or is not an array, leaving the caller
    // to copy the raw entries.
    const host::PDViewDestination resolved =
        host::resolveDestination(host::actionDestination(action), sourceDoc);
    if (resolved.isNull() || !host::destinationIsValid(resolved))
        return false;
    const host::CosObj array = resolved.cosObj();
    if (host::cosType(array) != host::CosType::Array)
        return false;
    const int page = host::destinationAttributes(resolved, sourceDoc).page;
    const host::CosDoc cosDoc = host::cosDocOf(targetDoc);
    const int count = host::cosArrayLength(array);
    const host::CosObj copy = host::cosNewArray(cosDoc, true, count);
    // Element 0, the page, becomes a plain integer index, so the copy points at the page of that
    // number in the target; the remaining elements are copied as they are.
    host::cosArrayPut(copy, 0, host::cosNewInteger(cosDoc, false, page));
    for (int i = 1; i < count; ++i)
        host::cosArrayPut(copy, i, host::cosCopyObject(host::cosArrayGet(array, i), cosDoc));
    const host::CosObj dict = host::bookmarkCosObj(target);
    // The action is dropped and the destination set directly, so the bookmark holds Dest instead
    // of A.
    host::cosDictRemove(dict, "A");
    host::cosDictPut(dict, "Dest", copy);
    return true;
}

} // namespace

int GetFileType(const QString& path)
{
    // Only the last suffix is tested, in any letter case: "Notes.CSV" is a comma list, and
    // "a.tar.gz" is other.
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix == "pdf")
        return kFileTypePDF;
    if (suffix == "txt")
        return kFileTypeTabList;
    if (suffix == "csv")
        return kFileTypeCommaList;
    return kFileTypeOther;
}

CImportBookmark::CImportBookmark(host::PDDoc targetDoc, int pages) : mTargetDoc(std::move(targetDoc))
{
    if (mTargetDoc.isNull())
        return;
    try {
        // A negative count takes the page count of the front document, or 0 when there is none.
        if (pages < 0) {
            host::AVDoc* front = host::activeDoc();
            pages = front ? host::pageCount(front->pdDoc()) : 0;
        }
        const host::ASFixedRect letter{0, host::fixedFromInt(792), host::fixedFromInt(612), 0};
        // Letter-sized pages are inserted before the first page until the count is reached; a
        // target already that long is left alone, and an exception stops the padding where it is.
        while (host::pageCount(mTargetDoc) < pages)
            host::createPage(mTargetDoc, host::BeforeFirstPage, letter);
    } catch (const std::exception&) {
    }
}

bool CImportBookmark::LoadBookmarksFromPDF(const host::PDDoc& sourceDoc)
{
    if (mTargetDoc.isNull() || sourceDoc.isNull())
        return false;
    try {
        const host::PDBookmark root = host::outlineRoot(sourceDoc);
        // An empty outline counts as success with nothing copied.
        if (!host::bookmarkHasChildren(root))
            return true;
        // The root itself is not copied, so its children become top-level bookmarks of the target.
        CopyBookmarkTree(root, sourceDoc, {}, mTargetDoc, mCollapseParents);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

namespace {

// One bookmark (not its children) copied as the last child of `parent` (the
// top level when null); the null bookmark when it could not be made.
host::PDBookmark CopyOneBookmark(const host::PDBookmark& source, const host::PDDoc& sourceDoc,
                                 const host::PDBookmark& parent, const host::PDDoc& targetDoc, bool collapseParents)
{
    host::PDBookmark made;
    try {
        // addNewChild appends, keeping the source's order; the parent's open state is set again
        // each time a child is added.
        made = host::addNewChild(parent.isNull() ? host::outlineRoot(targetDoc) : parent, "");
        if (!parent.isNull())
            host::setBookmarkOpen(parent, !collapseParents);
        const host::CosObj from = host::bookmarkCosObj(source);
        const host::CosObj to = host::bookmarkCosObj(made);
        const host::CosDoc cosDoc = host::cosDocOf(targetDoc);
        // Title, color and style flags are copied as objects into the target's Cos document.
        for (const char* key : {"Title", "C", "F"}) {
            const host::CosObj value = host::cosDictGet(from, key);
            if (!value.isNull())
                host::cosDictPut(to, key, host::cosCopyObject(value, cosDoc));
        }
        const host::PDAction action = host::bookmarkAction(source);
        if (action.isNull() || !host::actionIsValid(action))
            return made;
        const host::ASAtom subtype = host::actionSubtype(action);
        // A go-to, or an action without subtype, is rewritten by page number; otherwise, or when
        // that fails, the raw Dest and A entries are copied.
        if ((subtype == host::NullAtom || subtype == host::atomFromString("GoTo"))
            && CopyDestinationByNumber(action, sourceDoc, made, targetDoc))
            return made;
        for (const char* key : {"Dest", "A"}) {
            const host::CosObj value = host::cosDictGet(from, key);
            if (!value.isNull())
                host::cosDictPut(to, key, host::cosCopyObject(value, cosDoc));
        }
    } catch (const std::exception&) {
        // What was copied stays; the children are not copied.
        return {};
    }
    return made;
}

} // namespace

bool CImportBookmark::CopyBookmarkTree(const host::PDBookmark& source, const host::PDDoc& sourceDoc,
                                       const host::PDBookmark& parent, const host::PDDoc& targetDoc,
                                       bool collapseParents)
{
    // The answer is false only when the first bookmark itself cannot be copied; a later failure
    // skips just that bookmark's subtree.
    if (source.isNull() || !host::bookmarkIsValid(source))
        return false;
    // Depth first with a stack of its own, so that an outline nested
    // thousands deep copies without deep recursion. The outline layer ends
    // sibling chains that come back on themselves.
    struct Step {
        host::PDBookmark source;
        host::PDBookmark parent;
    };
    bool first = true;
    bool result = true;
    const host::PDBookmark sourceRoot = host::outlineRoot(sourceDoc);
    // The root is not copied and made stays null, so its children go under `parent`, or at the top
    // level when that is null.
    std::vector<Step> pending{{source, parent}};
    while (!pending.empty()) {
        const Step step = pending.back();
        pending.pop_back();
        host::PDBookmark made;
        const bool isRoot = step.source == sourceRoot;
        if (!isRoot) {
            made = CopyOneBookmark(step.source, sourceDoc, step.parent, targetDoc, collapseParents);
            if (made.isNull()) {
                if (first)
                    result = false;
                first = false;
                continue;
            }
        }
        first = false;
        const std::vector<host::PDBookmark> children = host::bookmarkChildren(step.source);
        // Children are pushed in reverse, so they pop, and are added, in their source order.
        for (auto child = children.rbegin(); child != children.rend(); ++child)
            pending.push_back({*child, made});
    }
    return result;
}

bool CImportBookmark::LoadBookmarksFromCSV(const QString& path, QString* error, QStringList* messages)
{
    if (mTargetDoc.isNull())
        return false;
    // The list is read against the target's page count; on a reading error, the error is passed
    // out and nothing is added.
    const BookmarkListReading reading = ReadBookmarkList(path, host::pageCount(mTargetDoc));
    if (!reading.error.isEmpty()) {
        if (error)
            *error = reading.error;
        return false;
    }
    if (messages)
        messages->append(reading.messages);
    long previousLevel = -1;
    host::PDBookmark current = host::outlineRoot(mTargetDoc);
    for (const BookmarkListRow& row : reading.rows) {
        // The level is copied because AddCSVBookmark may rewrite the level it is given.
        long level = row.level;
        AddCSVBookmark(level, previousLevel, current, row.title, row.fitIndex, row.pageIndex, row.zoomPercent);
    }
    return true;
}

bool CImportBookmark::AddCSVBookmark(long& level, long& previousLevel, host::PDBookmark& current,
                                     const std::string& title, long fitIndex, long pageIndex, long zoomPercent)
{
    // A row at level -1 adds nothing and leaves the previous level as it was.
    if (level == -1)
        return true;
    try {
        const host::PDBookmark root = host::outlineRoot(mTargetDoc);
        if (level > previousLevel) {
            // Missing levels are filled with untitled bookmarks: going from level 0 to level 3
            // makes two empty ones at levels 1 and 2, then the titled one at 3. Since the first
            // row starts from -1, a level 0 row goes straight under the root.
            while (level - previousLevel >= 2) {
                current = host::addNewChild(current, "");
                ++previousLevel;
            }
            current = host::addNewChild(current, title);
        } else {
            // At the same or a shallower level, the walk climbs one parent per level, then adds
            // the bookmark as the next sibling; reaching the root makes it a top-level child and
            // resets the level to 0.
            while (level < previousLevel && !current.isNull() && !(current == root)) {
                current = host::bookmarkParent(current);
                --previousLevel;
            }
            if (current.isNull())
                current = root;
            const host::PDBookmark made = host::createBookmark(mTargetDoc, title);
            if (current == root) {
                host::addChild(root, made);
                level = 0;
            } else {
                host::addNextSibling(current, made);
            }
            current = made;
        }
    } catch (const std::exception&) {
        // A failure while placing the row sets no action and leaves the previous level unchanged.
        return true;
    }
    // Only fit indices 0 to 8 of FitTypeName and non-negative pages get a go-to.
    if (!(current == host::outlineRoot(mTargetDoc)) && fitIndex >= 0 && fitIndex <= 8 && pageIndex >= 0) {
        CAPIAction action;
        action.mDoc = mTargetDoc;
        action.mFitType = host::atomFromString(FitTypeName[fitIndex]);
        // Zoom is the percent as a fraction, 150 giving 1.5, and is never set for fit index 0.
        if (fitIndex != 0 && zoomPercent > 0)
            action.mZoom = host::fixedFromDouble(zoomPercent / 100.0);
        try {
            if (action.CreateGoTo(pageIndex))
                host::setBookmarkAction(current, action.mAction);
        } catch (const std::exception&) {
        }
    }
    // previousLevel follows the level of current for the next row.
    previousLevel = level;
    return true;
}
