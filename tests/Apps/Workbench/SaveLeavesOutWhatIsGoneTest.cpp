// The window's Save writes only what the document still reaches: links
// removed from their pages are not kept in the file.
#include <gtest/gtest.h>

#include <filesystem>

#include "PdfFixtures.h"
#include "WorkbenchFixture.h"
#include "host/annotations.h"
#include "host/pd.h"

using namespace workbenchtest;

namespace {

using SaveLeavesOutWhatIsGone = WorkbenchFixture;

TEST_F(SaveLeavesOutWhatIsGone, RemovedLinksAreNotInTheSavedFile)
{
    const std::string path = scratch.file("manual.pdf");
    // The file is copied first, so the untouched original remains to compare its text with below.
    std::filesystem::copy_file(testsupport::latexManual(), path);
    ASSERT_GT(testsupport::storedAnnotations(path, "Link"), 0);
    ASSERT_TRUE(window->openFile(QString::fromStdString(path)));
    settle();
    const host::PDDoc doc = front()->doc()->pdDoc();
    for (int index = 0; index < host::pageCount(doc); ++index) {
        const host::PDPage page = host::acquirePage(doc, index);
        // Links are removed from the last index down, so removing one does not shift the indices
        // still to be visited.
        for (int annot = host::annotCount(page) - 1; annot >= 0; --annot)
            if (host::annotSubtype(host::annotAt(page, annot)) == host::atomFromString("Link"))
                host::removeAnnot(page, annot);
    }
    ASSERT_TRUE(window->saveFront());
    std::string report;
    // qpdf checks that the saved file is still well-formed after the removals.
    EXPECT_TRUE(testsupport::qpdfCheck(path, &report)) << report;
    EXPECT_EQ(testsupport::storedAnnotations(path, "Link"), 0);
    // Only the links go; the text that can be extracted matches the original's.
    EXPECT_EQ(testsupport::pdfText(path), testsupport::pdfText(testsupport::latexManual()));
}

} // namespace
