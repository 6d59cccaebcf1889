// The word finder against pdftotext -bbox on the same generated document,
// in the same run: wall time (best of a few runs) and peak memory of each,
// each measured in a process of its own.
//
//   bench_words [pages]          generate, measure both, print the table
//   bench_words --words FILE     (the measured child) find every page's words
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFWriter.hh>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "host/files.h"
#include "host/words.h"

namespace {

constexpr int Runs = 3;

const char* const Vocabulary[] = {
    "alpha", "Bravo", "charlie", "delta", "echo", "foxtrot", "golf", "hotel", "india", "juliett", "kilo",
    "lima", "mike", "november", "oscar", "papa", "quebec", "romeo", "sierra", "tango", "uniform", "victor",
    "whiskey", "x-ray", "yankee", "zulu", "1.", "2.3", "(42)", "page", "Chapter", "section,", "figure;", "7",
};

// A page of running text: 50 lines of 8 to 11 words in three fonts,
// sizes and colours, like a report.
std::string pageContent(int pageNumber, unsigned& seed)
{
    auto next = [&seed] { return seed = seed * 1103515245u + 12345u, (seed >> 16) & 0x7FFF; };
    std::ostringstream out;
    out << "BT /F2 16 Tf 0 0 0.5 rg 72 750 Td (Chapter " << pageNumber << " heading) Tj ET\n";
    for (int line = 0; line < 50; ++line) {
        const int font = 1 + static_cast<int>(next() % 3);
        out << "BT /F" << font << " 10 Tf " << (line % 7 == 0 ? "1 0 0 rg" : "0 g") << " 72 " << 720 - line * 13 << " Td (";
        const int words = 8 + static_cast<int>(next() % 4);
        for (int i = 0; i < words; ++i)
            out << (i ? " " : "") << Vocabulary[next() % std::size(Vocabulary)];
        out << ") Tj ET\n";
    }
    return out.str();
}

void generate(const std::string& path, int pages)
{
    QPDF pdf;
    pdf.emptyPDF();
    QPDFObjectHandle fonts = QPDFObjectHandle::newDictionary();
    const char* baseFonts[] = {"Helvetica", "Times-Roman", "Courier"};
    for (int i = 0; i < 3; ++i)
        fonts.replaceKey("/F" + std::to_string(i + 1),
                         pdf.makeIndirectObject(QPDFObjectHandle::parse(std::string("<< /Type /Font /Subtype /Type1 /BaseFont /")
                                                                        + baseFonts[i] + " /Encoding /WinAnsiEncoding >>")));
    QPDFObjectHandle resources = pdf.makeIndirectObject(QPDFObjectHandle::newDictionary());
    resources.replaceKey("/Font", fonts);
    QPDFPageDocumentHelper pageHelper(pdf);
    unsigned seed = 20240601;
    for (int number = 1; number <= pages; ++number) {
        QPDFObjectHandle page = QPDFObjectHandle::parse("<< /Type /Page /MediaBox [0 0 612 792] >>");
        page.replaceKey("/Resources", resources);
        page.replaceKey("/Contents", QPDFObjectHandle::newStream(&pdf, pageContent(number, seed)));
        pageHelper.addPage(QPDFPageObjectHelper(pdf.makeIndirectObject(page)), false);
    }
    QPDFWriter writer(pdf, path.c_str());
    writer.setDeterministicID(true);
    writer.write();
}

int findWords(const std::string& path)
{
    const host::WordFinder finder(host::readWholeFile(host::ASPathName(path)));
    size_t words = 0;
    for (int page = 0; page < finder.pageCount(); ++page)
        words += finder.pageWords(page).size();
    std::cout << words << "\n";
    return 0;
}

struct Measure {
    double seconds = 0;
    long peakKilobytes = 0;
};

// Runs a program with its output to `outputPath`; its time and peak memory.
Measure run(const std::vector<std::string>& arguments, const std::string& outputPath)
{
    const auto start = std::chrono::steady_clock::now();
    const pid_t child = fork();
    if (child == 0) {
        std::freopen(outputPath.c_str(), "w", stdout);
        std::vector<char*> argv;
        for (const std::string& argument : arguments)
            argv.push_back(const_cast<char*>(argument.c_str()));
        argv.push_back(nullptr);
        execvp(argv[0], argv.data());
        _exit(127);
    }
    int status = 0;
    rusage usage{};
    wait4(child, &status, 0, &usage);
    const auto end = std::chrono::steady_clock::now();
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::cerr << arguments[0] << " failed\n";
        std::exit(1);
    }
    return {std::chrono::duration<double>(end - start).count(), usage.ru_maxrss};
}

Measure best(const std::vector<std::string>& arguments, const std::string& outputPath)
{
    Measure result = run(arguments, outputPath);
    for (int i = 1; i < Runs; ++i) {
        const Measure again = run(arguments, outputPath);
        result.seconds = std::min(result.seconds, again.seconds);
        result.peakKilobytes = std::max(result.peakKilobytes, again.peakKilobytes);
    }
    return result;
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
    generate(pdf, pages);

    const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
    const Measure ours = best({self, "--words", pdf}, (folder / "ours.txt").string());
    const Measure theirs = best({"pdftotext", "-bbox", pdf, "-"}, (folder / "pdftotext.html").string());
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
