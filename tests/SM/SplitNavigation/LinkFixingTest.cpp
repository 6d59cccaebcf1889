// Links, widget actions and additional actions in split outputs: each kind
// of action against a target in the same output, in another output and in
// none, read back from the written files and followed to the page they
// land on.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "NavigationTestSupport.h"
#include "PdfFixtures.h"
#include "SM/Engine/Split/SplitParams.h"

using namespace navtest;

namespace {

struct LinkCase {
    const char* what;
    // 0-based page the link is on, and its action entry in PDF syntax.
    int page;
    std::string entry;
    // The action the output holds: "GoTo", "GoToR", or empty when the
    // source's action must reach the output unchanged.
    std::string subtype;
    // Where following it lands: the output file and that page's text; an
    // empty file when it leads nowhere.
    std::string file;
    std::string text;
};

// Ten numbered pages; "near" names page 5 and "far" page 9.
const std::vector<LinkCase>& Cases()
{
    static const std::vector<LinkCase> cases = {
        {"bare explicit destination, other output", 1, "/Dest [{page 6} /XYZ null null null]", "GoToR", "report_2.pdf",
         "Page7"},
        {"go-to, same output", 1, "/A << /S /GoTo /D [{page 3} /Fit] >>", "GoTo", "report_1.pdf", "Page4"},
        {"go-to by name, other output", 1, "/A << /S /GoTo /D (far) >>", "GoToR", "report_2.pdf", "Page9"},
        {"go-to by name, same output", 1, "/A << /S /GoTo /D (near) >>", "", "report_1.pdf", "Page5"},
        {"bare named destination, other output", 1, "/Dest (far)", "GoToR", "report_2.pdf", "Page9"},
        {"rectangle kept as written", 2, "/A << /S /GoTo /D [{page 7} /FitR 10 20.5 300 400] >>", "GoToR",
         "report_2.pdf", "Page8"},
        {"null zoom kept", 2, "/A << /S /GoTo /D [{page 2} /XYZ 0 792 null] >>", "GoTo", "report_1.pdf", "Page3"},
        {"name that resolves nowhere", 2, "/A << /S /GoTo /D (nowhere) >>", "", "", ""},
        {"web address", 3, "/A << /S /URI /URI (https://example.com/) >>", "", "", ""},
        {"script", 3, "/A << /S /JavaScript /JS (app.alert\\(1\\);) >>", "", "", ""},
        {"launch", 3, "/A << /S /Launch /F (other.pdf) >>", "", "", ""},
        {"go-to-remote", 3, "/A << /S /GoToR /F (other.pdf) /D [0 /Fit] >>", "", "", ""},
        {"next page at an output's end", 4, "/A << /S /Named /N /NextPage >>", "GoToR", "report_2.pdf", "Page6"},
        {"previous page on the first page", 0, "/A << /S /Named /N /PrevPage >>", "", "", ""},
        {"last page from the first output", 0, "/A << /S /Named /N /LastPage >>", "GoToR", "report_2.pdf", "Page10"},
        {"first page from the second output", 7, "/A << /S /Named /N /FirstPage >>", "GoToR", "report_1.pdf", "Page1"},
        {"next page on the last page", 9, "/A << /S /Named /N /NextPage >>", "", "", ""},
        {"previous page, same output", 6, "/A << /S /Named /N /PrevPage >>", "GoTo", "report_2.pdf", "Page6"},
    };
    return cases;
}

class LinkFixing : public SplitFolderTest {
protected:
    void SetUp() override
    {
        SplitFolderTest::SetUp();
        testsupport::PdfBuilder().pages(10).namedDestination("near", 4).namedDestination("far", 8).write(source);
        EditPdf(source, [](QPDF& pdf) {
            for (const LinkCase& link : Cases())
                AddLink(pdf, link.page, link.entry);
        });
    }
    // The output of a source page and its index there, in groups of five.
    std::string OutputOf(int page) const { return Out(page < 5 ? "report_1.pdf" : "report_2.pdf"); }

};

TEST_F(LinkFixing, EachActionLeadsToItsPageInTheOutputThatHoldsIt)
{
    auto params = Params(SplitParams::kMethodPageGroups, OutFolder());
    params->putInteger(SplitParams::kPagesPerFile, 5);
    ASSERT_EQ(RunSplit(source, *params), CSplitEngine::Outcome::Done);

    Outputs outputs;
    std::map<int, int> linksOnPage;
    for (const LinkCase& link : Cases()) {
        SCOPED_TRACE(link.what);
        const int index = linksOnPage[link.page]++;
        const std::string file = OutputOf(link.page);
        ASSERT_TRUE(testsupport::qpdfCheck(file));
        Handle annot = outputs.Annotations(file, link.page % 5).at(static_cast<size_t>(index));
        Handle sourceAnnot = outputs.Annotations(source, link.page).at(static_cast<size_t>(index));
        Handle action = annot.hasKey("/A") ? annot.getKey("/A") : annot.getKey("/Dest");
        if (link.subtype.empty()) {
            Handle sourceAction = sourceAnnot.hasKey("/A") ? sourceAnnot.getKey("/A") : sourceAnnot.getKey("/Dest");
            EXPECT_EQ(action.unparseResolved(), sourceAction.unparseResolved());
        } else {
            ASSERT_TRUE(action.isDictionary()) << action.unparseResolved();
            EXPECT_EQ(action.getKey("/S").getName(), "/" + link.subtype);
            EXPECT_FALSE(annot.hasKey("/Dest"));
        }
        const Landing landing = outputs.Follow(file, annot);
        if (link.file.empty()) {
            EXPECT_TRUE(landing.file.empty() || landing.file == source) << landing.file;
        } else {
            EXPECT_EQ(std::filesystem::path(landing.file).filename(), link.file);
            EXPECT_EQ(outputs.TextAt(landing), link.text);
        }
    }

    // The go-to-remote names the file as written, and the page in it.
    Handle remote = outputs.Annotations(Out("report_1.pdf"), 1).at(0).getKey("/A");
    EXPECT_EQ(remote.getKey("/F").getUTF8Value(), "report_2.pdf");
    EXPECT_EQ(remote.getKey("/D").getArrayItem(0).getIntValue(), 1);
    // Parameters reach the output as written, reals as reals, nulls as nulls.
    Handle rectangle = outputs.Annotations(Out("report_1.pdf"), 2).at(0).getKey("/A").getKey("/D");
    EXPECT_EQ(rectangle.unparse(), "[ 2 /FitR 10 20.5 300 400 ]");
    Handle local = outputs.Annotations(Out("report_1.pdf"), 2).at(1).getKey("/A").getKey("/D");
    EXPECT_EQ(local.getArrayItem(0).getObjGen(), PageObject(outputs.Open(Out("report_1.pdf")), 2).getObjGen());
    EXPECT_TRUE(local.getArrayItem(4).isNull());
    // A stepping action becomes a go-to to the top of its page.
    Handle next = outputs.Annotations(Out("report_1.pdf"), 4).at(0).getKey("/A");
    EXPECT_EQ(next.getKey("/D").unparseResolved(), "[ 0 /XYZ null null null ]");
    EXPECT_FALSE(next.hasKey("/N"));
}

TEST_F(LinkFixing, AnActionSharedByPagesIsFixedForEachPage)
{
    // One "next page" action object behind the links of pages 1 to 3.
    EditPdf(source, [](QPDF& pdf) {
        Handle next = pdf.makeIndirectObject(Parse(pdf, "<< /S /Named /N /NextPage >>"));
        for (int page = 0; page < 3; ++page)
            AddLink(pdf, page, "/A " + std::to_string(next.getObjectID()) + " 0 R");
    });
    auto params = Params(SplitParams::kMethodPageGroups, OutFolder());
    params->putInteger(SplitParams::kPagesPerFile, 5);
    ASSERT_EQ(RunSplit(source, *params), CSplitEngine::Outcome::Done);
    Outputs outputs;
    for (int page = 0; page < 3; ++page) {
        Handle link = outputs.Annotations(Out("report_1.pdf"), page).back();
        EXPECT_EQ(outputs.TextAt(outputs.Follow(Out("report_1.pdf"), link)), "Page" + std::to_string(page + 2)) << page;
    }
}

TEST_F(LinkFixing, WidgetActionsAndTheLeadingTriggersAreFixedTheOthersNot)
{
    EditPdf(source, [](QPDF& pdf) {
        Handle field = AddAnnotation(
            pdf, 1,
            "<< /Type /Annot /Subtype /Widget /FT /Btn /Ff 65536 /T (jump) /Rect [300 300 400 320]"
            " /A << /S /GoTo /D [{page 7} /Fit] >>"
            " /AA << /D << /S /GoTo /D [{page 2} /Fit] >> /K << /S /JavaScript /JS (1;) >>"
            " /Fo << /S /GoTo /D [{page 8} /Fit] >> >> >>");
        pdf.getRoot().replaceKey("/AcroForm", Parse(pdf, "<< /Fields [] >>"));
        pdf.getRoot().getKey("/AcroForm").getKey("/Fields").appendItem(field);
        PageObject(pdf, 0).replaceKey("/AA", Parse(pdf, "<< /O << /S /GoTo /D [{page 8} /Fit] >> >>"));
        PageObject(pdf, 5).replaceKey("/AA", Parse(pdf, "<< /C << /S /GoTo /D [{page 6} /Fit] >> >>"));
    });
    auto params = Params(SplitParams::kMethodPageGroups, OutFolder());
    params->putInteger(SplitParams::kPagesPerFile, 5);
    ASSERT_EQ(RunSplit(source, *params), CSplitEngine::Outcome::Done);

    Outputs outputs;
    const std::string first = Out("report_1.pdf");
    Handle widget;
    for (Handle annot : outputs.Annotations(first, 1))
        if (annot.getKey("/Subtype").getName() == "/Widget")
            widget = annot;
    ASSERT_TRUE(widget.isDictionary());
    EXPECT_EQ(outputs.TextAt(outputs.Follow(first, widget)), "Page8");
    EXPECT_EQ(widget.getKey("/A").getKey("/S").getName(), "/GoToR");
    Handle triggers = widget.getKey("/AA");
    EXPECT_EQ(outputs.TextAt(outputs.Follow(first, triggers.getKey("/D"))), "Page3");
    EXPECT_EQ(triggers.getKey("/K").getKey("/JS").getUTF8Value(), "1;");
    // A focus trigger is no page-leading key: kept as the host copied it.
    EXPECT_EQ(triggers.getKey("/Fo").getKey("/S").getName(), "/GoTo");

    Handle opening = PageObject(outputs.Open(first), 0).getKey("/AA").getKey("/O");
    EXPECT_EQ(opening.getKey("/F").getUTF8Value(), "report_2.pdf");
    EXPECT_EQ(outputs.TextAt(outputs.Follow(first, opening)), "Page9");
    Handle closing = PageObject(outputs.Open(Out("report_2.pdf")), 0).getKey("/AA").getKey("/C");
    EXPECT_EQ(outputs.TextAt(outputs.Follow(Out("report_2.pdf"), closing)), "Page7");
    EXPECT_EQ(closing.getKey("/S").getName(), "/GoTo");
}

TEST_F(LinkFixing, LinksNameTheFilesAsTheyAreWritten)
{
    // report_2.pdf is taken: the second output is written as
    // report_2(2).pdf, and links into it say so.
    std::ofstream(Out("report_2.pdf")) << "not mine";
    auto params = Params(SplitParams::kMethodPageGroups, OutFolder());
    params->putInteger(SplitParams::kPagesPerFile, 5);
    ASSERT_EQ(RunSplit(source, *params), CSplitEngine::Outcome::Done);
    Outputs outputs;
    Handle remote = outputs.Annotations(Out("report_1.pdf"), 1).at(0);
    EXPECT_EQ(remote.getKey("/A").getKey("/F").getUTF8Value(), "report_2(2).pdf");
    EXPECT_EQ(outputs.TextAt(outputs.Follow(Out("report_1.pdf"), remote)), "Page7");
    std::ifstream untouched(Out("report_2.pdf"));
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(untouched), {}), "not mine");
}

