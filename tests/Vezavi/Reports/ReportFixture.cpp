/*
 * Builds the link documents the report tests read, and reads the reports back by independent
 * means. Small helpers make Cos names, action dictionaries and page destinations inside a given
 * document; WriteDocWithLinks opens a PdfBuilder document from memory, calls each PlantedLink's
 * action maker with that document's Cos layer, puts the result on a new link annotation, and saves
 * the file in full. Read, Squeezed, Occurrences and ParseCsv check report text without the
 * program's own code, and BadActionCsvReasons ties a batch run of the Bad Actions report to
 * ParseCsv to answer the reason cells of one document's rows.
 */
#include "ReportFixture.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "PdfFixtures.h"
#include "host/annotations.h"
#include "host/core.h"
#include "host/threads.h"

namespace reporttest {

namespace {

host::CosObj Name(const host::CosDoc& doc, const char* name)
{
    return host::cosNewName(doc, false, host::atomFromString(name));
}

host::CosObj Action(const host::CosDoc& doc, const char* subtype)
{
    const host::CosObj action = host::cosNewDict(doc, false);
    host::cosDictPut(action, "S", Name(doc, subtype));
    return action;
}

// A two-element destination array, [page /Fit]; `page` may be a page dictionary or an integer, and
// the callers rely on both forms.
host::CosObj PageDest(const host::CosDoc& doc, const host::CosObj& page)
{
    const host::CosObj dest = host::cosNewArray(doc, false);
    host::cosArrayInsert(dest, 0, page);
    host::cosArrayInsert(dest, 1, Name(doc, "Fit"));
    return dest;
}

} // namespace

host::CosObj GoToPage(const host::CosDoc& doc, int page)
{
    const host::CosObj action = Action(doc, "GoTo");
    const host::PDDoc pd = host::pdDocOf(doc);
    host::CosObj target = host::cosNewInteger(doc, false, page); // out of range: no page dictionary
    // Only an in-range index gets the page's dictionary: with 3 pages, GoToPage(doc, 3) keeps the
    // integer 3, a destination into this document that names no page. The page is released as soon
    // as its dictionary is taken.
    if (page < host::pageCount(pd)) {
        host::PDPage p = host::acquirePage(pd, page);
        target = p.dict();
        host::releasePage(p);
    }
    host::cosDictPut(action, "D", PageDest(doc, target));
    return action;
}

// The page is an integer index into the other file, the form a PDF go-to-remote destination uses
// for pages.
host::CosObj GoToFile(const host::CosDoc& doc, const std::string& file, int page)
{
    const host::CosObj action = Action(doc, "GoToR");
    host::cosDictPut(action, "F", host::cosNewString(doc, false, file));
    host::cosDictPut(action, "D", PageDest(doc, host::cosNewInteger(doc, false, page)));
    return action;
}

// A string D is a named destination that has to be looked up in the other file.
host::CosObj GoToFileNamed(const host::CosDoc& doc, const std::string& file, const std::string& name)
{
    const host::CosObj action = Action(doc, "GoToR");
    host::cosDictPut(action, "F", host::cosNewString(doc, false, file));
    host::cosDictPut(action, "D", host::cosNewString(doc, false, name));
    return action;
}

// The action has no D entry at all, only the file.
host::CosObj GoToFileNoDest(const host::CosDoc& doc, const std::string& file)
{
    const host::CosObj action = Action(doc, "GoToR");
    host::cosDictPut(action, "F", host::cosNewString(doc, false, file));
    return action;
}

host::CosObj Launch(const host::CosDoc& doc, const std::string& file)
{
    const host::CosObj action = Action(doc, "Launch");
    host::cosDictPut(action, "F", host::cosNewString(doc, false, file));
    return action;
}

host::CosObj Uri(const host::CosDoc& doc, const std::string& address)
{
    const host::CosObj action = Action(doc, "URI");
    host::cosDictPut(action, "URI", host::cosNewString(doc, false, address));
    return action;
}

// The name is stored as a PDF name object, not a string.
host::CosObj Named(const host::CosDoc& doc, const std::string& name)
{
    const host::CosObj action = Action(doc, "Named");
    host::cosDictPut(action, "N", host::cosNewName(doc, false, host::atomFromString(name)));
    return action;
}

// Needs a document with at least one page, since the bead goes on page 0. The thread's Title and
// the action's D are the same string, so the action names this thread exactly.
host::CosObj ThreadByTitle(const host::CosDoc& doc, const std::string& title)
{
    const host::PDDoc pd = host::pdDocOf(doc);
    const host::PDThread thread = host::createThread(pd);
    const host::CosObj info = host::cosNewDict(doc, false);
    host::cosDictPut(info, "Title", host::cosNewString(doc, false, title));
    host::setThreadInfo(thread, info);
    host::PDPage page = host::acquirePage(pd, 0);
    host::addBead(thread, host::PDBead(), page,
                  {host::fixedFromInt(72), host::fixedFromInt(500), host::fixedFromInt(300), host::fixedFromInt(100)});
    host::releasePage(page);
    const host::CosObj action = Action(doc, "Thread");
    host::cosDictPut(action, "D", host::cosNewString(doc, false, title));
    return action;
}

host::CosObj ThreadTitled(const host::CosDoc& doc, const std::string& title, const std::string& file)
{
    const host::CosObj action = Action(doc, "Thread");
    // An empty `file` writes no F entry, so the action names a thread of this document.
    if (!file.empty())
        host::cosDictPut(action, "F", host::cosNewString(doc, false, file));
    host::cosDictPut(action, "D", host::cosNewString(doc, false, title));
    return action;
}

host::CosObj ThreadAt(const host::CosDoc& doc, int index)
{
    const host::CosObj action = Action(doc, "Thread");
    // An integer D names the thread by its position among the document's threads, not by title.
    host::cosDictPut(action, "D", host::cosNewInteger(doc, false, index));
    return action;
}

std::string WriteDocWithLinks(const std::string& path, int pages, const std::vector<PlantedLink>& links)
{
    host::PDDoc doc = host::openDocumentFromMemory(testsupport::PdfBuilder().pages(pages).bytes(), "links.pdf");
    const host::CosDoc cos = host::cosDocOf(doc);
    int placed = 0;
    for (const PlantedLink& link : links) {
        // `link.page` has to be a page index of the `pages`-page document.
        host::PDPage page = host::acquirePage(doc, link.page);
        // `placed` counts across all pages, not per page, so links step 20 points down and wrap
        // after 30: the 1st link's bottom is 700, the 3rd's 660, the 31st's 700 again. Each
        // rectangle is 12 points tall, from bottom to bottom + 12.
        const double bottom = 700 - 20 * (placed++ % 30);
        const host::ASFixedRect rect{host::fixedFromInt(72), host::fixedFromDouble(bottom + 12),
                                     host::fixedFromInt(300), host::fixedFromDouble(bottom)};
        const host::PDAnnot annot = host::createAnnot(page, host::atomFromString("Link"), rect);
        // A null maker leaves the annotation without an A entry.
        if (link.action)
            host::cosDictPut(annot.cosObj(), "A", link.action(cos));
        // Inserting at the current annotation count appends the link after those already on the
        // page.
        host::addAnnot(page, host::annotCount(page), annot);
        host::releasePage(page);
    }
    host::saveDocument(doc, host::ASPathName(path), host::saveflags::Full);
    host::closeDocument(doc);
    return path;
}

// Inside quotes, a doubled quote gives one quote and commas and line ends stay in the field, so "x
// ""y""",z gives the fields x "y" and z. `any` marks that the line had something, so "a," gives
// two fields, a and an empty one, while a blank line gives no row.
std::vector<std::vector<std::string>> ParseCsv(const std::string& text)
{
    std::vector<std::vector<std::string>> rows;
    std::vector<std::string> row;
    std::string field;
    bool quoted = false;
    bool any = false;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (quoted) {
            if (c == '"' && i + 1 < text.size() && text[i + 1] == '"') {
                field.push_back('"');
                ++i;
            } else if (c == '"') {
                quoted = false;
            } else {
                field.push_back(c);
            }
            continue;
        }
        if (c == '"') {
            quoted = true;
            any = true;
        } else if (c == ',') {
            row.push_back(field);
            field.clear();
            any = true;
        } else if (c == '\r' || c == '\n') {
            // CR LF counts as one line end, not two.
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
                ++i;
            if (any || !field.empty()) {
                row.push_back(field);
                rows.push_back(row);
            }
            row.clear();
            field.clear();
            any = false;
        } else {
            field.push_back(c);
            any = true;
        }
    }
    // A last line with no line end still makes a row.
    if (any || !field.empty()) {
        row.push_back(field);
        rows.push_back(row);
    }
    return rows;
}

