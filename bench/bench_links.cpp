// Links on long documents: pasting the three links of a page on every page,
// exporting the links of every page (three or more each) to a link position
// file and importing them into a document of the same length. Each is timed in this process (best
// of three) at three lengths, with the time per page over the first and the
// last tenth of the pages, which stays flat when no page costs more than
// the ones before it. qpdf's own copy of the same annotations (a dictionary
// copy per page, no destination binding) runs beside it as the floor.
//
//   bench_links            generate, measure, print the table
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>

#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "BenchSupport.h"
#include "TestPaths.h"
#include "Vezavi/Ui/Tool/CAnnotSelectionServer.h"
#include "Vezavi/Engine/ExportImport/CExportImportLinks.h"
#include "Vezavi/Engine/Shared/CLinkStuff.h"
#include "Vezavi/Ui/Tool/UAnnotToolUtils.h"
#include "host/annotations.h"
#include "host/files.h"
#include "host/pd.h"
#include "host/view_documents.h"

namespace {

constexpr int Runs = 3;

// `pages` pages of text; page 2 holds three links to pages 1, 3 and the last.
void generate(const std::string& path, int pages)
{
    QPDF pdf;
    pdf.emptyPDF();
    const QPDFObjectHandle resources = bench::sharedFontResources(pdf);
    for (int number = 1; number <= pages; ++number)
        bench::appendPage(pdf, resources, "BT /F1 12 Tf 72 720 Td (Page " + std::to_string(number) + ") Tj ET\n");
    std::vector<QPDFPageObjectHelper> all = QPDFPageDocumentHelper(pdf).getAllPages();
    QPDFObjectHandle annots = QPDFObjectHandle::newArray();
    const int targets[] = {0, 2, pages - 1};
    for (int i = 0; i < 3; ++i) {
        QPDFObjectHandle link = QPDFObjectHandle::parse("<< /Type /Annot /Subtype /Link /Border [0 0 1] >>");
        link.replaceKey("/Rect", QPDFObjectHandle::parse("[72 " + std::to_string(600 - 40 * i) + " 200 " +
                                                          std::to_string(620 - 40 * i) + "]"));
        QPDFObjectHandle dest = QPDFObjectHandle::newArray();
        dest.appendItem(all[targets[i]].getObjectHandle());
        dest.appendItem(QPDFObjectHandle::newName("/Fit"));
        QPDFObjectHandle action = QPDFObjectHandle::parse("<< /S /GoTo >>");
        action.replaceKey("/D", dest);
        link.replaceKey("/A", action);
        annots.appendItem(pdf.makeIndirectObject(link));
    }
    all[1].getObjectHandle().replaceKey("/Annots", annots);
    bench::writeDeterministic(pdf, path);
}

struct Row {
    double seconds = 0, firstTenth = 0, lastTenth = 0;
};

// The whole-run time and the per-page times (microseconds) over the first
// and last tenth of the pages, from per-page stamps.
Row rowOf(const std::vector<double>& stamps)
{
    Row row;
    const size_t n = stamps.size() - 1, tenth = std::max<size_t>(1, n / 10);
    row.seconds = stamps.back() - stamps.front();
    row.firstTenth = (stamps[tenth] - stamps[0]) / static_cast<double>(tenth) * 1e6;
    row.lastTenth = (stamps[n] - stamps[n - tenth]) / static_cast<double>(tenth) * 1e6;
    return row;
}

double now() { return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count(); }

// Also writes the pasted document, three links on every page, to `pasted`.
Row pasteOnEveryPage(const std::string& path, const std::string& pasted)
{
    Row best{1e300, 0, 0};
    for (int run = 0; run < Runs; ++run) {
        host::AVDoc* doc = host::openDocFromFile(host::pathFromText(path));
        doc->pageView()->goToPage(1);
        CAnnotSelectionServer::CopyProc(doc, CAnnotSelectionServer::SelectAllProc(doc, nullptr));
        const int pages = host::pageCount(doc->pdDoc());
        std::vector<double> stamps{now()};
        for (int page = 0; page < pages; ++page) {
            CLinkStuff::PasteAnnots(doc->pdDoc(), page);
            stamps.push_back(now());
        }
        host::PDPage last = host::acquirePage(doc->pdDoc(), pages - 1);
        if (host::annotCount(last) != 3)
            std::abort(); // every page got the three links
        const Row row = rowOf(stamps);
        if (row.seconds < best.seconds)
            best = row;
        if (run == 0)
            host::saveDocument(doc->pdDoc(), host::pathFromText(pasted), host::saveflags::Full,
                               host::SaveMode::WriteCopy);
        host::closeDoc(doc);
    }
    return best;
}

double qpdfCopyOnEveryPage(const std::string& path)
{
    return bench::bestTime(Runs, [&] {
        QPDF pdf;
        pdf.processFile(path.c_str());
        std::vector<QPDFPageObjectHelper> pages = QPDFPageDocumentHelper(pdf).getAllPages();
        const std::vector<QPDFObjectHandle> source = pages[1].getObjectHandle().getKey("/Annots").getArrayAsVector();
        for (QPDFPageObjectHelper& page : pages) {
            QPDFObjectHandle annots = page.getObjectHandle().getKey("/Annots");
            if (!annots.isArray()) {
                annots = QPDFObjectHandle::newArray();
                page.getObjectHandle().replaceKey("/Annots", annots);
            }
            for (QPDFObjectHandle link : source) {
                QPDFObjectHandle copy = link.shallowCopy();
                copy.replaceKey("/P", page.getObjectHandle());
                annots.appendItem(pdf.makeIndirectObject(copy));
            }
        }
    });
}

double exportAndImport(const std::string& path, const std::string& lpf, double& importSeconds)
{
    double exportBest = 1e300;
    importSeconds = 1e300;
    for (int run = 0; run < Runs; ++run) {
        host::PDDoc source = host::openDocument(host::pathFromText(path));
        const int pages = host::pageCount(source);
        double start = now();
        CExportImportLinks::exportLinksOf(source, 0, QString::fromStdString(lpf), false, -1, -1, nullptr);
        exportBest = std::min(exportBest, now() - start);
        host::closeDocument(source);
        host::PDDoc target = host::openDocument(host::pathFromText(path));
        start = now();
        CExportImportLinks::importLinksInto(target, QString::fromStdString(lpf), false, nullptr);
        importSeconds = std::min(importSeconds, now() - start);
        if (host::pageCount(target) != pages)
            std::abort();
        host::closeDocument(target);
    }
    return exportBest;
}

// The lengths measured: BENCH_LINKS_PAGES="200 400" overrides.
std::vector<int> benchLengths()
{
    std::vector<int> lengths;
    if (const char* given = std::getenv("BENCH_LINKS_PAGES")) {
        std::istringstream in(given);
        for (int n; in >> n;)
            lengths.push_back(n);
    }
    return lengths.empty() ? std::vector<int>{1000, 2000, 4000} : lengths;
}

} // namespace

int main()
{
    testsupport::ScratchFolder folder;
    static CAnnotSelectionServer server;
    std::printf("| pages | paste on every page (s) | us/page first tenth | last tenth | qpdf copy (s) | export all (s) "
                "| import all (s) |\n|---:|---:|---:|---:|---:|---:|---:|\n");
    for (int pages : benchLengths()) {
        const std::string path = folder.file("links" + std::to_string(pages) + ".pdf");
        generate(path, pages);
        const std::string pasted = folder.file("pasted" + std::to_string(pages) + ".pdf");
        const Row paste = pasteOnEveryPage(path, pasted);
        const double qpdf = qpdfCopyOnEveryPage(path);
        double importSeconds = 0;
        const double exportSeconds = exportAndImport(pasted, folder.file("links.lpf"), importSeconds);
        std::printf("| %d | %.3f | %.1f | %.1f | %.3f | %.3f | %.3f |\n", pages, paste.seconds, paste.firstTenth,
                    paste.lastTenth, qpdf, exportSeconds, importSeconds);
        std::fflush(stdout);
    }
    return 0;
}
