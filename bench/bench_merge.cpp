// The merge against qpdf's page assembly on the same generated files, in the
// same run: wall time (best of a few runs) and peak memory of each, each
// measured in a process of its own.
//
//   bench_merge [files]                 generate, measure, print the table
//   bench_merge --engine OUT FILE...    (a measured child) the merge engine:
//                                       every file made an entry, merged, saved
#include <qpdf/QPDF.hh>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "BenchSupport.h"
#include "SM/Engine/Merge/CListMerge.h"
#include "SM/Engine/Merge/CMergeFile.h"
#include "SM/Engine/Merge/MergeRun.h"
#include "Libraries/Corvale/Run/Job.h"
#include "TestPaths.h"
#include "host/pd.h"

namespace {

// Each of the three commands in main is run this many times, and only its best run is kept.
constexpr int Runs = 3;

// One file of `pages` pages: a heading and 40 lines of text per page, three
// shared fonts, and a bookmark on its first page.
void generate(const std::string& path, int fileNumber, int pages)
{
    QPDF pdf;
    pdf.emptyPDF();
    // The three fonts are shared by every page, so the size of the file grows with text and pages,
    // not with font copies.
    const QPDFObjectHandle resources = bench::sharedFontResources(pdf);
    for (int number = 1; number <= pages; ++number) {
        std::ostringstream content;
        content << "BT /F2 16 Tf 72 750 Td (File " << fileNumber << " page " << number << ") Tj ET\n";
        for (int line = 0; line < 40; ++line)
            content << "BT /F" << 1 + line % 3 << " 10 Tf 72 " << 720 - line * 15 << " Td (Line " << line
                    << " of a page of running text, as in a report of several parts.) Tj ET\n";
        bench::appendPage(pdf, resources, content.str());
    }
    // The count of 1 matches the single bookmark added below.
    QPDFObjectHandle outlines = pdf.makeIndirectObject(QPDFObjectHandle::parse("<< /Type /Outlines /Count 1 >>"));
    QPDFObjectHandle item = pdf.makeIndirectObject(QPDFObjectHandle::newDictionary());
    item.replaceKey("/Title", QPDFObjectHandle::newUnicodeString("File " + std::to_string(fileNumber)));
    QPDFObjectHandle destination = QPDFObjectHandle::newArray();
    destination.appendItem(pdf.getAllPages().front());
    destination.appendItem(QPDFObjectHandle::newName("/Fit"));
    item.replaceKey("/Dest", destination);
    bench::appendOutlineChild(outlines, item);
    pdf.getRoot().replaceKey("/Outlines", outlines);
    bench::writeDeterministic(pdf, path);
}

// The merge run as the dialog and --merge call it, with a job that shows
// nothing, writing the output itself.
int mergeWithTheEngine(const std::string& output, const std::vector<std::string>& files)
{
    // The options hold raw pointers into these entries, so the unique_ptrs must outlive
    // RunListMerge; they are freed only when this function returns.
    std::vector<std::unique_ptr<CMergeFile>> entries;
    merge::ListMergeOptions options;
    for (const std::string& file : files) {
        entries.push_back(std::make_unique<CMergeFile>());
        // A file that fails to initialize ends the child with 1 before any merging, and the
        // parent's timing then covers a failed run.
        if (!entries.back()->Initialize(host::ASPathName(file)))
            return 1;
        options.entries.push_back(entries.back().get());
    }
    options.output = output;
    run::Job quiet;
    const merge::ListResult outcome = merge::RunListMerge(options, quiet);
    // The exit status is the only result the parent sees; the merged file is written by the engine
    // itself.
    return outcome.result.Done() ? 0 : 1;
}

// Each output is reopened with qpdf so that the three tools' page counts can be compared on the
// same terms.
int pagesOf(const std::string& path)
{
    QPDF pdf;
    pdf.processFile(path.c_str());
    return static_cast<int>(pdf.getAllPages().size());
}

} // namespace

