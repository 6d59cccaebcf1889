// Host documents against qpdf's own command line, on generated files:
//   1. open a large document, walk every page dictionary, save it;
//   2. insert many single-page files into one document and save it.
// Each measure runs at three sizes to show how time grows with pages, and
// each of ours is timed next to the qpdf command doing the same work.
//
//   h2_documents [--pages N] [--files N] [--repeat N] [--work FOLDER]
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "BenchSupport.h"
#include "PdfFixtures.h"
#include "TestPaths.h"
#include "host/cos.h"
#include "host/pd.h"

namespace {

// These are the defaults when no flag is given. An empty work means main uses its scratch folder.
struct Options {
    int pages = 10000;
    int files = 1000;
    int repeat = 3;
    std::string work;
};

// Runs qpdf with arguments already quoted for the shell. A nonzero exit prints qpdf's output and
// ends the whole benchmark, so a failed peer run is never reported as a time.
void runQpdf(const std::string& arguments)
{
    std::string output;
    if (testsupport::runCommand("qpdf " + arguments, output) != 0) {
        std::fprintf(stderr, "qpdf failed: %s\n", output.c_str());
        std::exit(1);
    }
}

void ourOpenWalkSave(const std::string& in, const std::string& out)
{
    using namespace host;
    PDDoc doc = openDocument(ASPathName(in));
    const int count = pageCount(doc);
    size_t touched = 0;
    // Each page is acquired and released in turn. A page counts only if its /Contents is a single
    // stream, and the check below needs every page to count.
    for (int index = 0; index < count; ++index) {
        PDPage page = acquirePage(doc, index);
        touched += cosType(cosDictGet(page.dict(), "Contents")) == CosType::Stream;
        releasePage(page);
    }
    if (touched != static_cast<size_t>(count)) {
        std::fprintf(stderr, "walked %zu of %d pages\n", touched, count);
        std::exit(1);
    }
    saveDocument(doc, ASPathName(out), saveflags::Full);
    closeDocument(doc);
}

void ourInsertSave(const std::vector<std::string>& files, const std::string& out)
{
    using namespace host;
    PDDoc target = createDocument();
    for (const auto& file : files) {
        PDDoc source = openDocument(ASPathName(file));
        // Every page of each source is appended after the target's current last page; the source
        // is closed as soon as its pages are inserted.
        insertPages(target, AfterLastPage, source, 0, AllPages, 0);
        closeDocument(source);
    }
    saveDocument(target, ASPathName(out), saveflags::Full);
    closeDocument(target);
}

// us/page is microseconds of ours per page: 2.5 s over 10,000 pages prints 250.0. A ratio above 1
// means ours took longer than qpdf.
void report(const char* what, int size, double ours, double theirs)
{
    std::printf("| %-28s | %6d | %9.3f | %9.3f | %5.2f | %8.1f |\n", what, size, ours, theirs, ours / theirs,
                ours / size * 1e6);
}

Options parse(int argc, char** argv)
{
    Options options;
    // Flags come in key/value pairs. An unknown key is skipped with its value, a last key without
    // a value is ignored, and --repeat is held at 1 or more.
    for (int index = 1; index + 1 < argc; index += 2) {
        const std::string key = argv[index];
        const char* value = argv[index + 1];
        if (key == "--pages")
            options.pages = std::atoi(value);
        else if (key == "--files")
            options.files = std::atoi(value);
        else if (key == "--repeat")
            options.repeat = std::max(1, std::atoi(value));
        else if (key == "--work")
            options.work = value;
    }
    return options;
}

} // namespace

int main(int argc, char** argv)
{
    const Options options = parse(argc, argv);
    testsupport::ScratchFolder scratch;
    // The scratch folder is made whatever --work says, but it is used only when --work is empty.
    const std::filesystem::path work = options.work.empty() ? scratch.path() : std::filesystem::path(options.work);
    std::filesystem::create_directories(work);

    std::printf("| measure                      |  pages | ours (s)  | qpdf (s)  | ratio | us/page  |\n");
    std::printf("|------------------------------|--------|-----------|-----------|-------|----------|\n");

    // With the default 10,000 pages the runs use 2,500, 5,000 and 10,000 pages, each in a file of
    // its own written before timing starts.
    for (int divisor : {4, 2, 1}) {
        const int pages = options.pages / divisor;
        const std::string in = (work / ("large-" + std::to_string(pages) + ".pdf")).string();
        testsupport::PdfBuilder().labelPrefix("Page ").pages(pages).write(in);
        const std::string ours = (work / "ours-large.pdf").string();
        const std::string theirs = (work / "qpdf-large.pdf").string();
        const double ourTime = bench::bestTime(options.repeat, [&] { ourOpenWalkSave(in, ours); });
        // Paths are wrapped in single quotes because the whole command goes to runCommand as one
        // string.
        const double qpdfTime = bench::bestTime(options.repeat, [&] { runQpdf("'" + in + "' '" + theirs + "'"); });
        report("open, walk pages, save", pages, ourTime, qpdfTime);
        // Only our output is checked, after timing, against the page count pdfInfoPages reports.
        if (testsupport::pdfInfoPages(ours) != pages) {
            std::fprintf(stderr, "our output lost pages\n");
            return 1;
        }
    }

    std::vector<std::string> files;
    // The single-page files are made once and shared: each size takes the first files/divisor of
    // them, which is 250, 500 and 1,000 by default.
    for (int index = 0; index < options.files; ++index) {
        const std::string file = (work / ("single-" + std::to_string(index) + ".pdf")).string();
        testsupport::PdfBuilder().labelPrefix("File " + std::to_string(index) + " page ").page().write(file);
        files.push_back(file);
    }
    for (int divisor : {4, 2, 1}) {
        const std::vector<std::string> some(files.begin(), files.begin() + options.files / divisor);
        std::string list;
        for (const auto& file : some)
            list += " '" + file + "'";
        const std::string ours = (work / "ours-merged.pdf").string();
        const std::string theirs = (work / "qpdf-merged.pdf").string();
        const double ourTime = bench::bestTime(options.repeat, [&] { ourInsertSave(some, ours); });
        // --empty starts qpdf from an empty document; --pages lists every input, ended by --,
        // before the output file.
        const double qpdfTime = bench::bestTime(options.repeat, [&] { runQpdf("--empty --pages" + list + " -- '" + theirs + "'"); });
        report("insert single-page files", static_cast<int>(some.size()), ourTime, qpdfTime);
        if (testsupport::pdfInfoPages(ours) != static_cast<int>(some.size())) {
            std::fprintf(stderr, "our merged output lost pages\n");
            return 1;
        }
    }
    return 0;
}
