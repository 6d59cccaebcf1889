// Bookmarks built from the headings' text styles against pdftotext -bbox on
// the same generated document, in the same run: three heading levels in
// three styles (Helvetica 18 pt blue, Helvetica 14 pt, Times 12 pt red) over
// pages of running text, at half and all of the pages, so that the growth
// shows. Each measure runs in a process of its own (open, build, save);
// best wall time of three runs and peak memory.
//
//   bench_build_bookmarks [pages]        (1,000 by default)
//   bench_build_bookmarks --build FILE   (the measured child)
#include <QCoreApplication>

#include <qpdf/QPDF.hh>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>

#include "BenchSupport.h"
#include "Radidezive/Engine/BuildLevels.h"
#include "Radidezive/Engine/BuildRun.h"
#include "host/cabinet.h"
#include "host/files.h"
#include "host/outlines.h"
#include "host/pd.h"

namespace {

constexpr int Runs = 3;

const char* const Vocabulary[] = {"alpha", "Bravo", "charlie", "delta", "echo", "foxtrot", "golf", "hotel",
                                  "india", "kilo", "lima", "mike", "oscar", "papa", "romeo", "sierra", "tango",
                                  "victor", "1.", "2.3", "(42)", "page", "section,", "figure;"};

// A chapter heading every tenth page, a section heading on every page and
// two subsection headings, between 40 lines of body text.
std::string PageContent(int page, unsigned& seed)
{
    auto next = [&seed] { return seed = seed * 1103515245u + 12345u, (seed >> 16) & 0x7FFF; };
    std::ostringstream out;
    int y = 750;
    if (page % 10 == 1)
        out << "BT /F1 18 Tf 0 0 1 rg 72 " << (y -= 10) << " Td (Chapter " << page / 10 + 1 << ") Tj ET\n";
    out << "BT /F1 14 Tf 0 g 72 " << (y -= 24) << " Td (Section " << page << ") Tj ET\n";
    for (int line = 0; line < 40; ++line) {
        y -= 14;
        if (line == 10 || line == 25)
            out << "BT /F2 12 Tf 1 0 0 rg 72 " << y << " Td (Topic " << page << '.' << line << ") Tj ET\n";
        out << "BT /F" << 2 + (line % 2) << " 10 Tf 0 g 72 " << (y -= 2) << " Td (";
        const int words = 8 + static_cast<int>(next() % 4);
        for (int i = 0; i < words; ++i)
            out << (i ? " " : "") << Vocabulary[next() % std::size(Vocabulary)];
        out << ") Tj ET\n";
    }
    return out.str();
}

void Generate(const std::string& path, int pages)
{
    QPDF pdf;
    pdf.emptyPDF();
    const QPDFObjectHandle resources = bench::sharedFontResources(pdf, " /Encoding /WinAnsiEncoding");
    unsigned seed = 20240601;
    for (int page = 1; page <= pages; ++page)
        bench::appendPage(pdf, resources, PageContent(page, seed));
    bench::writeDeterministic(pdf, path);
}

void PutLevel(host::ASCab& cab, int level, const char* font, double size, int space, double r, double g, double b)
{
    namespace k = levelkeys;
    cab.putInteger(LevelKey(k::Type, level), 0);
    cab.putBoolean(LevelKey(k::IsFontName, level), true);
    cab.putText(LevelKey(k::FontName, level), host::ASText::fromUtf8(font));
    cab.putBoolean(LevelKey(k::IsFontSize, level), true);
    cab.putDouble(LevelKey(k::FontSize, level), size);
    cab.putDouble(LevelKey(k::FontSizeTol, level), 0.1);
    cab.putBoolean(LevelKey(k::IsFontColor, level), true);
    cab.putInteger(LevelKey(k::FontColorSpace, level), space);
    const double components[] = {r, g, b, 0};
    for (int i = 0; i < 4; ++i)
        cab.putDouble(LevelKey(std::string(k::FontColorValue) + std::to_string(i), level), components[i]);
}

int Build(const std::string& path)
{
    const host::PDDoc doc = host::openDocument(host::ASPathName(path));
    host::ASCab cab;
    PutLevel(cab, 1, "Helvetica", 18, 1, 0, 0, 1);
    PutLevel(cab, 2, "Helvetica", 14, 0, 0, 0, 0);
    PutLevel(cab, 3, "Times-Roman", 12, 1, 1, 0, 0);
    run::Job quiet;
    const run::Result result = bookmarks::RunBookmarkBuild({&cab, doc}, quiet);
    if (result.outcome == run::Outcome::Failed) {
        std::fprintf(stderr, "%s\n", result.Message().c_str());
        std::exit(2);
    }
    int made = 0;
    host::forEachBookmark(host::outlineRoot(doc), [&made](const host::PDBookmark&, int) { return ++made, true; });
    host::saveDocument(doc, host::ASPathName(path + ".out.pdf"), host::saveflags::Full, host::SaveMode::WriteCopy);
    host::closeDocument(doc);
    std::printf("%d\n", made);
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    if (argc == 3 && std::string(argv[1]) == "--build")
        return Build(argv[2]);
    const int total = argc >= 2 ? std::atoi(argv[1]) : 1000;
    char pattern[] = "/tmp/bench-build-bookmarks-XXXXXX";
    const std::filesystem::path folder = mkdtemp(pattern);
    const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
    std::printf("%-7s %-26s %-26s %-6s %s\n", "pages", "build (s, peak KB)", "pdftotext -bbox", "ratio", "bookmarks");
    for (const int pages : {total / 2, total}) {
        const std::string pdf = (folder / ("doc" + std::to_string(pages) + ".pdf")).string();
        Generate(pdf, pages);
        const bench::Measure ours = bench::bestOf(Runs, {self, "--build", pdf}, (folder / "ours.txt").string());
        const bench::Measure theirs = bench::bestOf(Runs, {"pdftotext", "-bbox", pdf, "-"}, (folder / "pt.html").string());
        const std::string made = host::readWholeFile(host::ASPathName((folder / "ours.txt").string()));
        std::printf("%-7d %8.3f s %12ld KB   %8.3f s %12ld KB   %5.2f  %s", pages, ours.seconds, ours.peakKilobytes,
                    theirs.seconds, theirs.peakKilobytes, ours.seconds / theirs.seconds, made.c_str());
    }
    if (!std::getenv("BENCH_KEEP"))
        std::filesystem::remove_all(folder);
    else
        std::printf("kept %s\n", folder.c_str());
    return 0;
}
