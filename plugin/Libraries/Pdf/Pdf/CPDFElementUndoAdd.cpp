/*
 * Undoes one page addition made by a page-element writer. CreateUndoAction builds a record and
 * hands it, through the controller, to the viewer document's undo manager. Undo later takes the
 * recorded object off the page again, choosing the removal by kind: a content stream comes out of
 * the page's Contents, a named resource out of its category dictionary, a link out of the page's
 * annotations. On older hosts the object is then also destroyed, and named resources are removed
 * by walking the page tree here. The page Undo acquired is released on every path.
 */
#include "Libraries/Pdf/Pdf/CPDFElementUndoAdd.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <new>
#include <optional>

#include "Libraries/Corvale/Headers/CorvaleErrors.h"
#include "Libraries/Pdf/Pdf/CPDFElementUndoController.h"
#include "host/annotations.h"
#include "host/page_resources.h"
#include "host/view_documents.h"

namespace {

// The resource category each named kind was entered in.
struct KindCategory {
    int32_t kind;
    const char* category;
};
// Only kinds entered under a resource name are listed; kContent, kResources and kAnnot get null
// from CategoryOf, and Undo handles them on other branches.
constexpr KindCategory kKindCategories[] = {
    {CPDFElementUndoAdd::kXObject, "XObject"},
    {CPDFElementUndoAdd::kExtGState, "ExtGState"},
    {CPDFElementUndoAdd::kFont, "Font"},
};

// Linear lookup: kExtGState gives "ExtGState", while kAnnot, for example, gives null.
const char* CategoryOf(int32_t kind)
{
    for (const KindCategory& entry : kKindCategories)
        if (entry.kind == kind)
            return entry.category;
    return nullptr;
}

// A page tree deeper than this is damaged or leads back to itself.
constexpr int kMaxPageTreeDepth = 64;

// The index of `object` in an array; -1 when it is not there.
int IndexIn(const host::CosObj& array, const host::CosObj& object)
{
    const int length = host::cosArrayLength(array);
    for (int index = 0; index < length; ++index)
        if (host::cosArrayGet(array, index) == object)
            return index;
    return -1;
}

} // namespace

// The controller is checked first so no record is built when nothing could file it.
void CPDFElementUndoAdd::CreateUndoAction(host::AVDoc* avDoc, uint32_t pageNum, int32_t kind,
                                          const host::CosObj& object, const char* resourceName,
                                          const char* actionText)
{
    if (!CPDFElementUndoController::GetPDFElementUndoController())
        return;
    // The nothrow new turns a failed allocation into a null pointer, which becomes the plug-in's
    // memory-full error below.
    std::unique_ptr<CPDFElementUndoAdd> record(
        new (std::nothrow) CPDFElementUndoAdd(avDoc, pageNum, kind, object, resourceName, actionText));
    if (!record)
        throw host::PluginError(kMemoryFullError, "cannot make an undo record");
    // SetUndoAction answers true only when a manager took the record over; otherwise the
    // unique_ptr deletes it as the function ends.
    if (CPDFElementUndoController::SetUndoAction(avDoc, record.get()))
        record.release();
}

CPDFElementUndoAdd::CPDFElementUndoAdd(host::AVDoc* avDoc, uint32_t pageNum, int32_t kind,
                                       const host::CosObj& object, const char* resourceName, const char* actionText)
    : CPDFElementUndoData(avDoc, pageNum, false, actionText, nullptr), mObject(object), mKind(kind)
{
    // A null name leaves mResourceName as it was zero-initialised.
    if (resourceName) {
        // Longer names are cut to kResourceNameSize - 1 bytes: a 300-byte name keeps its first 255
        // bytes plus a terminator.
        const size_t length = std::min(std::strlen(resourceName), kResourceNameSize - 1);
        std::memcpy(mResourceName, resourceName, length);
        mResourceName[length] = '\0';
    }
}

CPDFElementUndoAdd::~CPDFElementUndoAdd() = default;