TEST_F(LinkFixing, WithNavigationOffOutputsKeepTheCopiedActionsAndTheSourceIsUntouched)
{
    std::ifstream before(source, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(before)), {});
    const auto written = std::filesystem::last_write_time(source);
    auto params = Params(SplitParams::kMethodPageGroups, OutFolder());
    params->putInteger(SplitParams::kPagesPerFile, 5);
    params->putBoolean(SplitParams::kUpdateNavigationalElements, false);
    ASSERT_EQ(RunSplit(source, *params), CSplitEngine::Outcome::Done);

    Outputs outputs;
    // As the host copied them: a page of the same output is its copy, one of
    // another output is gone (null), names and named actions stay.
    std::vector<Handle> links = outputs.Annotations(Out("report_1.pdf"), 1);
    EXPECT_TRUE(links.at(0).getKey("/Dest").getArrayItem(0).isNull());
    EXPECT_EQ(outputs.TextAt(outputs.Follow(Out("report_1.pdf"), links.at(1))), "Page4");
    EXPECT_EQ(links.at(2).getKey("/A").getKey("/D").getUTF8Value(), "far");
    EXPECT_EQ(outputs.Annotations(Out("report_1.pdf"), 4).at(0).getKey("/A").getKey("/N").getName(), "/NextPage");
    EXPECT_FALSE(outputs.Open(Out("report_1.pdf")).getRoot().hasKey("/Names"));

    std::ifstream after(source, std::ios::binary);
    EXPECT_EQ(std::string((std::istreambuf_iterator<char>(after)), {}), bytes);
    EXPECT_EQ(std::filesystem::last_write_time(source), written);
}

