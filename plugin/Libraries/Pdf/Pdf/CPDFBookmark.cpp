/*
 * Holds one bookmark handle and answers each question with one host call, after
 * RequireNavigationHost confirms the host offers the outline calls. Nothing is cached, so every
 * answer reflects the outline at the moment of the call.
 */
#include "Libraries/Pdf/Pdf/CPDFBookmark.h"

#include "Libraries/Pdf/Pdf/PdfHostChecks.h"

CPDFBookmark::CPDFBookmark(const host::PDBookmark& bookmark) : mBookmark(bookmark) {}

CPDFBookmark::CPDFBookmark(const host::PDDoc& doc)
{
    orvindale::RequireNavigationHost();
    mBookmark = host::outlineRoot(doc);
}

bool CPDFBookmark::IsEqual(const CPDFBookmark* other) const
{
    // A null pointer answers false before the host is checked; otherwise the two handles are
    // compared, not their titles or actions.
    if (!other)
        return false;
    orvindale::RequireNavigationHost();
    return mBookmark == other->mBookmark;
}

bool CPDFBookmark::IsValid() const
{
    orvindale::RequireNavigationHost();
    return host::bookmarkIsValid(mBookmark);
}

bool CPDFBookmark::HasChildren() const
{
    orvindale::RequireNavigationHost();
    return host::bookmarkHasChildren(mBookmark);
}

int32_t CPDFBookmark::GetCount() const
{
    orvindale::RequireNavigationHost();
    return host::bookmarkCount(mBookmark);
}

host::PDBookmark CPDFBookmark::GetFirstChild() const
{
    orvindale::RequireNavigationHost();
    return host::bookmarkFirstChild(mBookmark);
}

host::PDBookmark CPDFBookmark::GetNext() const
{
    orvindale::RequireNavigationHost();
    return host::bookmarkNext(mBookmark);
}

host::PDAction CPDFBookmark::GetAction() const
{
    orvindale::RequireNavigationHost();
    return host::bookmarkAction(mBookmark);
}

void CPDFBookmark::SetAction(const host::PDAction& action)
{
    orvindale::RequireNavigationHost();
    host::setBookmarkAction(mBookmark, action);
}
