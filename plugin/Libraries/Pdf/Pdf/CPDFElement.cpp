/*
 * Serves as the base for elements drawn onto pages of a CPDFDoc. It keeps the drawing settings
 * (opacities, border color and width, dash, link border and stacking order) and offers the steps
 * subclasses combine to place an element. Those steps find or create a page's Resources and
 * ExtGState category, pick a free resource name, build content streams and attach them before or
 * after the page's contents, write border paths, and add link annotations carrying a CPDFAction.
 * With mUndo set, each added object is recorded through CPDFElementUndoAdd. One graphics state and
 * one pair of bracket streams are reused across the pages of a document, recognised by a weak
 * pointer to that document's state.
 */
#include "Libraries/Pdf/Pdf/CPDFElement.h"

#include <cstdio>
#include <cstring>

#include "Libraries/Corvale/Acrobat/HostVersion.h"
#include "Libraries/Corvale/Acrobat/StAcroAcquirePage.h"
#include "Libraries/Corvale/Utilities/UFixedUtils.h"
#include "Libraries/Pdf/Pdf/CPDFAction.h"
#include "Libraries/Pdf/Pdf/CPDFDoc.h"
#include "Libraries/Pdf/Pdf/CPDFElementUndoAdd.h"
#include "Libraries/Pdf/Pdf/UPDFContentText.h"
#include "host/page_resources.h"

namespace {

void RequireCosHost() { ORV_REQUIRE_HOST(host::Area::Cos, 6, 0, "gCosVersion >=CosHFT_VERSION_6"); }

void RequirePageHost() { ORV_REQUIRE_HOST(host::Area::PDModel, 6, 0, "gPDModelVersion >=PDModelHFT_VERSION_6"); }

// Appends the point (h, v) transformed by the matrix, then the operator.
void AppendPoint(CString& out, const host::ASFixedMatrix& matrix, host::ASFixed h, host::ASFixed v, const char* op)
{
    // The matrix maps the element's coordinates into page space before both numbers are written as
    // reals with %f.
    const host::ASFixedPoint point = host::fixedMatrixTransform(matrix, host::ASFixedPoint{h, v});
    UPDFContentText::AppendFormat(out, "%f %f %s ", UFixedUtils::FixedToReal(point.h),
                                  UFixedUtils::FixedToReal(point.v), op);
}

} // namespace

// Opacities start at 1.0 and the line width at 0, so InsertBorder writes no border until
// SetLineWidth gives a positive width.
CPDFElement::CPDFElement()
    : mPDFDoc(nullptr),
      mPDFAction(nullptr),
      mPDFMatrix(nullptr),
      mOrder(kOrderAfter),
      mFillOpacity(1.0),
      mStrokeOpacity(1.0),
      mLineWidth(0),
      mBorderRed(0),
      mBorderGreen(0),
      mBorderBlue(0),
      mDash(0),
      mLinkBorder{0, 0, 0, 0, {}},
      mUndo(false),
      mErrorString{}
{
}

CPDFElement::~CPDFElement() = default;

void CPDFElement::SetPDFDoc(CPDFDoc* doc) { mPDFDoc = doc; }

// The base places nothing and reports success for any page.
bool CPDFElement::Insert(long /*page*/) { return true; }

void CPDFElement::SetBorderColor(double red, double green, double blue)
{
    mBorderRed = red;
    mBorderGreen = green;
    mBorderBlue = blue;
}

void CPDFElement::SetLineWidth(double width)
{
    // A zero or negative width is ignored, and the previous one stays.
    if (width > 0)
        mLineWidth = width;
}

void CPDFElement::SetDash(int dash)
{
    // Only dash codes 0 through 5 are taken; any other code keeps the current one.
    if (dash >= 0 && dash <= 5)
        mDash = dash;
}

void CPDFElement::SetOpacity(double opacity)
{
    // Fill and stroke get the same value, with no range check here.
    mFillOpacity = opacity;
    mStrokeOpacity = opacity;
}

host::CosObj CPDFElement::ResourcesOf(const host::PDPage& page, bool indirectWhenNew)
{
    // A page without Resources gets a new dictionary, written into the page dictionary so later
    // lookups find it; indirectWhenNew decides whether that dictionary is an indirect object.
    host::CosObj resources = host::pageResources(page);
    if (resources.isNull()) {
        resources = host::cosNewDict(host::cosDocOf(page.doc()), indirectWhenNew, 1);
        host::cosDictPut(page.dict(), "Resources", resources);
    }
    return resources;
}

