// Documents whose objects nest very deep (a long chain of references, a
// hundred thousand sibling bookmarks) save linearized without exhausting
// the stack, and leave no temporary file.
#include <gtest/gtest.h>

#include <filesystem>
#include <iterator>

#include <qpdf/QPDF.hh>

#include "PdfFixtures.h"
#include "TestPaths.h"
#include "pd_test_helpers.h"

using namespace host;

namespace {

// A chain of `length` arrays, each holding a reference to the next.
void AddReferenceChain(QPDF& qpdf, int length)
{
    QPDFObjectHandle next = QPDFObjectHandle::newNull();
    for (int i = 0; i < length; ++i)
        next = qpdf.makeIndirectObject(QPDFObjectHandle::newArray({next}));
    qpdf.getRoot().replaceKey("/Chain", next);
}

// `count` top-level bookmarks, linked one to the next, to the first page.
void AddSiblingBookmarks(QPDF& qpdf, int count)
{
    QPDFObjectHandle outlines = qpdf.makeIndirectObject(QPDFObjectHandle::parse("<< /Type /Outlines >>"));
    QPDFObjectHandle page = qpdf.getAllPages().at(0);
    QPDFObjectHandle previous;
    QPDFObjectHandle first;
    for (int i = 0; i < count; ++i) {
        QPDFObjectHandle item = qpdf.makeIndirectObject(QPDFObjectHandle::newDictionary());
        item.replaceKey("/Title", QPDFObjectHandle::newUnicodeString("B" + std::to_string(i)));
        item.replaceKey("/Parent", outlines);
        item.replaceKey("/Dest", QPDFObjectHandle::newArray({page, QPDFObjectHandle::newName("/Fit")}));
        if (previous.isInitialized()) {
            previous.replaceKey("/Next", item);
            item.replaceKey("/Prev", previous);
        } else {
            first = item;
        }
        previous = item;
    }
    outlines.replaceKey("/First", first);
    outlines.replaceKey("/Last", previous);
    outlines.replaceKey("/Count", QPDFObjectHandle::newInteger(count));
    qpdf.getRoot().replaceKey("/Outlines", outlines);
}

TEST(PdSaveDeep, DeepDocumentsAreLinearizedWithoutExhaustingTheStack)
{
    testsupport::ScratchFolder folder;
    const struct {
        const char* name;
        void (*add)(QPDF&, int);
        int size;
    } cases[] = {
        {"chain.pdf", AddReferenceChain, 100000},
        {"bookmarks.pdf", AddSiblingBookmarks, 200000},
        // Either side of the depth that is still written on the caller's
        // own stack, as much as the machine allows.
        {"chain-1900.pdf", AddReferenceChain, 1900},
        {"chain-2100.pdf", AddReferenceChain, 2100},
    };
    for (const auto& c : cases) {
        PDDoc doc = openDocumentFromMemory(testsupport::PdfBuilder().pages(2).bytes(), "doc");
        c.add(cosDocOf(doc).qpdf(), c.size);
        saveDocument(doc, ASPathName(folder.file(c.name)), saveflags::Full | saveflags::Linearized);
        // The checker walks the objects as deep as linearizing does: it gets
        // the stack for it.
        std::string report;
        testsupport::runCommand("ulimit -s unlimited 2>/dev/null || ulimit -s hard; qpdf --check-linearization '" + folder.file(c.name) + "'", report);
        EXPECT_NE(report.find("no linearization errors"), std::string::npos) << c.name << "\n" << report;
        EXPECT_EQ(testsupport::pdfText(folder.file(c.name)), "Page1 Page2") << c.name;
    }
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path()), std::filesystem::directory_iterator()),
              static_cast<long>(std::size(cases)))
        << "no temporary file is left";
}

} // namespace
