// Reads arbitrary bytes as a page's content stream into elements, walks
// every character box and element box, writes the content back, and reads
// the written stream again. Host errors are not expected: a stream that
// does not parse is kept as raw bytes.
#include <cstdint>
#include <string>

#include "host/fonts.h"
#include "host/pd.h"
#include "host/pde.h"

namespace {

void walk(host::PDEContent content, int depth)
{
    for (int i = 0; i < host::pdeContentGetNumElems(content); ++i) {
        host::PDEElement element = host::pdeContentGetElem(content, i);
        (void)host::pdeElementGetBBox(element);
        const int32_t type = host::pdeGetType(element);
        if (type == host::pdetype::Text) {
            for (int c = 0; c < host::pdeTextGetNumItems(element, host::pdetextkind::Char); ++c)
                (void)host::pdeTextGetBBox(element, host::pdetextkind::Char, c);
        } else if (type == host::pdetype::Container && depth < 8) {
            walk(host::pdeContainerGetContent(element), depth + 1);
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    host::PDDoc doc = host::createDocument();
    const host::CosDoc cos = host::cosDocOf(doc);
    host::PDPage page = host::createPage(doc, -1, host::ASFixedRect{0, 792 * host::FixedOne, 612 * host::FixedOne, 0});
    const host::CosObj resources = host::cosNewDict(cos, false);
    const host::CosObj fonts = host::cosNewDict(cos, false);
    host::cosDictPut(fonts, "F1", host::makeStandardFontDictionary(cos, "Helvetica"));
    host::cosDictPut(resources, "Font", fonts);
    host::cosDictPut(page.dict(), "Resources", resources);
    host::cosDictPut(page.dict(), "Contents",
                     host::cosNewStream(cos, std::string(reinterpret_cast<const char*>(data), size), host::CosObj()));
    for (int round = 0; round < 2; ++round) {
        host::PDEContent content = host::pdePageAcquireContent(page);
        walk(content, 0);
        host::pdePageSetContent(page, content);
        host::pdePageReleaseContent(page, content);
    }
    host::closeDocument(doc);
    return 0;
}
