// Title case, colour and style, and action view settings of many bookmarks.
#include <gtest/gtest.h>

#include "BookmarkTestSupport.h"
#include "Radidezive/Engine/APIBookmark.h"
#include "Radidezive/Engine/BookmarkOperations.h"
#include "Radidezive/Engine/BookmarkProperties.h"
#include "host/actions.h"
#include "host/cos.h"
#include "host/outlines.h"

using namespace bmktest;

namespace {

// One title-case check: the title, a case index, exclude words, whether exclude matching is
// case-sensitive, and the expected result.
struct CaseRow {
    const char* title;
    int caseIndex;
    std::vector<QString> exclude;
    bool caseSensitive;
    const char* expected;
};

TEST(TitleCase, FollowsTheCaseRulesAndTheExcludeList)
{
    // The rows show several rules. A hyphen or apostrophe starts a new word ("Don'T"). A
    // case-insensitive exclude entry keeps a matching word as written, while a case-sensitive
    // "PDF" does not match "pdf". Index 4 leaves the title as it is. Upper case can lengthen a
    // word (ß to SS). The last row capitalises a letter outside the 16-bit range.
    const CaseRow rows[] = {
        {"annual report of the board-meeting", kTitleCase, {}, false, "Annual Report Of The Board-Meeting"},
        {"don't stop", kTitleCase, {}, false, "Don'T Stop"},
        {"THE annual REPORT", kSentenceCase, {}, false, "The annual report"},
        {"the pdf guide", kSentenceCase, {"PDF"}, false, "The pdf Guide"},
        {"the pdf guide", kUpperCase, {"PDF"}, false, "THE pdf GUIDE"},
        {"the pdf guide", kUpperCase, {"PDF"}, true, "THE PDF GUIDE"},
        {"PDFs and (PDF) Notes", kLowerCase, {"pdf"}, false, "PDFs and (PDF) notes"},
        {"two  spaces\there PDF", kUpperCase, {"PDF"}, false, "TWO  SPACES\tHERE PDF"},
        {"Nothing Changes", kLowerCase, {""}, false, "Nothing Changes"},
        {"Kept As It Is", 4, {}, false, "Kept As It Is"},
        {"ÉCOLE ÉTÉ à paris", kTitleCase, {}, false, "École Été À Paris"},
        {"ΑΘΉΝΑ καλή", kSentenceCase, {}, false, "Αθήνα καλή"},
        {"straße ärger", kUpperCase, {}, false, "STRASSE ÄRGER"},
        {"über PDF", kSentenceCase, {"pdf"}, false, "Über PDF"},
        // A first letter whose upper case is two letters: only the first
        // of them is a capital.
        {"the \uFB01nal \uFB02ow", kTitleCase, {}, false, "The Final Flow"},
        {"\uFB01nal word", kSentenceCase, {}, false, "Final word"},
        {"ßtraße", kTitleCase, {}, false, "Sstraße"},
        {"\U00010428\U00010429 x", kTitleCase, {}, false, "\U00010400\U00010429 X"},
    };
    for (const CaseRow& row : rows)
        EXPECT_EQ(ChangeTitleCase(QString::fromUtf8(row.title), row.caseIndex, QStringList(row.exclude.begin(), row.exclude.end()),
                                  row.caseSensitive),
                  QString::fromUtf8(row.expected))
            << row.title << " / " << row.caseIndex;
}

TEST(ChangeProperties, OneLevelChangesAndNonLatinTitlesAreWrittenAsPdfText)
{
    testsupport::ScratchFolder folder;
    testsupport::PdfBuilder builder;
    // The third argument is a depth: ΣΎΝΟΨΗ and ÉTÉ sit on level 2 under FIRST, and DEEP sits on
    // level 3 under ÉTÉ.
    builder.pages(3).bookmark("FIRST", 0).bookmark("ΣΎΝΟΨΗ", 1, 1).bookmark("ÉTÉ", 2, 1).bookmark("DEEP", 2, 2).bookmark("LAST", 2);
    OpenPdf pdf(builder, folder.file("in.pdf"));
    auto cab = Cab();
    // All is switched off and level 2 is chosen, so only ΣΎΝΟΨΗ and ÉTÉ change; DEEP, FIRST and
    // LAST keep their titles and style.
    cab->putBoolean(kPropertiesBmkAll, false);
    cab->putInteger(kPropertiesBmkLevel, 2);
    cab->putBoolean(kCaseChecked, true);
    cab->putInteger(kCaseIndex, kLowerCase);
    cab->putBoolean(kAppearenceChecked, true);
    // 0x0000FF comes back as {255, 0, 0}, so the low byte of this integer becomes the first colour
    // component.
    cab->putInteger(kPropertiesBmkColor, 0x0000FF);
    cab->putBoolean(kAppearenceBold, true);
    changePropertiesOnLevel(host::outlineRoot(pdf.doc()), pdf.doc(), cab.get(), {}, 0);
    EXPECT_EQ(pdf.SavedShape(), "FIRST(σύνοψη,été(DEEP)) LAST") << "only level 2 changes";
    const host::PDBookmark greek = host::bookmarkFirstChild(host::bookmarkFirstChild(host::outlineRoot(pdf.doc())));
    const std::string raw = host::bookmarkTitleBytes(greek);
    ASSERT_GE(raw.size(), 2u);
    // 0xFE opens the UTF-16BE byte-order mark. Greek cannot be stored in PDFDocEncoding, while
    // "été" can.
    EXPECT_EQ(uint8_t(raw[0]), 0xFE) << "non-Latin titles are UTF-16BE";
    CAPIBookmark wrapper(greek);
    EXPECT_EQ(wrapper.Get_Color(), (BookmarkColor{255, 0, 0}));
    EXPECT_TRUE(wrapper.Get_FontBold());
    EXPECT_FALSE(wrapper.Get_FontItalic());
    CAPIBookmark top(host::bookmarkFirstChild(host::outlineRoot(pdf.doc())));
    EXPECT_FALSE(top.Get_FontBold()) << "level 1 is not chosen";
}

TEST(ChangeProperties, ColourMinusOneKeepsTheColour)
{
    testsupport::ScratchFolder folder;
    OpenPdf pdf(testsupport::PdfBuilder().pages(1).bookmark("One", 0), folder.file("in.pdf"));
    CAPIBookmark one(host::bookmarkFirstChild(host::outlineRoot(pdf.doc())));
    ASSERT_TRUE(one.Set_Color(0, 128, 0));
    auto cab = Cab();
    // A colour of -1 leaves the green as it is, while the italic flag is still applied.
    cab->putInteger(kPropertiesBmkColor, -1);
    cab->putBoolean(kAppearenceItalic, true);
    setAppearance(one.mPDBookmark, cab.get());
    EXPECT_EQ(one.Get_Color(), (BookmarkColor{0, 128, 0}));
    EXPECT_TRUE(one.Get_FontItalic());
}

// The destination array after setActions, in PDF syntax as qpdf reads it.
std::string DestinationAfter(int index, double zoom, const std::string& dest, int openIn = 3,
                             std::string* newWindow = nullptr)
{
    // Each call builds its own two-page document. It overwrites the bookmark action's /D with an
    // array made from `dest`, applies setActions, saves, and reads the action back.
    testsupport::ScratchFolder folder;
    OpenPdf pdf(testsupport::PdfBuilder().pages(2).bookmark("One", 1, 0, true), folder.file("in.pdf"));
    const host::PDBookmark one = host::bookmarkFirstChild(host::outlineRoot(pdf.doc()));
    const host::CosObj action = host::bookmarkAction(one).cosObj();
    const host::CosDoc cosDoc = host::cosDocOf(pdf.doc());
    host::PDPage page = host::acquirePage(pdf.doc(), 1);
    std::vector<host::CosObj> items = {page.dict()};
    host::releasePage(page);
    // `dest` is split on spaces, dropping empty words: "/XYZ 10 700 1.5" becomes {"/XYZ", "10",
    // "700", "1.5"}.
    const std::vector<std::string> parts = [&] {
        std::vector<std::string> words;
        std::string word;
        for (char c : dest + " ")
            if (c == ' ') {
                if (!word.empty())
                    words.push_back(word);
                word.clear();
            } else {
                word += c;
            }
        return words;
    }();
    // Element 0 is the second page's dictionary. After it, a word starting with '/' becomes a
    // name, "null" becomes null, and anything else becomes a real number.
    host::CosObj array = host::cosNewArray(cosDoc, false);
    host::cosArrayPut(array, 0, items[0]);
    for (size_t i = 0; i < parts.size(); ++i)
        host::cosArrayPut(array, int(i) + 1,
                          parts[i][0] == '/' ? host::cosNewName(cosDoc, false, host::atomFromString(parts[i].substr(1)))
                          : parts[i] == "null" ? host::cosNewNull()
                                               : host::cosNewReal(cosDoc, false, std::stod(parts[i])));
    host::cosDictPut(action, "D", array);
    auto cab = Cab();
    cab->putInteger(kMagnificationIndex, index);
    cab->putDouble(kMagnificationValue, zoom);
    // The open-in choice defaults to 3; the window tests pass 1 and 2.
    cab->putInteger(kActionIndex, openIn);
    setActions(one, pdf.doc(), cab.get());
    pdf.SavedOutline();
    QPDF saved;
    saved.processFile(pdf.LastSaved().c_str());
    QPDFObjectHandle a = saved.getRoot().getKey("/Outlines").getKey("/First").getKey("/A");
    if (newWindow)
        *newWindow = a.hasKey("/NewWindow") ? a.getKey("/NewWindow").unparse() : "absent";
    QPDFObjectHandle d = a.getKey("/D");
    std::string text;
    // Element 0 is the page reference, so the text starts at element 1 and joins the rest with
    // spaces.
    for (int i = 1; i < d.getArrayNItems(); ++i)
        text += (i > 1 ? " " : "") + d.getArrayItem(i).unparse();
    return text;
}

TEST(SetActions, RebuildsTheArrayForItsFitAndSetsTheWindow)
{
    // Index 0 clears the zoom to null and index 1 writes 150 as 1.5. Index 4 rebuilds the array as
    // /Fit, and index 2 as /FitH that keeps the top of 700. Index 6 gives /FitR with four nulls,
    // and index 9 leaves the array as it was.
    EXPECT_EQ(DestinationAfter(0, 0, "/XYZ 10 700 1.5"), "/XYZ 10 700 null");
    EXPECT_EQ(DestinationAfter(1, 150, "/XYZ 10 700 null"), "/XYZ 10 700 1.5");
    EXPECT_EQ(DestinationAfter(4, 150, "/XYZ 10 700 1.5"), "/Fit");
    EXPECT_EQ(DestinationAfter(2, 0, "/XYZ 10 700 1.5"), "/FitH 700");
    EXPECT_EQ(DestinationAfter(6, 0, "/Fit"), "/FitR null null null null");
    EXPECT_EQ(DestinationAfter(9, 0, "/XYZ 10 700 1.5"), "/XYZ 10 700 1.5");
    std::string window;
    // Open-in 1 writes /NewWindow true, and 2 writes false.
    DestinationAfter(4, 100, "/Fit", 1, &window);
    EXPECT_EQ(window, "true");
    DestinationAfter(4, 100, "/Fit", 2, &window);
    EXPECT_EQ(window, "false");
    // With magnification index 9 even open-in 1 writes no /NewWindow.
    DestinationAfter(9, 100, "/Fit", 1, &window);
    EXPECT_EQ(window, "absent") << "an index out of range changes nothing";
}

} // namespace
