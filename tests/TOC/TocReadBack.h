// Reading contents pages back with tools independent of the writer: qpdf
// for outlines and link annotations, pdftotext for the lines.
#pragma once

#include <string>
#include <vector>

namespace toctest {

struct OutlineEntry {
    std::string title;
    int page = -1; // 0-based, -1 when it leads to no page of the file
    int depth = 0;
};

// Depth first, parents before children.
std::vector<OutlineEntry> ReadOutline(const std::string& path);

struct LinkAnnot {
    double left = 0, bottom = 0, right = 0, top = 0;
    std::string kind;   // "GoTo", "GoToR", "Launch", "URI" or ""
    int page = -1;      // GoTo: 0-based page the link lands on; GoToR: the page written
    std::string file;   // GoToR and Launch: the file as written
};

// The links of the 0-based page.
std::vector<LinkAnnot> ReadLinks(const std::string& path, int page);

struct TextLine {
    std::vector<std::string> words;
    double yMin = 0;
    double xMaxLast = 0; // right edge of the last word
};

// The words of the 1-based page grouped into lines, top to bottom.
std::vector<TextLine> ReadLines(const std::string& path, int page);

// An entry line: the words before the leader, the leader's presence and the
// number at the end.
struct EntryLine {
    std::string text;
    bool leader = false;
    std::string number;
    double numberRight = 0;
};
EntryLine SplitEntry(const TextLine& line);

} // namespace toctest
