// Links made from the page numbers that pages show, read back with qpdf and
// placed against pdftotext -bbox.

#include <qpdf/QPDF.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>
#include <set>

#include "LinkFixture.h"
#include "TextBoxes.h"
#include "Vezavi/Engine/Creation/CPageLinks.h"
#include "Vezavi/Engine/Creation/LinkCreationKeys.h"
#include "Vezavi/Engine/Creation/LinkCreationRun.h"
#include "Libraries/Corvale/Run/HostJob.h"
#include "Vezavi/Engine/Shared/LinkSettingsKeys.h"
#include "PageContents.h"

namespace linktest {
namespace {

// The documents built here have 40 pages, so a digit run names a page only if its value is between
// 1 and 40. Link targets are zero-based.
class PageNumberLinksTest : public LinkFixture {
protected:
    // A 40-page document whose first page reads the given lines.
    host::AVDoc* openNumbers(const std::vector<std::string>& lines)
    {
        // pages(1) makes the page that the text lines go on; pages(39) then appends the rest,
        // giving 40 pages.
        testsupport::PdfBuilder builder;
        builder.pages(1);
        for (const std::string& line : lines)
            builder.text(line);
        builder.pages(39);
        const std::string path = folder.file("numbers.pdf");
        builder.write(path);
        return open(path);
    }

