// A one-page document whose lines the text drawer draws, for the tests of
// the drawer.
#pragma once

#include <string>
#include <vector>

#include "TestPaths.h"
#include "TextPdf.h"
#include "host/cos.h"
#include "host/fonts.h"
#include "host/pd.h"
#include "host/text_drawing.h"

namespace fonttest {

// A document with one page drawing every line in Helvetica at 12 points
// (fallback fonts as they come), one line under the other.
struct DrawnPage {
    host::PDDoc doc = host::createDocument();
    host::CosObj fonts;
    host::TextDrawer drawer;

    DrawnPage()
    {
        host::PDPage page = host::createPage(doc, -1, host::ASFixedRect{0, host::fixedFromDouble(842), host::fixedFromDouble(595), 0});
        const host::CosDoc cos = host::cosDocOf(doc);
        host::CosObj resources = host::cosNewDict(cos, false, 1);
        fonts = host::cosNewDict(cos, false, 1);
        host::cosDictPut(fonts, "F1", host::makeStandardFontDictionary(cos, "Helvetica"));
        host::cosDictPut(resources, "Font", fonts);
        host::cosDictPut(page.dict(), "Resources", resources);
        host::releasePage(page);
        drawer = host::TextDrawer(cos, host::standardFontMetrics("Helvetica"));
    }

    void draw(const std::vector<std::string>& lines)
    {
        std::string content;
        double y = 800;
        for (const std::string& line : lines) {
            content += "BT /F1 12 Tf 40 " + std::to_string(y) + " Td " +
                       drawer.showOperators(drawer.shape(line), "F1", 12, fonts) + " ET\n";
            y -= 20;
        }
        host::PDPage page = host::acquirePage(doc, 0);
        host::cosDictPut(page.dict(), "Contents", host::cosNewStream(host::cosDocOf(doc), content, host::CosObj()));
        host::releasePage(page);
    }

    std::string save(const testsupport::ScratchFolder& folder, const std::string& name)
    {
        const std::string path = folder.file(name);
        testsupport::writeBytes(path, host::saveDocumentToMemory(doc));
        return path;
    }
};

} // namespace fonttest