int main(int argc, char** argv)
{
    // With argc == 3 the file list is empty; the engine is still called, with no entries.
    if (argc >= 3 && std::string(argv[1]) == "--engine")
        return mergeWithTheEngine(argv[2], std::vector<std::string>(argv + 3, argv + argc));
    // A non-numeric argument makes atoi return 0, which generates no input files.
    const int count = argc >= 2 ? std::atoi(argv[1]) : 500;
    // mkdtemp rewrites the XXXXXX in place, so the pattern must be a writable array, not a string
    // literal.
    char pattern[] = "/tmp/bench-merge-XXXXXX";
    const std::filesystem::path folder = mkdtemp(pattern);
    std::vector<std::string> files;
    int pages = 0;
    long long bytes = 0;
    // The fixed seed makes the page counts identical from run to run, so tables from different
    // runs compare the same inputs.
    unsigned seed = 20261212;
    for (int index = 0; index < count; ++index) {
        seed = seed * 1103515245u + 12345u;
        // The high bits of the linear congruential step, modulo 20, give 0 to 19, so each file has
        // 1 to 20 pages.
        const int filePages = 1 + static_cast<int>((seed >> 16) % 20);
        char name[32];
        std::snprintf(name, sizeof name, "in%04d.pdf", index);
        files.push_back((folder / name).string());
        generate(files.back(), index, filePages);
        pages += filePages;
        bytes += static_cast<long long>(std::filesystem::file_size(files.back()));
    }

    // Reading /proc/self/exe finds this binary on Linux, so the engine child runs the same build
    // with --engine.
    const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
    const std::string engineOut = (folder / "engine.pdf").string();
    const std::string batchOut = (folder / "batch.pdf").string();
    const std::string qpdfOut = (folder / "qpdf.pdf").string();
    std::vector<std::string> engine = {self, "--engine", engineOut};
    std::vector<std::string> batch = {testsupport::binDir() + "/orvindale-batch", "--merge", batchOut};
    std::vector<std::string> qpdf = {"qpdf", "--empty", "--pages"};
    engine.insert(engine.end(), files.begin(), files.end());
    batch.insert(batch.end(), files.begin(), files.end());
    qpdf.insert(qpdf.end(), files.begin(), files.end());
    // The "--" closes qpdf's --pages list; the output path comes after it.
    qpdf.insert(qpdf.end(), {"--", qpdfOut});

    // Standard output of each run is discarded, and the outputs left on disk are those of the last
    // run of each command.
    const bench::Measure ours = bench::bestOf(Runs, engine, "/dev/null", true);
    const bench::Measure runner = bench::bestOf(Runs, batch, "/dev/null", true);
    const bench::Measure theirs = bench::bestOf(Runs, qpdf, "/dev/null", true);

    std::printf("inputs: %d files, %d pages, %lld bytes\n", count, pages, bytes);
    std::printf("%-28s %10s %14s %8s %12s\n", "", "seconds", "peak memory", "pages", "bytes out");
    auto line = [](const char* what, const bench::Measure& measure, const std::string& output) {
        std::printf("%-28s %10.3f %11ld KB %8d %12lld\n", what, measure.seconds, measure.peakKilobytes, pagesOf(output),
                    static_cast<long long>(std::filesystem::file_size(output)));
    };
    line("merge engine", ours, engineOut);
    line("orvindale-batch --merge", runner, batchOut);
    line("qpdf --empty --pages", theirs, qpdfOut);
    // A ratio above 1 means the engine took longer than qpdf on the same inputs.
    std::printf("time ratio (engine / qpdf): %.2f\n", ours.seconds / theirs.seconds);
    std::printf("time ratio (orvindale-batch / qpdf): %.2f\n", runner.seconds / theirs.seconds);
    // Setting BENCH_KEEP, to any value, leaves the inputs and the three outputs in place for
    // inspection.
    if (!std::getenv("BENCH_KEEP"))
        std::filesystem::remove_all(folder);
    else
        std::printf("kept %s\n", folder.c_str());
    return 0;
}