TEST_F(LinkFixing, APageNamedTwiceKeepsItsLinksLocalInEachOutput)
{
    // Page 2 in both outputs, page 4 only in the second: from the first,
    // the link to page 4 goes to the second output; there it stays local.
    auto params = Params(SplitParams::kMethodPageRange, OutFolder());
    params->putString(SplitParams::kPageRange, "1-3;2,4;");
    ASSERT_EQ(RunSplit(source, *params), CSplitEngine::Outcome::Done);
    Outputs outputs;
    Handle fromFirst = outputs.Annotations(Out("report_1.pdf"), 1).at(1);
    Handle fromSecond = outputs.Annotations(Out("report_2.pdf"), 0).at(1);
    EXPECT_EQ(fromFirst.getKey("/A").getKey("/S").getName(), "/GoToR");
    EXPECT_EQ(fromSecond.getKey("/A").getKey("/S").getName(), "/GoTo");
    EXPECT_EQ(outputs.TextAt(outputs.Follow(Out("report_1.pdf"), fromFirst)), "Page4");
    EXPECT_EQ(outputs.TextAt(outputs.Follow(Out("report_2.pdf"), fromSecond)), "Page4");
    // A target in no output is left as it was: page 7 went nowhere.
    Handle leftOut = outputs.Annotations(Out("report_1.pdf"), 1).at(0);
    EXPECT_TRUE(leftOut.hasKey("/Dest"));
}

} // namespace
