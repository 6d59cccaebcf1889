/*
 * Gives the link tests their shared fixture and a reading of saved PDFs that does not go through
 * the host. readLinks opens a saved file with qpdf, maps each page object to its 0-based index,
 * and turns every annotation of every page into a ReadLink, resolving GoTo destinations, explicit
 * or named through the /Names /Dests tree, to page indices. SetUp and TearDown bracket each test:
 * a selection server made once and kept for the run, a fresh link tool per test, host alert and
 * cancel state cleared, and the hand tool restored before all documents close. The other members
 * open, build, save and batch-process documents inside the scratch folder.
 */
#include "LinkFixture.h"

#include "Vezavi/Commands/VezaviCommandHandler.h"
#include "host/batch.h"

#include <qpdf/QPDF.hh>
#include <qpdf/QPDFNameTreeObjectHelper.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>

#include <map>

namespace linktest {

// Static, so one selection server outlives single tests; SetUp creates it only when it is still
// null and nothing here releases it.
std::unique_ptr<CAnnotSelectionServer> LinkFixture::server;

namespace {

// Any value that is not an array, a missing key (null) included, gives an empty vector, so callers
// check the size before indexing.
std::vector<double> Numbers(QPDFObjectHandle array)
{
    std::vector<double> values;
    if (array.isArray())
        for (int i = 0; i < array.getArrayNItems(); ++i)
            values.push_back(array.getArrayItem(i).getNumericValue());
    return values;
}

} // namespace

std::vector<std::vector<ReadLink>> readLinks(const std::string& path)
{
    QPDF pdf;
    pdf.processFile(path.c_str());
    std::vector<QPDFPageObjectHelper> pages = QPDFPageDocumentHelper(pdf).getAllPages();
    // Keyed by object and generation number because a destination names its page by reference; a
    // destination's first item is matched by its ObjGen, so a plain page number there never
    // matches and gives -1.
    std::map<QPDFObjGen, int> pageIndex;
    for (size_t i = 0; i < pages.size(); ++i)
        pageIndex[pages[i].getObjectHandle().getObjGen()] = static_cast<int>(i);
    // The name tree is optional: without /Names or its /Dests, tree stays null and a named
    // (string) destination falls through to the array check and gives -1.
    QPDFObjectHandle names = pdf.getRoot().getKey("/Names");
    if (names.isDictionary())
        names = names.getKey("/Dests");
    std::unique_ptr<QPDFNameTreeObjectHelper> tree;
    if (names.isDictionary())
        tree = std::make_unique<QPDFNameTreeObjectHelper>(names, pdf);
    auto pageOf = [&](QPDFObjectHandle dest) {
        if (dest.isString() && tree) {
            QPDFObjectHandle found;
            if (!tree->findObject(dest.getUTF8Value(), found))
                return -1;
            // A named entry is either the destination array itself or a dictionary holding it
            // under /D.
            dest = found.isDictionary() ? found.getKey("/D") : found;
        }
        if (!dest.isArray() || dest.getArrayNItems() == 0)
            return -1;
        const auto at = pageIndex.find(dest.getArrayItem(0).getObjGen());
        return at == pageIndex.end() ? -1 : at->second;
    };
    std::vector<std::vector<ReadLink>> result;
    for (QPDFPageObjectHelper& page : pages) {
        std::vector<ReadLink> links;
        for (QPDFAnnotationObjectHelper& annot : page.getAnnotations()) {
            QPDFObjectHandle dict = annot.getObjectHandle();
            ReadLink link;
            // The subtype is kept without its leading slash, so /Link becomes "Link"; a missing or
            // non-name subtype gives "".
            link.subtype = dict.getKey("/Subtype").isName() ? dict.getKey("/Subtype").getName().substr(1) : "";
            link.rect = Numbers(dict.getKey("/Rect"));
            link.color = Numbers(dict.getKey("/C"));
            const std::vector<double> border = Numbers(dict.getKey("/Border"));
            // /Border is [horizontal vertical width ...]; only its third entry is the width, and a
            // shorter or absent array leaves borderWidth at -1.
            if (border.size() >= 3)
                link.borderWidth = border[2];
            QPDFObjectHandle action = dict.getKey("/A");
            if (action.isDictionary()) {
                // A /URI action records its URI and no target; every other action dictionary is
                // resolved through its /D, which gives -1 when absent.
                if (action.getKey("/S").isName() && action.getKey("/S").getName() == "/URI")
                    link.uri = action.getKey("/URI").getUTF8Value();
                else
                    link.targetPage = pageOf(action.getKey("/D"));
            } else if (!dict.getKey("/Dest").isNull()) {
                // The annotation's own /Dest is read only when there is no /A dictionary.
                link.targetPage = pageOf(dict.getKey("/Dest"));
            }
            links.push_back(link);
        }
        result.push_back(links);
    }
    return result;
}

void LinkFixture::SetUp()
{
    if (!server)
        server = std::make_unique<CAnnotSelectionServer>();
    tool = std::make_unique<CAnnotTool>();
    // Alert hooks, queued answers and recorded alerts are reset so nothing left by an earlier test
    // answers or is counted in this one.
    host::setAlertPresenter(nullptr);
    host::clearQueuedAlertAnswers();
    host::clearRecordedAlerts();
    host::clearCancel();
}

void LinkFixture::TearDown()
{
    // The hand tool is made active before the link tool is destroyed, so no destroyed tool stays
    // active while documents close.
    host::setActiveTool(host::toolByName(host::atomFromString(host::HandToolName)), true);
    tool.reset();
    host::closeAllDocs();
    host::clearCancel();
}

host::AVDoc* LinkFixture::open(const std::string& path)
{
    host::AVDoc* doc = host::openDocFromFile(host::pathFromText(path));
    // A failed open is a non-fatal failure naming the path and yields null, which callers must
    // check.
    EXPECT_NE(doc, nullptr) << path;
    return doc;
}

host::AVDoc* LinkFixture::openWithLinks(const std::vector<Box>& boxes, int pages, int rotation)
{
    testsupport::PdfBuilder builder;
    for (int i = 0; i < pages; ++i)
        builder.page(612, 792, i == 0 ? rotation : 0);
    for (size_t i = 0; i < boxes.size(); ++i)
        builder.linkToAction(0, std::min<int>(pages - 1, 1 + static_cast<int>(i) % std::max(1, pages - 1)));
    // Static counter, so every call in the process writes a new file, links1.pdf, links2.pdf and
    // so on.
    static int made = 0;
    const std::string path = folder.file("links" + std::to_string(++made) + ".pdf");
    builder.write(path);
    host::AVDoc* doc = open(path);
    if (!doc)
        return nullptr;
    host::PDPage page = host::acquirePage(doc->pdDoc(), 0);
    // The builder's links get their rectangles afterwards, the i-th annotation of page 0 taking
    // boxes[i].
    for (size_t i = 0; i < boxes.size(); ++i)
        host::setAnnotRect(host::annotAt(page, static_cast<int>(i)), Fixed(boxes[i]));
    // Shows page 0 so that device() maps points on the page holding the links.
    doc->pageView()->goToPage(0);
    return doc;
}

std::vector<host::PDAnnot> LinkFixture::annotsOn(host::AVDoc* doc, int pageNumber)
{
    host::PDPage page = host::acquirePage(doc->pdDoc(), pageNumber);
    std::vector<host::PDAnnot> annots;
    for (int i = 0; i < host::annotCount(page); ++i)
        annots.push_back(host::annotAt(page, i));
    return annots;
}

host::AVDevPoint LinkFixture::device(host::AVDoc* doc, double x, double y)
{
    // The answer depends on the page shown and its zoom at the time of the call.
    return doc->pageView()->pagePointToDevice({host::fixedFromDouble(x), host::fixedFromDouble(y)});
}

std::string LinkFixture::runLinkCommand(const char* command, const host::ASCab& params, const std::string& source,
                                        const std::string& name)
{
    // The command handler is initialized before the command is created by name.
    PIInitializeVezaviCommandHandler();
    const std::string path = folder.file(name);
    const host::PDDoc doc = host::openDocument(host::ASPathName(source));
    host::AVCommand run = host::commandNew(host::atomFromString(command));
    host::commandSetParams(run, params);
    // A command that does not report done fails the test non-fatally; the document is still saved
    // and closed, so the path is returned either way.
    EXPECT_EQ(host::commandRunOnDocument(run, doc, nullptr), host::CommandDone) << command;
    host::commandDestroy(run);
    host::saveDocumentAsNewFile(doc, host::ASPathName(path), host::saveflags::Full);
    host::closeDocument(doc);
    return path;
}

std::string LinkFixture::save(host::AVDoc* doc, const std::string& name)
{
    const std::string path = folder.file(name);
    // A full save into the scratch folder; the path is returned without checking the save.
    host::saveDocument(doc->pdDoc(), host::pathFromText(path), host::saveflags::Full, host::SaveMode::WriteCopy);
    return path;
}

} // namespace linktest
