// A PDF opened in a viewer window with the page-element undo controller
// made before it, so that what the page-element writers insert is
// recorded; with the document wrapper the writers take and a way to undo
// every recorded insertion. Everything is closed when it goes.
//
// Header only: the plug-in's tests that use it link the plug-in.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Libraries/Pdf/Pdf/CPDFDoc.h"
#include "Libraries/Pdf/Pdf/CPDFElementUndoController.h"
#include "Libraries/Pdf/Pdf/CPDFElementUndoData.h"
#include "PageContents.h"
#include "host/pd.h"
#include "host/view_documents.h"

namespace testsupport {

class UndoableDocument {
public:
    explicit UndoableDocument(const std::string& pdfBytes)
        : mController(std::make_unique<CPDFElementUndoController>()),
          mAVDoc(host::openDocFromPDDoc(host::openDocumentFromMemory(pdfBytes, "fixture"))),
          mWrapper(mAVDoc)
    {
        EXPECT_NE(mAVDoc, nullptr);
    }
    ~UndoableDocument()
    {
        host::closeAllDocs();
        mController.reset();
    }
    UndoableDocument(const UndoableDocument&) = delete;
    UndoableDocument& operator=(const UndoableDocument&) = delete;

    CPDFDoc* Wrapper() { return &mWrapper; }
    host::PDDoc Doc() const { return mAVDoc->pdDoc(); }
    host::CosDoc Cos() const { return host::cosDocOf(Doc()); }
    host::CosObj PageDict(int page) const { return host::acquirePage(Doc(), page).dict(); }
    // What the page draws and the resources it names.
    std::vector<std::string> Snapshot(int page) const { return contentsAndResourceNames(PageDict(page)); }
    int Records() const { return CPDFElementUndoController::GetUndoActions(mAVDoc); }

    // Undoes every record, newest first; answers how many failed.
    int UndoAll()
    {
        int failed = 0;
        CUndoManagerData* record = nullptr;
        while (CPDFElementUndoController::PopLastAction(mAVDoc, &record)) {
            std::unique_ptr<CUndoManagerData> owned(record);
            if (!static_cast<CPDFElementUndoData*>(record)->Undo())
                ++failed;
        }
        return failed;
    }

private:
    std::unique_ptr<CPDFElementUndoController> mController;
    host::AVDoc* mAVDoc;
    CPDFDoc mWrapper;
};

} // namespace testsupport
