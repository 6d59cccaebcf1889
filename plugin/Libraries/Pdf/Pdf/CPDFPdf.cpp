/*
 * Places one page of a source PDF, which is this object through its CPDFDoc base, onto pages of a
 * target document as a form XObject. CreatePageContent keeps the page's content bytes in mContents
 * under its page number. A single stream not using the Crypt filter is kept raw with its filters.
 * Any other stream or array is rebuilt by the host in a scratch document. InsertResources copies
 * the page's resources into the target as mResources. Insert then computes the placement, gets a
 * form from FormFor, names it in the target page's resources and adds the drawing, border and
 * link. FormFor caches each form in mForms, and ForgetForms empties the cache whenever content or
 * resources are redone, since cached forms hold the old ones.
 */
#include "Libraries/Pdf/Pdf/CPDFPdf.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>

#include "Libraries/Corvale/Acrobat/HostVersion.h"
#include "Libraries/Corvale/Acrobat/StAcroAcquirePage.h"
#include "Libraries/Corvale/Utilities/UFixedUtils.h"
#include "Libraries/Pdf/Pdf/CPDFElementUndoAdd.h"
#include "Libraries/Pdf/Pdf/CPDFElementUndoData.h"
#include "Libraries/Pdf/Pdf/CPDFMatrix.h"
#include "host/page_resources.h"
#include "host/pde.h"

namespace {

// Each page operation calls this inside its try, before the first page call.
void RequirePageHost() { ORV_REQUIRE_HOST(host::Area::PDModel, 6, 0, "gPDModelVersion >=PDModelHFT_VERSION_6"); }

host::CosObj Name(const host::CosDoc& doc, const char* name)
{
    return host::cosNewName(doc, false, host::atomFromString(name));
}

host::CosObj Number(const host::CosDoc& doc, host::ASFixed value) { return host::cosNewFixed(doc, false, value); }

// A whole, positive number of points.
double WholePoints(host::ASFixed length) { return std::fabs(std::trunc(UFixedUtils::FixedToReal(length))); }

// Whether a /Filter entry names the Crypt filter, whose raw bytes depend on
// the source's encryption.
bool NamesCryptFilter(const host::CosObj& filter)
{
    // A single name matches when its atom's text is "Crypt".
    if (host::cosType(filter) == host::CosType::Name)
        return std::string_view(host::atomToString(host::cosNameValue(filter))) == "Crypt";
    // An array matches when any element does, checked recursively. Any other type counts as no
    // elements and gives false.
    const int count = host::cosType(filter) == host::CosType::Array ? host::cosArrayLength(filter) : 0;
    for (int i = 0; i < count; ++i)
        if (NamesCryptFilter(host::cosArrayGet(filter, i)))
            return true;
    return false;
}

bool SameDocument(const std::weak_ptr<void>& remembered, const host::CosDoc& doc)
{
    const std::shared_ptr<void> held = remembered.lock();
    // Once the remembered document's state has been released, lock yields null and the form never
    // matches again.
    return held && held == doc.state();
}

} // namespace

CPDFPdf::CPDFPdf() : mSourcePageNum(0) {}

CPDFPdf::~CPDFPdf() = default;

bool CPDFPdf::SetSourcePageNum(int32_t pageNumber)
{
    // Not checked here: InsertResources checks the range, and Insert requires content stored for
    // this number.
    mSourcePageNum = pageNumber;
    return true;
}

bool CPDFPdf::CreatePageContent(int32_t pageNumber)
{
    const host::PDDoc source = *this;
    if (source.isNull() || pageNumber < 0)
        return false;
    // Dropped before reading, so a failure leaves no old content for this page and Insert then
    // refuses it. Cached forms carry the old bytes, so they go too.
    mContents.erase(pageNumber);
    ForgetForms();
    try {
        RequirePageHost();
        const StAcroAcquirePage page(source, pageNumber);
        const host::CosObj contents = host::cosDictGet(host::PDPage(page).dict(), "Contents");
        // Stays empty, with null filter and parms, when Contents is neither a stream nor an array.
        // The page is then placed blank.
        StoredContent stored;
        // A Crypt-filtered single stream falls to the next branch, because its raw bytes depend on
        // the source's encryption.
        if (host::cosType(contents) == host::CosType::Stream &&
            !NamesCryptFilter(host::cosDictGet(host::cosStreamAttributes(contents), "Filter"))) {
            // One stream: its bytes as they are, under its own filters.
            const host::CosObj attributes = host::cosStreamAttributes(contents);
            stored.bytes = host::cosStreamData(contents, host::CosStreamMode::Raw);
            stored.filter = host::cosDictGet(attributes, "Filter");
            stored.parms = host::cosDictGet(attributes, "DecodeParms");
        } else if (host::cosType(contents) == host::CosType::Stream || host::cosType(contents) == host::CosType::Array) {
            // Several streams, joined as the host joins a page's streams into
            // a form: decoded and compressed as they go, in a document of
            // its own that holds nothing else.
            const host::PDDoc scratch = host::createDocument();
            // The scratch document is closed on any exception before rethrowing, and after the try
            // on success, so it never outlives this call.
            try {
                const host::CosObj form = host::pdePageToFormXObject(page, host::cosDocOf(scratch));
                const host::CosObj attributes = host::cosStreamAttributes(form);
                stored.bytes = host::cosStreamData(form, host::CosStreamMode::Raw);
                // Any Filter on the host's form is taken to mean Flate. The name is made in the
                // source document and copied into the target by FormFor.
                if (!host::cosDictGet(attributes, "Filter").isNull())
                    stored.filter = Name(host::cosDocOf(source), "FlateDecode");
            } catch (...) {
                host::closeDocument(scratch);
                throw;
            }
            host::closeDocument(scratch);
        }
        // A later call for the same page replaces this entry.
        mContents[pageNumber] = std::move(stored);
        // The source page is only read: nothing of it changed.
    } catch (const host::HostError& error) {
        KeepError(error);
        return false;
    }
    return true;
}

