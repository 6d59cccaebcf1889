/*
 * Rewrites the actions of a document's bookmarks, links and form fields according to a settings
 * cabinet. ChangeAnnotActionCommand resets the two static counters, walks the outline when
 * bookmarks are asked for, and then walks every page's annotations. Each action found goes through
 * ChangeAction. ChangeAction either replaces the search text in the file name of a go-to-remote or
 * launch action, or turns a named go-to destination into an explicit page destination. Each action
 * handed to ChangeAction counts once, as changed or as failed.
 */
#include "Vezavi/CFindReplace.h"

#include <QString>

#include "Libraries/Corvale/Acrobat/HostVersion.h"
#include "Libraries/Pdf/Pdf/CPDFAction.h"
#include "Vezavi/CLinkStuff.h"
#include "host/annotations.h"

// Reset at the start of every ChangeAnnotActionCommand, so they hold only that run's totals for
// bookmarks and annotations together.
int CFindReplace::sCounterOK = 0;
int CFindReplace::sCounterFail = 0;

namespace {

// A destination given by name is stored as a name or string object rather than as an explicit
// destination, and only such a destination can be resolved.
bool IsNamedDestination(const host::PDViewDestination& destination)
{
    const host::CosType type = host::cosType(destination.cosObj());
    return type == host::CosType::Name || type == host::CosType::String;
}

// Links qualify only when the settings ask for links, and widgets only when they ask for fields;
// both settings default to off.
bool IsLinkOrWidget(const host::PDAnnot& annot, const host::ASCab& settings)
{
    if (!host::annotIsValid(annot))
        return false;
    const host::ASAtom subtype = host::annotSubtype(annot);
    return (subtype == host::atomFromString("Link") && settings.getBoolean(kPILFindLinks, false))
           || (subtype == host::atomFromString("Widget") && settings.getBoolean(kPILFindFields, false));
}

// The file name of a go-to-remote or launch action with the search text
// replaced. The name keeps its form: a name relative to the document stays
// relative, so that a set of documents that moved together still works.
bool ReplaceFileName(const host::ASCab& settings, host::PDAction& action)
{
    // Only these two subtypes are looked at; any other action reports no replacement and counts as
    // failed.
    const host::ASAtom subtype = host::actionSubtype(action);
    if (subtype != host::atomFromString("GoToR") && subtype != host::atomFromString("Launch"))
        return false;
    const host::PDFileSpec spec = host::actionFileSpec(action);
    const std::string oldName = host::fileSpecPathText(spec);
    const char* find = settings.getString(kPILStrFind, "");
    // With no file name or an empty search text there is nothing to replace, and the action is
    // left untouched.
    if (oldName.empty() || !find || !*find)
        return false;
    CString newName;
    // A false result here leaves the action as it was and makes it count as failed.
    if (!CLinkStuff::ReplaceStringInString(CString(oldName.c_str()), CString(find),
                                           CString(settings.getString(kPILStrRepl, "")),
                                           settings.getBoolean(kPILMatchCase, false),
                                           settings.getBoolean(kPILMatchAll, false), newName))
        return false;
    CPDFAction wrapper(action);
    // The new name goes into the action first; when that fails, the UF entry is not touched
    // either.
    if (!wrapper.SetDestination(newName))
        return false;
    const host::CosObj specObj = spec.cosObj();
    // A UF entry is rewritten only when it already exists, so that it agrees with the new name.
    // None is added.
    if (!specObj.isNull() && host::cosType(specObj) == host::CosType::Dictionary && host::cosDictKnown(specObj, "UF")) {
        // A text string: UTF-16 with its byte-order mark.
        const QString text = QString::fromUtf8(static_cast<const char*>(newName));
        // After FE FF, each UTF-16 unit goes out high byte first: U+00E9 becomes 00 E9, and a
        // character beyond U+FFFF becomes its two surrogate units.
        std::string bytes = "\xFE\xFF";
        for (const QChar c : text) {
            bytes += static_cast<char>(c.unicode() >> 8);
            bytes += static_cast<char>(c.unicode() & 0xFF);
        }
        host::cosDictPut(specObj, "UF", host::cosNewString(host::cosDocOf(specObj), false, bytes));
    }
    return true;
}

} // namespace