bool CPDFElementUndoAdd::Undo()
{
    // The answer starts true and each failure below overwrites it; it stays in mResult for
    // GetResult.
    mResult = true;
    // A record filed with a null object (a font entry that shares another page's copy) still loses
    // its resource name, but nothing is destroyed or searched for.
    const bool objectIsNull = mObject == host::cosNewNull();
    // Read once, so the removal branch and the destroy step go by the same host version.
    const int16_t viewerMajor = host::viewerVersion().major;
    // Holds the acquired page outside the try so it can be notified and released after a removal
    // has thrown.
    std::optional<host::PDPage> page;
    try {
        const host::PDDoc doc = mAVDoc->pdDoc();
        const char* category = CategoryOf(mKind);
        if (mKind == kContent && !objectIsNull) {
            page = host::acquirePage(doc, static_cast<int>(mPageNum));
            if (!RemoveContentStream(*page)) {
                // Nothing to take the stream out of: the record fails, and
                // the stream is left alone.
                host::releasePage(*page);
                mResult = false;
                return mResult;
            }
        } else if (category) {
            page = host::acquirePage(doc, static_cast<int>(mPageNum));
            RemoveNamedResource(*page, category, viewerMajor);
        } else if (mKind == kAnnot && !objectIsNull) {
            page = host::acquirePage(doc, static_cast<int>(mPageNum));
            RemoveAnnotation(*page);
        }
        // Runs after the removal, so the page no longer refers to what is destroyed; a kResources
        // record takes no page branch and only reaches this step.
        if (!objectIsNull && viewerMajor <= kLastDestroyingHost)
            host::cosDestroyObject(mObject);
    } catch (const host::HostError&) {
        mResult = false;
    } catch (const host::PluginError&) {
        mResult = false;
    }
    if (page) {
        // Notification has its own try, so its failure still leads to the release.
        try {
            host::notifyPageContentsChanged(*page);
        } catch (const host::HostError&) {
            mResult = false;
        }
        host::releasePage(*page);
    }
    return mResult;
}

bool CPDFElementUndoAdd::RemoveContentStream(const host::PDPage& page)
{
    const host::CosObj contents = host::cosDictGet(page.dict(), "Contents");
    switch (host::cosType(contents)) {
    // A page without Contents answers false, which Undo reports as a failed record.
    case host::CosType::Null:
        return false;
    case host::CosType::Array:
        // Only the first occurrence is removed; a stream not in the array still counts as success.
        if (const int index = IndexIn(contents, mObject); index >= 0)
            host::cosArrayRemove(contents, index);
        return true;
    case host::CosType::Stream:
        // Only the recorded stream itself is taken away.
        if (contents == mObject)
            host::cosDictRemove(page.dict(), "Contents");
        return true;
    // Any other Contents type is left untouched and counts as success.
    default:
        return true;
    }
}

void CPDFElementUndoAdd::RemoveAnnotation(const host::PDPage& page)
{
    // One no longer on its page has the index -1, which the host refuses.
    host::removeAnnot(page, host::annotIndex(page, host::annotFromCosObj(mObject)));
}

void CPDFElementUndoAdd::RemoveNamedResource(const host::PDPage& page, const char* category, int16_t viewerMajor)
{
    // Old hosts go through RemoveResource, which finds the resources itself; later ones use the
    // host call with the category and name atoms.
    if (viewerMajor <= kLastHostWithoutResourceRemoval)
        RemoveResource(page, category, mResourceName);
    else
        host::removePageResource(page, host::atomFromString(category), host::atomFromString(mResourceName));
}

bool CPDFElementUndoAdd::RemoveResource(const host::PDPage& page, const char* category, const char* name)
{
    const host::ASAtom categoryKey = host::atomFromString(category);
    host::CosObj resources = host::cosDictGet(page.dict(), "Resources");
    host::CosObj parent = host::cosDictGet(page.dict(), "Parent");
    // Climbs Parent links until resources turn up, the chain ends or kMaxPageTreeDepth steps have
    // run, so a looping tree still stops; a page without Resources whose grandparent has them ends
    // after the iteration with depth 1.
    for (int depth = 0; resources.isNull() && !parent.isNull() && depth < kMaxPageTreeDepth; ++depth) {
        resources = host::cosDictGet(parent, "Resources");
        parent = host::cosDictGet(parent, "Parent");
    }
    // No resources anywhere up the tree: nothing to remove, still true.
    if (resources.isNull())
        return true;
    const host::CosObj entries = host::cosDictGet(resources, categoryKey);
    const host::ASAtom nameKey = host::atomFromString(name);
    // The name goes only from the resources in effect, not from a farther ancestor that also lists
    // it.
    if (!entries.isNull() && host::cosDictKnown(entries, nameKey))
        host::cosDictRemove(entries, nameKey);
    return true;
}
