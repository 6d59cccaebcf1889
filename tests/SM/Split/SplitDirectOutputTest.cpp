// Outputs of the plain split written straight from the source's objects,
// read back with qpdf, pdftotext and pdfinfo and compared with the same
// output made the general way (a new document, the pages inserted, saved):
// the same objects reached from the trailer, the same text and page boxes.
// What the direct way does not take on is left to the general way with
// nothing written; a source it cannot read fails with nothing left behind.
#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "PdfFixtures.h"
#include "SM/Engine/PageMarks/PageMarkDocument.h"
#include "SM/Engine/Split/CFragment.h"
#include "SM/Engine/Split/SplitPageMarkRecord.h"
#include "SM/Engine/Split/SplitParams.h"
#include "TestPaths.h"
#include "host/annotations.h"
#include "host/cos.h"
#include "host/pd.h"

namespace {

class RecordingJob : public SplitJob {
public:
    void ProgMonSetTask(const std::string&, bool) override {}
    void ProgMonSetDuration(int32_t, bool) override {}
    void ProgMonSetCurrValue(int32_t, bool) override {}
    bool CheckForCancel() override { return cancelled; }
    bool DoCancel() const override { return cancelled; }
    void ReportFailure(const std::string& message) override { failures.push_back(message); }
    void NoteSavedFile(const std::string& path) override { saved.push_back(path); }

    bool cancelled = false;
    std::vector<std::string> failures;
    std::vector<std::string> saved;
};

// A source opened for a plain split: no fast web view, no navigation
// fixing, bookmarks left out (a bookmark that concerns an output sends it
// the general way; that choice is tested on its own below).
struct Source {
    explicit Source(const std::string& path)
    {
        std::filesystem::create_directories(folder.file("out/general"));
        plan.sourceDoc = plan.workingCopy = host::openDocument(host::ASPathName(path));
        plan.numPages = host::pageCount(plan.sourceDoc);
        plan.options.fastWebView = false;
        plan.options.updateNavigationalElements = false;
        plan.options.bookmarkState = SplitParams::kBookmarksRemoveAll;
    }
    ~Source() { host::closeDocument(plan.sourceDoc); }

    std::string Out(const std::string& name) const { return folder.file("out/" + name); }

    // Output of source pages first..last (0-based) the general way, as the
    // engine makes it.
    std::string General(int first, int last, const std::string& name, const markStructType* mark = nullptr)
    {
        CFragment fragment(plan, job);
        bool made = fragment.Create(1, last - first + 1);
        for (int page = first; made && page <= last; ++page)
            made = fragment.AddThisPairToMapBackToOriginalPageNumArray(page - first, page);
        made = made && fragment.AddPage(first + 1, last - first + 1) && fragment.UpdateNavigationalElements();
        const host::ASPathName path(Out(name));
        if (made) {
            if (plan.options.updateTitle)
                fragment.SetDocTitleFromPath(path);
            fragment.RemoveNameMarks();
            fragment.SetDocInfo(mark);
            made = fragment.Save(path);
        }
        fragment.Close();
        EXPECT_TRUE(made) << name;
        return fragment.SavedPath().path();
    }

    CFragment::DirectOutcome Direct(int first, int last, const std::string& name, const markStructType* mark = nullptr)
    {
        CFragment fragment(plan, job);
        return fragment.SaveDirect(1, first, last, host::ASPathName(Out(name)), mark);
    }

    std::vector<std::string> Entries() const
    {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(folder.file("out")))
            if (entry.path().filename() != "general")
                names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    testsupport::ScratchFolder folder;
    SplitPlan plan;
    RecordingJob job;
};

// ---- Reading back ---------------------------------------------------------------

QJsonObject QpdfObjects(const std::string& path)
{
    std::string output;
    const int status = testsupport::runCommand(
        "qpdf --json=2 --json-stream-data=inline --decode-level=generalized " + testsupport::shellQuoted(path) +
            " 2>/dev/null",
        output);
    EXPECT_EQ(status, 0) << path;
    const QJsonObject root = QJsonDocument::fromJson(QByteArray::fromStdString(output)).object();
    return root.value("qpdf").toArray().at(1).toObject();
}

// Compares the objects two files reach from their trailers, references
// followed in step: the same keys and values, the same decoded stream
// data. Object numbers, the file identifier and how streams are encoded
// may differ. Answers the first difference, empty when there is none.
class SameObjects {
public:
    SameObjects(const std::string& a, const std::string& b) : m_a(QpdfObjects(a)), m_b(QpdfObjects(b)) {}

