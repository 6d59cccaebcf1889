/*
 * Wraps one annotation handle and passes each read or write to the host in one call, after
 * RequireNavigationHost confirms the host offers those calls. GetAction and SetAction catch host
 * errors and answer a null action or false; every other method lets them reach the caller.
 * RecordError fills the text that RecordingErrors keeps when it turns an error into false.
 */
#include "Libraries/Pdf/Pdf/CPDFAnnot.h"

#include "Libraries/Pdf/Pdf/PdfHostChecks.h"

CPDFAnnot::CPDFAnnot(const host::CosObj& annot) : mAnnot(annot) {}

CPDFAnnot::CPDFAnnot(const host::PDAnnot& annot) : mAnnot(annot) {}

CPDFAnnot::CPDFAnnot(const host::PDPage& page, host::ASAtom subtype)
{
    orvindale::RequireNavigationHost();
    // The annotation starts with the placeholder rectangle kNewAnnotRect; SetBBox gives it its
    // real place.
    mAnnot = host::createAnnot(page, subtype, kNewAnnotRect);
}

bool CPDFAnnot::IsValidAnnot() const
{
    orvindale::RequireNavigationHost();
    return host::annotIsValid(mAnnot);
}

host::ASAtom CPDFAnnot::GetSubType() const
{
    orvindale::RequireNavigationHost();
    return host::annotSubtype(mAnnot);
}

host::ASFixedRect CPDFAnnot::GetBBox() const
{
    orvindale::RequireNavigationHost();
    return host::annotRect(mAnnot);
}

void CPDFAnnot::SetBBox(const host::ASFixedRect& rect)
{
    orvindale::RequireNavigationHost();
    host::setAnnotRect(mAnnot, rect);
}

void CPDFAnnot::SetColor(const host::PDColorValue& color)
{
    orvindale::RequireNavigationHost();
    host::setAnnotColor(mAnnot, color);
}

bool CPDFAnnot::GetLocked() const
{
    orvindale::RequireNavigationHost();
    return (host::annotFlags(mAnnot) & kLockedFlag) != 0;
}

void CPDFAnnot::SetLocked(bool lock)
{
    orvindale::RequireNavigationHost();
    const uint32_t flags = host::annotFlags(mAnnot);
    // When the lock already matches, the method returns before any write, so the flags are not
    // rewritten.
    if (((flags & kLockedFlag) != 0) == lock)
        return;
    // Only the locked bit is set or cleared; every other bit of the flags read above is written
    // back as it was.
    host::setAnnotFlags(mAnnot, lock ? (flags | kLockedFlag) : (flags & ~kLockedFlag));
}

host::PDAction CPDFAnnot::GetAction() const
{
    try {
        orvindale::RequireNavigationHost();
        // An /A dictionary wins; only a Link falls back to the host's link action.
        const host::CosObj action = host::cosDictGet(mAnnot.cosObj(), "A");
        if (host::cosType(action) == host::CosType::Dictionary)
            return host::actionFromCosObj(action);
        if (host::annotSubtype(mAnnot) == host::atomFromString("Link"))
            return host::linkAction(mAnnot);
    } catch (const host::HostError&) {
    }
    return host::PDAction();
}

bool CPDFAnnot::SetAction(const host::PDAction& action)
{
    try {
        orvindale::RequireNavigationHost();
        host::setLinkAction(mAnnot, action);
        return true;
    } catch (const host::HostError&) {
        return false;
    }
}

void CPDFAnnot::RecordError(const host::HostError& error)
{
    // The host's message for the error code is written into mErrorString within the buffer's size.
    host::errorMessage(error.code(), mErrorString, sizeof mErrorString);
}
