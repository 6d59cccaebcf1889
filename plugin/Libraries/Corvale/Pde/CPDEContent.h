// The content of a page or a form XObject: its list of elements, read and
// written back through the host.
#pragma once

#include "Libraries/Corvale/Pde/CPDEObject.h"
#include "host/pd.h"

class CPDEContent : public CPDEObject {
public:
    // Takes the page's content; the destructor hands it back to the page.
    explicit CPDEContent(const host::PDPage& page);
    // The same for page `pageNum` of `doc`; the page is acquired only while
    // the constructor runs.
    CPDEContent(const host::PDDoc& doc, long pageNum);
    // Takes a reference for the wrapper's life.
    explicit CPDEContent(host::PDEContent content);
    ~CPDEContent() override;

    virtual void CreateFromCosObj(host::CosObj& contents, host::CosObj& resources);
    virtual void CreateFromPage(const host::PDPage& page);
    virtual long GetNumElems();
    // Errors are swallowed. -1 appends.
    virtual void AddElem(host::PDEElement element, long index);
    virtual void RemoveElem(long index);
    // Every occurrence of `element`.
    virtual void RemoveElem(host::PDEElement element);
    // No reference taken.
    virtual host::PDEElement GetElem(long index);
    // The first index of `element`, or -1.
    virtual long GetElemIndex(host::PDEElement element);
    // The objects of one host type (fonts, colour spaces, images, forms)
    // the content uses, into `out` when given; answers their count.
    virtual long GetResources(long type, host::PDEObject* out);
    virtual host::PDEContentAttrs* GetAttrs();
    // Flag of ConvertToCosObj: the stream is a form XObject with the
    // attributes' box and matrix.
    static constexpr unsigned int kConvertToForm = 0x02;
    // The content as a content stream (compressed when the filters name
    // FlateDecode) and a resources dictionary of `doc`.
    virtual void ConvertToCosObj(const host::CosDoc& doc, host::PDEFilterArray* filters, host::PDEContentAttrs& attrs,
                                 host::CosObj* contentsOut, host::CosObj* resourcesOut, unsigned int flags);
    // Writes the edited content back into its page.
    virtual int16_t SetPDEContent();

    const host::PDPage& GetPage() const { return mPage; }
    operator host::PDEContent() const { return static_cast<host::PDEContent>(GetPDEObject()); }

private:
    host::PDPage mPage;
    host::PDEContentAttrs mAttrs{};
};

// A page's content on the heap for the length of a scope.
class StPDEPageContents {
public:
    StPDEPageContents(const host::PDDoc& doc, unsigned int pageNum);
    ~StPDEPageContents();
    StPDEPageContents(const StPDEPageContents&) = delete;
    StPDEPageContents& operator=(const StPDEPageContents&) = delete;
    operator CPDEContent*() const { return mContent; }

private:
    CPDEContent* mContent;
};
