// The base of every writer that adds something visible to a page: the
// settings they share (document, placement, link action, before or after
// the page's content, border, opacity, link border, undo) and the page
// mechanics they all use: a page's resources, free resource names, content
// streams before or after the page's content, the border's content text
// and a link over the element.
//
// Each insertion (a content stream, a link) is filed as an undo record
// under the document's viewer document while the undo switch is on. The
// element never frees its document, matrix or action.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "Platform/CString.h"
#include "host/annotations.h"
#include "host/cos.h"
#include "host/fixed.h"
#include "host/pd.h"

class CPDFAction;
class CPDFDoc;
class CPDFMatrix;

class CPDFElement {
public:
    // New content goes in front of everything the page draws, or after it.
    static constexpr int32_t kOrderBefore = -1;
    static constexpr int32_t kOrderAfter = 0x7FFFFFFE;
    // Resource names are a prefix and the first free number of these.
    static constexpr int kNameNumbers = 10000;
    // Room a caller gives GetName: a prefix of up to kNamePrefixLimit bytes,
    // four digits and the terminator.
    static constexpr size_t kNameSize = 40;
    static constexpr size_t kNamePrefixLimit = kNameSize - 5;
    static constexpr size_t kErrorStringSize = 256;

    // Border paint modes: the outline, the filled rectangle, the top edge.
    enum EPaintMode : int { kStroke = 0, kFill = 1, kTopEdge = 2 };

    CPDFElement();
    virtual ~CPDFElement();
    CPDFElement(const CPDFElement&) = delete;
    CPDFElement& operator=(const CPDFElement&) = delete;

    virtual void SetPDFDoc(CPDFDoc* doc);
    // Writes the element on the 0-based page; the base writes nothing.
    virtual bool Insert(long page);

    void SetPDFMatrix(CPDFMatrix* matrix) { mPDFMatrix = matrix; }
    void SetPDFAction(CPDFAction* action) { mPDFAction = action; }
    // Non-zero puts new content before the page's content.
    void SetOrder(int before) { mOrder = before ? kOrderBefore : kOrderAfter; }
    void SetBorderColor(double red, double green, double blue);
    // A width of 0 or less is ignored.
    void SetLineWidth(double width);
    // Styles 0 to 5; others are ignored.
    void SetDash(int dash);
    void SetFillOpacity(double opacity) { mFillOpacity = opacity; }
    void SetStrokeOpacity(double opacity) { mStrokeOpacity = opacity; }
    void SetOpacity(double opacity);
    void SetUndo(bool undo) { mUndo = undo; }
    void SetLinkBorder(const host::PDLinkBorder& border) { mLinkBorder = border; }

    // The resources in effect for the page: its own or the nearest
    // ancestor's; a page tree without any gets a new dictionary in the page.
    // False (resources null) without a document or on a host error.
    bool GetPageResource(long page, host::CosObj& resources);
    // Writes into `buffer` (kNameSize bytes) the first of prefix0 ...
    // prefix9999 that is not a key of `dict`. False when the dictionary is
    // null, the prefix too long, or every name is taken.
    bool GetName(char* buffer, const char* prefix, const host::CosObj& dict);
    // Adds `content` as a new unfiltered content stream of the page, before
    // or after its content. True at once for an empty text; false, nothing
    // added, for a page whose Contents is neither missing, a stream nor an
    // array, and on a host error.
    bool AddContent(const host::CosDoc& cosDoc, const host::CosObj& pageDict, const char* content, long order);
    // Brackets the page's content with a save and a restore of the
    // graphics state: two streams every page of the document shares, or,
    // with the undo switch on, streams of the page's own, each recorded.
    bool WrapContents(int page);
    // Takes back the shared brackets WrapContents put around the page's
    // content without the undo switch, given the page's Contents as they
    // were before it: a stream or nothing is put back; an array, which took
    // the brackets in, loses them again. False on a host error.
    bool UnwrapContents(int page, const host::CosObj& before);
    // The border's content text: the rectangle's outline (kStroke), the
    // filled rectangle (kFill) or its top edge (kTopEdge), transformed by
    // the matrix, under the named graphics state. Writes nothing and
    // answers false for a line width of 0 or less.
    bool InsertBorder(CString& out, const host::ASFixedRect& rect, const host::ASFixedMatrix& matrix, double lineWidth,
                      int dash, double red, double green, double blue, int paintMode, const char* gsName);
    // A link with the element's action and link border over the rectangle,
    // after the page's other annotations. False without a valid action.
    bool InsertAction(const host::ASFixedRect* rect, const host::PDPage& page);

protected:
    // The resources in effect for the page; a page tree without any gets
    // a new one in the page, indirect or direct as asked.
    static host::CosObj ResourcesOf(const host::PDPage& page, bool indirectWhenNew);
    // The `category` dictionary of the resources, made when missing,
    // indirect or direct as asked.
    static host::CosObj CategoryOf(const host::CosObj& resources, const host::CosDoc& cosDoc, const char* category,
                                   bool indirectWhenNew);
    // The graphics state with the element's opacities (one for every page
    // of a document) under the first free "NxGS" name of the resources'
    // ExtGState (made when missing, as in CategoryOf), filed for undo; its name goes into `gsName` (kNameSize
    // bytes). False, nothing named, when every name is taken.
    bool InsertGraphicsState(long page, const host::CosDoc& cosDoc, const host::CosObj& resources,
                             bool indirectWhenNew, char* gsName);
    // A new unfiltered content stream of the text.
    static host::CosObj NewContentStream(const host::CosDoc& cosDoc, const char* content);
    // Puts the stream before or after the page's content, filed for undo
    // when `undo` is set; false as AddContent.
    bool AttachContent(const host::CosDoc& cosDoc, const host::CosObj& pageDict, const host::CosObj& stream,
                       long order, bool undo);
    // Files an undo record for the element's document when undo is on.
    void RecordUndo(long page, int32_t kind, const host::CosObj& object, const char* resourceName,
                    const char* actionText) const;
    // Keeps the host's message for a caught error.
    void KeepError(const host::HostError& error);

    CPDFDoc* mPDFDoc;
    CPDFAction* mPDFAction;
    CPDFMatrix* mPDFMatrix;
    int32_t mOrder;
    double mFillOpacity;
    double mStrokeOpacity;
    double mLineWidth;
    double mBorderRed;
    double mBorderGreen;
    double mBorderBlue;
    int32_t mDash;
    host::PDLinkBorder mLinkBorder;
    bool mUndo;
    // The save and restore streams that bracket the pages of one document.
    struct Brackets {
        std::weak_ptr<void> document;
        host::CosObj save;
        host::CosObj restore;
    } mBrackets;
    // The graphics state the pages of one document share.
    struct SharedState {
        std::weak_ptr<void> document;
        double fill = -1;
        double stroke = -1;
        host::CosObj state;
    } mSharedState;
    // The host's message for the last host error a writer's Insert caught.
    char mErrorString[kErrorStringSize];
};
