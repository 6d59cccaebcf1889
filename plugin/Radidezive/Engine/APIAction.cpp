/*
 * Builds one bookmark action into mAction. CreateGoTo makes a destination on a page of mDoc from
 * the fit type, rectangle and zoom fields; CreateRemoteGoTo writes a GoToR dictionary by hand that
 * names a file and a page. Both need mDoc set first. Neither raises: each answers false and keeps
 * the text of any caught host error in mErrorText. The base path must be set through
 * Set_AbsolutePath before CreateRemoteGoTo for the file specification to use it.
 */
#include "Radidezive/Engine/APIAction.h"

#include <cstring>

#include "host/cos.h"

CAPIAction::CAPIAction() : mFitType(host::atomFromString("XYZ")) {}

void CAPIAction::Record(const std::exception& error)
{
    // strncpy leaves no terminator when the message fills the buffer, so the last byte is forced
    // to zero.
    std::strncpy(mErrorText, error.what(), sizeof(mErrorText) - 1);
    mErrorText[sizeof(mErrorText) - 1] = '\0';
}

bool CAPIAction::CreateGoTo(long page)
{
    if (mDoc.isNull())
        return false;
    host::PDPage pdPage;
    try {
        pdPage = host::acquirePage(mDoc, static_cast<int>(page));
        // An all-zero rectangle counts as unset, and the page's crop box takes its place;
        // mDestRect keeps that box for later calls.
        if (mDestRect == host::ASFixedRect{})
            mDestRect = host::pageBox(pdPage, host::PageBox::Crop);
        const host::PDViewDestination dest =
            host::createDestination(mDoc, pdPage, mFitType, mDestRect, mZoom, static_cast<int>(page));
        bool built = false;
        if (host::destinationIsValid(dest)) {
            mAction = host::newGoToAction(mDoc, dest, mDoc);
            built = true;
        }
        // The page is released on the success path as well as in the handler.
        host::releasePage(pdPage);
        return built;
    } catch (const std::exception& error) {
        Record(error);
        // acquirePage may throw before pdPage is assigned, so it can still be null here.
        if (!pdPage.isNull())
            host::releasePage(pdPage);
        return false;
    }
}

bool CAPIAction::CreateRemoteGoTo(CString path, long page)
{
    if (mDoc.isNull())
        return false;
    // Leading blanks are trimmed so that a path of spaces counts as empty.
    path.TrimLeft();
    if (path.IsEmpty())
        return false;
    try {
        const host::CosDoc cosDoc = host::cosDocOf(mDoc);
        const host::ASPathName target(std::string(static_cast<const char*>(path)));
        const host::PDFileSpec spec = host::fileSpecFromPath(mDoc, target, mAbsolutePath);
        // The remote destination is the array [page /Fit], where the page is a 0-based integer
        // because the page lies in another file; page 4 gives [4 /Fit], the fifth page. mFitType
        // is not used here.
        const host::CosObj dest = host::cosNewArray(cosDoc, false, 2);
        host::cosArrayPut(dest, 0, host::cosNewInteger(cosDoc, false, static_cast<int32_t>(page)));
        host::cosArrayPut(dest, 1, host::cosNewName(cosDoc, false, host::atomFromString("Fit")));
        mAction = host::newAction(mDoc, host::atomFromString("GoToR"));
        host::cosDictPut(mAction.cosObj(), "F", spec.cosObj());
        host::cosDictPut(mAction.cosObj(), "D", dest);
        return true;
    } catch (const std::exception& error) {
        Record(error);
        return false;
    }
}

bool CAPIAction::Set_AbsolutePath(CString path)
{
    // The old base path is cleared first, so empty text leaves none.
    mAbsolutePath = host::ASPathName();
    if (path.IsEmpty())
        return true;
    mAbsolutePath = host::ASPathName(std::string(static_cast<const char*>(path)));
    return true;
}
