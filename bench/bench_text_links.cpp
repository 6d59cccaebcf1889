// Page-number links and keyword links over a generated report document,
// against pdftotext -bbox on the same file in the same run: wall time (best
// of a few runs) and peak memory of each, each in a process of its own.
// Each of our runs opens the file, makes the links on every page and saves.
//
//   bench_text_links [pages]            generate, measure, print the table
//   bench_text_links --pages FILE OUT   (child) page-number links
//   bench_text_links --keywords FILE OUT (child) links for the 50 keywords
//   bench_text_links --write PAGES FILE  writes the document only (for
//                                        bench/run-peers.py)
#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "BenchSupport.h"
#include "Libraries/Corvale/Run/Job.h"
#include "Vezavi/Engine/Creation/LinkCreationRun.h"
#include "host/cabinet.h"
#include "host/files.h"
#include "host/pd.h"

namespace {

constexpr int Runs = 3;

// Twenty words of the generated text, whole words with case, and thirty
// names a reader might look for that the text does not hold.
std::vector<std::string> Keywords()
{
    std::vector<std::string> keywords = {"alpha", "Bravo", "charlie", "delta", "echo", "foxtrot", "golf",
                                         "hotel", "india", "juliett", "kilo", "lima", "mike", "november",
                                         "oscar", "papa", "quebec", "romeo", "sierra", "tango"};
    for (int i = 0; keywords.size() < 50; ++i)
        keywords.push_back("term" + std::to_string(i));
    return keywords;
}

// With BENCH_PHASES set, each child says on stderr how long each phase took
// and the peak memory after it.
void phase(const char* name)
{
    static auto last = std::chrono::steady_clock::now();
    if (!std::getenv("BENCH_PHASES"))
        return;
    const auto now = std::chrono::steady_clock::now();
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    std::fprintf(stderr, "%-8s %7.3f s  peak %ld KB\n", name, std::chrono::duration<double>(now - last).count(),
                 usage.ru_maxrss);
    last = now;
}

int runOnce(const std::string& mode, const std::string& path, const std::string& out)
{
    phase("start");
    const host::PDDoc doc = host::openDocument(host::ASPathName(path));
    phase("open");
    const std::vector<int> pages = linkcreation::EveryPage(doc);
    run::Job quiet;
    long links = 0;
    if (mode == "--pages") {
        // As the batch command makes them: within each page's media box.
        linkcreation::PageLinkOptions options;
        options.document = doc;
        options.pages = pages;
        options.scanBox = linkcreation::ScanBox::MediaBox;
        links = linkcreation::RunPageLinks(options, quiet).Count(linkcreation::kLinksCount);
    } else {
        linkcreation::KeywordLinkOptions options;
        options.document = doc;
        options.pages = pages;
        for (const std::string& keyword : Keywords()) {
            auto cabinet = std::make_unique<host::ASCab>();
            cabinet->putString("kPILStrFind", keyword);
            cabinet->putBoolean("kPILMatchAll", true);
            cabinet->putInteger("kKWActionType", 0);
            cabinet->putInteger("kKWActionPageNum", 0);
            options.keywords.push_back(std::move(cabinet));
        }
        links = linkcreation::RunKeywordLinks(options, quiet).Count(linkcreation::kLinksCount);
    }
    phase("links");
    host::saveDocument(doc, host::ASPathName(out), host::saveflags::Full);
    phase("save");
    std::cout << links << "\n";
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc == 4 && std::string(argv[1]) == "--write") {
        bench::writeReport(argv[3], std::atoi(argv[2]));
        return 0;
    }
    if (argc == 4)
        return runOnce(argv[1], argv[2], argv[3]);
    const int pages = argc >= 2 ? std::atoi(argv[1]) : 1000;
    char pattern[] = "/tmp/bench-text-links-XXXXXX";
    const std::filesystem::path folder = mkdtemp(pattern);
    const std::string pdf = (folder / "text.pdf").string();
    bench::writeReport(pdf, pages);
    const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();

    const bench::Measure theirs =
        bench::bestOf(Runs, {"pdftotext", "-bbox", pdf, "-"}, (folder / "pdftotext.html").string());
    const bench::Measure numbers =
        bench::bestOf(Runs, {self, "--pages", pdf, (folder / "pages.pdf").string()}, (folder / "pages.txt").string());
    const bench::Measure keywords = bench::bestOf(
        Runs, {self, "--keywords", pdf, (folder / "keywords.pdf").string()}, (folder / "keywords.txt").string());
    auto count = [&](const char* name) {
        std::string text = host::readWholeFile(host::ASPathName((folder / name).string()));
        return text.empty() ? std::string("?") : text.substr(0, text.find('\n'));
    };

    std::printf("document: %d pages, %lld bytes\n", pages, static_cast<long long>(std::filesystem::file_size(pdf)));
    std::printf("%-28s %10s %14s %10s %8s\n", "", "seconds", "peak memory", "links", "ratio");
    std::printf("%-28s %10.3f %11ld KB %10s\n", "pdftotext -bbox", theirs.seconds, theirs.peakKilobytes, "");
    std::printf("%-28s %10.3f %11ld KB %10s %8.2f\n", "page-number links", numbers.seconds, numbers.peakKilobytes,
                count("pages.txt").c_str(), numbers.seconds / theirs.seconds);
    std::printf("%-28s %10.3f %11ld KB %10s %8.2f\n", "keyword links (50 keywords)", keywords.seconds,
                keywords.peakKilobytes, count("keywords.txt").c_str(), keywords.seconds / theirs.seconds);
    if (!std::getenv("BENCH_KEEP")) std::filesystem::remove_all(folder); else std::printf("kept %s\n", folder.c_str());
    return 0;
}
