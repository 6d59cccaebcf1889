// A document shown in a viewer window, with the page-element undo
// controller made before the window opened so that it keeps a manager for
// it.
#pragma once

#include <gtest/gtest.h>
#include <memory>
#include <string>

#include "Libraries/Pdf/Pdf/CPDFElementUndoAdd.h"
#include "Libraries/Pdf/Pdf/CPDFElementUndoController.h"
#include "PdfFixtures.h"
#include "host/cos.h"
#include "host/pd.h"
#include "host/view_documents.h"

class UndoDocumentTest : public ::testing::Test {
protected:
    void Open(const testsupport::PdfBuilder& builder)
    {
        // The old controller goes first, so that the new one is the one
        // the viewer tells.
        mController.reset();
        mController = std::make_unique<CPDFElementUndoController>();
        mAVDoc = host::openDocFromPDDoc(host::openDocumentFromMemory(builder.bytes(), "fixture"));
        ASSERT_NE(mAVDoc, nullptr);
        mDoc = mAVDoc->pdDoc();
        mCos = host::cosDocOf(mDoc);
    }
    void TearDown() override
    {
        host::closeAllDocs();
        mController.reset();
        host::setViewerVersion(mSavedViewer);
    }

    host::CosObj PageDict(int page) const { return host::acquirePage(mDoc, page).dict(); }
    // Undoes a record of the kind for the object on the page.
    bool UndoOf(int32_t kind, const host::CosObj& object, uint32_t page = 0, const char* name = "")
    {
        CPDFElementUndoAdd record(mAVDoc, page, kind, object, name, "Test");
        return record.Undo();
    }
    host::CosObj NewStream(const std::string& data) const
    {
        return host::cosNewStream(mCos, data, host::cosNewNull());
    }

    std::unique_ptr<CPDFElementUndoController> mController;
    host::AVDoc* mAVDoc = nullptr;
    host::PDDoc mDoc;
    host::CosDoc mCos;
    const host::ViewerVersion mSavedViewer = host::viewerVersion();
};
