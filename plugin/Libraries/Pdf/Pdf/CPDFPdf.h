// One page of another PDF document, the source, placed onto pages of the
// target document as a form XObject, drawn under a graphics state that
// carries the opacities, with a border and a link when asked.
//
// The writer is a page element (the target document and every placement
// setting) and the wrapper of the source document, through which the
// caller opens the source file. Calling order: open the source, give the
// element its settings, SetSourcePageNum(n), CreatePageContent(n),
// InsertResources(), then Insert(k) for each target page k.
//
// The source page's content is taken as it is stored (still encoded, so
// that a page whose content inflates to gigabytes costs no more than its
// file) and its resources copied into the target once. Its content goes
// into the target once for every distinct placement: pages on which it
// lands the same way share one form XObject. A page without content or
// resources is placed all the same, as a blank page.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <memory>
#include <vector>

#include "Libraries/Pdf/Pdf/CPDFDoc.h"
#include "Libraries/Pdf/Pdf/CPDFElement.h"
#include "Platform/CString.h"
#include "host/cos.h"
#include "host/fixed.h"

class CPDFPdf : public CPDFElement, public CPDFDoc {
public:
    CPDFPdf();
    ~CPDFPdf() override;

    // The 0-based source page to place; always true.
    bool SetSourcePageNum(int32_t pageNumber);
    // Reads the content of the source page as stored: one content stream
    // with its own bytes and filters, several joined into one compressed
    // stream (decoded and compressed piece by piece, never whole in
    // memory). False for a page that is not there or on a host error (a
    // stream of several that cannot be decoded). A page without content,
    // or with empty content, is a blank page and true.
    bool CreatePageContent(int32_t pageNumber);
    // Copies the source page's resources (its own, or the nearest
    // ancestor's) with everything they refer to into the target document;
    // a page without any gets empty resources.
    bool InsertResources();
    // Places the prepared source page on the 0-based target page. False,
    // touching nothing, without a target, a matrix, a source, prepared
    // content or resources; false when the page has no free resource name left
    // or the host fails (what was added by then stays, recorded for undo).
    bool Insert(long targetPageNumber) override;

private:
    // A form made in a target document for a prepared source page with its
    // copied resources, and the placement it carries.
    struct PlacedForm {
        std::weak_ptr<void> document;
        int32_t sourcePage;
        host::CosObj resources;
        host::ASFixedMatrix matrix;
        host::CosObj form;
    };

    // The form placing the prepared page under `matrix` in the document:
    // one made before, or a new one. `made` says which.
    host::CosObj FormFor(const host::CosDoc& cosDoc, const host::ASFixedMatrix& matrix,
                         const host::ASFixedRect& cropBox, bool& made);
    void ForgetForms() { mForms.clear(); }

    // A source page's content as stored: the bytes, encoded as `filter`
    // (with `parms`) says; null for none. The two are objects of the
    // source, copied into the target with each form.
    struct StoredContent {
        std::string bytes;
        host::CosObj filter;
        host::CosObj parms;
    };

    int32_t mSourcePageNum;
    std::map<int32_t, StoredContent> mContents;
    // The copy of the source page's resources in the target document.
    host::CosObj mResources;
    std::vector<PlacedForm> mForms;
};
