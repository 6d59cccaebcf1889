/*
 * Moves the outline of a scratch PDF held in a cabinet into a document's outline, either replacing
 * the old top-level bookmarks or keeping them. The scratch outline's first bookmark is copied into
 * the target document. The copy and its next-linked siblings are then moved one by one onto the
 * target root. Actions are repaired and the pane is refreshed. The scratch document is closed and
 * its temporary file deleted whether the move succeeds or throws.
 */
#include "Radidezive/Engine/BookmarkTree.h"

#include <vector>

#include "Platform/TFileSpecifier.h"
#include "Radidezive/Engine/BookmarkKeys.h"
#include "Radidezive/Engine/BookmarkOperations.h"
#include "Libraries/Corvale/Acrobat/CabinetFiles.h"
#include "Libraries/Corvale/CrossPlatform/TempFiles.h"
#include "host/outlines.h"

void RefreshOutline(const host::PDDoc& doc)
{
    try {
        const host::PDBookmark root = host::outlineRoot(doc);
        host::setBookmarkOpen(root, false);
        host::setBookmarkOpen(root, true);
    } catch (const std::exception&) {
    }
}

void PutTreeKeys(host::ASCab& keys)
{
    keys.putInteger(kPITreeCount, 0);
    keys.putBinary(kPITreePDF, "", 0);
    keys.putInteger(kPITreeInsertion, kTreeOverwrite);
    keys.putBoolean(kPITreeColapse, true);
}

bool CreateAPIBookmarkTree(host::ASCabinet cabinet, const host::PDDoc& doc)
{
    if (!cabinet || doc.isNull())
        return false;
    const int32_t mode = cabinet->getInteger(kPITreeInsertion, kTreeOverwrite);
    const bool collapse = cabinet->getBoolean(kPITreeColapse, true);
    TFileSpecifier scratchFile;
    const host::PDDoc scratch = ASCabGetPDF(cabinet, kPITreePDF, scratchFile);
    if (scratch.isNull())
        return false;
    bool result = false;
    try {
        const host::PDBookmark root = host::outlineRoot(doc);
        // The old top-level bookmarks are captured before any insertion, so Overwrite destroys
        // only them and not the new ones.
        const std::vector<host::PDBookmark> old = host::bookmarkChildren(root);
        // With Before, the new bookmarks go in front of the first old one; with no old bookmarks,
        // or any other mode, they are added as children of the root.
        const host::PDBookmark anchor = mode == kTreeBefore && !old.empty() ? old.front() : host::PDBookmark();
        const host::PDBookmark scratchFirst = host::bookmarkFirstChild(host::outlineRoot(scratch));
        if (!scratchFirst.isNull()) {
            const host::CosObj copied = host::cosCopyObject(host::bookmarkCosObj(scratchFirst), host::cosDocOf(doc),
                                                            PagesByNumber(scratch, doc));
            // The loop follows next links from the copied bookmark, so its siblings are reached
            // through the copy.
            host::PDBookmark current = host::bookmarkFromCosObj(copied);
            while (!current.isNull() && host::bookmarkIsValid(current)) {
                // The next sibling is read before unlinking, which detaches current from its
                // chain.
                const host::PDBookmark next = host::bookmarkNext(current);
                host::unlinkBookmark(current);
                if (!anchor.isNull())
                    host::addPrevSibling(anchor, current);
                else
                    host::addChild(root, current);
                PDBookmarkTreeSetOpen(current, collapse ? 1 : 0);
                current = next;
            }
        }
        if (mode == kTreeOverwrite)
            for (const host::PDBookmark& item : old)
                host::destroyBookmark(item);
        RepareAction(root, doc);
        RefreshOutline(doc);
        result = true;
    } catch (const std::exception&) {
        result = false;
    }
    // Reached after success and after a caught exception alike, so neither the scratch document
    // nor its temporary file outlives the call.
    host::closeDocument(scratch);
    DeleteTempFile(scratchFile);
    return result;
}