std::string Read(const std::string& path)
{
    // Binary, so CR bytes reach ParseCsv as written and the CR LF case can be seen.
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Only the space character is collapsed; tabs and newlines stay. "a   b" becomes "a b".
std::string Squeezed(const std::string& text)
{
    std::string out;
    for (const char c : text)
        if (c != ' ' || out.empty() || out.back() != ' ')
            out.push_back(c);
    return out;
}

size_t Occurrences(const std::string& text, const std::string& part)
{
    size_t count = 0;
    // The search resumes after the whole match, so "aa" stands twice in "aaaa", not three times.
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size()))
        ++count;
    return count;
}

std::vector<std::string> BadActionCsvReasons(const testsupport::ScratchFolder& folder, const std::string& doc)
{
    std::string output;
    const int status = testsupport::runBatch(folder,
                                             "--command ReportBadActionsCmd --set Lnk:GetUseCsvOutput:bool=true "
                                             "--set ReportFile:string=bad.csv " +
                                                 testsupport::shellQuoted(doc),
                                             output);
    // A failed status is reported without stopping, and whatever bad.csv then holds is still read.
    EXPECT_EQ(status, 0) << output;
    std::vector<std::string> reasons;
    // Only six-field rows whose first field equals `doc` exactly count; other files' rows and any
    // row of another shape are skipped, and the reason is the sixth field.
    for (const auto& row : ParseCsv(Read(folder.file("bad.csv"))))
        if (row.size() == 6 && row[0] == doc)
            reasons.push_back(row[5]);
    return reasons;
}

} // namespace reporttest