    std::string Difference()
    {
        QJsonObject a = m_a.value("trailer").toObject().value("value").toObject();
        QJsonObject b = m_b.value("trailer").toObject().value("value").toObject();
        for (const char* key : {"/ID", "/Size"}) {
            a.remove(key);
            b.remove(key);
        }
        return Compare(a, b, "trailer");
    }

private:
    static bool IsReference(const QJsonValue& value) { return value.isString() && value.toString().endsWith(" R"); }

    std::string Compare(const QJsonValue& a, const QJsonValue& b, const std::string& where)
    {
        if (IsReference(a) && IsReference(b)) {
            if (!m_seen.insert({a.toString(), b.toString()}).second)
                return {};
            const QJsonObject objectA = m_a.value("obj:" + a.toString()).toObject();
            const QJsonObject objectB = m_b.value("obj:" + b.toString()).toObject();
            if (objectA.contains("stream") != objectB.contains("stream"))
                return where + ": a stream on one side only";
            if (!objectA.contains("stream"))
                return Compare(objectA.value("value"), objectB.value("value"), where);
            const QJsonObject streamA = objectA.value("stream").toObject();
            const QJsonObject streamB = objectB.value("stream").toObject();
            if (streamA.value("data") != streamB.value("data"))
                return where + ": stream data differs";
            QJsonObject dictA = streamA.value("dict").toObject();
            QJsonObject dictB = streamB.value("dict").toObject();
            for (const char* key : {"/Length", "/Filter", "/DecodeParms"}) {
                dictA.remove(key);
                dictB.remove(key);
            }
            return Compare(dictA, dictB, where + "(stream)");
        }
        if (a.isObject() && b.isObject()) {
            const QJsonObject dictA = a.toObject();
            const QJsonObject dictB = b.toObject();
            if (dictA.keys() != dictB.keys())
                return where + ": keys " + QJsonDocument(QJsonArray::fromStringList(dictA.keys())).toJson().toStdString() +
                       " against " + QJsonDocument(QJsonArray::fromStringList(dictB.keys())).toJson().toStdString();
            for (const QString& key : dictA.keys())
                if (std::string found = Compare(dictA.value(key), dictB.value(key), where + key.toStdString()); !found.empty())
                    return found;
            return {};
        }
        if (a.isArray() && b.isArray()) {
            const QJsonArray arrayA = a.toArray();
            const QJsonArray arrayB = b.toArray();
            if (arrayA.size() != arrayB.size())
                return where + ": arrays of different lengths";
            for (qsizetype i = 0; i < arrayA.size(); ++i)
                if (std::string found = Compare(arrayA.at(i), arrayB.at(i), where + "[" + std::to_string(i) + "]");
                    !found.empty())
                    return found;
            return {};
        }
        if (a != b)
            return where + ": " + QJsonDocument(QJsonArray{a}).toJson(QJsonDocument::Compact).toStdString() + " against " +
                   QJsonDocument(QJsonArray{b}).toJson(QJsonDocument::Compact).toStdString();
        return {};
    }

