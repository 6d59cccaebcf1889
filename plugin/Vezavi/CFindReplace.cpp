#include "Vezavi/CFindReplace.h"

#include "Libraries/Corvale/Acrobat/HostVersion.h"

int CFindReplace::sCounterOK = 0;
int CFindReplace::sCounterFail = 0;

namespace {

bool IsNamedDestination(const host::PDViewDestination& destination)
{
    const host::CosType type = host::cosType(destination.cosObj());
    return type == host::CosType::Name || type == host::CosType::String;
}

} // namespace

bool CFindReplace::ChangeAction(const host::ASCab& settings, host::PDAction& action, const host::PDDoc& doc)
{
    if (settings.isKnown("kPILStrFind") && settings.isKnown("kPILStrRepl"))
        host::raise(host::errors::NotImplemented, "replacing text in destinations is not available yet");
    if (!settings.getBoolean(kPILConvTo, false))
        return false;
    if (settings.getInteger(kPILFindType, -1) != kFindNamedDestination)
        host::raise(host::errors::NotImplemented, "this destination conversion is not available yet");
    if (host::actionSubtype(action) != host::atomFromString("GoTo"))
        return false;
    const host::PDViewDestination named = host::actionDestination(action);
    if (!IsNamedDestination(named))
        return false;
    // A name that resolves to nothing is a dead link: it stays as it is.
    const host::PDViewDestination resolved = host::resolveDestination(named, doc);
    if (!host::destinationIsValid(resolved))
        return false;
    const host::DestinationAttributes view = host::destinationAttributes(resolved, doc);
    if (view.page < 0 || view.page >= host::pageCount(doc))
        return false;
    const host::PDPage page = host::acquirePage(doc, view.page);
    const host::PDViewDestination explicitDestination =
        host::createDestination(doc, page, view.fit, view.rect, view.zoom, view.page);
    action = host::newGoToAction(doc, explicitDestination, doc);
    return true;
}

void CFindReplace::BrowseBmkChildsToChangeAction(const host::PDDoc& doc, const host::PDBookmark& parent,
                                                 const host::ASCab& settings)
{
    if (!host::bookmarkIsValid(parent) || !host::bookmarkHasChildren(parent))
        return;
    // The host's walk is guarded against cycles in a damaged outline.
    host::forEachBookmark(parent, [&](const host::PDBookmark& item, int) {
        host::PDAction action = host::bookmarkAction(item);
        if (action.isNull())
            return true;
        try {
            if (ChangeAction(settings, action, doc)) {
                host::setBookmarkAction(item, action);
                ++sCounterOK;
            } else {
                ++sCounterFail;
            }
        } catch (const host::HostError& error) {
            if (error.code() == host::errors::NotImplemented)
                throw;
            ++sCounterFail;
        }
        return true;
    });
}

void CFindReplace::ChangeBookmarkActionCommand(const host::ASCab& settings, const host::PDDoc& doc)
{
    ORV_REQUIRE_HOST(host::Area::PDModel, 6, 0, "gPDModelVersion >=PDModelHFT_VERSION_6");
    BrowseBmkChildsToChangeAction(doc, host::outlineRoot(doc), settings);
}

void CFindReplace::ChangeAnnotActionCommand(const host::PDDoc& doc, const host::ASCab& settings, uint16_t selection)
{
    sCounterOK = 0;
    sCounterFail = 0;
    if (selection || settings.getBoolean(kPILFindLinks, false) || settings.getBoolean(kPILFindFields, false))
        host::raise(host::errors::NotImplemented, "changing the actions of links and form fields is not available yet");
    if (settings.getBoolean(kPILFindBmks, false))
        ChangeBookmarkActionCommand(settings, doc);
}

void ConvertBookmarkNamedDestinations(const host::PDDoc& doc)
{
    host::ASCab settings;
    settings.putInteger(kPILFindType, kFindNamedDestination);
    settings.putBoolean(kPILConvTo, true);
    settings.putBoolean(kPILFindAll, true);
    settings.putBoolean(kPILFindBmks, true);
    CFindReplace::ChangeAnnotActionCommand(doc, settings, 0);
}
