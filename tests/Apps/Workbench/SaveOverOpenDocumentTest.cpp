// Saving never writes over the file of another open document: the tab of
// that document would go on showing what is no longer on disk.
#include <gtest/gtest.h>

#include <fstream>

#include "PdfFixtures.h"
#include "WorkbenchFixture.h"
#include "host/pd.h"

using namespace workbenchtest;

namespace {

using SaveOverOpenDocument = WorkbenchFixture;

TEST_F(SaveOverOpenDocument, AFileOpenInAnotherTabIsNotWrittenOver)
{
    const std::string big = scratch.file("big.pdf");
    testsupport::PdfBuilder().pages(30).write(big);
    ASSERT_TRUE(window->openFile(QString::fromStdString(big)));
    // A new document of one 300 × 400 page, opened in a tab titled "Merged" with no file behind
    // it.
    const host::PDDoc made = host::createDocument();
    host::createPage(made, -1, {0, host::fixedFromInt(400), host::fixedFromInt(300), 0});
    host::openDocFromPDDoc(made, "Merged");
    settle();
    // rfind at position 0 is true only when the title starts with "Merged".
    ASSERT_EQ(front()->doc()->title().rfind("Merged", 0), 0u);

    host::clearRecordedAlerts();
    // Saving onto big.pdf, which is open in the other tab, is refused: the file keeps its 30 pages
    // and exactly one alert names that tab.
    EXPECT_FALSE(window->saveFrontAs(QString::fromStdString(big)));
    EXPECT_EQ(testsupport::pdfInfoPages(big), 30);
    ASSERT_EQ(host::recordedAlerts().size(), 1u);
    EXPECT_NE(host::recordedAlerts()[0].request.message.find("that file is open as \"big.pdf\""), std::string::npos)
        << host::recordedAlerts()[0].request.message;

    // Its own file, or a new one, is saved as before.
    const std::string fresh = scratch.file("merged.pdf");
    EXPECT_TRUE(window->saveFrontAs(QString::fromStdString(fresh)));
    EXPECT_EQ(testsupport::pdfInfoPages(fresh), 1);
    // After Save As the document belongs to merged.pdf, so the plain Save after this rotation
    // writes there and leaves big.pdf alone.
    host::setPageRotation(host::acquirePage(front()->doc()->pdDoc(), 0), 90);
    EXPECT_TRUE(window->saveFront());
    EXPECT_EQ(testsupport::pdfInfoPages(big), 30);
}

TEST_F(SaveOverOpenDocument, ClosingADocumentBehindTheFrontSuggestsItsOwnName)
{
    const std::string big = scratch.file("big.pdf");
    testsupport::PdfBuilder().pages(30).write(big);
    const host::PDDoc made = host::createDocument();
    host::createPage(made, -1, {0, host::fixedFromInt(400), host::fixedFromInt(300), 0});
    // The merged document opens before big.pdf, so big.pdf ends up as the front tab.
    host::AVDoc* merged = host::openDocFromPDDoc(made, "Merged");
    ASSERT_TRUE(window->openFile(QString::fromStdString(big)));
    settle();
    ASSERT_NE(front()->doc(), merged) << "the merge result is behind the front tab";

    const std::string chosen = scratch.file("merged.pdf");
    QStringList suggestions;
    // Records each suggested name and answers with the chosen path, so no file dialog is shown.
    window->setSavePathChooser([&](const QString& suggested) {
        suggestions << suggested;
        return QString::fromStdString(chosen);
    });
    host::queueAlertAnswer(1); // Save
    // Closing the unsaved tab behind the front asks whether to save it, and the queued answer
    // leads to the path chooser.
    EXPECT_TRUE(window->closeDocument(window->documents().tabOf(merged)));
    settle();

    ASSERT_EQ(suggestions.size(), 1);
    // The suggestion comes from the closed document's own title, not from the front tab's file.
    EXPECT_TRUE(suggestions[0].startsWith("Merged")) << suggestions[0].toStdString();
    EXPECT_FALSE(suggestions[0].contains("big")) << suggestions[0].toStdString();
    EXPECT_EQ(testsupport::pdfInfoPages(chosen), 1);
    EXPECT_EQ(testsupport::pdfInfoPages(big), 30);
}

} // namespace
