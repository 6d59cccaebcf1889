// Page files written straight from a document's objects: the pages in the
// order given, their annotations their own, what they must not carry left
// out, and never a file written over or left half written.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <qpdf/QPDF.hh>

#include "BoundedRun.h"
#include "PdfContent.h"
#include "PdfFixtures.h"
#include "TestPaths.h"
#include "host/annotations.h"
#include "host/forms.h"
#include "host/name_trees.h"
#include "host/page_files.h"
#include "host/text.h"
#include "pd_test_helpers.h"

using namespace host;
using pdtest::codeOf;
using pdtest::contentsOf;
namespace fs = std::filesystem;

namespace {

class PdPageFile : public ::testing::Test {
protected:
    testsupport::ScratchFolder folder;
    std::string file(const std::string& name) { return folder.file(name); }
};

TEST_F(PdPageFile, PagesInTheOrderGivenWithTheirOwnAnnotationsAndInformation)
{
    PDDoc source = openDocumentFromMemory(
        testsupport::PdfBuilder().pages(4).linkToDest(0, 2).linkToDest(2, 0).linkToDest(3, 1).bytes(), "source");
    PageFileOptions options;
    options.info = {{"Title", utf8ToPdfText("first")}, {"Author", "A"}, {"Title", utf8ToPdfText("Titre \xc3\xa9")}};
    options.leaveOutAnnotSubtypes = {"Square"};
    ASSERT_EQ(writePageFile(source, {2, 0, 2, 3}, ASPathName(file("pages.pdf")), options), PageFileResult::Written);
    std::string report;
    EXPECT_TRUE(testsupport::qpdfCheck(file("pages.pdf"), &report)) << report;

    PDDoc written = openDocument(ASPathName(file("pages.pdf")));
    EXPECT_EQ(pdtest::labelsOf(written), (std::vector<std::string>{"Page3", "Page1", "Page3", "Page4"}));
    EXPECT_EQ(infoText(written, "Title"), "Titre \xc3\xa9");
    EXPECT_EQ(infoText(written, "Author"), "A");
    // Where each page's link leads in the file: a page given twice is its
    // last copy; a page left out is nowhere.
    const std::vector<int> targets{1, 2, 1, -1};
    for (int index = 0; index < 4; ++index) {
        SCOPED_TRACE(index);
        const PDPage page = acquirePage(written, index);
        ASSERT_EQ(annotCount(page), 1);
        const CosObj link = annotAt(page, 0).cosObj();
        // Each page its own copy, its /P that page.
        EXPECT_EQ(cosDictGet(link, "P"), page.dict());
        EXPECT_NE(link, annotAt(acquirePage(written, (index + 1) % 4), 0).cosObj());
        const CosObj target = cosArrayGet(cosDictGet(link, "Dest"), 0);
        if (targets[static_cast<size_t>(index)] < 0)
            EXPECT_EQ(cosType(target), CosType::Null);
        else
            EXPECT_EQ(target, acquirePage(written, targets[static_cast<size_t>(index)]).dict());
    }
    // The page given twice has two copies of its link.
    EXPECT_NE(annotAt(acquirePage(written, 0), 0).cosObj(), annotAt(acquirePage(written, 2), 0).cosObj());
    closeDocument(written);

    // Annotations of a subtype left out are not in the file.
    options.leaveOutAnnotSubtypes = {"Link"};
    ASSERT_EQ(writePageFile(source, {0}, ASPathName(file("bare.pdf")), options), PageFileResult::Written);
    EXPECT_EQ(testsupport::storedAnnotations(file("bare.pdf"), "Link"), 0);
    closeDocument(source);
}

TEST_F(PdPageFile, NothingIsWrittenOverOrLeftBehind)
{
    PDDoc source = openDocumentFromMemory(testsupport::PdfBuilder().pages(2).bytes(), "source");
    std::ofstream(file("taken.pdf")) << "kept";
    EXPECT_EQ(writePageFile(source, {0}, ASPathName(file("taken.pdf"))), PageFileResult::NameTaken);
    EXPECT_EQ(contentsOf(file("taken.pdf")), "kept");
    EXPECT_EQ(codeOf([&] { writePageFile(source, {0, 2}, ASPathName(file("range.pdf"))); }), errors::PDPageRange);
    EXPECT_EQ(codeOf([&] { writePageFile(source, {0}, ASPathName(file("missing/out.pdf"))); }), errors::PDDocSave);
    EXPECT_EQ(folder.entryNames(), std::vector<std::string>{"taken.pdf"});
    closeDocument(source);
}

TEST_F(PdPageFile, WhatNeedsADocumentIsLeftToTheCaller)
{
    struct Case {
        const char* what;
        testsupport::PdfBuilder builder;
    };
    std::vector<Case> cases;
    cases.push_back({"a widget", testsupport::PdfBuilder().pages(1).textField("name", 0)});
    cases.push_back({"a bead", testsupport::PdfBuilder().pages(1).thread("story", {0})});
    cases.push_back({"encryption", testsupport::PdfBuilder().pages(1).encryptWithoutModify("", "owner")});
    for (Case& test : cases) {
        PDDoc source = openDocumentFromMemory(test.builder.bytes(), "source");
        EXPECT_EQ(writePageFile(source, {0}, ASPathName(file("out.pdf"))), PageFileResult::NotDirect) << test.what;
        EXPECT_TRUE(folder.entryNames().empty()) << test.what;
        closeDocument(source);
    }
}

TEST_F(PdPageFile, SeveralSourcesInTurnHoldWhatInsertingTheirPagesHolds)
{
    // Bookmarks (one leading to a page not given, one by action, a child),
    // named destinations in the tree and in /Dests whose names the second
    // source takes again, links to them, inherited boxes and rotation, a
    // page given twice.
    testsupport::PdfBuilder()
        .pages(4)
        .bookmark("A1", 0)
        .bookmark("A2", 2)
        .bookmark("A2a", 3, 1)
        .bookmark("A3", 1, 0, true)
        .bookmark("A3a", 3, 1, true)
        .namedDestination("intro", 0)
        .namedDestination("old", 3, true)
        .linkToNamed(0, "intro")
        .linkToDest(2, 3)
        .linkToDest(3, 1)
        .info("Title", "first")
        .write(file("a.pdf"));
    testsupport::PdfBuilder()
        .rootMediaBox(400, 500)
        .rootRotation(90)
        .inheritedResources()
        .inheritingPage()
        .inheritingPage()
        .page(300, 300)
        .bookmark("B1", 0)
        .bookmark("B2", 1)
        .namedDestination("intro", 1)
        .namedDestination("old", 0, true)
        .linkToNamed(2, "intro")
        .linkToNamed(0, "old")
        .write(file("b.pdf"));
    const std::vector<int> pagesOfA{0, 2, 3};
    const std::vector<int> pagesOfB{2, 1, 2, 0};
    const std::vector<std::pair<std::string, std::string>> info{{"Title", "merged"}};

    PDDoc general = createDocument();
    for (const auto& [name, pages] : {std::pair{"a.pdf", pagesOfA}, std::pair{"b.pdf", pagesOfB}}) {
        PDDoc source = openDocument(ASPathName(file(name)));
        insertPageList(general, AfterLastPage, source, pages,
                       insertflags::Bookmarks | insertflags::OnlyBookmarksOfInsertedPages |
                           insertflags::NamedDestinations);
        closeDocument(source);
    }
    setInfoEntry(general, "Title", "merged");
    saveDocument(general, ASPathName(file("general.pdf")), saveflags::Full);
    closeDocument(general);

    {
        PageFileWriter writer{ASPathName(file("direct.pdf"))};
        PageFileWriter::SourceOptions options;
        options.sourceBookmarks = true;
        options.namedDestinations = true;
        for (const auto& [name, pages] : {std::pair{"a.pdf", pagesOfA}, std::pair{"b.pdf", pagesOfB}}) {
            // Each source is closed once its pages are in.
            PDDoc source = openDocument(ASPathName(file(name)));
            ASSERT_EQ(writer.addPages(source, pages, options), PageFileResult::Written);
            closeDocument(source);
        }
        EXPECT_EQ(writer.pageCount(), 7);
        ASSERT_EQ(writer.finish(info), PageFileResult::Written);
    }
    std::string report;
    EXPECT_TRUE(testsupport::qpdfCheck(file("direct.pdf"), &report)) << report;
    const std::string content = testsupport::pdfContent(file("direct.pdf"));
    EXPECT_EQ(content, testsupport::pdfContent(file("general.pdf")));
    // The second source's names were taken: its own follow, and its links
    // with them.
    EXPECT_NE(content.find("(intro_2) [ page 4"), std::string::npos) << content;
    EXPECT_NE(content.find("/old_2"), std::string::npos) << content;
    EXPECT_NE(content.find("(intro_2)"), content.rfind("(intro_2)")) << content;
    EXPECT_EQ(folder.entryNames(), (std::vector<std::string>{"a.pdf", "b.pdf", "direct.pdf", "general.pdf"}));
}

TEST_F(PdPageFile, LatexFilesInTurnHoldWhatInsertingTheirPagesHolds)
{
    // Shared fonts, links between pages, named destinations both files
    // have, bookmarks whose titles are objects of their own.
    const std::vector<std::pair<std::string, std::vector<int>>> sources{
        {testsupport::dblatexManual(), {0, 5, 6, 7, 140}},
        {testsupport::latexManual(), {18, 2, 3, 2}},
        {testsupport::dblatexManual(), {1, 2, 3}},
    };
    PDDoc general = createDocument();
    PageFileWriter writer{ASPathName(file("direct.pdf"))};
    PageFileWriter::SourceOptions options;
    options.sourceBookmarks = true;
    options.namedDestinations = true;
    for (const auto& [path, pages] : sources) {
        PDDoc source = openDocument(ASPathName(path));
        insertPageList(general, AfterLastPage, source, pages,
                       insertflags::Bookmarks | insertflags::OnlyBookmarksOfInsertedPages |
                           insertflags::NamedDestinations);
        ASSERT_EQ(writer.addPages(source, pages, options), PageFileResult::Written);
        closeDocument(source);
    }
    saveDocument(general, ASPathName(file("general.pdf")), saveflags::Full);
    closeDocument(general);
    ASSERT_EQ(writer.finish(), PageFileResult::Written);
    std::string report;
    EXPECT_TRUE(testsupport::qpdfCheck(file("direct.pdf"), &report)) << report;
    EXPECT_EQ(testsupport::pdfContent(file("direct.pdf")), testsupport::pdfContent(file("general.pdf")));
}

// The font programs a file holds and its links, each with the page its /P
// names.
struct FontsAndLinks {
    int fontPrograms = 0;
    int links = 0;
    int linksOnTheirPage = 0;
};

FontsAndLinks fontsAndLinksOf(const std::string& path)
{
    QPDF pdf;
    pdf.processFile(path.c_str());
    FontsAndLinks found;
    found.fontPrograms = testsupport::embeddedFontPrograms(path);
    std::set<QPDFObjGen> links;
    for (QPDFObjectHandle page : pdf.getAllPages())
        for (QPDFObjectHandle annot : page.getKey("/Annots").isArray() ? page.getKey("/Annots").aitems()
                                                                       : QPDFObjectHandle::newArray().aitems())
            if (annot.getKey("/Subtype").isNameAndEquals("/Link") && links.insert(annot.getObjGen()).second) {
                ++found.links;
                found.linksOnTheirPage += annot.getKey("/P").getObjGen() == page.getObjGen();
            }
    return found;
}

// Copies of one document's pages, each from a document of its own as a
// merge makes them, written one after another: with shareParts the fonts
// they all reach are written once and a copy adds little more than its
// pages; the links stay each page's own, and every page reads as before.
TEST_F(PdPageFile, CopiesOfOneDocumentShareTheirFontsAndKeepTheirLinks)
{
    const std::vector<int> pages{0, 5, 6};
    const auto write = [&](const std::string& name, int copies, bool share) {
        PageFileWriter writer{ASPathName(file(name))};
        PageFileWriter::SourceOptions options;
        options.shareParts = share;
        const PDDoc source = openDocument(ASPathName(testsupport::dblatexManual()));
        for (int copy = 0; copy < copies; ++copy) {
            PDDoc record = createDocument();
            insertPageList(record, AfterLastPage, source, pages, 0);
            EXPECT_EQ(writer.addPages(record, {0, 1, 2}, options), PageFileResult::Written);
            closeDocument(record);
        }
        closeDocument(source);
        EXPECT_EQ(writer.finish(), PageFileResult::Written);
        return static_cast<double>(fs::file_size(file(name)));
    };
    const double one = write("one.pdf", 1, true);
    const double shared = write("shared.pdf", 6, true);
    const double own = write("own.pdf", 6, false);
    for (const char* name : {"shared.pdf", "own.pdf"}) {
        std::string report;
        EXPECT_TRUE(testsupport::qpdfCheck(file(name), &report)) << name << "\n" << report;
    }
    const FontsAndLinks single = fontsAndLinksOf(file("one.pdf"));
    const FontsAndLinks sharing = fontsAndLinksOf(file("shared.pdf"));
    ASSERT_GT(single.fontPrograms, 2);
    ASSERT_GT(single.links, 0);
    EXPECT_EQ(sharing.fontPrograms, single.fontPrograms);
    EXPECT_EQ(fontsAndLinksOf(file("own.pdf")).fontPrograms, 6 * single.fontPrograms);
    EXPECT_EQ(sharing.links, 6 * single.links);
    EXPECT_EQ(sharing.linksOnTheirPage, sharing.links);
    // What a copy adds: a small part of what it adds written on its own.
    EXPECT_LT((shared - one) / 5, (own - one) / 5 / 5) << one << " " << shared << " " << own;
    const std::string text = testsupport::pdfText(file("one.pdf"));
    ASSERT_FALSE(text.empty());
    for (int copy = 0; copy < 6; ++copy)
        EXPECT_EQ(testsupport::pdfText(file("shared.pdf"), 3 * copy + 1, 3 * copy + 3), text) << copy;
}

TEST_F(PdPageFile, AFileNotFinishedIsNotLeftBehind)
{
    PDDoc source = openDocumentFromMemory(testsupport::PdfBuilder().pages(2).bytes(), "source");
    {
        PageFileWriter writer{ASPathName(file("out.pdf"))};
        ASSERT_EQ(writer.addPages(source, {0, 1}, {}), PageFileResult::Written);
        EXPECT_EQ(codeOf([&] { writer.addPages(source, {2}, {}); }), errors::PDPageRange);
    }
    EXPECT_TRUE(folder.entryNames().empty());
    // A name taken meanwhile is never replaced.
    {
        PageFileWriter writer{ASPathName(file("out.pdf"))};
        ASSERT_EQ(writer.addPages(source, {1}, {}), PageFileResult::Written);
        std::ofstream(file("out.pdf")) << "kept";
        EXPECT_EQ(writer.finish(), PageFileResult::NameTaken);
    }
    EXPECT_EQ(contentsOf(file("out.pdf")), "kept");
    EXPECT_EQ(folder.entryNames(), std::vector<std::string>{"out.pdf"});
    closeDocument(source);
}

// Each terminal field of the document: "full name=value @pages of its
// widgets", in the form's order.
std::vector<std::string> formSummary(const PDDoc& doc)
{
    std::vector<std::string> fields;
    for (const PDField& field : formFields(doc)) {
        std::string line = fieldFullName(field) + "=" + fieldValueText(field) + " @";
        for (const PDAnnot& widget : fieldWidgets(field))
            for (int page = 0; page < pageCount(doc); ++page)
                if (cosDictGet(widget.cosObj(), "P") == acquirePage(doc, page).dict())
                    line += std::to_string(page);
        fields.push_back(line);
    }
    return fields;
}

// Widgets with their fields, source after source, hold what inserting the
// pages holds: a field's widgets on pages not given stay behind, a field
// with widgets on two pages given keeps both, parents come along; the
// form names the fields of every source, and the document-level scripts
// come once by name.
TEST_F(PdPageFile, WidgetsComeWithTheirFieldsIntoOneForm)
{
    testsupport::PdfBuilder()
        .pages(3)
        .textField("person.name", 0, "Ann")
        .textField("person.name", 1)
        .textField("person.city", 2, "Graz")
        .textField("note", 1, "first")
        .write(file("a.pdf"));
    testsupport::PdfBuilder().pages(2).textField("total", 0, "12").textField("other", 1).write(file("b.pdf"));
    const std::vector<std::pair<std::string, std::vector<int>>> sources{{"a.pdf", {0, 1}}, {"b.pdf", {0}}};
    const auto addScript = [](const PDDoc& doc, const std::string& name, const std::string& script) {
        const CosDoc cos = cosDocOf(doc);
        CosObj action = cosNewDict(cos, true);
        cosDictPut(action, "S", cosNewName(cos, false, atomFromString("JavaScript")));
        cosDictPut(action, "JS", cosNewString(cos, false, script));
        nameTreePut(documentNameTree(doc, atomFromString("JavaScript")), name, action);
    };

    PDDoc general = createDocument();
    {
        PageFileWriter writer{ASPathName(file("direct.pdf"))};
        PageFileWriter::SourceOptions options;
        options.formFields = true;
        options.documentScripts = true;
        for (const auto& [name, pages] : sources) {
            PDDoc source = openDocument(ASPathName(file(name)));
            addScript(source, "shared", "var from = '" + name + "';");
            if (name == "b.pdf")
                addScript(source, "own", "var b = 1;");
            insertPageList(general, AfterLastPage, source, pages, insertflags::All);
            ASSERT_EQ(writer.addPages(source, pages, options), PageFileResult::Written) << name;
            closeDocument(source);
        }
        ASSERT_EQ(writer.finish(), PageFileResult::Written);
    }
    saveDocument(general, ASPathName(file("general.pdf")), saveflags::Full);
    closeDocument(general);
    std::string report;
    EXPECT_TRUE(testsupport::qpdfCheck(file("direct.pdf"), &report)) << report;

    PDDoc direct = openDocument(ASPathName(file("direct.pdf")));
    PDDoc inserted = openDocument(ASPathName(file("general.pdf")));
    const std::vector<std::string> expected{"person.name=Ann @01", "note=first @1", "total=12 @2"};
    EXPECT_EQ(formSummary(direct), expected);
    EXPECT_EQ(formSummary(inserted), expected);
    // Each widget's field, and nothing of the pages left out.
    EXPECT_TRUE(fieldByName(direct, "person.city").isNull());
    EXPECT_EQ(testsupport::storedAnnotations(file("direct.pdf"), "Widget"), 4);
    const PDNameTree scripts = documentNameTree(direct, atomFromString("JavaScript"));
    ASSERT_TRUE(nameTreeIsValid(scripts));
    EXPECT_EQ(cosStringValue(cosDictGet(nameTreeLookup(scripts, "shared"), "JS")), "var from = 'a.pdf';");
    EXPECT_EQ(cosStringValue(cosDictGet(nameTreeLookup(scripts, "own"), "JS")), "var b = 1;");
    closeDocument(inserted);
    closeDocument(direct);
}

// Memory that runs out as the file is begun, once its temporary is made
// (its output buffer of a megabyte cannot be had), fails as memory run out
// and leaves no temporary behind. In a child process whose address space
// is held to what it uses, every free block of a megabyte taken first.
TEST_F(PdPageFile, MemoryRunningOutAsTheFileIsBegunLeavesNothing)
{
    if (testsupport::kAddressSanitized)
        GTEST_SKIP() << "the sanitizer's shadow memory takes no address-space limit";
    enum Ending { Refused = 10, OtherError, NoError };
    const std::string target = file("out.pdf");
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        std::vector<void*> held;
        held.reserve(1 << 14);
        std::ifstream status("/proc/self/status");
        rlim_t used = 0;
        for (std::string line; std::getline(status, line);)
            if (line.rfind("VmSize:", 0) == 0)
                used = std::stoull(line.substr(7)) * 1024;
        const rlimit bound{used + 512 * 1024, used + 512 * 1024};
        if (used == 0 || ::setrlimit(RLIMIT_AS, &bound) != 0)
            ::_exit(OtherError);
        constexpr size_t Megabyte = size_t(1) << 20;
        while (held.size() < held.capacity())
            if (void* block = std::malloc(Megabyte))
                held.push_back(block);
            else
                break;
        int ending = NoError;
        try {
            PageFileWriter writer{ASPathName(target)};
        } catch (const HostError& error) {
            ending = error.code() == errors::OutOfMemory ? Refused : OtherError;
        } catch (...) {
            ending = OtherError;
        }
        ::_exit(ending);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), Refused);
    EXPECT_EQ(folder.entryNames(), std::vector<std::string>{});
}

