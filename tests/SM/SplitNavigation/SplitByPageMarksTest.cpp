// Split by page marks: outputs begin at the marked pages, take their names
// and information from the marks, lose the marks, keep their navigation,
// and never land outside the folder a mark's name could point out of.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "NavigationTestSupport.h"
#include "PdfFixtures.h"
#include "SM/Engine/Split/CSplitEnginePageMarks.h"
#include "SM/Engine/Split/SplitParams.h"
#include "host/view_alerts.h"

using namespace navtest;

namespace {

class SplitByPageMarks : public SplitFolderTest {
protected:
    CSplitEngine::Outcome Split(bool fullPath = false)
    {
        auto params = Params(SplitParams::kMethodPageMarks, OutFolder());
        params->putInteger(SplitParams::kOutputFilenameOptions, SplitParams::kNameNothing);
        params->putBoolean(SplitParams::kPageMarkContainsFullPath, fullPath);
        return RunSplit(source, *params);
    }
    // A source of `pages` pages with a mark of each name on its page
    // (0-based).
    void Marked(int pages, const std::vector<std::pair<int, std::string>>& marks)
    {
        testsupport::PdfBuilder().pages(pages).write(source);
        EditPdf(source, [&](QPDF& pdf) {
            for (const auto& [page, name] : marks)
                AddPageMark(pdf, page, name);
        });
    }
};

TEST_F(SplitByPageMarks, EachMarkStartsAFileNamedAndDescribedByIt)
{
    testsupport::PdfBuilder().pages(10).thread("Story", {1, 2, 5, 8}).write(source);
    EditPdf(source, [](QPDF& pdf) {
        AddPageMark(pdf, 0, "a.pdf", "Über alles", "First part", "Ann", "one, two");
        AddPageMark(pdf, 3, "b.pdf", "Second", "", "Bob", "");
        AddPageMark(pdf, 7, "c", "Third", "Last part", "Cy", "three");
        // An incomplete mark (no file name) starts nothing and is removed.
        AddAnnotation(pdf, 5, "<< /Type /Annot /Subtype /QMPX:ASM /Rect [0 0 10 10] >>");
        AddLink(pdf, 1, "/A << /S /GoTo /D [{page 2} /XYZ 72 700 null] >>");
        AddLink(pdf, 1, "/A << /S /GoTo /D [{page 5} /Fit] >>");
        AddLink(pdf, 4, "/A << /S /Named /N /PrevPage >>");
        pdf.getTrailer().replaceKey("/Info", pdf.makeIndirectObject(Parse(pdf, "<< /Title (Source) /Creator (me) >>")));
    });
    ASSERT_EQ(Split(), CSplitEngine::Outcome::Done);
    EXPECT_EQ(Files(), (std::vector<std::string>{"work/out/a.pdf", "work/out/b.pdf", "work/out/c.pdf"}));
    EXPECT_EQ(testsupport::pdfText(Out("a.pdf")), "Page1 Page2 Page3");
    EXPECT_EQ(testsupport::pdfText(Out("b.pdf")), "Page4 Page5 Page6 Page7");
    EXPECT_EQ(testsupport::pdfText(Out("c.pdf")), "Page8 Page9 Page10");

    Outputs outputs;
    struct Info {
        const char* file;
        std::vector<std::string> values;  // Title, Subject, Author, Keywords
    };
    for (const Info& expected : {Info{"a.pdf", {"Über alles", "First part", "Ann", "one, two"}},
                                 Info{"b.pdf", {"Second", "", "Bob", ""}},
                                 Info{"c.pdf", {"Third", "Last part", "Cy", "three"}}}) {
        SCOPED_TRACE(expected.file);
        QPDF& output = outputs.Open(Out(expected.file));
        Handle info = output.getTrailer().getKey("/Info");
        std::vector<std::string> values;
        for (const char* key : {"/Title", "/Subject", "/Author", "/Keywords"})
            values.push_back(info.getKey(key).getUTF8Value());
        EXPECT_EQ(values, expected.values);
        EXPECT_EQ(info.getKey("/Creator").getUTF8Value(), "me");
        for (int page = 0; page < testsupport::pdfInfoPages(Out(expected.file)); ++page)
            for (Handle annot : outputs.Annotations(Out(expected.file), page))
                EXPECT_NE(annot.getKey("/Subtype").getName(), "/QMPX:ASM") << page;
        EXPECT_TRUE(testsupport::qpdfCheck(Out(expected.file)));
    }

    // Within one output a link stays a go-to to the output's own page, with
    // its fit as written; into the next output it names that file.
    Handle local = outputs.Annotations(Out("a.pdf"), 1).at(0).getKey("/A");
    EXPECT_EQ(local.getKey("/S").getName(), "/GoTo");
    EXPECT_EQ(local.getKey("/D").getArrayItem(0).getObjGen(), PageObject(outputs.Open(Out("a.pdf")), 2).getObjGen());
    EXPECT_EQ(local.getKey("/D").getArrayItem(2).getIntValue(), 72);
    EXPECT_TRUE(local.getKey("/D").getArrayItem(4).isNull());
    Handle remote = outputs.Annotations(Out("a.pdf"), 1).at(1);
    EXPECT_EQ(remote.getKey("/A").getKey("/F").getUTF8Value(), "b.pdf");
    EXPECT_EQ(outputs.TextAt(outputs.Follow(Out("a.pdf"), remote)), "Page6");
    EXPECT_EQ(outputs.TextAt(outputs.Follow(Out("b.pdf"), outputs.Annotations(Out("b.pdf"), 1).at(0))), "Page4");

    // The thread's beads make one thread in each output.
    const std::vector<std::pair<const char*, int>> beads = {{"a.pdf", 2}, {"b.pdf", 1}, {"c.pdf", 1}};
    for (const auto& [file, count] : beads) {
        Handle threads = outputs.Open(Out(file)).getRoot().getKey("/Threads");
        ASSERT_EQ(threads.getArrayNItems(), 1) << file;
        int found = 1;
        Handle first = threads.getArrayItem(0).getKey("/F");
        for (Handle bead = first.getKey("/N"); bead.getObjGen() != first.getObjGen() && found < 10; bead = bead.getKey("/N"))
            ++found;
        EXPECT_EQ(found, count) << file;
    }
}

TEST_F(SplitByPageMarks, PagesBeforeTheFirstMarkGoNowhere)
{
    Marked(10, {{2, "first.pdf"}, {5, "second.pdf"}});
    ASSERT_EQ(Split(), CSplitEngine::Outcome::Done);
    EXPECT_EQ(Files(), (std::vector<std::string>{"work/out/first.pdf", "work/out/second.pdf"}));
    EXPECT_EQ(testsupport::pdfText(Out("first.pdf")), "Page3 Page4 Page5");
    EXPECT_EQ(testsupport::pdfText(Out("second.pdf")), "Page6 Page7 Page8 Page9 Page10");

    // Of two marks on a page the first counts; a mark on the last page
    // alone makes a file of that page.
    ClearOutputs();
    Marked(4, {{3, "end.pdf"}, {3, "ignored.pdf"}});
    ASSERT_EQ(Split(), CSplitEngine::Outcome::Done);
    EXPECT_EQ(Files(), std::vector<std::string>{"work/out/end.pdf"});
    EXPECT_EQ(testsupport::pdfText(Out("end.pdf")), "Page4");
}

TEST_F(SplitByPageMarks, ADocumentWithoutMarksIsToldSo)
{
    Marked(3, {});
    EXPECT_EQ(Split(), CSplitEngine::Outcome::Failed);
    EXPECT_EQ(LastAlert(), "Document has no page marks, so you cannot split by page marks.");
    EXPECT_TRUE(Files().empty());
}

TEST_F(SplitByPageMarks, ANameFromAMarkStaysInTheDestinationFolder)
{
    // Folders in a relative name are not followed: only its last part
    // names the file, inside the destination folder. A backslash is part
    // of the name, no folder separator.
    Marked(4, {{0, "../../evil.pdf"}, {1, "sub/dir\\x.pdf"}, {2, "/etc/passwd"}, {3, "a:b.pdf"}});
    ASSERT_EQ(Split(), CSplitEngine::Outcome::Done);
    EXPECT_EQ(Files(), (std::vector<std::string>{"work/out/a_b.pdf", "work/out/dir_x.pdf", "work/out/evil.pdf",
                                                 "work/out/passwd.pdf"}));

    // A name that leaves no file name refuses the split before anything is
    // written.
    for (const std::string& name : {std::string(".."), std::string("dir/"), std::string("")}) {
        SCOPED_TRACE(name);
        ClearOutputs();
        Marked(3, {{0, "good.pdf"}, {1, name}});
        EXPECT_EQ(Split(), CSplitEngine::Outcome::Failed);
        EXPECT_TRUE(Files().empty());
        EXPECT_EQ(LastAlert(),
                  "The page mark on page 2 names \"" + name + "\", which is not a file name in the destination folder.");
    }
}

TEST_F(SplitByPageMarks, FullPathsMustBeAbsolute)
{
    const std::string elsewhere = folder.file("elsewhere");
    std::filesystem::create_directories(elsewhere);
    Marked(2, {{0, elsewhere + "/part1.pdf"}, {1, "part2.pdf"}});
    EXPECT_EQ(Split(true), CSplitEngine::Outcome::Failed);
    EXPECT_TRUE(Files().empty());
    EXPECT_EQ(LastAlert(), "The page mark on page 2 names \"part2.pdf\", which is not a full path of a file.");

    Marked(2, {{0, elsewhere + "/part1.pdf"}, {1, elsewhere + "/part2.PDF"}});
    ASSERT_EQ(Split(true), CSplitEngine::Outcome::Done);
    EXPECT_EQ(Files(), (std::vector<std::string>{"elsewhere/part1.pdf", "elsewhere/part2.pdf"}));
}

TEST_F(SplitByPageMarks, ANameLongerThanAFileNameMayBeIsCutByWholeCharacters)
{
    // 360 bytes: letters with accents, then conjuncts (क्ष, nine bytes).
    std::string stem;
    for (int i = 0; i < 60; ++i)
        stem += "e\xCC\x81";
    for (int i = 0; i < 20; ++i)
        stem += "\xE0\xA4\x95\xE0\xA5\x8D\xE0\xA4\xB7";
    ASSERT_EQ(stem.size(), 360u);
    Marked(3, {{0, stem + ".pdf"}, {2, "short.pdf"}});
    ASSERT_EQ(Split(), CSplitEngine::Outcome::Done);
    const std::vector<std::string> files = Files();
    ASSERT_EQ(files.size(), 2u);
    EXPECT_EQ(files[1], "work/out/short.pdf");
    const std::string name = files[0].substr(std::string("work/out/").size());
    EXPECT_LE(name.size(), 255u);
    ASSERT_GT(name.size(), 4u);
    const std::string kept = name.substr(0, name.size() - 4);
    EXPECT_EQ(name.substr(kept.size()), ".pdf");
    // 60 accented letters (180 bytes) and then whole conjuncts only.
    EXPECT_EQ(stem.rfind(kept, 0), 0u);
    EXPECT_EQ((kept.size() - 180) % 9, 0u) << kept;
    EXPECT_GT(kept.size(), 240u);
    EXPECT_EQ(testsupport::pdfText(Out(name)), "Page1 Page2");
    // The user is told the name the output got.
    const auto told = std::find_if(host::recordedAlerts().begin(), host::recordedAlerts().end(), [&](const auto& alert) {
        return alert.request.message.find("longer than a file name may be") != std::string::npos;
    });
    EXPECT_NE(told, host::recordedAlerts().end());
}

TEST(PageMarkNames, RelativeAndFullPaths)
{
    struct Case {
        std::string name;
        bool fullPath;
        std::string path;  // empty: refused
    };
    const std::vector<Case> cases = {
        {"part1.pdf", false, "/out/part1.pdf"},
        {"../../part1.pdf", false, "/out/part1.pdf"},
        // A backslash is part of the name, not a folder separator.
        {"a/b\\c.pdf", false, "/out/b_c.pdf"},
        {"x\\y.pdf", false, "/out/x_y.pdf"},
        {"/Volumes/Out/x\\y.pdf", true, "/Volumes/Out/x_y.pdf"},
        {"tab\there", false, "/out/tab_here"},
        {"..", false, ""},
        {".", false, ""},
        {"/Volumes/Out/part1.pdf", true, "/Volumes/Out/part1.pdf"},
        {"/Volumes/../part1.pdf", true, ""},
        {"Out/part1.pdf", true, ""},
        {"/Volumes/Out/", true, ""},
    };
    for (const Case& test : cases) {
        std::string path = "unchanged";
        const bool made = CSplitEnginePageMarks::PathFromMarkName(test.name, test.fullPath, "/out/", path);
        EXPECT_EQ(made, !test.path.empty()) << test.name;
        EXPECT_EQ(path, made ? test.path : "unchanged") << test.name;
    }
}

} // namespace