    QJsonObject m_a;
    QJsonObject m_b;
    std::set<std::pair<QString, QString>> m_seen;
};

// pdfinfo's size and rotation lines of every page.
std::string PageBoxes(const std::string& path)
{
    std::string output;
    testsupport::runCommand("pdfinfo -f 1 -l 9999 " + testsupport::shellQuoted(path), output);
    std::istringstream lines(output);
    std::string line;
    std::string boxes;
    while (std::getline(lines, line))
        if (line.rfind("Page ", 0) == 0 && (line.find(" size:") != std::string::npos || line.find(" rot:") != std::string::npos))
            boxes += line + "\n";
    return boxes;
}

// The direct output of pages first..last against the general one: qpdf
// finds no fault, and both read back the same.
void ExpectSameAsGeneral(Source& source, int first, int last, const markStructType* mark = nullptr)
{
    // The same name in two folders: the title may come from the name.
    const std::string tag = std::to_string(first) + "-" + std::to_string(last);
    const std::string general = source.General(first, last, "general/" + tag + ".pdf", mark);
    ASSERT_EQ(source.Direct(first, last, tag + ".pdf", mark), CFragment::DirectOutcome::Saved) << tag;
    const std::string direct = source.Out(tag + ".pdf");
    std::string report;
    EXPECT_TRUE(testsupport::qpdfCheck(direct, &report)) << tag << "\n" << report;
    EXPECT_EQ(SameObjects(general, direct).Difference(), "") << tag;
    EXPECT_EQ(testsupport::pdfInfoPages(direct), last - first + 1) << tag;
    for (int page = 1; page <= last - first + 1; ++page)
        EXPECT_EQ(testsupport::pdfText(direct, page, page), testsupport::pdfText(general, page, page)) << tag << " page " << page;
    EXPECT_EQ(PageBoxes(direct), PageBoxes(general)) << tag;
}

// ---- Same content as the general way ----------------------------------------------

TEST(SplitDirectOutput, ManualPagesReadBackAsTheGeneralWayWritesThem)
{
    // Pages with links into the contents and out of the output, a page
    // alone and a span whose pages share fonts and link to each other.
    Source source(testsupport::dblatexManual());
    for (auto [first, last] : std::vector<std::pair<int, int>>{{0, 0}, {1, 1}, {5, 5}, {142, 142}, {4, 9}})
        ExpectSameAsGeneral(source, first, last);
    EXPECT_TRUE(source.job.failures.empty());
}

TEST(SplitDirectOutput, InheritedAttributesRotationLinksAndMarksAsTheGeneralWay)
{
    testsupport::ScratchFolder scratch;
    const std::string path = scratch.file("source.pdf");
    testsupport::PdfBuilder()
        .rootMediaBox(400, 500)
        .rootRotation(90)
        .inheritedResources()
        .treeFanout(2)
        .inheritingPage()
        .inheritingPage()
        .page(300, 300, 180)
        .box("CropBox", 10, 10, 290, 290)
        .inheritingPage()
        .linkToDest(0, 1)
        .linkToAction(0, 3)
        .linkToDest(2, 2)
        .write(path);
    Source source(path);
    // A page mark on page 2: it marks where an output begins and never goes
    // into one.
    ASSERT_TRUE(pagemark::MarkPage(host::acquirePage(source.plan.sourceDoc, 1), host::cosDocOf(source.plan.sourceDoc),
                                   "part.pdf", "T", "S", "A", "K", nullptr));
    source.plan.options.updateTitle = true;
    markStructType mark;
    mark.title = "Marked title";
    mark.author = "Auteur \xc3\xa9";
    for (auto [first, last] : std::vector<std::pair<int, int>>{{0, 0}, {1, 1}, {2, 2}, {0, 3}})
        ExpectSameAsGeneral(source, first, last);
    ExpectSameAsGeneral(source, 1, 2, &mark);

    // The page boxes come from the page tree's root: pdfinfo sees them on
    // the page itself.
    EXPECT_EQ(PageBoxes(source.Out("0-0.pdf")), "Page    1 size:  400 x 500 pts\nPage    1 rot:   90\n");
    EXPECT_EQ(testsupport::storedAnnotations(source.Out("1-1.pdf"), pagemark::kSubtype), 0);
    EXPECT_TRUE(source.job.failures.empty());
}

// ---- What the direct way leaves to the general way -----------------------------------

TEST(SplitDirectOutput, LeavesWhatNeedsADocumentToTheGeneralWayWritingNothing)
{
    struct Case {
        const char* what;
        testsupport::PdfBuilder builder;
        std::function<void(SplitOptions&)> options;
        int page;
    };
    std::vector<Case> cases;
    cases.push_back({"a form field", testsupport::PdfBuilder().pages(2).textField("name", 1), {}, 1});
    cases.push_back({"a thread's bead", testsupport::PdfBuilder().pages(2).thread("story", {0, 1}), {}, 0});
    cases.push_back({"an encrypted source", testsupport::PdfBuilder().pages(2).encryptWithoutModify("", "owner"), {}, 0});
    cases.push_back({"fast web view", testsupport::PdfBuilder().pages(2), [](SplitOptions& o) { o.fastWebView = true; }, 0});
    cases.push_back({"navigation fixing", testsupport::PdfBuilder().pages(2),
                     [](SplitOptions& o) { o.updateNavigationalElements = true; }, 0});
    cases.push_back({"a bookmark to the page", testsupport::PdfBuilder().pages(2).bookmark("B", 1),
                     [](SplitOptions& o) { o.bookmarkState = SplitParams::kBookmarksCollapseAll; }, 1});
    for (Case& test : cases) {
        testsupport::ScratchFolder scratch;
        test.builder.write(scratch.file("source.pdf"));
        Source source(scratch.file("source.pdf"));
        if (test.options)
            test.options(source.plan.options);
        if (source.plan.options.bookmarkState != SplitParams::kBookmarksRemoveAll)
            source.plan.outline = std::make_unique<SplitOutline>(source.plan.sourceDoc);
        EXPECT_EQ(source.Direct(test.page, test.page, "out.pdf"), CFragment::DirectOutcome::NotDirect) << test.what;
        EXPECT_TRUE(source.Entries().empty()) << test.what;
        EXPECT_TRUE(source.job.failures.empty()) << test.what;
    }
}

TEST(SplitDirectOutput, APageNoBookmarkConcernsIsWrittenDirectlyWithBookmarksKept)
{
    testsupport::ScratchFolder scratch;
    testsupport::PdfBuilder().pages(3).bookmark("B", 0).write(scratch.file("source.pdf"));
    Source source(scratch.file("source.pdf"));
    source.plan.options.bookmarkState = SplitParams::kBookmarksCollapseAll;
    source.plan.outline = std::make_unique<SplitOutline>(source.plan.sourceDoc);
    EXPECT_EQ(source.Direct(0, 0, "first.pdf"), CFragment::DirectOutcome::NotDirect);
    EXPECT_EQ(source.Direct(2, 2, "third.pdf"), CFragment::DirectOutcome::Saved);
    EXPECT_EQ(testsupport::pdfText(source.Out("third.pdf")), "Page3");
}

// ---- Names, damage, cancel ----------------------------------------------------------------

TEST(SplitDirectOutput, ATakenNameIsNeverWrittenOver)
{
    Source source(testsupport::dblatexManual());
    {
        std::ofstream(source.Out("page.pdf")) << "not mine";
    }
    ASSERT_EQ(source.Direct(0, 0, "page.pdf"), CFragment::DirectOutcome::Saved);
    std::ifstream kept(source.Out("page.pdf"));
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), "not mine");
    EXPECT_EQ(source.job.saved, std::vector<std::string>{source.Out("page(2).pdf")});
    EXPECT_EQ(source.Entries(), (std::vector<std::string>{"page(2).pdf", "page.pdf"}));
    EXPECT_TRUE(testsupport::qpdfCheck(source.Out("page(2).pdf")));
}

