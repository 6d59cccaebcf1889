/*
 * Applies cabinet settings to bookmarks and runs whole-subtree bookmark operations. setActions
 * reads the destination array of a GoTo or GoToR action. ReadOperands collects its coordinates by
 * the meaning the old fit type gives them, and WriteOperands lays them out again for the new fit
 * type. Subtree work (depth, open state, deletion, rebuilding destinations) goes through
 * bookmarkwalk::ParentsFirst, which visits the bookmark itself before the bookmarks below it.
 * CopyBookmarkCosObj copies dictionary entries between documents through the page map that
 * PagesByNumber builds.
 */
#include "Radidezive/Engine/BookmarkOperations.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <string_view>

#include "Radidezive/Engine/BookmarkWalk.h"
#include "host/actions.h"
#include "host/core.h"

namespace {

using host::CosObj;

// Red and green come from remainders and stay in range, but blue is colour / 65536 and exceeds 255
// above 0xFFFFFF; a negative colour other than -1 gives negative remainders, which are clamped to
// 0.
int Clamp255(int value) { return std::clamp(value, 0, 255); }

// Operands of an explicit destination by their meaning.
struct Operands {
    // Each operand is a null CosObj when the fit type has none or the array ends before it.
    CosObj left, top, right, bottom;
};

// Array slot 0 holds the page and slot 1 the fit name, so operands start at slot 2. An unknown or
// empty fit name, or one without operands (Fit, FitB), leaves all four null.
Operands ReadOperands(const CosObj& array, std::string_view fit)
{
    Operands op;
    const int length = host::cosArrayLength(array);
    // A slot past the end of the array reads as a null object.
    auto at = [&](int i) { return i < length ? host::cosArrayGet(array, i) : CosObj(); };
    if (fit == "XYZ") {
        op.left = at(2);
        op.top = at(3);
    } else if (fit == "FitH" || fit == "FitBH") {
        op.top = at(2);
    } else if (fit == "FitV" || fit == "FitBV") {
        op.left = at(2);
    } else if (fit == "FitR") {
        // FitR stores its rectangle as left, bottom, right, top in slots 2 to 5.
        op.left = at(2);
        op.bottom = at(3);
        op.right = at(4);
        op.top = at(5);
    }
    return op;
}

// A missing operand is written as an explicit null, so the operands after it keep their slots.
CosObj OrNull(const CosObj& obj) { return obj.isNull() ? host::cosNewNull() : obj; }

// `index` must be 0..8, which setActions checks. Example: [page /FitR 10 20 300 400] changed to
// index 2 (FitH) reads top = 400, writes [page /FitH 400], then removes slots 5, 4 and 3.
void WriteOperands(const host::CosDoc& cosDoc, const CosObj& array, int index, const Operands& op, host::ASFixed zoom)
{
    const std::string_view fit = FitTypeName[index];
    std::vector<CosObj> operands;
    // Index 0 gives NoZoom, which is written as null (the zoom is left as it is). Index 1 writes
    // the given zoom.
    if (fit == "XYZ")
        operands = {OrNull(op.left), OrNull(op.top),
                    zoom == host::NoZoom ? host::cosNewNull() : host::cosNewFixed(cosDoc, false, zoom)};
    else if (fit == "FitH" || fit == "FitBH")
        operands = {OrNull(op.top)};
    else if (fit == "FitV" || fit == "FitBV")
        operands = {OrNull(op.left)};
    else if (fit == "FitR")
        operands = {OrNull(op.left), OrNull(op.bottom), OrNull(op.right), OrNull(op.top)};
    host::cosArrayPut(array, 1, host::cosNewName(cosDoc, false, host::atomFromString(fit)));
    for (size_t i = 0; i < operands.size(); ++i)
        host::cosArrayPut(array, int(i) + 2, operands[i]);
    // Slots are removed from the end so the ones still to be checked keep their positions. Fit and
    // FitB keep only the page and the name.
    for (int last = host::cosArrayLength(array) - 1; last >= int(operands.size()) + 2; --last)
        host::cosArrayRemove(array, last);
}

} // namespace

