// The all-links report of a long document, as a PDF report and as a CSV
// file, each run by orvindale-batch in a process of its own, beside
// `qpdf --json` reading the same file (the peer). Also the bookmarks
// report of a document with many bookmarks. Best of three; peak memory is
// the largest of the runs.
//
//   bench_link_reports [links]     20,000 links by default (20 per page)
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFOutlineDocumentHelper.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "BenchSupport.h"
#include "TestPaths.h"

namespace {

constexpr int LinksPerPage = 20;

// Pages of one line of text; every page holds LinksPerPage links, most to
// other pages, one in five to a web address; `bookmarks` outline items go
// to the pages in turn.
void generate(const std::string& path, int links, int bookmarks)
{
    QPDF pdf;
    pdf.emptyPDF();
    const QPDFObjectHandle resources = bench::sharedFontResources(pdf);
    const int pages = std::max(1, links / LinksPerPage);
    for (int number = 1; number <= pages; ++number)
        bench::appendPage(pdf, resources, "BT /F1 12 Tf 72 720 Td (Page " + std::to_string(number) + ") Tj ET\n");
    std::vector<QPDFPageObjectHelper> all = QPDFPageDocumentHelper(pdf).getAllPages();
    for (int p = 0; p < pages && links > 0; ++p) {
        QPDFObjectHandle annots = QPDFObjectHandle::newArray();
        for (int i = 0; i < LinksPerPage; ++i) {
            QPDFObjectHandle link = QPDFObjectHandle::parse("<< /Type /Annot /Subtype /Link /Border [0 0 0] >>");
            link.replaceKey("/Rect", QPDFObjectHandle::parse("[72 " + std::to_string(700 - 30 * i) + " 300 " +
                                                              std::to_string(715 - 30 * i) + "]"));
            QPDFObjectHandle action;
            if (i % 5 == 4) {
                action = QPDFObjectHandle::parse("<< /S /URI >>");
                action.replaceKey("/URI", QPDFObjectHandle::newString("https://example.org/" + std::to_string(p)));
            } else {
                QPDFObjectHandle dest = QPDFObjectHandle::newArray();
                dest.appendItem(all[(p + i + 1) % pages].getObjectHandle());
                dest.appendItem(QPDFObjectHandle::newName("/Fit"));
                action = QPDFObjectHandle::parse("<< /S /GoTo >>");
                action.replaceKey("/D", dest);
            }
            link.replaceKey("/A", action);
            annots.appendItem(pdf.makeIndirectObject(link));
        }
        all[p].getObjectHandle().replaceKey("/Annots", annots);
    }
    if (bookmarks > 0) {
        QPDFObjectHandle outlines = pdf.makeIndirectObject(QPDFObjectHandle::parse("<< /Type /Outlines >>"));
        for (int b = 0; b < bookmarks; ++b) {
            QPDFObjectHandle item = pdf.makeIndirectObject(QPDFObjectHandle::newDictionary());
            item.replaceKey("/Title", QPDFObjectHandle::newString("Bookmark " + std::to_string(b + 1)));
            QPDFObjectHandle dest = QPDFObjectHandle::newArray();
            dest.appendItem(all[b % pages].getObjectHandle());
            dest.appendItem(QPDFObjectHandle::newName("/Fit"));
            item.replaceKey("/Dest", dest);
            bench::appendOutlineChild(outlines, item);
        }
        outlines.replaceKey("/Count", QPDFObjectHandle::newInteger(bookmarks));
        pdf.getRoot().replaceKey("/Outlines", outlines);
    }
    bench::writeDeterministic(pdf, path);
}

std::vector<std::string> batch(const std::string& command, const std::string& output, bool csv,
                               const std::string& file)
{
    std::vector<std::string> arguments = {testsupport::binDir() + "/orvindale-batch", "--plugin-dir",
                                          testsupport::pluginDir(), "--command", command,
                                          "--set", "ReportFile:string=" + output,
                                          "--set", "Lnk:GetReportOnWeblinks:bool=true"};
    if (csv)
        arguments.insert(arguments.end(), {"--set", "Lnk:GetUseCsvOutput:bool=true"});
    arguments.push_back(file);
    return arguments;
}

void row(const char* what, const bench::Measure& measure, const bench::Measure& peer)
{
    std::fflush(stdout);
    std::printf("| %s | %.3f | %ld | %.3f | %ld | %.2f |\n", what, measure.seconds, measure.peakKilobytes,
                peer.seconds, peer.peakKilobytes, measure.seconds / peer.seconds);
    std::fflush(stdout);
}

} // namespace

int main(int argc, char** argv)
{
    const int links = argc > 1 ? std::atoi(argv[1]) : 20000;
    const std::filesystem::path work = std::filesystem::temp_directory_path() / "bench_link_reports";
    std::filesystem::create_directories(work);
    const std::string links20k = (work / "links.pdf").string();
    const std::string marks = (work / "bookmarks.pdf").string();
    // Generated in a child, so that this process stays small: a measured
    // child's peak memory counts what it inherited at the fork.
    const pid_t child = fork();
    if (child == 0) {
        generate(links20k, links, 0);
        generate(marks, 0, links / 4);
        _exit(0);
    }
    int status = 0;
    waitpid(child, &status, 0);
    const std::string scratch = (work / "out").string();
    auto run = [&](const std::vector<std::string>& arguments) {
        std::filesystem::remove(work / "report.pdf");
        std::filesystem::remove(work / "report.csv");
        return bench::bestOf(3, arguments, scratch, true);
    };
    std::fflush(stdout);
    const bench::Measure peerLinks = bench::bestOf(3, {"qpdf", "--json", links20k}, scratch);
    const bench::Measure peerMarks = bench::bestOf(3, {"qpdf", "--json", marks}, scratch);
    std::printf("%d links, %d bookmarks\n\n", links, links / 4);
    std::printf("| report | s | peak KB | qpdf --json s | peak KB | ratio |\n|---|---:|---:|---:|---:|---:|\n");
    std::fflush(stdout);
    row("all links, PDF", run(batch("ReportAllLinksCmd", (work / "report.pdf").string(), false, links20k)), peerLinks);
    row("all links, CSV", run(batch("ReportAllLinksCmd", (work / "report.csv").string(), true, links20k)), peerLinks);
    row("bookmarks, PDF", run(batch("ReportBadBookmarksCmd", (work / "report.pdf").string(), false, marks)), peerMarks);
    return 0;
}