// Returns true only when the action changed. A replacement edits the action in place, while a
// conversion puts a new action object into `action`.
bool CFindReplace::ChangeAction(const host::ASCab& settings, host::PDAction& action, const host::PDDoc& doc)
{
    // An empty search text replaces nothing.
    const char* find = settings.getString(kPILStrFind, "");
    // The replacement key need only be present; an empty replacement still takes this path.
    if (find && *find && settings.isKnown(kPILStrRepl)) {
        if (settings.getInteger(kPILFindType, -1) != kFindExternalFile)
            host::raise(host::errors::NotImplemented, "replacing text in destinations is not available yet");
        if (!ReplaceFileName(settings, action))
            return false;
        return true;
    }
    // Without text to replace, the action is converted only when kPILConvTo is set; otherwise
    // nothing changes.
    if (!settings.getBoolean(kPILConvTo, false))
        return false;
    if (settings.getInteger(kPILFindType, -1) != kFindNamedDestination)
        host::raise(host::errors::NotImplemented, "this destination conversion is not available yet");
    // Only plain GoTo actions are converted; anything else counts as not changed.
    if (host::actionSubtype(action) != host::atomFromString("GoTo"))
        return false;
    const host::PDViewDestination named = host::actionDestination(action);
    // A GoTo whose destination is already explicit counts as not changed.
    if (!IsNamedDestination(named))
        return false;
    // A name that resolves to nothing is a dead link: it stays as it is.
    const host::PDViewDestination resolved = host::resolveDestination(named, doc);
    if (!host::destinationIsValid(resolved))
        return false;
    const host::DestinationAttributes view = host::destinationAttributes(resolved, doc);
    // The resolved page must lie inside the document: with 10 pages, index 10 or -1 fails.
    if (view.page < 0 || view.page >= host::pageCount(doc))
        return false;
    const host::PDPage page = host::acquirePage(doc, view.page);
    // The explicit destination keeps the fit, rectangle and zoom of the resolved view, so the link
    // opens the same view as before.
    const host::PDViewDestination explicitDestination =
        host::createDestination(doc, page, view.fit, view.rect, view.zoom, view.page);
    action = host::newGoToAction(doc, explicitDestination, doc);
    return true;
}

// For each bookmark the host's walk reaches from `parent`, runs ChangeAction and adds to
// sCounterOK or sCounterFail. An invalid or childless parent does nothing.
void CFindReplace::BrowseBmkChildsToChangeAction(const host::PDDoc& doc, const host::PDBookmark& parent,
                                                 const host::ASCab& settings)
{
    if (!host::bookmarkIsValid(parent) || !host::bookmarkHasChildren(parent))
        return;
    // The host's walk is guarded against cycles in a damaged outline.
    host::forEachBookmark(parent, [&](const host::PDBookmark& item, int) {
        // A bookmark without an action counts neither way; returning true keeps the walk going.
        host::PDAction action = host::bookmarkAction(item);
        if (action.isNull())
            return true;
        try {
            if (ChangeAction(settings, action, doc)) {
                // The action is stored on every success, because a conversion produces a new
                // action that only this call attaches.
                host::setBookmarkAction(item, action);
                ++sCounterOK;
            } else {
                ++sCounterFail;
            }
        } catch (const host::HostError& error) {
            // NotImplemented is thrown on and ends the command. Any other host error counts this
            // bookmark as failed, and the walk goes on.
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
    // The walk starts from the outline root.
    BrowseBmkChildsToChangeAction(doc, host::outlineRoot(doc), settings);
}

// Adds one to `changed` or `failed` for each qualifying annotation on the page that has a valid
// action; other annotations leave both counts alone.
void CFindReplace::ChangeAnnotActionCommandOnPage(const host::PDDoc& doc, long pageIndex, const host::ASCab& settings,
                                                   int& changed, int& failed)
{
    const host::PDPage page = host::acquirePage(doc, static_cast<int>(pageIndex));
    for (int i = 0; i < host::annotCount(page); ++i) {
        const host::PDAnnot annot = host::annotAt(page, i);
        if (!IsLinkOrWidget(annot, settings))
            continue;
        host::PDAction action = host::linkAction(annot);
        if (action.isNull() || !host::actionIsValid(action))
            continue;
        // Used to compare against after ChangeAction. setLinkAction then runs only when the object
        // changed or the annotation has no A entry of its own.
        const host::CosObj before = action.cosObj();
        try {
            if (ChangeAction(settings, action, doc)) {
                // A replacement changes the action in place; a conversion
                // makes a new one to store.
                if (!(action.cosObj() == before) || !host::cosDictKnown(annot.cosObj(), "A"))
                    host::setLinkAction(annot, action);
                ++changed;
            } else {
                ++failed;
            }
        } catch (const host::HostError& error) {
            // As with bookmarks, only NotImplemented ends the command; other host errors count as
            // one failure.
            if (error.code() == host::errors::NotImplemented)
                throw;
            ++failed;
        }
    }
}

// A nonzero `selection` raises before anything changes. Bookmarks are done first, then pages 0 to
// count - 1 in order.
void CFindReplace::ChangeAnnotActionCommand(const host::PDDoc& doc, const host::ASCab& settings, uint16_t selection)
{
    sCounterOK = 0;
    sCounterFail = 0;
    if (selection)
        host::raise(host::errors::NotImplemented, "changing the actions of selected links is not available yet");
    if (settings.getBoolean(kPILFindBmks, false))
        ChangeBookmarkActionCommand(settings, doc);
    // Either kind starts the page pass; IsLinkOrWidget then decides, annotation by annotation,
    // which kinds qualify.
    if (settings.getBoolean(kPILFindLinks, false) || settings.getBoolean(kPILFindFields, false)) {
        const int count = host::pageCount(doc);
        for (int page = 0; page < count; ++page)
            ChangeAnnotActionCommandOnPage(doc, page, settings, sCounterOK, sCounterFail);
    }
}
