// The fonts a document uses, as poppler finds them: the same reader, and so
// the same font names, as the word finder's.
#include "font_scan.h"

#include <FontInfo.h>
#include <PDFDoc.h>
#include <XRef.h>

#include <memory>

#include "poppler_document.h"

namespace host {

namespace {

// Indexed by FontInfo::Type.
constexpr const char* TypeNames[] = {"unknown",      "Type 1",       "Type 1C",           "Type 1C (OT)",
                                     "Type 3",       "TrueType",     "TrueType (OT)",     "CID Type 0",
                                     "CID Type 0C",  "CID Type 0C (OT)", "CID TrueType",  "CID TrueType (OT)"};

// Poppler gives a font dictionary that is no object of its own a made-up
// reference outside the range of real generation numbers.
bool isRealReference(Ref ref) { return ref.num > 0 && ref.gen >= 0 && ref.gen <= 65535; }

int32_t descriptorFlags(const Dict* font)
{
    Object descriptor = font->lookup("FontDescriptor");
    if (descriptor.isDict()) {
        Object flags = descriptor.dictLookup("Flags");
        return flags.isInt() ? flags.getInt() : 0;
    }
    // A composite font keeps its descriptor in its descendant.
    Object descendants = font->lookup("DescendantFonts");
    if (descendants.isArray() && descendants.arrayGetLength() > 0) {
        Object descendant = descendants.arrayGet(0);
        if (descendant.isDict())
            return descriptorFlags(descendant.getDict());
    }
    return 0;
}

int32_t descriptorFlags(XRef* xref, Ref ref)
{
    if (!isRealReference(ref) || ref.num >= xref->getNumObjects())
        return 0;
    Object font = xref->fetch(ref);
    return font.isDict() ? descriptorFlags(font.getDict()) : 0;
}

} // namespace

std::vector<DocumentFont> scanFonts(const PopplerDocument& document, int firstPage, int lastPage)
{
    document.checkPageIndex(firstPage);
    document.checkPageIndex(lastPage);
    if (lastPage < firstPage)
        raise(errors::PDPageRange, "the last page comes before the first");
    FontInfoScanner scanner(&document.pdf(), firstPage);
    std::vector<std::unique_ptr<FontInfo>> infos;
    for (FontInfo* info : scanner.scan(lastPage - firstPage + 1))
        infos.emplace_back(info);
    std::vector<DocumentFont> fonts;
    for (const auto& info : infos) {
        DocumentFont font;
        font.name = info->getName().value_or(std::string());
        const auto type = static_cast<size_t>(info->getType());
        font.type = type < std::size(TypeNames) ? TypeNames[type] : TypeNames[0];
        font.embedded = info->getEmbedded();
        font.subset = info->getSubset();
        font.hasToUnicode = info->getToUnicode();
        const Ref ref = info->getRef();
        font.flags = descriptorFlags(document.pdf().getXRef(), ref);
        if (isRealReference(ref)) {
            font.objectNumber = ref.num;
            font.generation = ref.gen;
        }
        fonts.push_back(std::move(font));
    }
    return fonts;
}

} // namespace host
