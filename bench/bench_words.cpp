// The word finder against pdftotext -bbox on the same generated document,
// in the same run: wall time (best of a few runs) and peak memory of each,
// each measured in a process of its own.
//
//   bench_words [pages]          generate, measure both, print the table
//   bench_words --words FILE     (the measured child) find every page's words
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "BenchSupport.h"
#include "host/files.h"
#include "host/words.h"

namespace {

constexpr int Runs = 3;

int findWords(const std::string& path)
{
    const host::WordFinder finder(host::readWholeFile(host::ASPathName(path)));
    size_t words = 0;
    for (int page = 0; page < finder.pageCount(); ++page)
        words += finder.pageWords(page).size();
    std::cout << words << "\n";
    return 0;
}

size_t countOccurrences(const std::string& text, const std::string& what)
{
    size_t count = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        ++count;
    return count;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc == 3 && std::string(argv[1]) == "--words")
        return findWords(argv[2]);
    const int pages = argc >= 2 ? std::atoi(argv[1]) : 1000;
    char pattern[] = "/tmp/bench-words-XXXXXX";
    const std::filesystem::path folder = mkdtemp(pattern);
    const std::string pdf = (folder / "text.pdf").string();
    bench::writeReport(pdf, pages);

    const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
    const bench::Measure ours = bench::bestOf(Runs, {self, "--words", pdf}, (folder / "ours.txt").string());
    const bench::Measure theirs =
        bench::bestOf(Runs, {"pdftotext", "-bbox", pdf, "-"}, (folder / "pdftotext.html").string());
    const std::string ourCount = host::readWholeFile(host::ASPathName((folder / "ours.txt").string()));
    const size_t theirCount = countOccurrences(host::readWholeFile(host::ASPathName((folder / "pdftotext.html").string())), "<word ");

    std::printf("document: %d pages, %lld bytes\n", pages, static_cast<long long>(std::filesystem::file_size(pdf)));
    std::printf("%-22s %10s %14s %10s\n", "", "seconds", "peak memory", "words");
    std::printf("%-22s %10.3f %11ld KB %10s", "word finder", ours.seconds, ours.peakKilobytes, ourCount.c_str());
    std::printf("%-22s %10.3f %11ld KB %10zu\n", "pdftotext -bbox", theirs.seconds, theirs.peakKilobytes, theirCount);
    std::printf("time ratio (word finder / pdftotext): %.2f\n", ours.seconds / theirs.seconds);
    if (!std::getenv("BENCH_KEEP")) std::filesystem::remove_all(folder); else std::printf("kept %s\n", pdf.c_str());
    return 0;
}