// Colour 0x00FF8040 (16744512) gives red 16744512 % 65536 % 256 = 64, green 32832 / 256 = 128 and
// blue 255, each scaled to 0..1. A missing key reads as 0, which is black.
void setAppearance(const host::PDBookmark& bookmark, host::ASCabinet cabinet)
{
    const int32_t colour = cabinet->getInteger(kPropertiesBmkColor, 0);
    const bool bold = cabinet->getBoolean(kAppearenceBold, false);
    const bool italic = cabinet->getBoolean(kAppearenceItalic, false);
    if (colour != -1) {
        const int red = (colour % 65536) % 256;
        const int green = (colour % 65536) / 256;
        const int blue = colour / 65536;
        host::PDColorValue value;
        value.space = host::PDColorSpace::RGB;
        value.value[0] = host::fixedFromDouble(double(float(Clamp255(red)) / 255.0f));
        value.value[1] = host::fixedFromDouble(double(float(Clamp255(green)) / 255.0f));
        value.value[2] = host::fixedFromDouble(double(float(Clamp255(blue)) / 255.0f));
        host::setBookmarkColor(bookmark, value);
    }
    // The style is always written, so with neither bold nor italic set, both flags are cleared.
    uint32_t style = 0;
    if (bold)
        style |= host::bookmarkstyle::Bold;
    if (italic)
        style |= host::bookmarkstyle::Italic;
    host::setBookmarkStyle(bookmark, style);
}

void setActions(const host::PDBookmark& bookmark, const host::PDDoc& doc, host::ASCabinet cabinet)
{
    const host::PDAction action = host::bookmarkAction(bookmark);
    // The default of 3 is outside 0..2, so without this key the NewWindow entry is never touched.
    const int32_t openIn = cabinet->getInteger(kActionIndex, 3);
    if (!host::actionIsValid(action))
        return;
    const std::string_view subtype = host::atomToString(host::actionSubtype(action));
    if (subtype != "GoTo" && subtype != "GoToR")
        return;
    const int32_t index = cabinet->getInteger(kMagnificationIndex, 0);
    // An index outside 0..8 also returns before the open-in setting is applied.
    if (index < 0 || index > 8)
        return;
    host::PDViewDestination dest = host::actionDestination(action);
    if (subtype == "GoTo")
        dest = host::resolveDestination(dest, doc);
    const CosObj array = dest.cosObj();
    if (!array.isNull() && host::cosType(array) == host::CosType::Array && host::cosArrayLength(array) >= 2) {
        const CosObj fitName = host::cosArrayGet(array, 1);
        const std::string_view oldFit =
            host::cosType(fitName) == host::CosType::Name ? host::atomToString(host::cosNameValue(fitName)) : "";
        const host::ASFixed zoom =
            index == 0 ? host::NoZoom : host::fixedFromDouble(cabinet->getDouble(kMagnificationValue, 0.0) / 100.0);
        WriteOperands(host::cosDocOf(array), array, index, ReadOperands(array, oldFit), zoom);
    }
    const CosObj dict = action.cosObj();
    if (host::cosType(dict) != host::CosType::Dictionary || openIn < 0 || openIn > 2)
        return;
    // 0 removes the entry, 1 writes true, 2 writes false.
    host::cosDictRemove(dict, "NewWindow");
    if (openIn != 0)
        host::cosDictPut(dict, "NewWindow", host::cosNewBoolean(host::cosDocOf(dict), false, openIn == 1));
}

// Starts at `depth`, so a bookmark without children gives `depth` back. `doc` is not read.
int NumOfLevels(const host::PDBookmark& bookmark, const host::PDDoc&, int depth)
{
    int deepest = depth;
    bookmarkwalk::ParentsFirst(bookmark, depth, [&](const host::PDBookmark&, int itemDepth) {
        deepest = std::max(deepest, itemDepth);
        return bookmarkwalk::Below::Visit;
    });
    return deepest;
}

void PDBookmarkTreeSetOpen(const host::PDBookmark& bookmark, unsigned short collapse)
{
    // Zero opens and any other value closes. The filter accepts every bookmark, the first one
    // included.
    bookmarkwalk::SetOpenBelow(bookmark, 0, collapse == 0, [](const host::PDBookmark&, int) { return true; });
}

// A null document returns false. A private Job stands in when none is given, so progress and stop
// checks need no null test.
bool DeleteAllBookmarks(const host::PDDoc& doc, run::Job* given)
{
    if (doc.isNull())
        return false;
    run::Job quiet;
    run::Job& job = given ? *given : quiet;
    try {
        const host::PDBookmark root = host::outlineRoot(doc);
        job.Begin(0, "Deleting bookmarks");
        // This walk only counts the bookmarks and listens for a stop; nothing is removed during
        // it.
        bookmarkwalk::ParentsFirst(root, 0, [&job](const host::PDBookmark&, int) {
            job.Advance();
            return job.CancelRequested() ? bookmarkwalk::Below::Stop : bookmarkwalk::Below::Visit;
        });
        if (job.CancelRequested()) {
            job.End();
            return false;
        }
        // After this point the call no longer checks for a stop; destroying the root removes the
        // whole outline in one call.
        job.CannotStop("Removing the bookmarks from the document");
        host::destroyBookmark(root);
        job.End();
        return true;
    } catch (const std::exception&) {
        job.End();
        return false;
    }
}

