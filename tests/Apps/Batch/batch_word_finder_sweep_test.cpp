// The commands that read a document's words, run over damaged documents and
// over valid ones built to make a reader walk for ever: each run either
// gives its result or fails the file with a message, within a bound of time
// and memory that this test enforces on the run's process.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>

#include <qpdf/Buffer.hh>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFWriter.hh>

#include "BoundedRun.h"
#include "DamagedPdf.h"
#include "PdfFixtures.h"
#include "TestPaths.h"

namespace {

// Generous: a run past them is stuck, not slow. The memory bound is on the
// address space, which holds far more than the pages in use.
const testsupport::RunBounds kBounds{rlim_t(6) << 30, 120, 300};

std::string bytesOf(QPDF& pdf)
{
    QPDFWriter writer(pdf);
    writer.setOutputMemory();
    writer.write();
    std::shared_ptr<Buffer> buffer = writer.getBufferSharedPointer();
    return std::string(reinterpret_cast<const char*>(buffer->getBuffer()), buffer->getSize());
}

// A document of the fixture's text pages, changed by `change`; its bytes.
std::string changed(const std::function<void(QPDF&)>& change)
{
    const std::string plain = testsupport::PdfBuilder().pages(3).bytes();
    QPDF pdf;
    pdf.processMemoryFile("plain", plain.data(), plain.size());
    change(pdf);
    return bytesOf(pdf);
}

// The cross-reference table's offset made wrong: readers rebuild the table.
std::string withWrongCrossReferenceOffset(std::string bytes)
{
    const size_t at = bytes.rfind("startxref\n");
    const size_t end = bytes.find('\n', at + 10);
    return bytes.replace(at + 10, end - at - 10, "17");
}

// The middle of the first compressed stream overwritten.
std::string withGarbledStream(std::string bytes)
{
    const size_t stream = bytes.find("stream\n", bytes.find("/FlateDecode"));
    const size_t end = bytes.find("endstream", stream);
    const size_t middle = stream + 7 + (end - stream - 7) / 3;
    for (size_t at = middle; at < middle + 8 && at < end; ++at)
        bytes[at] = 'x';
    return bytes;
}

// A chain of `depth` nodes each of which names the next one twice: a walk
// that does not remember where it has been visits 2^depth nodes. The last
// node is made by `leaf`.
QPDFObjectHandle sharedChain(QPDF& pdf, int depth, const std::string& leaf)
{
    QPDFObjectHandle node = pdf.makeIndirectObject(QPDFObjectHandle::parse(leaf));
    for (int level = 0; level < depth; ++level) {
        QPDFObjectHandle parent = pdf.makeIndirectObject(QPDFObjectHandle::newDictionary());
        QPDFObjectHandle kids = QPDFObjectHandle::newArray();
        kids.appendItem(node);
        kids.appendItem(node);
        parent.replaceKey("/Kids", kids);
        node.replaceKey("/Parent", parent);
        node = parent;
    }
    return node;
}

void formOfSharedFields(QPDF& pdf)
{
    QPDFObjectHandle fields = QPDFObjectHandle::newArray();
    fields.appendItem(sharedChain(pdf, 40, "<< /T (leaf) /FT /Tx >>"));
    pdf.getRoot().replaceKey("/AcroForm", QPDFObjectHandle::parse("<< /NeedAppearances true >>"));
    pdf.getRoot().getKey("/AcroForm").replaceKey("/Fields", fields);
}

void widgetOverSharedFields(QPDF& pdf)
{
    QPDFObjectHandle top = sharedChain(pdf, 40, "<< /T (leaf) /FT /Tx /Type /Annot /Subtype /Widget /Rect [0 0 50 20] >>");
    top.replaceKey("/Type", QPDFObjectHandle::newName("/Annot"));
    top.replaceKey("/Subtype", QPDFObjectHandle::newName("/Widget"));
    top.replaceKey("/Rect", QPDFObjectHandle::parse("[0 0 50 20]"));
    QPDFObjectHandle annots = QPDFObjectHandle::newArray();
    annots.appendItem(top);
    QPDFObjectHandle page = pdf.getAllPages().at(0);
    page.replaceKey("/Annots", annots);
}

void circularFields(QPDF& pdf)
{
    QPDFObjectHandle a = pdf.makeIndirectObject(QPDFObjectHandle::parse("<< /T (a) >>"));
    QPDFObjectHandle b = pdf.makeIndirectObject(QPDFObjectHandle::parse("<< /T (b) >>"));
    QPDFObjectHandle kidsOfA = QPDFObjectHandle::newArray();
    kidsOfA.appendItem(b);
    QPDFObjectHandle kidsOfB = QPDFObjectHandle::newArray();
    kidsOfB.appendItem(a);
    a.replaceKey("/Kids", kidsOfA);
    b.replaceKey("/Kids", kidsOfB);
    b.replaceKey("/Parent", a);
    a.replaceKey("/Parent", b);
    QPDFObjectHandle fields = QPDFObjectHandle::newArray();
    fields.appendItem(a);
    pdf.getRoot().replaceKey("/AcroForm", QPDFObjectHandle::newDictionary());
    pdf.getRoot().getKey("/AcroForm").replaceKey("/Fields", fields);
}

// Forms drawing the form below them twice, 40 deep: 2^40 words.
void formsInsideForms(QPDF& pdf)
{
    QPDFObjectHandle page = pdf.getAllPages().at(0);
    QPDFObjectHandle font = page.getKey("/Resources").getKey("/Font");
    const std::string fontName = font.getKeys().begin()->substr(1);
    QPDFObjectHandle below;
    for (int level = 0; level <= 40; ++level) {
        const std::string content = level == 0 ? "BT /" + fontName + " 10 Tf 10 10 Td (Word) Tj ET"
                                               : "q /X Do Q q 1 0 0 1 1 0 cm /X Do Q";
        QPDFObjectHandle form = pdf.newStream(content);
        QPDFObjectHandle dict = form.getDict();
        dict.replaceKey("/Type", QPDFObjectHandle::newName("/XObject"));
        dict.replaceKey("/Subtype", QPDFObjectHandle::newName("/Form"));
        dict.replaceKey("/BBox", QPDFObjectHandle::parse("[0 0 600 800]"));
        QPDFObjectHandle resources = QPDFObjectHandle::newDictionary();
        resources.replaceKey("/Font", font);
        if (level > 0) {
            QPDFObjectHandle xobjects = QPDFObjectHandle::newDictionary();
            xobjects.replaceKey("/X", below);
            resources.replaceKey("/XObject", xobjects);
        }
        dict.replaceKey("/Resources", resources);
        below = form;
    }
    QPDFObjectHandle xobjects = QPDFObjectHandle::newDictionary();
    xobjects.replaceKey("/Top", below);
    page.getKey("/Resources").replaceKey("/XObject", xobjects);
    page.addPageContents(pdf.newStream("q /Top Do Q"), false);
}

class WordFinderSweep : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        folder = new testsupport::ScratchFolder;
        inputs = new std::vector<std::string>;
        const auto add = [](const std::string& name) {
            inputs->push_back(name);
            return folder->file(name);
        };
        const auto write = [](const std::string& path, const std::string& bytes) {
            std::ofstream(path, std::ios::binary) << bytes;
        };
        write(add("shared-fields.pdf"), changed(formOfSharedFields));
        write(add("shared-fields-wrong-xref.pdf"), withWrongCrossReferenceOffset(changed(formOfSharedFields)));
        write(add("shared-widget-fields.pdf"), changed(widgetOverSharedFields));
        write(add("circular-fields.pdf"), changed(circularFields));
        write(add("forms-inside-forms.pdf"), changed(formsInsideForms));
        write(add("garbled-stream.pdf"), withGarbledStream(changed([](QPDF&) {})));