host::CosObj CPDFElement::CategoryOf(const host::CosObj& resources, const host::CosDoc& cosDoc, const char* category,
                                     bool indirectWhenNew)
{
    host::CosObj entries = host::cosDictGet(resources, category);
    if (entries.isNull()) {
        entries = host::cosNewDict(cosDoc, indirectWhenNew, 1);
        host::cosDictPut(resources, category, entries);
    }
    return entries;
}

bool CPDFElement::InsertGraphicsState(long page, const host::CosDoc& cosDoc, const host::CosObj& resources,
                                      bool indirectWhenNew, char* gsName)
{
    // The name comes from the page's ExtGState category, which is created if missing, so the name
    // is unique on this page only.
    const host::CosObj states = CategoryOf(resources, cosDoc, "ExtGState", indirectWhenNew);
    // With every name taken, no graphics state of another page is replaced.
    if (!GetName(gsName, "NxGS", states))
        return false;
    // Every page the element draws on in one document shares one state of
    // the same opacities.
    const std::shared_ptr<void> sharedIn = mSharedState.document.lock();
    // A state is reused only for the same live document (the weak pointer locks and matches the
    // Cos document's state), the same fill and stroke opacities, and a cached object that is still
    // a dictionary. A changed opacity or another document makes a new state.
    const bool shared = sharedIn && sharedIn == cosDoc.state() && mSharedState.fill == mFillOpacity &&
                        mSharedState.stroke == mStrokeOpacity &&
                        host::cosType(mSharedState.state) == host::CosType::Dictionary;
    host::CosObj state = mSharedState.state;
    if (!shared) {
        // A new state is indirect, so the resources of several pages can point to the one object;
        // ca and CA carry the fill and stroke opacity.
        state = host::cosNewDict(cosDoc, true, 4);
        host::cosDictPut(state, "Type", host::cosNewName(cosDoc, false, host::atomFromString("ExtGState")));
        host::cosDictPut(state, "TR2", host::cosNewName(cosDoc, false, host::atomFromString("Default")));
        host::cosDictPut(state, "ca", host::cosNewFixed(cosDoc, false, host::fixedFromDouble(mFillOpacity)));
        host::cosDictPut(state, "CA", host::cosNewFixed(cosDoc, false, host::fixedFromDouble(mStrokeOpacity)));
        mSharedState = SharedState{cosDoc.state(), mFillOpacity, mStrokeOpacity, state};
    }
    host::cosDictPut(states, gsName, state);
    // Only the page that made the state names it: undoing the pages that
    // share it must not destroy what other pages still use.
    RecordUndo(page, CPDFElementUndoAdd::kExtGState, shared ? host::CosObj() : state, gsName, "ExtGState");
    return true;
}

bool CPDFElement::GetPageResource(long page, host::CosObj& resources)
{
    resources = host::CosObj();
    if (!mPDFDoc || host::PDDoc(*mPDFDoc).isNull())
        return false;
    try {
        RequirePageHost();
        StAcroAcquirePage acquired(*mPDFDoc, page);
        // The resources are looked up on the acquired page and, when missing, created as a direct
        // dictionary.
        resources = ResourcesOf(acquired, false);
    } catch (const host::HostError&) {
        resources = host::CosObj();
        return false;
    }
    return true;
}

bool CPDFElement::GetName(char* buffer, const char* prefix, const host::CosObj& dict)
{
    // The prefix is limited to kNamePrefixLimit characters, so the number still fits in kNameSize.
    if (dict.isNull() || !buffer || !prefix || std::strlen(prefix) > kNamePrefixLimit)
        return false;
    RequireCosHost();
    // Numbers are tried from 0 upward: prefix NxGS gives NxGS0, then NxGS1 if that is taken. The
    // first name absent from the dictionary is left in buffer; with all kNameNumbers taken the
    // answer is false.
    for (int number = 0; number < kNameNumbers; ++number) {
        std::snprintf(buffer, kNameSize, "%s%d", prefix, number);
        if (host::cosDictGet(dict, buffer).isNull())
            return true;
    }
    return false;
}

bool CPDFElement::AddContent(const host::CosDoc& cosDoc, const host::CosObj& pageDict, const char* content, long order)
{
    // Null or empty content adds nothing and counts as success.
    if (!content || !*content)
        return true;
    try {
        RequireCosHost();
        return AttachContent(cosDoc, pageDict, NewContentStream(cosDoc, content), order, mUndo);
    } catch (const host::HostError&) {
        return false;
    }
}

