// The link selection: the links (and form-field widgets) selected on one
// page of one viewer document, in the order they were added. The viewer
// keeps it as the document's current selection, typed with the link
// selection server's type; the server deletes it when the viewer drops it.
//
// Items are annotation wrappers. Two wrappers of one annotation are the same
// link. A wrapper the selection accepts is kept alive by the selection until
// the selection itself is deleted, also after RemoveAnnot, so that a caller
// may go on using a wrapper it has just removed. A wrapper AddAnnot refuses
// stays the caller's.
#pragma once

#include <memory>
#include <vector>

#include "Libraries/Corvale/CrossPlatform/CBridgeArray.h"
#include "Libraries/Pdf/Pdf/CPDFAnnot.h"
#include "host/view_types.h"

using AVBaseDocument = host::AVDoc;

class CAnnotSelection : public CBridgeArray {
public:
    CAnnotSelection(AVBaseDocument* doc, long page);
    ~CAnnotSelection() override;

    void Initialize();
    void SetLocation(AVBaseDocument* doc, long page);
    AVBaseDocument* GetAVDoc() const { return mDoc; }
    long GetPageNum() const { return mPage; }

    long GetNofAnnots() const { return static_cast<long>(GetCount()); }
    // Null out of range; kIndexLast is the last item.
    CPDFAnnot* GetAnnotAt(long index) const;
    CPDFAnnot* GetFirstAnnot() const { return GetAnnotAt(0); }
    bool IsAnnotInList(const CPDFAnnot* annot) const;
    // With `unique`, a link already listed is refused (false).
    bool AddAnnot(CPDFAnnot* annot, unsigned short unique);
    // Removes the first entry that is the same link.
    void RemoveAnnot(const CPDFAnnot* annot);
    // Shows the selection's page and scrolls `annot` into sight.
    void MakeAnnotVisible(const CPDFAnnot* annot);

private:
    AVBaseDocument* mDoc = nullptr;
    long mPage = -1;
    // Every wrapper ever accepted, freed with the selection.
    std::vector<std::unique_ptr<CPDFAnnot>> mKept;
};
