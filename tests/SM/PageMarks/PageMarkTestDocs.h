// Documents of the page-mark tests: opened through the host from bytes the
// fixture builder made, and read back with qpdf after a save to memory.
#pragma once

#include <string>
#include <vector>

#include "PdfFixtures.h"
#include "SavedAnnots.h"
#include "SM/Engine/PageMarks/PageMarkFormat.h"
#include "host/annotations.h"
#include "host/pd.h"

namespace pagemarktest {

inline host::PDDoc Open(const testsupport::PdfBuilder& builder)
{
    return host::openDocumentFromMemory(builder.bytes(), "test.pdf");
}

// An annotation of `subtype` at the end of the page's list; `entries` are
// string entries it also gets.
inline host::PDAnnot AddAnnot(const host::PDDoc& doc, int pageIndex, const char* subtype,
                              const std::vector<std::pair<std::string, std::string>>& entries = {})
{
    const host::PDPage page = host::acquirePage(doc, pageIndex);
    const host::PDAnnot annot =
        host::createAnnot(page, host::atomFromString(subtype), host::ASFixedRect{0, host::fixedFromInt(20), host::fixedFromInt(20), 0});
    for (const auto& [key, value] : entries)
        host::cosDictPut(annot.cosObj(), key, host::cosNewString(host::cosDocOf(doc), false, value));
    host::addAnnot(page, host::AfterLastPage, annot);
    return annot;
}

inline std::vector<testsupport::SavedAnnot> Saved(const host::PDDoc& doc, int pageIndex)
{
    return testsupport::savedAnnots(host::saveDocumentToMemory(doc), pageIndex);
}

inline std::vector<std::string> Subtypes(const std::vector<testsupport::SavedAnnot>& annots)
{
    std::vector<std::string> subtypes;
    for (const auto& annot : annots)
        subtypes.push_back(annot.subtype);
    return subtypes;
}

// The five values of a saved mark, in the order of pagemark::Value.
inline pagemark::Values ValuesOf(const testsupport::SavedAnnot& mark)
{
    pagemark::Values values;
    for (int i = 0; i < pagemark::kValueCount; ++i) {
        const auto found = mark.strings.find(pagemark::kKeys[i]);
        values[i] = found == mark.strings.end() ? "<missing>" : found->second;
    }
    return values;
}

} // namespace pagemarktest