host::CosObj CPDFElement::NewContentStream(const host::CosDoc& cosDoc, const char* content)
{
    // Length is the byte count from strlen, matching the data handed to the stream.
    const size_t length = std::strlen(content);
    const host::CosObj attributes = host::cosNewDict(cosDoc, false, 1);
    host::cosDictPut(attributes, "Length", host::cosNewInteger(cosDoc, false, static_cast<int32_t>(length)));
    return host::cosNewStream(cosDoc, std::string_view(content, length), attributes);
}

bool CPDFElement::AttachContent(const host::CosDoc& cosDoc, const host::CosObj& pageDict, const host::CosObj& stream,
                                long order, bool undo)
{
    try {
        const host::CosObj contents = host::cosDictGet(pageDict, "Contents");
        // A missing Contents takes the stream itself, an array gets it at its end or its start,
        // and a single stream is replaced by a new indirect two-element array in the requested
        // order.
        switch (host::cosType(contents)) {
        case host::CosType::Null:
            host::cosDictPut(pageDict, "Contents", stream);
            break;
        case host::CosType::Array:
            if (order == kOrderAfter)
                host::cosArrayInsert(contents, host::cosArrayLength(contents), stream);
            else
                host::cosArrayInsert(contents, 0, stream);
            break;
        case host::CosType::Stream: {
            const host::CosObj both = host::cosNewArray(cosDoc, true, 2);
            // For kOrderAfter with Contents S and new stream N the array is [S N]; otherwise it is
            // [N S].
            host::cosArrayInsert(both, 0, order == kOrderAfter ? contents : stream);
            host::cosArrayInsert(both, 1, order == kOrderAfter ? stream : contents);
            host::cosDictRemove(pageDict, "Contents");
            host::cosDictPut(pageDict, "Contents", both);
            break;
        }
        default:
            // Nothing to add the stream to: this is no success, and there
            // is nothing to undo.
            return false;
        }
        // The page number is found from the page dictionary, since only Cos objects are at hand
        // here.
        if (undo && mPDFDoc)
            RecordUndo(host::pageNumberOfDict(host::pdDocOf(cosDoc), pageDict), CPDFElementUndoAdd::kContent, stream,
                       "", "Content");
    } catch (const host::HostError&) {
        return false;
    }
    return true;
}

bool CPDFElement::WrapContents(int page)
{
    if (!mPDFDoc || host::PDDoc(*mPDFDoc).isNull())
        return false;
    try {
        RequirePageHost();
        StAcroAcquirePage acquired(*mPDFDoc, page);
        const host::PDPage pdPage = acquired;
        const host::CosDoc cosDoc = *mPDFDoc;
        if (mUndo) {
            // Each undone on its own: streams of the page's own.
            AddContent(cosDoc, pdPage.dict(), " q ", kOrderBefore);
            AddContent(cosDoc, pdPage.dict(), " Q ", kOrderAfter);
        } else {
            // Every page of the document is bracketed by the same two
            // streams.
            const std::shared_ptr<void> madeIn = mBrackets.document.lock();
            if (!madeIn || madeIn != cosDoc.state() || host::cosType(mBrackets.save) != host::CosType::Stream ||
                host::cosType(mBrackets.restore) != host::CosType::Stream) {
                RequireCosHost();
                // The pair is made again when none exists, the document differs or is gone, or
                // either cached object is no longer a stream.
                mBrackets = Brackets{cosDoc.state(), NewContentStream(cosDoc, " q "), NewContentStream(cosDoc, " Q ")};
            }
            AttachContent(cosDoc, pdPage.dict(), mBrackets.save, kOrderBefore, false);
            AttachContent(cosDoc, pdPage.dict(), mBrackets.restore, kOrderAfter, false);
        }
        // Both branches reach this single notice, given after both brackets are attached.
        host::notifyPageContentsChanged(pdPage);
    } catch (const host::HostError&) {
        return false;
    }
    return true;
}

