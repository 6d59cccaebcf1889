/*
 * Parses a saved PDF from memory with qpdf and turns each entry of one page's /Annots array into a
 * SavedAnnot. Each SavedAnnot holds the annotation's subtype, its rectangle, its keys, its string
 * values and the keys stored as references.
 */
#include "SavedAnnots.h"

#include <qpdf/QPDF.hh>
#include <qpdf/QPDFObjectHandle.hh>

namespace testsupport {

std::vector<SavedAnnot> savedAnnots(const std::string& bytes, int page)
{
    QPDF pdf;
    pdf.processMemoryFile("saved.pdf", bytes.data(), bytes.size());
    std::vector<SavedAnnot> found;
    // at() throws std::out_of_range when `page` is past the last page. A page without an /Annots
    // array gives no annotations.
    QPDFObjectHandle pageDict = pdf.getAllPages().at(static_cast<size_t>(page));
    QPDFObjectHandle annots = pageDict.getKey("/Annots");
    if (!annots.isArray())
        return found;
    for (QPDFObjectHandle annot : annots.getArrayAsVector()) {
        SavedAnnot saved;
        if (annot.getKey("/Subtype").isName())
            saved.subtype = annot.getKey("/Subtype").getName().substr(1);
        for (QPDFObjectHandle value : annot.getKey("/Rect").getArrayAsVector())
            saved.rect.push_back(value.getNumericValue());
        for (auto [key, value] : annot.getDictAsMap()) {
            const std::string plain = key.substr(1);
            saved.keys.insert(plain);
            if (value.isIndirect())
                saved.indirectKeys.insert(plain);
            if (value.isString())
                saved.strings[plain] = value.getStringValue();
        }
        found.push_back(std::move(saved));
    }
    return found;
}

} // namespace testsupport