        std::ifstream in(testsupport::latexManual(), std::ios::binary);
        const std::string manual((std::istreambuf_iterator<char>(in)), {});
        write(add("manual-truncated.pdf"), manual.substr(0, manual.size() / 2));
        write(add("manual-unreadable-page.pdf"), testsupport::withUnreadablePageContents(manual, 2));
        testsupport::writeUnrepairablePdf(add("unrepairable.pdf"));
    }
    static void TearDownTestSuite()
    {
        delete inputs;
        delete folder;
    }

    // Runs the command on every input, each in a process of its own, and
    // checks each run ended by itself with a line for its file.
    void sweep(const std::vector<std::string>& command)
    {
        for (const std::string& input : *inputs) {
            SCOPED_TRACE(input);
            std::vector<std::string> arguments = command;
            arguments.push_back(input);
            const testsupport::BoundedRun run = testsupport::runBatchBounded(*folder, arguments, kBounds);
            ASSERT_FALSE(run.killed) << "still running after " << kBounds.wallSeconds << " s";
            ASSERT_EQ(run.signal, 0) << "ended by signal " << run.signal << " (" << strsignal(run.signal) << ")\n"
                                     << run.output;
            EXPECT_TRUE(run.status == 0 || run.status == 1) << run.output;
            const bool done = run.output.find(input + ": done\n") != std::string::npos;
            const size_t failed = run.output.find(input + ": failed: ");
            EXPECT_TRUE(done || failed != std::string::npos) << run.output;
            if (failed != std::string::npos) {
                const std::string line = run.output.substr(failed, run.output.find('\n', failed) - failed);
                EXPECT_GT(line.size(), input.size() + 20) << "a failure says what went wrong: " << line;
                EXPECT_EQ(line.find("the command failed"), std::string::npos) << line;
                EXPECT_EQ(line.find("memory"), std::string::npos) << line;
            }
        }
    }

    static testsupport::ScratchFolder* folder;
    static std::vector<std::string>* inputs;
};

testsupport::ScratchFolder* WordFinderSweep::folder = nullptr;
std::vector<std::string>* WordFinderSweep::inputs = nullptr;

TEST_F(WordFinderSweep, BuildingBookmarksFromHeadings)
{
    sweep({"--command", "BuilderCmd", "--set", "mtype1:int=0", "--set", "misFontSize1:bool=true", "--set",
           "mfontSize1:double=12", "--set", "mfontSizeTol1:double=50"});
}

TEST_F(WordFinderSweep, CreatingPageLinks) { sweep({"--command", "ZEMO_CreatePageLinksCmd"}); }

TEST_F(WordFinderSweep, CreatingKeywordLinks)
{
    sweep({"--command", "ZEMO_CreateKeywordLinksCmd", "--set", "kPILStrFind:string=Page", "--set",
           "kKWActionType:int=0", "--set", "kKWActionPageNum:int=1"});
}

TEST_F(WordFinderSweep, BuildingContentsFromHeadings)
{
    sweep({"--command", "TocCmd", "--set", "kBuildTextSource:int=1", "--set", "mtype0:int=0", "--set",
           "misFontSize0:bool=true", "--set", "mfontSize0:double=786432", "--set", "mfontSizeTol0:double=3276800"});
}

} // namespace
