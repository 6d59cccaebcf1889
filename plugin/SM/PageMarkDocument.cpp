/*
 * Finds, reads, writes and removes page-mark annotations across a whole document, and checks
 * whether the document lets them change. Each page walk acquires a page by index and releases it
 * before it moves on. ForEachAnnot is the walker that HasAnyMark and CollectMarks share, and it
 * stops early when its callback answers false. Reading a mark takes IsPageMark and then
 * ReadValues. Writing and removal hand each page to USMPageMarkUtils. The permission check comes
 * in a silent form and in a form that alerts the user.
 */
#include "SM/PageMarkDocument.h"

#include "Libraries/Corvale/Acrobat/HostVersion.h"
#include "SM/USMPageMarkUtils.h"
#include "host/annotations.h"
#include "host/text.h"
#include "host/view_alerts.h"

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
        // goOn carries the callback's answer out of the inner loop, so the page is released before
        // the outer loop returns.
        bool goOn = true;
        for (int i = 0; i < annots && goOn; ++i)
            goOn = visit(index, host::annotAt(page, i).cosObj());
        host::releasePage(page);
        if (!goOn)
            return;
    }
}

} // namespace

bool IsPageMark(const host::CosObj& annot)
{
    if (host::cosType(annot) != host::CosType::Dictionary)
        return false;
    const host::CosObj subtype = host::cosDictGet(annot, "Subtype");
    // Subtype must be a name object whose atom matches kSubtype; a string Subtype with the same
    // text does not count.
    return host::cosType(subtype) == host::CosType::Name
           && host::cosNameValue(subtype) == host::atomFromString(kSubtype);
}

bool ReadValues(const host::CosObj& annot, Values& values)
{
    ORV_REQUIRE_HOST(host::Area::Cos, 6, 0, "gCosVersion >=0x00060000");
    // Every key is looked up first, but only the FileName entry decides whether the mark is
    // complete.
    host::CosObj found[kValueCount];
    for (int i = 0; i < kValueCount; ++i)
        found[i] = host::cosDictGet(annot, kKeys[i]);
    if (!IsString(found[FileName]))
        return false;
    for (int i = 0; i < kValueCount; ++i)
        values[i] = IsString(found[i]) ? host::utf8Sanitized(host::cosStringValue(found[i])) : std::string();
    return true;
}

bool HasAnyMark(const host::PDDoc& doc)
{
    bool found = false;
    // found is overwritten on each annotation, and the walk stops at the first true. It therefore
    // ends true only when some mark was met, and stays false for a document without annotations.
    ForEachAnnot(doc, [&](int, const host::CosObj& annot) {
        found = IsPageMark(annot);
        return !found;
    });
    return found;
}

std::vector<Record> CollectMarks(const host::PDDoc& doc)
{
    std::vector<Record> marks;
    ForEachAnnot(doc, [&](int page, const host::CosObj& annot) {
        // The walk's page index is 0-based, while records hold 1-based numbers: the first page
        // gives 1, and WriteMark subtracts 1 again.
        Record record{page + 1, {}};
        if (IsPageMark(annot) && ReadValues(annot, record.values))
            marks.push_back(std::move(record));
        // It always answers true, so every annotation of every page is visited and incomplete
        // marks are skipped, not fatal.
        return true;
    });
    return marks;
}

bool WriteMark(const host::PDDoc& doc, const Record& record)
{
    ORV_REQUIRE_HOST(host::Area::PDModel, 2, 0, "gPDModelVersion >=0x00020000");
    // record.page is 1-based, so page 1 acquires index 0.
    host::PDPage page = host::acquirePage(doc, record.page - 1);
    // The page's existing marks are cleared first, so the page ends with the record's mark only.
    USMPageMarkUtils::RemoveNameMarksFromThisPage(page);
    const Values& v = record.values;
    // The trailing nullptr means the caller does not want the new annotation handed back.
    const bool marked = USMPageMarkUtils::MarkThisPageWithThisName(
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
        // beforePage gets the 0-based index before that page is touched. Answering false leaves
        // earlier pages cleaned and later pages untouched.
        if (beforePage && !beforePage(index))
            return false;
        host::PDPage page = host::acquirePage(doc, index);
        USMPageMarkUtils::RemoveNameMarksFromThisPage(page);
        host::releasePage(page);
    }
    return true;
}

bool MayChangeMarks(const host::PDDoc& doc)
{
    ORV_REQUIRE_HOST(host::Area::PDModel, 2, 0, "gPDModelVersion >=0x00020000");
    // Either bit is enough: permissions with only Owner set still allow changing marks.
    return (host::documentPermissions(doc) & (host::permissions::EditNotes | host::permissions::Owner)) != 0;
}

bool PassesMarkPermissionTest(const host::PDDoc& doc)
{
    if (MayChangeMarks(doc))
        return true;
    // The view layer is required only on the path that shows the alert.
    ORV_REQUIRE_HOST(host::Area::View, 2, 0, "gAcroViewVersion >=0x00020000");
    host::alertNote(kNoPermissionMessage);
    return false;
}

} // namespace pagemark