bool CPDFElement::UnwrapContents(int page, const host::CosObj& before)
{
    if (!mPDFDoc || host::PDDoc(*mPDFDoc).isNull())
        return false;
    try {
        RequirePageHost();
        StAcroAcquirePage acquired(*mPDFDoc, page);
        const host::PDPage pdPage = acquired;
        // before holds the page's earlier Contents: a missing entry or a single stream is restored
        // directly.
        switch (host::cosType(before)) {
        case host::CosType::Null:
            host::cosDictRemove(pdPage.dict(), "Contents");
            break;
        case host::CosType::Stream:
            host::cosDictPut(pdPage.dict(), "Contents", before);
            break;
        case host::CosType::Array: {
            // Only the brackets themselves: a page bracketed twice over one
            // shared array loses one pair each time.
            const int last = host::cosArrayLength(before) - 1;
            // The end is checked before the start, so removing the last element leaves index 0 in
            // place; each end goes only when it is the shared stream held in mBrackets.
            if (last >= 0 && host::cosArrayGet(before, last) == mBrackets.restore)
                host::cosArrayRemove(before, last);
            if (host::cosArrayLength(before) > 0 && host::cosArrayGet(before, 0) == mBrackets.save)
                host::cosArrayRemove(before, 0);
            break;
        }
        default:
            // Nothing was put on a page whose Contents are neither.
            return true;
        }
        host::notifyPageContentsChanged(pdPage);
    } catch (const host::HostError&) {
        return false;
    }
    return true;
}

bool CPDFElement::InsertBorder(CString& out, const host::ASFixedRect& rect, const host::ASFixedMatrix& matrix,
                               double lineWidth, int dash, double red, double green, double blue, int paintMode,
                               const char* gsName)
{
    // The output is emptied first, so a false answer leaves it empty.
    out.Empty();
    if (lineWidth <= 0)
        return false;
    try {
        // q and Q keep the color, width, dash and graphics state local to the border.
        out += " q ";
        UPDFContentText::AppendColor(out, red, green, blue, paintMode == kFill);
        UPDFContentText::AppendFormat(out, "%f w ", lineWidth);
        UPDFContentText::AppendDash(out, lineWidth, dash, "");
        out += "/";
        out += gsName;
        out += " gs ";
        // kTopEdge draws one line along the top edge; the other modes trace the closed rectangle
        // bottom-left, bottom-right, top-right, top-left and close it with h.
        if (paintMode == kTopEdge) {
            AppendPoint(out, matrix, rect.left, rect.top, "m");
            AppendPoint(out, matrix, rect.right, rect.top, "l");
        } else {
            AppendPoint(out, matrix, rect.left, rect.bottom, "m");
            AppendPoint(out, matrix, rect.right, rect.bottom, "l");
            AppendPoint(out, matrix, rect.right, rect.top, "l");
            AppendPoint(out, matrix, rect.left, rect.top, "l");
            out += "h ";
        }
        // kFill fills the path with f; every other mode strokes it with S, so kTopEdge always
        // strokes.
        out += paintMode == kFill ? "f " : "S ";
        out += "Q ";
    } catch (const host::HostError&) {
        return false;
    }
    return true;
}

bool CPDFElement::InsertAction(const host::ASFixedRect* rect, const host::PDPage& page)
{
    // Nothing is added without a rectangle or a valid action.
    if (!mPDFAction || !rect || !mPDFAction->IsPDActionValid())
        return false;
    try {
        RequirePageHost();
        const host::PDAnnot link = host::createAnnot(page, host::atomFromString("Link"), *rect);
        host::setLinkBorder(link, mLinkBorder);
        host::setLinkAction(link, host::PDAction(*mPDFAction));
        // After the page's other annotations.
        const int count = host::annotCount(page);
        host::addAnnot(page, count > 0 ? count - 1 : 0, link);
        // The link is recorded by its Cos object and its page number.
        RecordUndo(host::pageNumber(page), CPDFElementUndoAdd::kAnnot, link.cosObj(), "", "Annot");
    } catch (const host::HostError&) {
        return false;
    }
    return true;
}

void CPDFElement::RecordUndo(long page, int32_t kind, const host::CosObj& object, const char* resourceName,
                             const char* actionText) const
{
    // Recording happens only with undo on and a document set; the page number is converted to
    // uint32_t.
    if (!mUndo || !mPDFDoc)
        return;
    CPDFElementUndoAdd::CreateUndoAction(*mPDFDoc, static_cast<uint32_t>(page), kind, object, resourceName,
                                         actionText);
}

void CPDFElement::KeepError(const host::HostError& error)
{
    // The host's message for the error code is written into mErrorString within the buffer's size.
    host::errorMessage(error.code(), mErrorString, sizeof mErrorString);
}
