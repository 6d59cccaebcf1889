// Flattening a page whose widgets stand in layers: each drawing shows or
// hides as its widget did, read back with qpdf and rendered by poppler and
// by mupdf; the resources the page shares with another stay as they were.
#include <memory>
#include <set>
#include <string>

#include <gtest/gtest.h>

#include <qpdf/Buffer.hh>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFPageObjectHelper.hh>
#include <qpdf/QPDFWriter.hh>

#include "LayeredPdf.h"
#include "TestPaths.h"
#include "host/files.h"
#include "host/forms.h"
#include "host/pd.h"

using namespace host;

namespace {

using Handle = QPDFObjectHandle;

// Two pages sharing the resources of their /Pages node, which name the
// hidden group "Off" /L. Page 1 holds push buttons, each a filled square:
// red in "Off" (by the name the page has for it already), red in a
// membership dictionary over "Off", red hidden by its flags, green in a
// membership dictionary over the shown group "On", blue in no layer. Page 2
// draws a red block in /L.
std::string layeredWidgets()
{
    QPDF pdf;
    pdf.emptyPDF();
    const auto make = [&](const std::string& text) { return pdf.makeIndirectObject(Handle::parse(&pdf, text)); };
    Handle off = make("<< /Type /OCG /Name (Off) >>");
    Handle on = make("<< /Type /OCG /Name (On) >>");
    for (const char* content : {"", "/OC /L BDC 1 0 0 rg 100 500 200 200 re f EMC\n"}) {
        Handle page = make("<< /Type /Page /MediaBox [ 0 0 612 792 ] >>");
        page.replaceKey("/Contents", Handle::newStream(&pdf, content));
        pdf.addPage(page, false);
    }
    // Put on /Pages once the pages are in: adding a page pushes what the
    // pages inherit down to each.
    pdf.getRoot().getKey("/Pages").replaceKey(
        "/Resources", Handle::parse(&pdf, "<< /Properties << /L " + off.unparse() + " >> >>"));
    Handle first = pdf.getAllPages().front();
    Handle annots = Handle::newArray();
    const struct {
        const char* colour;
        std::string extra;
    } buttons[] = {
        {"1 0 0", "/F 4 /OC " + off.unparse()},
        {"1 0 0", "/F 4 /OC << /Type /OCMD /OCGs [ " + off.unparse() + " ] /P /AnyOn >>"},
        {"1 0 0", "/F 6"},
        {"0 1 0", "/F 4 /OC << /Type /OCMD /OCGs " + on.unparse() + " >>"},
        {"0 0 1", "/F 4"},
    };
    int left = 40;
    for (const auto& button : buttons) {
        Handle square = Handle::newStream(&pdf, std::string(button.colour) + " rg 0 0 60 60 re f\n");
        square.getDict().replaceKey("/BBox", Handle::parse("[ 0 0 60 60 ]"));
        Handle widget = make("<< /Type /Annot /Subtype /Widget /FT /Btn /Ff 65536 /T (B" + std::to_string(left)
                             + ") /Rect [ " + std::to_string(left) + " 300 " + std::to_string(left + 60)
                             + " 360 ] " + button.extra + " >>");
        widget.replaceKey("/AP", Handle::newDictionary({{"/N", square}}));
        widget.replaceKey("/P", first);
        annots.appendItem(widget);
        left += 100;
    }
    first.replaceKey("/Annots", annots);
    pdf.getRoot().replaceKey("/AcroForm", Handle::parse(&pdf, "<< /Fields " + annots.unparse() + " >>"));
    pdf.getRoot().replaceKey("/OCProperties",
                             Handle::parse(&pdf, "<< /OCGs [ " + off.unparse() + " " + on.unparse() + " ] /D << /ON [ "
                                                     + on.unparse() + " ] /OFF [ " + off.unparse() + " ] >> >>"));
    QPDFWriter writer(pdf);
    writer.setOutputMemory();
    writer.write();
    std::shared_ptr<Buffer> buffer = writer.getBufferSharedPointer();
    return std::string(reinterpret_cast<const char*>(buffer->getBuffer()), buffer->getSize());
}

TEST(FlattenLayers, EachDrawingShowsOrHidesAsItsWidgetDid)
{
    testsupport::ScratchFolder folder;
    const std::string path = folder.file("flat.pdf");
    {
        PDDoc doc = openDocumentFromMemory(layeredWidgets(), "layered.pdf");
        flattenPages(doc, 0, 0);
        saveDocument(doc, ASPathName(path), saveflags::Full);
        closeDocument(doc);
    }
    EXPECT_EQ(testsupport::groupsPagesReferTo(path), "Off On");
    for (const auto renderer : {testsupport::Renderer::Poppler, testsupport::Renderer::MuPdf}) {
        SCOPED_TRACE(renderer == testsupport::Renderer::Poppler ? "poppler" : "mupdf");
        const std::vector<testsupport::PageColours> pages = testsupport::pageColours(path, renderer);
        ASSERT_EQ(pages.size(), 2u);
        EXPECT_EQ(pages[0].red, 0);
        EXPECT_GT(pages[0].green, 0);
        EXPECT_GT(pages[0].blue, 0);
        EXPECT_EQ(pages[1].red, 0);
    }
    QPDF pdf;
    pdf.processFile(path.c_str());
    Handle first = pdf.getAllPages().at(0);
    EXPECT_FALSE(first.hasKey("/Annots"));
    Handle second = QPDFPageObjectHelper(pdf.getAllPages().at(1)).getAttribute("/Resources", false);
    EXPECT_EQ(second.getKeys(), std::set<std::string>{"/Properties"});
    EXPECT_EQ(second.getKey("/Properties").getKeys(), std::set<std::string>{"/L"}) << "the shared resources stay";
}

} // namespace
