/*
 * Makes a blank document with one page and sets it to open with its outlines shown; any host or
 * plug-in error stops the work and returns what has been made so far.
 */
#include "Libraries/Pdf/Pdf/NewDocument.h"

#include "Libraries/Corvale/Acrobat/HostVersion.h"

namespace {
// Left 0, top 264, right 306, bottom 0 points.
constexpr host::ASFixedRect kDefaultMediaBox{0, 0x01080000, 0x01320000, 0};
} // namespace

host::PDDoc CreateNewPDF(const host::ASFixedRect* mediaBox)
{
    host::PDDoc doc;
    try {
        ORV_REQUIRE_HOST(host::Area::PDModel, 2, 0, "gPDModelVersion >=PDModelHFT_VERSION_2");
        doc = host::createDocument();
        // -1 puts the page first; a null mediaBox takes the default box.
        host::PDPage page = host::createPage(doc, -1, mediaBox ? *mediaBox : kDefaultMediaBox);
        host::setPageMode(doc, host::PageMode::UseOutlines);
        host::releasePage(page);
    } catch (const host::HostError&) {
        // What was made so far is the answer.
    } catch (const host::PluginError&) {
    }
    return doc;
}
