/*
 * Finds marks by walking each page's annotations, one page acquired and released at a time, and by
 * reading five string entries from each annotation of the mark subtype. Writing goes through
 * MarkPage, which takes the page's old marks off, adds one annotation and fills in its entries. If
 * filling fails, MarkPage takes that annotation off again, so a page is never left with a
 * half-written mark. WriteMark and RemoveAllMarks work on the document, page by page, through
 * MarkPage and RemovePageMarks.
 */
#include "SM/Engine/PageMarks/PageMarkDocument.h"

#include "Libraries/Corvale/Acrobat/HostVersion.h"
#include "Services/OutputNames.h"
#include "host/annotations.h"
#include "host/text.h"

namespace pagemark {
namespace {

bool IsString(const host::CosObj& object) { return host::cosType(object) == host::CosType::String; }

// Calls `visit` with every annotation of every page, in document order;
// `visit` answers false to stop.
void ForEachAnnot(const host::PDDoc& doc, const std::function<bool(int page, const host::CosObj& annot)>& visit)
{
    ORV_REQUIRE_HOST(host::Area::PDModel, 2, 0, "gPDModelVersion >=0x00020000");
    const int count = host::pageCount(doc);
    for (int index = 0; index < count; ++index) {
        host::PDPage page = host::acquirePage(doc, index);
        const int annots = host::annotCount(page);
        bool goOn = true;
        for (int i = 0; i < annots && goOn; ++i)
            goOn = visit(index, host::annotAt(page, i).cosObj());
        host::releasePage(page);
        // The page is released before the walk stops, so a visitor that answers false leaves no
        // page held.
        if (!goOn)
            return;
    }
}

} // namespace

std::string KeptValue(std::string_view value)
{
    std::string kept(value);
    // Cuts the copy to kValueLimit bytes; a shorter value comes back unchanged.
    outputname::FitToBytes(kept, kValueLimit);
    return kept;
}

bool IsPageMark(const host::CosObj& annot)
{
    if (host::cosType(annot) != host::CosType::Dictionary)
        return false;
    // Only the Subtype name decides, compared as an atom with kSubtype; the mark's other entries
    // are not looked at here.
    const host::CosObj subtype = host::cosDictGet(annot, "Subtype");
    return host::cosType(subtype) == host::CosType::Name
           && host::cosNameValue(subtype) == host::atomFromString(kSubtype);
}

bool ReadValues(const host::CosObj& annot, Values& values)
{
    ORV_REQUIRE_HOST(host::Area::Cos, 6, 0, "gCosVersion >=0x00060000");
    host::CosObj found[kValueCount];
    for (int i = 0; i < kValueCount; ++i)
        found[i] = host::cosDictGet(annot, kKeys[i]);
    // Only the file name makes a mark complete; on false, `values` is left exactly as the caller
    // passed it.
    if (!IsString(found[FileName]))
        return false;
    for (int i = 0; i < kValueCount; ++i)
        values[i] = IsString(found[i]) ? host::utf8Sanitized(host::cosStringValue(found[i])) : std::string();
    return true;
}

bool HasAnyMark(const host::PDDoc& doc)
{
    bool found = false;
    ForEachAnnot(doc, [&](int, const host::CosObj& annot) {
        // `found` is overwritten for each annotation, but the walk stops at the first mark, so it
        // ends true there or false after the last annotation.
        found = IsPageMark(annot);
        return !found;
    });
    return found;
}

std::vector<Record> CollectMarks(const host::PDDoc& doc)
{
    std::vector<Record> marks;
    ForEachAnnot(doc, [&](int page, const host::CosObj& annot) {
        // Pages are 0-based in the walk and 1-based in a Record: the first page is recorded as 1.
        Record record{page + 1, {}};
        if (IsPageMark(annot) && ReadValues(annot, record.values))
            marks.push_back(std::move(record));
        // Always true, so every page is walked and incomplete marks are simply skipped.
        return true;
    });
    return marks;
}

bool WriteMark(const host::PDDoc& doc, const Record& record)
{
    ORV_REQUIRE_HOST(host::Area::PDModel, 2, 0, "gPDModelVersion >=0x00020000");
    // Record.page is 1-based, so page 3 is acquired at index 2.
    host::PDPage page = host::acquirePage(doc, record.page - 1);
    RemovePageMarks(page);
    const Values& v = record.values;
    // Null, because the caller needs only success, not the new annotation.
    const bool marked = MarkPage(
        page, host::cosDocOf(doc), v[FileName].c_str(), v[Title].c_str(), v[Subject].c_str(), v[Author].c_str(),
        v[Keywords].c_str(), nullptr);
    host::releasePage(page);
    return marked;
}

bool RemoveAllMarks(const host::PDDoc& doc, const std::function<bool(int page)>& beforePage)
{
    ORV_REQUIRE_HOST(host::Area::PDModel, 2, 0, "gPDModelVersion >=0x00020000");
    const int count = host::pageCount(doc);
    for (int index = 0; index < count; ++index) {
        // Asked before each page is touched; stopping leaves the earlier pages cleared and the
        // rest untouched.
        if (beforePage && !beforePage(index))
            return false;
        host::PDPage page = host::acquirePage(doc, index);
        RemovePageMarks(page);
        host::releasePage(page);
    }
    return true;
}

bool MayChangeMarks(const host::PDDoc& doc)
{
    ORV_REQUIRE_HOST(host::Area::PDModel, 2, 0, "gPDModelVersion >=0x00020000");
    // Either permission alone is enough.
    return (host::documentPermissions(doc) & (host::permissions::EditNotes | host::permissions::Owner)) != 0;
}


// ---- One page ----------------------------------------------------------------

namespace {

// The rectangle of a new mark: a fixed box hanging from the top-left corner
// of the crop box. The page's rotation is not taken into account.
host::ASFixedRect MarkRectangle(const host::PDPage& page)
{
    ORV_REQUIRE_HOST(host::Area::PDModel, 2, 0, "gPDModelVersion >=0x00020000");
    const host::ASFixedRect crop = host::pageBox(page, host::PageBox::Crop);
    host::ASFixedRect rect = crop;
    // With a crop box of left 0 and top 792, the mark spans 0 to 288 across and 682 to 792 down,
    // since left and top stay the crop's.
    rect.right = crop.left + host::fixedFromInt(kWidth);
    rect.bottom = crop.top - host::fixedFromInt(kHeight);
    return rect;
}

} // namespace

bool MarkPage(const host::PDPage& page, const host::CosDoc& cosDoc, const char* fileName, const char* title,
              const char* subject, const char* author, const char* keywords, host::PDAnnot* newAnnot)
{
    host::ASFixedRect rect;
    try {
        RemovePageMarks(page);
        // The old marks are removed before this check, so an empty file name still clears the
        // page.
        if (fileName[0] == '\0')
            return false;
        rect = MarkRectangle(page);
    } catch (const host::HostError&) {
        return false;
    }

    host::PDAnnot annot;
    try {
        ORV_REQUIRE_HOST(host::Area::PDModel, 2, 0, "gPDModelVersion >=0x00020000");
        const int count = host::annotCount(page);
        annot = host::createAnnot(page, host::atomFromString(kSubtype), rect);
        host::addAnnot(page, count - 1, annot);
    } catch (const host::HostError&) {
        return false;
    }

    try {
        const host::CosObj dict = annot.cosObj();
        if (host::cosType(dict) == host::CosType::Dictionary) {
            ORV_REQUIRE_HOST(host::Area::Cos, 6, 0, "gCosVersion >=0x00060000");
            // The order of this array must match the Value enum, since kKeys[i] is paired with
            // values[i].
            const char* values[kValueCount] = {fileName, title, subject, author, keywords};
            for (int i = 0; i < kValueCount; ++i) {
                // Each value is cut to kValueLimit bytes, so the split can read it back whole.
                const std::string value = KeptValue(values[i]);
                host::cosDictPut(dict, kKeys[i], host::cosNewString(cosDoc, false, value));
            }
        }
    } catch (const host::HostError&) {
        // A mark without all of its values would be read as incomplete or
        // with wrong information: it is taken off again.
        try {
            // The mark's position is looked up again, and nothing is removed when it is no longer
            // found.
            const int index = host::annotIndex(page, annot);
            if (index >= 0)
                host::removeAnnot(page, index);
        } catch (const host::HostError&) {
        }
        return false;
    }
    // `newAnnot` is set only on success.
    if (newAnnot)
        *newAnnot = annot;
    return true;
}

void RemovePageMarks(const host::PDPage& page)
{
    ORV_REQUIRE_HOST(host::Area::PDModel, 2, 0, "gPDModelVersion >=0x00020000");
    // From the last to the first, so that the positions still to visit stay
    // valid after each removal.
    for (int i = host::annotCount(page) - 1; i >= 0; --i)
        if (IsPageMark(host::annotAt(page, i).cosObj()))
            host::removeAnnot(page, i);
}

} // namespace pagemark