TEST_F(PdPageFile, ANameTakenMeanwhileGivesWayToTheNextFreeOneWhenAsked)
{
    PDDoc source = openDocumentFromMemory(testsupport::PdfBuilder().pages(2).bytes(), "source");
    std::ofstream(file("out_2.pdf")) << "kept too";
    {
        PageFileWriter writer{ASPathName(file("out.pdf"))};
        ASSERT_EQ(writer.addPages(source, {1}, {}), PageFileResult::Written);
        std::ofstream(file("out.pdf")) << "kept";
        const auto next = [&](int attempt) { return file("out_" + std::to_string(attempt) + ".pdf"); };
        EXPECT_EQ(writer.finish({}, next), PageFileResult::Written);
        EXPECT_EQ(writer.placedPath(), file("out_3.pdf"));
    }
    EXPECT_EQ(contentsOf(file("out.pdf")), "kept");
    EXPECT_EQ(contentsOf(file("out_2.pdf")), "kept too");
    EXPECT_EQ(testsupport::pdfInfoPages(file("out_3.pdf")), 1);
    // Every name offered taken: nothing is left behind.
    {
        PageFileWriter writer{ASPathName(file("out.pdf"))};
        ASSERT_EQ(writer.addPages(source, {0}, {}), PageFileResult::Written);
        const auto next = [&](int attempt) {
            return attempt > 3 ? std::string() : file("out_" + std::to_string(attempt) + ".pdf");
        };
        EXPECT_EQ(writer.finish({}, next), PageFileResult::NameTaken);
    }
    EXPECT_EQ(folder.entryNames(), (std::vector<std::string>{"out.pdf", "out_2.pdf", "out_3.pdf"}));
    closeDocument(source);
}

// A page whose content stream holds no bytes (a blank page as some
// programs write it) is written as it is, its stream empty, beside a page
// with content.
TEST_F(PdPageFile, AnEmptyContentStreamIsWrittenEmpty)
{
    PDDoc source = openDocumentFromMemory(testsupport::PdfBuilder().pages(2).bytes(), "source");
    cosDictPut(acquirePage(source, 0).dict(), "Contents", cosNewStream(cosDocOf(source), "", CosObj()));
    ASSERT_EQ(writePageFile(source, {0, 1}, ASPathName(file("out.pdf"))), PageFileResult::Written);
    std::string report;
    EXPECT_TRUE(testsupport::qpdfCheck(file("out.pdf"), &report)) << report;
    PDDoc written = openDocument(ASPathName(file("out.pdf")));
    const CosObj content = cosDictGet(acquirePage(written, 0).dict(), "Contents");
    ASSERT_EQ(cosType(content), CosType::Stream);
    EXPECT_EQ(cosStreamData(content, CosStreamMode::Decoded), "");
    EXPECT_EQ(pdtest::labelsOf(written), (std::vector<std::string>{"", "Page2"}));
    closeDocument(written);
    closeDocument(source);
}

} // namespace