bool CPDFPdf::InsertResources()
{
    // Reset first, so that after any failure mResources is null, and Insert checks for that.
    mResources = host::CosObj();
    ForgetForms();
    const host::PDDoc source = *this;
    if (!mPDFDoc || host::PDDoc(*mPDFDoc).isNull() || source.isNull())
        return false;
    bool result = false;
    try {
        RequirePageHost();
        // Requires CreatePageContent for this page first; this early return records no undo.
        if (mSourcePageNum < 0 || mSourcePageNum >= host::pageCount(source) ||
            mContents.count(mSourcePageNum) == 0)
            return false;
        const StAcroAcquirePage page(source, mSourcePageNum);
        const host::CosObj resources = host::pageResources(page);
        // A page without resources draws with none.
        mResources = host::cosType(resources) == host::CosType::Dictionary
                         ? host::cosCopyObject(resources, *mPDFDoc)
                         : host::cosNewDict(*mPDFDoc, true, 1);
        result = !mResources.isNull();
        // The copy is recorded under kNoPage because the resources belong to no single target
        // page.
        if (result)
            RecordUndo(static_cast<long>(CPDFElementUndoData::kNoPage), CPDFElementUndoAdd::kResources, mResources,
                       "", "Resources");
    } catch (const host::HostError& error) {
        KeepError(error);
        result = false;
    }
    return result;
}

host::CosObj CPDFPdf::FormFor(const host::CosDoc& cosDoc, const host::ASFixedMatrix& matrix,
                              const host::ASFixedRect& cropBox, bool& made)
{
    made = false;
    // A form is reused only when all of these match: the same source page, the same resources
    // object, an equal matrix, the same live document, and a form that is still a stream.
    for (const PlacedForm& placed : mForms)
        if (placed.sourcePage == mSourcePageNum && placed.resources == mResources && placed.matrix == matrix &&
            SameDocument(placed.document, cosDoc) && host::cosType(placed.form) == host::CosType::Stream)
            return placed.form;

    const host::CosObj form = host::cosNewDict(cosDoc, false, 7);
    host::cosDictPut(form, "Type", Name(cosDoc, "XObject"));
    host::cosDictPut(form, "Subtype", Name(cosDoc, "Form"));
    host::cosDictPut(form, "FormType", host::cosNewInteger(cosDoc, false, 1));
    host::cosDictPut(form, "Name", Name(cosDoc, "X"));
    const host::CosObj box = host::cosNewArray(cosDoc, false, 4);
    // A PDF BBox may list any two opposite corners, so left, top, right and bottom describe the
    // crop box.
    for (host::ASFixed edge : {cropBox.left, cropBox.top, cropBox.right, cropBox.bottom})
        host::cosArrayInsert(box, host::cosArrayLength(box), Number(cosDoc, edge));
    host::cosDictPut(form, "BBox", box);
    const host::CosObj numbers = host::cosNewArray(cosDoc, false, 6);
    // The host's a, b, c, d, h and v are written in PDF's a b c d e f order.
    for (host::ASFixed value : {matrix.a, matrix.b, matrix.c, matrix.d, matrix.h, matrix.v})
        host::cosArrayInsert(numbers, host::cosArrayLength(numbers), Number(cosDoc, value));
    host::cosDictPut(form, "Matrix", numbers);

    if (host::cosIsIndirect(mResources)) {
        // Every placement of the prepared page shares one resource dictionary.
        host::cosDictPut(form, "Resources", mResources);
    } else {
        // Direct resources are copied entry by entry into a new dictionary for each form, and each
        // copy is recorded for undo.
        const host::CosObj own = host::cosNewDict(cosDoc, false, 1);
        host::cosEnumerate(mResources, [&own](const host::CosObj& key, const host::CosObj& value) {
            host::cosDictPut(own, host::cosNameValue(key), value);
            return true;
        });
        host::cosDictPut(form, "Resources", own);
        RecordUndo(static_cast<long>(CPDFElementUndoData::kNoPage), CPDFElementUndoAdd::kResources, own, "",
                   "Resources");
    }
    // at() throws when no content is stored. Insert checks for the entry before calling here.
    const StoredContent& stored = mContents.at(mSourcePageNum);
    // A null filter means the bytes are plain, or empty for a blank page, so no Filter is written.
    if (!stored.filter.isNull()) {
        // The bytes stay encoded: the form names their filters.
        host::cosDictPut(form, "Filter", host::cosCopyObject(stored.filter, cosDoc));
        if (!stored.parms.isNull())
            host::cosDictPut(form, "DecodeParms", host::cosCopyObject(stored.parms, cosDoc));
    }
    const host::CosObj stream = host::cosNewStream(cosDoc, stored.bytes, form);
    // The document is remembered through its state as a weak pointer, so the cache does not keep
    // the document alive.
    mForms.push_back(PlacedForm{cosDoc.state(), mSourcePageNum, mResources, matrix, stream});
    made = true;
    return stream;
}

