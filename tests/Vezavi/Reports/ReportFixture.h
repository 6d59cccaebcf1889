// Documents for the report tests: a PdfBuilder file whose pages get link
// annotations carrying hand-made actions (planted faults among them), and
// independent readings of the reports (pdftotext, qpdf, a CSV parser).
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "TestPaths.h"
#include "host/cos.h"
#include "host/pd.h"

namespace reporttest {

using ActionMaker = std::function<host::CosObj(const host::CosDoc&)>;

struct PlantedLink {
    int page;
    // Null: a link with neither action nor destination.
    ActionMaker action;
};

// Writes a document of `pages` pages with the links given and answers its path.
std::string WriteDocWithLinks(const std::string& path, int pages, const std::vector<PlantedLink>& links);

// Action dictionaries.
host::CosObj GoToPage(const host::CosDoc& doc, int page);
host::CosObj GoToFile(const host::CosDoc& doc, const std::string& file, int page);
// A go-to-file action to a named destination of the file (a PDF string).
host::CosObj GoToFileNamed(const host::CosDoc& doc, const std::string& file, const std::string& name);
host::CosObj GoToFileNoDest(const host::CosDoc& doc, const std::string& file);
host::CosObj Launch(const host::CosDoc& doc, const std::string& file);
host::CosObj Uri(const host::CosDoc& doc, const std::string& address);
host::CosObj Named(const host::CosDoc& doc, const std::string& name);
// A new article thread titled `title` (the PDF string's bytes as written)
// with one bead on the first page, and the action that names it by title.
host::CosObj ThreadByTitle(const host::CosDoc& doc, const std::string& title);
// Thread actions that name a thread whether or not it is there: by title,
// by index, and (with `file`) in another file.
host::CosObj ThreadTitled(const host::CosDoc& doc, const std::string& title, const std::string& file = {});
host::CosObj ThreadAt(const host::CosDoc& doc, int index);

// A file's bytes as they are.
std::string Read(const std::string& path);
// Runs of blanks as one blank (pdftotext's layout set aside).
std::string Squeezed(const std::string& text);
// How many times `part` stands in `text`, none overlapping.
size_t Occurrences(const std::string& text, const std::string& part);

// RFC 4180 reading of a whole CSV text: rows of fields.
std::vector<std::vector<std::string>> ParseCsv(const std::string& text);

// Runs the Bad Actions batch command over `doc` with its report as CSV
// (bad.csv in `folder`) and answers the reason cell of each of `doc`'s
// rows; a run that does not end with status 0 fails the test, with its
// output.
std::vector<std::string> BadActionCsvReasons(const testsupport::ScratchFolder& folder, const std::string& doc);

} // namespace reporttest