TEST(SplitDirectOutput, ASourceThatCannotBeCopiedFailsWithAMessageAndLeavesNothing)
{
    // A link of the second page holds arrays nested deeper than any copy
    // follows: the page and what it shows are written before the link is
    // reached, and the general way refuses the page all the same.
    testsupport::ScratchFolder scratch;
    testsupport::PdfBuilder().pages(3).linkToDest(1, 0).write(scratch.file("source.pdf"));
    Source source(scratch.file("source.pdf"));
    const host::CosDoc cosDoc = host::cosDocOf(source.plan.sourceDoc);
    host::CosObj deep = host::cosNewArray(cosDoc, false);
    for (int level = 0; level < 300; ++level) {
        host::CosObj outer = host::cosNewArray(cosDoc, false);
        host::cosArrayInsert(outer, 0, deep);
        deep = outer;
    }
    host::cosDictPut(host::annotAt(host::acquirePage(source.plan.sourceDoc, 1), 0).cosObj(), "Deep", deep);

    EXPECT_EQ(source.Direct(1, 1, "broken.pdf"), CFragment::DirectOutcome::NotSaved);
    ASSERT_EQ(source.job.failures.size(), 1u);
    EXPECT_NE(source.job.failures[0].find("broken.pdf could not be saved: "), std::string::npos) << source.job.failures[0];
    EXPECT_TRUE(source.Entries().empty());
    EXPECT_TRUE(source.job.saved.empty());
    EXPECT_EQ(source.Direct(2, 2, "third.pdf"), CFragment::DirectOutcome::Saved);
    EXPECT_EQ(testsupport::pdfText(source.Out("third.pdf")), "Page3");
}

TEST(SplitDirectOutput, ACancelledOutputIsNotWritten)
{
    Source source(testsupport::dblatexManual());
    source.job.cancelled = true;
    EXPECT_EQ(source.Direct(0, 0, "page.pdf"), CFragment::DirectOutcome::NotSaved);
    EXPECT_TRUE(source.Entries().empty());
    EXPECT_TRUE(source.job.failures.empty());
}

} // namespace
