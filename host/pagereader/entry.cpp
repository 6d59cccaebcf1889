// The page reader's one exported function and the table it answers.
#include <PDFDoc.h>
#include <poppler-version.h>

#include <cstring>

#include "font_scan.h"
#include "glyph_collector.h"
#include "page_images.h"
#include "pagereader/page_reader.h"
#include "poppler_document.h"
#include "word_builder.h"

namespace host::pagereader {

namespace {

// The word finder reads what the page itself draws, not the appearances
// of its annotations.
bool skipAnnotation(Annot*, void*) { return false; }

// Wraps the shared bytes in a PopplerDocument that the later calls to this table take as their
// document.
std::shared_ptr<PopplerDocument> openDocument(std::shared_ptr<const std::string> bytes)
{
    return std::make_shared<PopplerDocument>(std::move(bytes));
}

int pageCount(const PopplerDocument& document) { return document.pageCount(); }

PageWords pageWords(const PopplerDocument& document, int pageIndex)
{
    // The index is checked before poppler is asked, so a page outside the document raises here;
    // poppler numbers pages from 1, hence pageIndex + 1 below.
    document.checkPageIndex(pageIndex);
    GlyphPage& page = document.glyphPage();
    GlyphCollector collector(page);
    // Drawn at 72 dpi with no extra rotation, so device units are points of the displayed page;
    // workDone, given the collector as its data, is poppler's abort check, and skipAnnotation
    // keeps annotation appearances out.
    document.pdf().displayPage(&collector, pageIndex + 1, 72, 72, 0, false, true, false, GlyphCollector::workDone,
                               &collector, skipAnnotation, nullptr);
    // A stopped page holds only some of its glyphs, so it raises instead of answering partial
    // words, e.g. "page 3 draws more than 1,000,000 characters, the most the word finder reads on
    // a page; its words are not read".
    if (collector.stopped())
        raise(errors::TextLayer, "page " + std::to_string(pageIndex + 1) + " " + collector.boundPassed()
                                     + "; its words are not read");
    // The collected glyphs become words, which orderWords puts in the documented page order.
    return PageWords(pageIndex, orderWords(WordBuilder::build(page)));
}

std::shared_ptr<PageImages> openImages(const QByteArray& bytes) { return std::make_shared<PageImages>(bytes); }

int imagesPageCount(const PageImages& images) { return images.pageCount(); }

QImage renderPage(const PageImages& images, int pageIndex, double zoom, int rotation)
{
    return images.render(pageIndex, zoom, rotation);
}

std::string popplerVersion() { return Poppler::Version::string().toStdString(); }

constexpr Table TheTable{openDocument,  pageCount,       pageWords,  scanFonts,
                         openImages,    imagesPageCount, renderPage, popplerVersion};

} // namespace

} // namespace host::pagereader

extern "C" __attribute__((visibility("default"))) const host::pagereader::Table*
orvindaleHostPageReader(const char* version)
{
    // The table is handed out only for a non-null version string equal to the one this reader was
    // built with; any other caller gets null.
    return version && std::strcmp(version, ORVINDALE_VERSION) == 0 ? &host::pagereader::TheTable : nullptr;
}
