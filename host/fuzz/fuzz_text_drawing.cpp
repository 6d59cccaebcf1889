// Feeds arbitrary text to the text drawer: fonts chosen by the first byte,
// the rest as lines of UTF-8 (any bytes) shaped, drawn on a page with
// fallback fonts, and the document written, which cuts the fallback fonts
// down and writes their ToUnicode maps.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "host/cos.h"
#include "host/fonts.h"
#include "host/pd.h"
#include "host/text_drawing.h"

namespace {

constexpr const char* kChosenFonts[] = {"Helvetica", "Times-Roman", "Courier-Bold", "Symbol", "ZapfDingbats"};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    const std::string_view font = kChosenFonts[data[0] % std::size(kChosenFonts)];
    const bool serif = (data[0] & 0x80) != 0;
    const std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);

    host::PDDoc doc = host::createDocument();
    host::PDPage page = host::createPage(doc, -1, host::ASFixedRect{0, host::fixedFromDouble(842), host::fixedFromDouble(595), 0});
    const host::CosDoc cos = host::cosDocOf(doc);
    host::CosObj resources = host::cosNewDict(cos, false, 1);
    host::CosObj fonts = host::cosNewDict(cos, false, 1);
    host::cosDictPut(fonts, "F1", host::makeStandardFontDictionary(cos, font));
    host::cosDictPut(resources, "Font", fonts);
    host::cosDictPut(page.dict(), "Resources", resources);

    const host::TextDrawer drawer(cos, host::standardFontMetrics(font), serif);
    std::string content;
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos)
            end = text.size();
        const std::string_view line = text.substr(start, end - start);
        const host::ShapedText shaped = drawer.shape(line);
        if (!std::isfinite(shaped.width) || shaped.width < 0)
            std::abort();
        content += "BT /F1 12 Tf 40 800 Td " + drawer.showOperators(shaped, "F1", 12, fonts) + " ET\n";
        (void)host::describeCharacters(host::charactersWithoutFont(line));
        start = end + 1;
    }
    host::cosDictPut(page.dict(), "Contents", host::cosNewStream(cos, content, host::CosObj()));
    host::releasePage(page);
    (void)host::saveDocumentToMemory(doc);
    return 0;
}
