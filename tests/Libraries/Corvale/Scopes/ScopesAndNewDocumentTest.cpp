/*
 * Checks CreateNewPDF and two scope guards over a document. With no rectangle, CreateNewPDF makes
 * one 306 by 264 page that opens showing bookmarks; a given rectangle becomes the media box. When
 * the host's document area reports an older version, it returns a null document instead of
 * throwing. StAcroAcquirePage throws HostError for a page index that does not exist.
 * StAcroSaveSaveState puts the needs-save flag back to what it was when the scope began.
 */
#include <gtest/gtest.h>

#include "Libraries/Corvale/Acrobat/StAcroAcquirePage.h"
#include "Libraries/Corvale/Acrobat/StAcroSaveSaveState.h"
#include "TestPaths.h"
#include "Libraries/Pdf/Pdf/NewDocument.h"
#include "host/pd.h"

using namespace host;

TEST(NewDocument, DefaultPageIsThreeHundredSixByTwoHundredSixtyFourAndShowsBookmarks)
{
    PDDoc doc = CreateNewPDF(nullptr);
    ASSERT_FALSE(doc.isNull());
    ASSERT_EQ(pageCount(doc), 1);
    StAcroAcquirePage page(doc, 0);
    const ASFixedRect box = pageBox(page, PageBox::Media);
    EXPECT_EQ(fixedToDouble(box.right - box.left), 306.0);
    EXPECT_EQ(fixedToDouble(box.top - box.bottom), 264.0);
    EXPECT_EQ(pageMode(doc), PageMode::UseOutlines);

    // A 595 by 842 point media box, the size of A4.
    const ASFixedRect a4{0, fixedFromDouble(842), fixedFromDouble(595), 0};
    PDDoc second = CreateNewPDF(&a4);
    EXPECT_EQ(pageBox(acquirePage(second, 0), PageBox::Media), a4);
    closeDocument(doc);
    closeDocument(second);
}

TEST(NewDocument, AnOldHostGivesNoDocumentInsteadOfAnError)
{
    setAreaVersion(Area::PDModel, makeVersion(1, 0));
    PDDoc doc;
    EXPECT_NO_THROW(doc = CreateNewPDF(nullptr));
    // Versions are reset before the check, so a failed expectation cannot leave the old version in
    // place for later tests.
    resetAreaVersions();
    EXPECT_TRUE(doc.isNull());
}

TEST(Scopes, AcquirePageOutOfRangeRaises)
{
    PDDoc doc = CreateNewPDF(nullptr);
    // The new document has one page, so index 5 is out of range.
    EXPECT_THROW(StAcroAcquirePage(doc, 5), HostError);
    closeDocument(doc);
}

TEST(Scopes, SaveStateKeepsACleanDocumentCleanAndADirtyOneDirty)
{
    testsupport::ScratchFolder folder;
    PDDoc doc = CreateNewPDF(nullptr);
    // Saving clears the needs-save flag, so the first scope begins on a clean document.
    saveDocument(doc, ASPathName(folder.file("clean.pdf")), saveflags::Full);
    ASSERT_FALSE(documentFlags(doc) & docflags::NeedsSave);
    {
        StAcroSaveSaveState keep(doc);
        setInfoText(doc, "Title", "changed inside the scope");
        EXPECT_TRUE(documentFlags(doc) & docflags::NeedsSave);
    }
    EXPECT_FALSE(documentFlags(doc) & docflags::NeedsSave);

    setInfoText(doc, "Title", "changed before the scope");
    {
        // An empty scope on a document that is already dirty must not clear the flag.
        StAcroSaveSaveState keep(doc);
    }
    EXPECT_TRUE(documentFlags(doc) & docflags::NeedsSave);
    closeDocument(doc);
}