namespace {

// Rebuilds one GoTo destination from its resolved page number, fit, rectangle and zoom on the page
// of `doc` with that number. The page is released on both the normal path and the exception path.
// Exceptions are swallowed so that one bad bookmark does not end the walk in RepareAction.
void RepareOneAction(const host::PDBookmark& bookmark, const host::PDDoc& doc)
{
    try {
        const host::PDAction action = host::bookmarkAction(bookmark);
        if (host::actionIsValid(action) && host::atomToString(host::actionSubtype(action)) == std::string_view("GoTo")) {
            const host::PDViewDestination dest = host::resolveDestination(host::actionDestination(action), doc);
            if (host::destinationIsValid(dest)) {
                const host::DestinationAttributes attributes = host::destinationAttributes(dest, doc);
                host::PDPage page = host::acquirePage(doc, attributes.page);
                try {
                    const host::PDViewDestination rebuilt = host::createDestination(
                        doc, page, attributes.fit, attributes.rect, attributes.zoom, attributes.page);
                    if (host::destinationIsValid(rebuilt))
                        host::setBookmarkAction(bookmark, host::newGoToAction(doc, rebuilt, doc));
                } catch (...) {
                    host::releasePage(page);
                    throw;
                }
                host::releasePage(page);
            }
        }
    } catch (const std::exception&) {
    }
}

} // namespace

void RepareAction(const host::PDBookmark& bookmark, const host::PDDoc& doc)
{
    // Visits the bookmark itself and every bookmark below it.
    bookmarkwalk::ParentsFirst(bookmark, 0, [&](const host::PDBookmark& item, int) {
        RepareOneAction(item, doc);
        return bookmarkwalk::Below::Visit;
    });
}

// False for a null or invalid source, or when the host throws; entries copied before a throw stay
// copied.
bool CopyBookmarkCosObj(const host::PDBookmark& source, const host::PDBookmark& target, const host::PDDoc& targetDoc,
                        bool title, bool dest, bool action, bool colour, bool style)
{
    try {
        if (source.isNull() || !host::bookmarkIsValid(source))
            return false;
        const host::CosDoc cosDoc = host::cosDocOf(targetDoc);
        const CosObj from = host::bookmarkCosObj(source);
        const CosObj to = host::bookmarkCosObj(target);
        const host::CosPageMap pages = PagesByNumber(source.doc(), targetDoc);
        const struct {
            bool wanted;
            const char* key;
        } entries[] = {{title, "Title"}, {dest, "Dest"}, {action, "A"}, {colour, "C"}, {style, "F"}};
        for (const auto& entry : entries) {
            if (!entry.wanted)
                continue;
            const CosObj value = host::cosDictGet(from, entry.key);
            // An entry the source lacks is removed from the target, so each chosen key ends the
            // same on both.
            if (value.isNull())
                host::cosDictRemove(to, entry.key);
            else
                host::cosDictPut(to, entry.key, host::cosCopyObject(value, cosDoc, pages));
        }
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

// Gives an empty map when either document is null or both are the same document, so a copy within
// one document keeps its page references.
host::CosPageMap PagesByNumber(const host::PDDoc& source, const host::PDDoc& target)
{
    host::CosPageMap map;
    if (source.isNull() || target.isNull() || source == target)
        return map;
    // Only pages both documents have are mapped: a 10-page source and a 7-page target map pages 0
    // to 6.
    const int count = std::min(host::pageCount(source), host::pageCount(target));
    for (int i = 0; i < count; ++i) {
        host::PDPage from = host::acquirePage(source, i);
        host::PDPage to = host::acquirePage(target, i);
        map.add(from.dict(), to.dict());
        host::releasePage(from);
        host::releasePage(to);
    }
    return map;
}

// Null or empty paths give false. stat follows symbolic links and opens nothing, so a device or
// pipe is turned away before access checks readability.
bool FileExistsBk(const char* path)
{
    struct stat info {};
    return path && *path && ::stat(path, &info) == 0 && S_ISREG(info.st_mode) && ::access(path, R_OK) == 0;
}
