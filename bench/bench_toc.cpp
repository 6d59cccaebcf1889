// Tables of contents on large generated documents: from an outline of
// several thousand entries in three levels, and from the headings of a
// long document found by their text style. Each build runs in a process of
// its own (open, build, write the pages, save) at a quarter, half and all
// of the size, next to qpdf reading the same outline or pdftotext reading
// the same pages.
//
//   bench_toc [entries] [pages]      (5,000 and 1,000 by default)
//   bench_toc --run outline|headings IN OUT   (one measured run)
#include <QCoreApplication>
#include <QStandardItemModel>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "BenchSupport.h"
#include "ContentsBench.h"
#include "TOC/Engine/CLevelEntry.h"
#include "TOC/Engine/TocKeys.h"
#include "host/cabinet.h"
#include "host/fixed.h"
#include "host/pd.h"

namespace {

constexpr int kOutlinePages = 500;
constexpr int kFanout = 4; // children of each item of levels 1 and 2

// About `entries` outline items in three levels, each to a page.
void GenerateOutline(const std::string& path, int entries)
{
    QPDF pdf;
    const std::vector<QPDFObjectHandle> pages = bench::numberedPages(pdf, kOutlinePages);
    QPDFObjectHandle outlines = pdf.makeIndirectObject(QPDFObjectHandle::parse("<< /Type /Outlines >>"));
    int made = 0;
    std::function<void(QPDFObjectHandle, int, int)> fill = [&](QPDFObjectHandle parent, int level, int count) {
        for (int i = 0; i < count && made < entries; ++i) {
            QPDFObjectHandle item = pdf.makeIndirectObject(QPDFObjectHandle::newDictionary());
            item.replaceKey("/Title", QPDFObjectHandle::newUnicodeString("Entry " + std::to_string(made + 1) +
                                                                         " of level " + std::to_string(level)));
            item.replaceKey("/Dest", QPDFObjectHandle::newArray(
                                         {pages[(made * 7) % kOutlinePages], QPDFObjectHandle::newName("/Fit")}));
            ++made;
            bench::appendOutlineChild(parent, item);
            if (level < 3)
                fill(item, level + 1, kFanout);
        }
    };
    const int perTop = 1 + kFanout + kFanout * kFanout;
    fill(outlines, 1, (entries + perTop - 1) / perTop);
    pdf.getRoot().replaceKey("/Outlines", outlines);
    bench::writeDeterministic(pdf, path);
}

// `pages` pages of 40 body lines in Helvetica 10, a 14-point Courier
// heading on every page and an 18-point one on every tenth.
void GenerateHeadings(const std::string& path, int pages)
{
    QPDF pdf;
    pdf.emptyPDF();
    const QPDFObjectHandle resources = bench::sharedFontResources(pdf);
    for (int p = 0; p < pages; ++p) {
        std::string content;
        double y = 750;
        if (p % 10 == 0) {
            content += "BT /F3 18 Tf 72 " + std::to_string(y) + " Td (Part " + std::to_string(p / 10 + 1) + ") Tj ET\n";
            y -= 28;
        }
        content += "BT /F3 14 Tf 72 " + std::to_string(y) + " Td (Section " + std::to_string(p + 1) + ") Tj ET\n";
        y -= 22;
        for (int line = 0; line < 40; ++line, y -= 14)
            content += "BT /F1 10 Tf 72 " + std::to_string(y) + " Td (Body text of the page, line " +
                       std::to_string(line) + ") Tj ET\n";
        bench::appendPage(pdf, resources, content);
    }
    bench::writeDeterministic(pdf, path);
}

void DefineLevel(host::ASCab& cabinet, int index, double size)
{
    CLevelEntry level;
    level.mType = index;
    level.mFontName = "Courier";
    level.mFontSize = host::fixedFromDouble(size);
    level.mIgnoreHeadings = false;
    level.SaveToASCab(index, &cabinet);
}

int RunOne(const std::string& source, const std::string& in, const std::string& out)
{
    host::ASCab cabinet;
    for (const char* key : {toc::kBuildTop, toc::kBuildLeft, toc::kBuildBottom, toc::kBuildRight})
        cabinet.putDouble(key, 50.0);
    if (source == "headings") {
        cabinet.putInteger(toc::kBuildTextSource, toc::kSourceHeadings);
        DefineLevel(cabinet, 0, 18);
        DefineLevel(cabinet, 1, 14);
    }
    return bench::buildContentsMeasured(cabinet, in, out);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    if (argc == 5 && std::string(argv[1]) == "--run")
        return RunOne(argv[2], argv[3], argv[4]);
    const int totalEntries = argc > 1 ? std::atoi(argv[1]) : 5000;
    const int totalPages = argc > 2 ? std::atoi(argv[2]) : 1000;
    const std::string work = (std::filesystem::temp_directory_path() / "bench_toc").string();
    std::filesystem::create_directories(work);
    std::printf("%-9s %-7s %8s %10s %10s %10s   %s\n", "source", "size", "entries", "build s", "wall s", "peak KB",
                "peer (wall s, KB)");
    std::fflush(stdout);
    for (const std::string source : {"outline", "headings"}) {
        const int total = source == "outline" ? totalEntries : totalPages;
        for (const int size : {total / 4, total / 2, total}) {
            const std::string in = work + "/" + source + "-" + std::to_string(size) + ".pdf";
            if (source == "outline")
                GenerateOutline(in, size);
            else
                GenerateHeadings(in, size);
            const bench::Measure peer =
                source == "outline" ? bench::bestOf(3, {"qpdf", "--json", "--json-key=outlines", in}, work + "/peer.txt")
                                    : bench::bestOf(3, {"pdftotext", "-q", in, "-"}, work + "/peer.txt");
            const std::string out = work + "/out.pdf";
            const bench::Measure run = bench::bestOf(3, {argv[0], "--run", source, in, out}, work + "/run.txt", true);
            double seconds = 0;
            long entries = 0;
            bench::readRunFigures(work + "/run.txt", seconds, entries);
            std::printf("%-9s %-7d %8ld %10.3f %10.3f %10ld   %.3f, %ld\n", source.c_str(), size, entries, seconds,
                        run.seconds, run.peakKilobytes, peer.seconds, peer.peakKilobytes);
            std::fflush(stdout);
        }
    }
    if (!std::getenv("BENCH_KEEP"))
        std::filesystem::remove_all(work);
    return 0;
}
