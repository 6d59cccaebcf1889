// What the benchmarks share: timing work in this process, running a
// program in a process of its own and measuring it (wall time and peak
// resident memory, best of a few runs), and the parts of the generated
// text documents.
#pragma once

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <iostream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include <qpdf/QPDF.hh>
#include <qpdf/QPDFWriter.hh>

#include <QStandardItem>

namespace bench {

// Reads the "seconds count" line a measured child process wrote; zeroes
// when the file is missing or does not hold both.
inline void readRunFigures(const std::string& path, double& seconds, long& count)
{
    seconds = 0;
    count = 0;
    if (FILE* file = std::fopen(path.c_str(), "r")) {
        if (std::fscanf(file, "%lf %ld", &seconds, &count) != 2)
            seconds = 0;
        std::fclose(file);
    }
}

// The fastest of `repeat` runs of `run` in this process, in seconds.
inline double bestTime(int repeat, const std::function<void()>& run)
{
    double best = 1e300;
    for (int round = 0; round < repeat; ++round) {
        const auto start = std::chrono::steady_clock::now();
        run();
        best = std::min(best, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    return best;
}

struct Measure {
    double seconds = 0;
    long peakKilobytes = 0;
};

// Runs the program with its standard output to `outputPath` (its errors to
// /dev/null when `quiet`); a failing program ends the benchmark.
inline Measure runMeasured(const std::vector<std::string>& arguments, const std::string& outputPath, bool quiet = false)
{
    const auto start = std::chrono::steady_clock::now();
    const pid_t child = fork();
    if (child == 0) {
        std::freopen(outputPath.c_str(), "w", stdout);
        if (quiet)
            std::freopen("/dev/null", "w", stderr);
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

// The best time and the largest peak memory of `runs` runs.
inline Measure bestOf(int runs, const std::vector<std::string>& arguments, const std::string& outputPath,
                      bool quiet = false)
{
    Measure result = runMeasured(arguments, outputPath, quiet);
    for (int i = 1; i < runs; ++i) {
        const Measure again = runMeasured(arguments, outputPath, quiet);
        result.seconds = std::min(result.seconds, again.seconds);
        result.peakKilobytes = std::max(result.peakKilobytes, again.peakKilobytes);
    }
    return result;
}

// One indirect resource dictionary shared by every page: /F1 to /F3 are
// Helvetica, Times-Roman and Courier, each with `fontEntries` added
// (e.g. " /Encoding /WinAnsiEncoding").
inline QPDFObjectHandle sharedFontResources(QPDF& pdf, const std::string& fontEntries = "")
{
    QPDFObjectHandle fonts = QPDFObjectHandle::newDictionary();
    const char* baseFonts[] = {"Helvetica", "Times-Roman", "Courier"};
    for (int i = 0; i < 3; ++i)
        fonts.replaceKey("/F" + std::to_string(i + 1),
                         pdf.makeIndirectObject(QPDFObjectHandle::parse(std::string("<< /Type /Font /Subtype /Type1 /BaseFont /")
                                                                        + baseFonts[i] + fontEntries + " >>")));
    QPDFObjectHandle resources = pdf.makeIndirectObject(QPDFObjectHandle::newDictionary());
    resources.replaceKey("/Font", fonts);
    return resources;
}

// Appends a US Letter page drawn by `content` with `resources`.
inline void appendPage(QPDF& pdf, const QPDFObjectHandle& resources, const std::string& content)
{
    QPDFObjectHandle page = QPDFObjectHandle::parse("<< /Type /Page /MediaBox [0 0 612 792] >>");
    page.replaceKey("/Resources", resources);
    page.replaceKey("/Contents", QPDFObjectHandle::newStream(&pdf, content));
    pdf.addPage(pdf.makeIndirectObject(page), false);
}

// Makes `pdf` an empty document of `count` pages, each with only its
// number ("Page 1" ...) in Helvetica; answers the pages.
inline std::vector<QPDFObjectHandle> numberedPages(QPDF& pdf, int count)
{
    pdf.emptyPDF();
    const QPDFObjectHandle resources = sharedFontResources(pdf);
    for (int i = 0; i < count; ++i)
        appendPage(pdf, resources, "BT /F1 12 Tf 72 720 Td (Page " + std::to_string(i + 1) + ") Tj ET");
    return pdf.getAllPages();
}

// How many items lie below `item`, at every depth.
inline int countDescendants(const QStandardItem* item)
{
    int count = 0;
    for (int row = 0; row < item->rowCount(); ++row)
        count += 1 + countDescendants(item->child(row));
    return count;
}

// Appends the outline item `item` as the last child of `parent` (an item
// or the outline root), linked to its parent and to the child before it.
inline void appendOutlineChild(QPDFObjectHandle parent, QPDFObjectHandle item)
{
    item.replaceKey("/Parent", parent);
    QPDFObjectHandle last = parent.getKey("/Last");
    if (last.isDictionary()) {
        last.replaceKey("/Next", item);
        item.replaceKey("/Prev", last);
    } else {
        parent.replaceKey("/First", item);
    }
    parent.replaceKey("/Last", item);
}

// Writes `pdf` to `path` with an ID that depends on the content only, so
// that runs compare the same bytes.
inline void writeDeterministic(QPDF& pdf, const std::string& path)
{
    QPDFWriter writer(pdf, path.c_str());
    writer.setDeterministicID(true);
    writer.write();
}

inline const char* const ReportVocabulary[] = {
    "alpha", "Bravo", "charlie", "delta", "echo", "foxtrot", "golf", "hotel", "india", "juliett", "kilo",
    "lima", "mike", "november", "oscar", "papa", "quebec", "romeo", "sierra", "tango", "uniform", "victor",
    "whiskey", "x-ray", "yankee", "zulu", "1.", "2.3", "(42)", "page", "Chapter", "section,", "figure;", "7",
};

// A page of running text: 50 lines of 8 to 11 words in three fonts,
// sizes and colours, like a report.
inline std::string reportPageContent(int pageNumber, unsigned& seed)
{
    auto next = [&seed] { return seed = seed * 1103515245u + 12345u, (seed >> 16) & 0x7FFF; };
    std::ostringstream out;
    out << "BT /F2 16 Tf 0 0 0.5 rg 72 750 Td (Chapter " << pageNumber << " heading) Tj ET\n";
    for (int line = 0; line < 50; ++line) {
        const int font = 1 + static_cast<int>(next() % 3);
        out << "BT /F" << font << " 10 Tf " << (line % 7 == 0 ? "1 0 0 rg" : "0 g") << " 72 " << 720 - line * 13 << " Td (";
        const int words = 8 + static_cast<int>(next() % 4);
        for (int i = 0; i < words; ++i)
            out << (i ? " " : "") << ReportVocabulary[next() % std::size(ReportVocabulary)];
        out << ") Tj ET\n";
    }
    return out.str();
}

// A text document of `pages` report pages sharing one font resource
// dictionary (Helvetica, Times-Roman, Courier in WinAnsiEncoding).
inline void writeReport(const std::string& path, int pages)
{
    QPDF pdf;
    pdf.emptyPDF();
    const QPDFObjectHandle resources = sharedFontResources(pdf, " /Encoding /WinAnsiEncoding");
    unsigned seed = 20240601;
    for (int number = 1; number <= pages; ++number)
        appendPage(pdf, resources, reportPageContent(number, seed));
    writeDeterministic(pdf, path);
}

} // namespace bench