    // Sorting makes the comparison independent of the order in which the annotations were stored.
    std::vector<int> targetsOn(const std::vector<ReadLink>& links)
    {
        std::vector<int> targets;
        for (const ReadLink& link : links)
            targets.push_back(link.targetPage);
        std::sort(targets.begin(), targets.end());
        return targets;
    }
};

// The links the dialog's run makes over the pages the settings name (none
// when they name no valid page set), with the host's progress and cancel.
long LinkNamedPages(const host::PDDoc& doc, const host::ASCab& settings)
{
    // PagesNamedBy yields nothing when the settings name no valid set; value_or turns that into an
    // empty page list, so the run makes 0 links. The HostJob connects the host's progress and
    // cancel.
    linkcreation::PageLinkOptions options;
    options.document = doc;
    options.pages = linkcreation::PagesNamedBy(settings, host::pageCount(doc)).value_or(std::vector<int>{});
    options.settings = settings.duplicate();
    run::HostJob job;
    return linkcreation::RunPageLinks(options, job).Count(linkcreation::kLinksCount);
}

// The links a batch command makes on one page: within its media box.
long LinkBatchPage(const host::PDDoc& doc, int page, const host::ASCab& settings)
{
    // Unlike the dialog's run, this one scans a single page within its media box and uses a plain
    // run::Job.
    linkcreation::PageLinkOptions options;
    options.document = doc;
    options.pages = {page};
    options.scanBox = linkcreation::ScanBox::MediaBox;
    options.settings = settings.duplicate();
    run::Job quiet;
    return linkcreation::RunPageLinks(options, quiet).Count(linkcreation::kLinksCount);
}

// The word of the page that holds the link, as pdftotext reads it.
const TextWord* wordUnder(const std::vector<TextWord>& words, const ReadLink& link)
{
    // Returns the first word that linkOverWord places under the link's rectangle, or null when no
    // word qualifies.
    for (const TextWord& word : words)
        if (linkOverWord(link.rect, word))
            return &word;
    return nullptr;
}

// Worked count for page 1: its label "Page1" and the runs 3, 007, 10, 12 and 34 give 6 links, with
// targets 0, 2, 6, 9, 11 and 33. The runs 0 and 41 fall outside 1 to 40.
TEST_F(PageNumberLinksTest, EveryDigitRunNamingAPageBecomesALinkOverItsDigits)
{
    host::AVDoc* doc = openNumbers({"see page 3 then 007 and 10 or 0 and 41", "A12B34"});
    host::ASCab settings;
    // Page code 3 limits the scan to the first page.
    settings.putInteger(kPILPagesDefined, 3); // the first page
    // The page's label "Page1", then 3, 007, 10, 12 and 34; 0 and 41 name no page.
    EXPECT_EQ(LinkNamedPages(doc->pdDoc(), settings), 6);

    const std::string path = save(doc, "out.pdf");
    const std::vector<ReadLink> links = readLinks(path)[0];
    EXPECT_EQ(targetsOn(links), (std::vector<int>{0, 2, 6, 9, 11, 33}));
    const std::vector<TextWord> words = textBoxes(path)[0];
    // Each link must lie over a word containing the one-based target; for 007 the target is 6, and
    // "7" is found in "007".
    for (const ReadLink& link : links) {
        const TextWord* word = wordUnder(words, link);
        ASSERT_NE(word, nullptr) << "link to page " << link.targetPage + 1;
        EXPECT_NE(word->text.find(std::to_string(link.targetPage + 1)), std::string::npos) << word->text;
    }
    // A12B34: two links, each only as wide as its two digits.
    std::vector<ReadLink> inWord;
    for (const ReadLink& link : links)
        if (link.targetPage == 11 || link.targetPage == 33)
            inWord.push_back(link);
    ASSERT_EQ(inWord.size(), 2u);
    const TextWord* a12b34 = wordUnder(words, inWord[0]);
    ASSERT_NE(a12b34, nullptr);
    EXPECT_EQ(a12b34->text, "A12B34");
    // Each of the two links is narrower than half the word, and the first ends (within 0.01)
    // before the second begins, so each covers only its own digits.
    const double wordWidth = a12b34->right - a12b34->left;
    for (const ReadLink& link : inWord)
        EXPECT_LT(link.rect[2] - link.rect[0], wordWidth / 2);
    EXPECT_LE(inWord[0].rect[2], inWord[1].rect[0] + 0.01) << "the runs do not overlap";
    for (const ReadLink& link : links)
        EXPECT_EQ(link.subtype, "Link");
    // Page 2 shows "Page2" yet gets nothing, because only page 1 was named.
    EXPECT_EQ(readLinks(path)[1].size(), 0u) << "only the chosen page is scanned";
}

// Case by case: zoom 150 becomes an XYZ zoom of 1.5; no zoom key leaves it null. Zoom type 5 gives
// /FitBH, and the unknown type 7 falls back to XYZ. Width key 2 is written as border width 3 for
// visible links and 0 for invisible ones. Colour value 255 reads back near 255/256.
TEST_F(PageNumberLinksTest, LookAndViewComeFromTheCabinet)
{
    struct Case {
        int zoomType;
        int zoom;
        int styleType;
        std::string view; // the destination's fit name, and the zoom of an XYZ view
        double borderWidth;
    };
    const std::vector<Case> cases = {
        {1, 150, 1, "/XYZ 1.5", 3}, // visible, thick
        {1, 0, 1, "/XYZ null", 3},   // no zoom stays unset
        {5, 0, 0, "/FitBH", 0},                // invisible: width 0 whatever the width key says
        {7, 0, 1, "/XYZ null", 3},   // unknown view: the initial one
    };
    for (const Case& c : cases) {
        host::AVDoc* doc = openNumbers({"see page 3"});
        host::ASCab settings;
        settings.putInteger(kPILLinkZoomType, c.zoomType);
        if (c.zoom)
            settings.putInteger(kPILPLinkZoom, c.zoom);
        settings.putInteger(kPILStyleType, c.styleType);
        settings.putInteger(kPILStyleWidth, 2);
        settings.putInteger(kPILStyleStyle, 1); // dashed
        settings.putInteger(kPILStyleColorSpace, 1);
        settings.putInteger(kPILStyleColorValue[0], 255);
        // Two links per page: the label "Page1" and the 3.
        ASSERT_EQ(CPageLinks::CreatePageLinkOnPage(doc->pdDoc(), 0, settings), 2);
        // The pointer difference is the case's index, so each case saves to its own file.
        const std::string path = save(doc, "look" + std::to_string(&c - cases.data()) + ".pdf");

        QPDF pdf;
        pdf.processFile(path.c_str());
        QPDFPageObjectHelper page = QPDFPageDocumentHelper(pdf).getAllPages()[0];
        for (QPDFAnnotationObjectHelper& annot : page.getAnnotations()) {
            QPDFObjectHandle dict = annot.getObjectHandle();
            // The destination array holds the page, then the fit name at item 1; an XYZ view's
            // zoom is item 4.
            QPDFObjectHandle dest = dict.getKey("/A").getKey("/D");
            ASSERT_TRUE(dest.isArray()) << dict.unparse();
            std::string view = dest.getArrayItem(1).unparse();
            if (view == "/XYZ")
                view += " " + dest.getArrayItem(4).unparse();
            EXPECT_EQ(view, c.view) << "zoom type " << c.zoomType;
            EXPECT_EQ(dict.getKey("/Border").getArrayItem(2).getNumericValue(), c.borderWidth);
            EXPECT_EQ(dict.getKey("/Border").getArrayItem(3).unparse(), "[ 2 ]") << "dashed";
            EXPECT_NEAR(dict.getKey("/C").getArrayItem(0).getNumericValue(), 255.0 / 256, 1e-4);
        }
        host::closeAllDocs();
    }
}

// Every page's label links to that page. So the pages with links are exactly the scanned ones:
// code 1 gives the zero-based even pages 1, 3 and 5; "2,5-6" gives 1, 4 and 5; code 6 and an
// absent key give none.
TEST_F(PageNumberLinksTest, PageSetsChooseWhichPagesAreScanned)
{
    struct Case {
        const char* key;
        int code;
        const char* range;
        std::vector<int> pagesWithLinks;
    };
    // Every page shows its label "PageN", a number that names page N.
    const std::vector<Case> cases = {
        {kPILPagesDefined, 1, nullptr, {1, 3, 5}},   // even pages
        {kPILPagesDefined, 6, nullptr, {}},          // the empty set
        {kPILPagesRange, 0, "2,5-6", {1, 4, 5}},
        {nullptr, 0, nullptr, {}},                   // no page key: nothing
    };
    for (const Case& c : cases) {
        const std::string path = folder.file("six.pdf");
        testsupport::PdfBuilder().pages(6).write(path);
        host::AVDoc* doc = open(path);
        host::ASCab settings;
        // A range case stores a string and a code case an integer; the last case stores no page
        // key at all.
        if (c.range)
            settings.putString(c.key, c.range);
        else if (c.key)
            settings.putInteger(c.key, c.code);
        // One label link per scanned page, so the link count equals the number of pages expected
        // to have links.
        EXPECT_EQ(LinkNamedPages(doc->pdDoc(), settings), c.pagesWithLinks.size());
        const std::vector<std::vector<ReadLink>> links = readLinks(save(doc, "sets.pdf"));
        std::vector<int> pages;
        for (size_t p = 0; p < links.size(); ++p) {
            if (links[p].empty())
                continue;
            pages.push_back(static_cast<int>(p));
            EXPECT_EQ(links[p][0].targetPage, static_cast<int>(p)) << "PageN links to page N";
        }
        EXPECT_EQ(pages, c.pagesWithLinks) << (c.range ? c.range : "");
        host::closeAllDocs();
    }
}

// The box is the pdftotext box of "12" shrunk by one point on each side. Only that run lies inside
// it, giving one link to index 11. The text is read from a copy saved before linking.
TEST_F(PageNumberLinksTest, ScanRectangleKeepsOnlyTheDigitsInsideIt)
{
    host::AVDoc* doc = openNumbers({"see page 3 then 12 and 34"});
    const std::string before = save(doc, "before.pdf");
    const std::vector<TextWord> words = textBoxes(before)[0];
    const auto twelve = std::find_if(words.begin(), words.end(), [](const TextWord& w) { return w.text == "12"; });
    ASSERT_NE(twelve, words.end());
    const host::ASFixedRect box =
        testsupport::fixedRect(twelve->left + 1, twelve->bottom + 1, twelve->right - 1, twelve->top - 1);
    host::ASCab settings;
    EXPECT_EQ(CPageLinks::CreatePageLinkOnPage(doc->pdDoc(), 0, settings, nullptr, &box), 1);
    // PreparePageLinks only lists candidates; the saved file below still holds the single link.
    EXPECT_EQ(CPageLinks::PreparePageLinks(doc->pdDoc(), 0).size(), 4u) << "without the box: the label, 3, 12, 34";
    const std::vector<ReadLink> links = readLinks(save(doc, "rect.pdf"))[0];
    ASSERT_EQ(links.size(), 1u);
    EXPECT_EQ(links[0].targetPage, 11);
}

// Each call adds links without checking for existing ones. Page 0 ends with two copies of its
// label and "3" links, targets {0, 0, 2, 2}, and page 1 with its label alone.
TEST_F(PageNumberLinksTest, RunningTwiceDoublesAndABatchRunUsesTheMediaBox)
{
    host::AVDoc* doc = openNumbers({"see page 3"});
    host::ASCab settings;
    // The batch command keeps to each page's media box, whose zero corner
    // leaves the whole page scanned.
    EXPECT_EQ(LinkBatchPage(doc->pdDoc(), 0, settings), 2);
    EXPECT_EQ(LinkBatchPage(doc->pdDoc(), 1, settings), 1);
    EXPECT_EQ(CPageLinks::CreatePageLinkOnPage(doc->pdDoc(), 0, settings), 2);
    const std::vector<std::vector<ReadLink>> links = readLinks(save(doc, "twice.pdf"));
    EXPECT_EQ(targetsOn(links[0]), (std::vector<int>{0, 0, 2, 2}));
    EXPECT_EQ(targetsOn(links[1]), (std::vector<int>{1}));
}

// Every link as `qpdf --json` lists the saved objects: an annotation of
// exactly /Type, /Subtype, /Rect, /P and /A, its action an object of its
// own holding /S /GoTo and /D [target /XYZ 0 top null], where the top is
// that of the target page's own media box (the pages differ in size, and
// several links go to one page).
TEST_F(PageNumberLinksTest, SavedLinksAndActionsAsQpdfListsThem)
{
    // Page sizes 612x792, 300x400 and 500x600; only the first page carries text, so the others
    // have their labels alone.
    testsupport::PdfBuilder builder;
    builder.page(612, 792).text("see 2 and 3 then 2 again").page(300, 400).page(500, 600);
    const std::string source = folder.file("sizes.pdf");
    builder.write(source);
    host::AVDoc* doc = open(source);
    host::ASCab settings;
    for (int page = 0; page < 3; ++page)
        ASSERT_GT(CPageLinks::CreatePageLinkOnPage(doc->pdDoc(), page, settings), 0);
    const std::string path = save(doc, "sizes-links.pdf");

    std::string output;
    // With --json-key=qpdf the output's "qpdf" array holds the objects at item 1, keyed "obj:N G
    // R" or "trailer"; value() returns an entry's "value" dictionary.
    ASSERT_EQ(testsupport::runCommand("qpdf --json --json-key=qpdf " + testsupport::shellQuoted(path), output), 0);
    const QJsonObject objects =
        QJsonDocument::fromJson(QByteArray::fromStdString(output)).object()["qpdf"].toArray()[1].toObject();
    auto value = [&](const QString& ref) { return objects["obj:" + ref].toObject()["value"].toObject(); };
    auto numbers = [](const QJsonValue& array) {
        std::vector<double> list;
        for (const QJsonValue item : array.toArray())
            list.push_back(item.toDouble());
        return list;
    };
    // The root's /Pages /Kids gives the page references in page order, used to turn each
    // destination's page reference into an index.
    const QString root = objects["trailer"].toObject()["value"].toObject()["/Root"].toString();
    const QJsonArray kids = value(value(root)["/Pages"].toString())["/Kids"].toArray();
    ASSERT_EQ(kids.size(), 3);
    // The media box height of each page, which is the top the XYZ destinations must carry.
    const std::vector<double> tops = {792, 400, 600};

    std::set<QString> actions;
    std::vector<std::vector<int>> targets(3);
    for (int page = 0; page < 3; ++page) {
        const QString pageRef = kids[page].toString();
        for (const QJsonValue item : value(pageRef)["/Annots"].toArray()) {
            const QJsonObject annot = value(item.toString());
            // QJsonObject::keys comes back sorted, so this list means exactly these five keys and
            // no others.
            EXPECT_EQ(annot.keys(), (QStringList{"/A", "/P", "/Rect", "/Subtype", "/Type"}));
            EXPECT_EQ(annot["/Type"].toString(), "/Annot");
            EXPECT_EQ(annot["/Subtype"].toString(), "/Link");
            EXPECT_EQ(annot["/P"].toString(), pageRef);
            const std::vector<double> rect = numbers(annot["/Rect"]);
            ASSERT_EQ(rect.size(), 4u);
            EXPECT_LT(rect[0], rect[2]);
            EXPECT_LT(rect[1], rect[3]);

            const QString actionRef = annot["/A"].toString();
            // A reference to an object of its own ends in " 0 R"; a failed insert into the set
            // means two links share one action.
            ASSERT_TRUE(actionRef.endsWith(" 0 R")) << actionRef.toStdString() << ": an object of its own";
            EXPECT_TRUE(actions.insert(actionRef).second) << "each link has its own action";
            const QJsonObject action = value(actionRef);
            EXPECT_EQ(action.keys(), (QStringList{"/D", "/S"}));
            EXPECT_EQ(action["/S"].toString(), "/GoTo");
            const QJsonArray dest = action["/D"].toArray();
            ASSERT_EQ(dest.size(), 5);
            // The target index stays -1 unless the destination's page reference matches one of the
            // kids.
            int target = -1;
            for (int index = 0; index < kids.size(); ++index)
                if (kids[index].toString() == dest[0].toString())
                    target = index;
            ASSERT_GE(target, 0) << dest[0].toString().toStdString();
            targets[page].push_back(target);
            EXPECT_EQ(dest[1].toString(), "/XYZ");
            EXPECT_EQ(dest[2].toDouble(), 0);
            EXPECT_EQ(dest[3].toDouble(), tops[target]) << "the top of the target page's media box";
            EXPECT_TRUE(dest[4].isNull());
        }
        std::sort(targets[page].begin(), targets[page].end());
    }
    // The label "Page1" and the numbers 2, 3, 2 on the first page; each
    // other page's label names itself.
    EXPECT_EQ(targets, (std::vector<std::vector<int>>{{0, 1, 1, 2}, {1}, {2}}));
}

// Cancel is requested after two steps of the ten-page run. The links already made stay: pages 1
// and 2 (indexes 0 and 1) have their labels, while page 3 onward has none.
TEST_F(PageNumberLinksTest, CancelKeepsTheLinksOfThePagesDone)
{
    const std::string path = folder.file("ten.pdf");
    testsupport::PdfBuilder().pages(10).write(path);
    host::AVDoc* doc = open(path);
    host::ASCab settings;
    settings.putString(kPILPagesRange, "1-10");
    host::requestCancelAfterSteps(2);
    EXPECT_EQ(LinkNamedPages(doc->pdDoc(), settings), 2);
    const std::vector<std::vector<ReadLink>> links = readLinks(save(doc, "cancel.pdf"));
    EXPECT_EQ(links[1].size(), 1u);
    EXPECT_EQ(links[2].size(), 0u);
}

// Every "page N" pair the source shows must be covered by a link on that same page that targets
// N-1 and lies over the number. At least three such references must exist, so the check cannot
// pass empty.
TEST_F(PageNumberLinksTest, EveryPageReferenceOfTheManualLinksToItsPage)
{
    host::AVDoc* doc = open(testsupport::sourceDir() + "/tests/SM/SplitNavigation/data/manual.pdf");
    const std::string source = testsupport::sourceDir() + "/tests/SM/SplitNavigation/data/manual.pdf";
    host::ASCab settings;
    settings.putInteger(kPILPagesDefined, 0);
    EXPECT_GT(LinkNamedPages(doc->pdDoc(), settings), 0);
    const std::string path = save(doc, "manual.pdf");
    const std::vector<std::vector<ReadLink>> links = readLinks(path);
    const std::vector<std::vector<TextWord>> pages = textBoxes(source);
    int references = 0;
    for (size_t p = 0; p < pages.size(); ++p) {
        // The loop bound w + 1 < size keeps the following word in range; it must start with a
        // digit before stoi reads its leading number.
        for (size_t w = 0; w + 1 < pages[p].size(); ++w) {
            if (pages[p][w].text != "page" || pages[p][w + 1].text.empty() || !isdigit(pages[p][w + 1].text[0]))
                continue;
            const TextWord& number = pages[p][w + 1];
            const int target = std::stoi(number.text) - 1;
            ++references;
            const bool linked = std::any_of(links[p].begin(), links[p].end(), [&](const ReadLink& link) {
                return link.targetPage == target && linkOverWord(link.rect, number);
            });
            EXPECT_TRUE(linked) << "page " << p + 1 << ": page " << number.text;
        }
    }
    EXPECT_GE(references, 3);
}
} // namespace
} // namespace linktest
