/*
 * Reads and removes "QMPX:ASM" page marks for the split. ValueText turns one string entry into
 * UTF-8 capped at kValueLimit bytes. ReadMark fills a record from the five entries,
 * FirstMarkOfPage takes the first readable mark in annotation order, and RemoveMarksFromPage
 * deletes marks from the back.
 */
#include "SM/SplitPageMarks.h"

#include <string_view>

#include "SM/USMUtils.h"
#include "host/annotations.h"
#include "host/text.h"

namespace SplitPageMarks {
namespace {

constexpr const char* kSubtype = "QMPX:ASM";
// What the split keeps of each value, with room for its terminating zero
// in the fixed fields other tools give it.
constexpr size_t kValueLimit = 1023;

std::string ValueText(const host::CosObj& annot, const char* key)
{
    const host::CosObj value = host::cosDictGet(annot, key);
    if (!USMUtils::CosObjIsThisType(value, host::CosType::String))
        return {};
    const std::string bytes = host::cosStringValue(value);
    // UTF-16 is recognised only by a leading FE FF byte-order mark; for example, FE FF 00 41
    // decodes to "A". Any other bytes are treated as UTF-8, with bad sequences sanitized.
    const bool utf16 = bytes.size() >= 2 && static_cast<unsigned char>(bytes[0]) == 0xFE &&
                       static_cast<unsigned char>(bytes[1]) == 0xFF;
    // The cap applies after conversion and counts UTF-8 bytes, not characters.
    return host::utf8Prefix(utf16 ? host::pdfTextToUtf8(bytes) : host::utf8Sanitized(bytes), kValueLimit);
}

} // namespace

bool IsPageMark(const host::CosObj& annot)
{
    return USMUtils::CosNameEqualCharStr(host::cosDictGet(annot, "Subtype"), kSubtype);
}

bool ReadMark(const host::CosObj& annot, int page, markStructType& record)
{
    // Only QMPX_FName has to be a string; the other four entries read as empty when missing.
    if (!IsPageMark(annot) || !USMUtils::CosObjIsThisType(host::cosDictGet(annot, "QMPX_FName"), host::CosType::String))
        return false;
    record.page = page;
    record.fileName = ValueText(annot, "QMPX_FName");
    record.title = ValueText(annot, "QMPX_FTitle");
    record.subject = ValueText(annot, "QMPX_FSubj");
    record.author = ValueText(annot, "QMPX_FAuth");
    record.keywords = ValueText(annot, "QMPX_FKeywd");
    return true;
}

bool FirstMarkOfPage(const host::PDDoc& doc, int pageIndex, markStructType& record)
{
    const host::PDPage page = host::acquirePage(doc, pageIndex);
    const int annots = host::annotCount(page);
    for (int index = 0; index < annots; ++index)
        if (ReadMark(host::annotAt(page, index).cosObj(), pageIndex, record))
            return true;
    return false;
}

void RemoveMarksFromPage(const host::PDPage& page)
{
    // index-- > 0 starts at count-1 and ends at 0. Going backward means each removal shifts only
    // positions that were already visited.
    for (int index = host::annotCount(page); index-- > 0;) {
        // The raw Annots array entry is read, so an entry that is not a dictionary is skipped
        // rather than treated as a mark.
        const host::CosObj annot = host::cosArrayGet(host::cosDictGet(page.dict(), "Annots"), index);
        if (USMUtils::CosObjIsThisType(annot, host::CosType::Dictionary) && IsPageMark(annot))
            host::removeAnnot(page, index);
    }
}

} // namespace SplitPageMarks
