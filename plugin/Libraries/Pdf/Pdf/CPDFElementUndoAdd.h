// The undo record of one object a page-element writer added to a page of a
// document shown in the viewer, and the factory that files it under the
// viewer document.
#pragma once

#include <cstddef>
#include <cstdint>

#include "Libraries/Pdf/Pdf/CPDFElementUndoData.h"
#include "host/cos.h"
#include "host/pd.h"

class CPDFElementUndoAdd : public CPDFElementUndoData {
public:
    // What was added, and the action text its writer passes.
    enum EKind : int32_t {
        kContent = 0,   // "Content": a content stream in the page's Contents
        kResources = 1, // "Resources": a copy of a placed page's resources; no page
        kXObject = 2,   // "XObject": a form XObject under an "NxX" name
        kExtGState = 3, // "ExtGState": a graphics state under an "NxGS" name
        kAnnot = 4,     // "Annot": a link annotation
        kFont = 5,      // "Font": a font under an "NxF" name
    };
    // Longer resource names are cut to fit, terminator included.
    static constexpr size_t kResourceNameSize = 256;
    // The object is destroyed on hosts up to this major version; later
    // hosts drop what nothing refers to when they save.
    static constexpr int16_t kLastDestroyingHost = 7;
    // Hosts up to this major version have no call that removes a page's
    // named resource; RemoveResource stands in.
    static constexpr int16_t kLastHostWithoutResourceRemoval = 5;

    // Files a new record under the viewer document. Nothing is made when no
    // controller exists; a record the document has no manager for is
    // deleted at once. -108 when memory runs out.
    static void CreateUndoAction(host::AVDoc* avDoc, uint32_t pageNum, int32_t kind, const host::CosObj& object,
                                 const char* resourceName, const char* actionText);

    CPDFElementUndoAdd(host::AVDoc* avDoc, uint32_t pageNum, int32_t kind, const host::CosObj& object,
                       const char* resourceName, const char* actionText);
    ~CPDFElementUndoAdd() override;

    // Removes the recorded object from the page again (see the kinds) and
    // tells the host the page changed. Never throws: a host failure, or a
    // content stream whose page has no Contents, answers false.
    bool Undo() override;
    // Removes `name` from the category of the resources in effect for the
    // page: its own, or the nearest ancestor's. Answers true, also when
    // nothing was there to remove.
    bool RemoveResource(const host::PDPage& page, const char* category, const char* name);

    int32_t GetKind() const { return mKind; }
    const host::CosObj& GetObject() const { return mObject; }
    const char* GetResourceName() const { return mResourceName; }

private:
    bool RemoveContentStream(const host::PDPage& page);
    void RemoveAnnotation(const host::PDPage& page);
    void RemoveNamedResource(const host::PDPage& page, const char* category, int16_t viewerMajor);

    host::CosObj mObject;
    int32_t mKind;
    char mResourceName[kResourceNameSize] = {};
};