bool CPDFPdf::Insert(long targetPageNumber)
{
    const host::PDDoc source = *this;
    if (!mPDFDoc || host::PDDoc(*mPDFDoc).isNull() || !mPDFMatrix || source.isNull() ||
        mContents.count(mSourcePageNum) == 0)
        return false;
    bool result = true;
    try {
        RequirePageHost();
        // Both pages stay acquired until the try block ends.
        const StAcroAcquirePage targetPage(*mPDFDoc, targetPageNumber);
        const StAcroAcquirePage sourcePage(source, mSourcePageNum);
        const host::PDPage target = targetPage;
        const host::CosDoc cosDoc = *mPDFDoc;
        const host::CosObj resources = ResourcesOf(target, true);

        // The placement: the source page as displayed (its crop box's corner
        // at the origin, its rotation applied), scaled and justified on the
        // target page. Placed the other way round, a scaled page whose crop
        // box does not start at the origin would land off its place.
        const host::ASFixedRect cropBox = host::pageBox(sourcePage, host::PageBox::Crop);
        const host::ASFixedMatrix displayed = host::pageDefaultMatrix(sourcePage);
        // The sizes are taken in whole points. For example, a crop box from left 0.5 to right
        // 612.7 gives 612.2, truncated to 612. With top 792 and bottom 0 the height is -792, and
        // fabs makes it 792.
        mPDFMatrix->SetSize(WholePoints(cropBox.right - cropBox.left), WholePoints(cropBox.bottom - cropBox.top));
        host::ASFixedMatrix scale;
        mPDFMatrix->CalculateScaleMatrix(&scale);
        // The element rectangle is the crop box as displayed, then scaled.
        mPDFMatrix->mElementRect =
            host::fixedMatrixTransformRect(scale, host::fixedMatrixTransformRect(displayed, cropBox));
        mPDFMatrix->mPage = target;
        mPDFMatrix->CalculateMatrix();
        const host::ASFixedMatrix placement = host::fixedMatrixConcat(mPDFMatrix->mMatrix, displayed);
        // Checked only after the matrix was set. Without resources, nothing is added to the page.
        if (mResources.isNull())
            return false;

        bool madeForm = false;
        const host::CosObj form = FormFor(cosDoc, placement, cropBox, madeForm);
        const host::CosObj forms = CategoryOf(resources, cosDoc, "XObject", true);
        char formName[kNameSize];
        // With every name taken, no resource of another page is replaced.
        if (!GetName(formName, "NxX", forms))
            return false;
        // When every name is taken, GetName fails and this put is never reached.
        host::cosDictPut(forms, formName, form);
        // Only the placement that made the form names it: undoing those
        // that share it must not destroy what other pages still show.
        RecordUndo(targetPageNumber, CPDFElementUndoAdd::kXObject, madeForm ? form : host::CosObj(), formName,
                   "XObject");

        char gsName[kNameSize];
        if (!InsertGraphicsState(targetPageNumber, cosDoc, resources, true, gsName))
            return false;

        CString border;
        InsertBorder(border, cropBox, placement, mLineWidth, mDash, mBorderRed, mBorderGreen, mBorderBlue, kStroke,
                     gsName);
        // The form is drawn between q and Q, so the intent and graphics state do not leak into
        // later page content.
        CString placing(" q /RelativeColorimetric ri /");
        placing += gsName;
        placing += " gs /";
        placing += formName;
        placing += " Do Q ";
        // Either way the border is drawn over the placed page.
        const bool behind = mOrder == kOrderBefore;
        const CString& first = behind ? border : placing;
        const CString& second = behind ? placing : border;
        // Content put in front goes before what is already there. So in front the border is added
        // first and the page second, and behind the page first and the border second. A failed
        // first add skips the second.
        result = AddContent(cosDoc, target.dict(), first, mOrder) && AddContent(cosDoc, target.dict(), second, mOrder);
        if (mPDFAction) {
            // The link covers the crop box as placed.
            const host::ASFixedRect linkRect = host::fixedMatrixTransformRect(placement, cropBox);
            InsertAction(&linkRect, target);
        }

        // Reached only when nothing threw and no early return was taken.
        host::notifyPageContentsChanged(target);
    } catch (const host::HostError& error) {
        KeepError(error);
        result = false;
    }
    return result;
}
