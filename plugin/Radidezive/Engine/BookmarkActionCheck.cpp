#include "Radidezive/Engine/BookmarkActionCheck.h"

#include "Services/COrvindalePrefs.h"
#include "Radidezive/Engine/BookmarkOperations.h"
#include "Libraries/Corvale/Acrobat/KeptDocuments.h"
#include "Libraries/Pdf/Actions/ActionResolver.h"
#include "host/outlines.h"

extern COrvindalePrefs* smOrvindalePreferences;

namespace {

using host::CosObj;

// Bookmarks look into named destinations and web addresses as the link
// preferences say.
actionresolver::ActionPolicy BookmarkPolicy(bool allowNullAction)
{
    const bool named = smOrvindalePreferences && smOrvindalePreferences->LnkGetCheckNamedDestinations();
    const bool web = smOrvindalePreferences && smOrvindalePreferences->LnkGetReportOnWeblinks();
    return actionresolver::ActionPolicy::Bookmarks(allowNullAction, named, web);
}

bool BookmarkHasAction(const host::PDBookmark& bookmark)
{
    const CosObj dict = host::bookmarkCosObj(bookmark);
    return host::cosDictKnown(dict, "A") || host::cosDictKnown(dict, "Dest");
}

void Destroy(const host::PDBookmark& bookmark) { host::destroyBookmark(bookmark); }

void MoveChildrenUp(const host::PDBookmark& dead)
{
    host::PDBookmark previous = dead;
    for (host::PDBookmark child = host::bookmarkFirstChild(dead); !child.isNull(); child = host::bookmarkFirstChild(dead)) {
        host::unlinkBookmark(child);
        host::addNextSibling(previous, child);
        previous = child;
    }
}

} // namespace

bool ActionIsGood(const host::PDAction& action, const host::PDDoc& doc, bool allowNullAction)
{
    return actionresolver::ResolveAction(action, doc, BookmarkPolicy(allowNullAction)).good;
}

bool CheckNextActionKey(const host::CosObj& actionObject, const host::PDDoc& doc)
{
    return actionresolver::ResolveNextActions(actionObject, doc, BookmarkPolicy(false)).good;
}

bool BeadCosIsValidBead(const host::CosObj& bead, unsigned short checkThread)
{
    return actionresolver::BeadIsWellFormed(bead, checkThread != 0);
}

void DeleteDeadBoomarks(const host::PDBookmark& bookmark, const host::PDDoc& doc)
{
    if (doc.isNull())
        return;
    // What was read from the files that actions name is kept until the
    // whole walk is done (nested calls share the outermost call's scope).
    KeptDocuments keep;
    const bool isRoot = bookmark.isRoot();
    host::PDAction action;
    bool hasAction = false;
    if (!isRoot) {
        try {
            if (!host::bookmarkIsValid(bookmark))
                return;
            hasAction = BookmarkHasAction(bookmark);
            action = host::bookmarkAction(bookmark);
        } catch (const std::exception&) {
            return;
        }
    }
    host::PDBookmark child = host::bookmarkFirstChild(bookmark);
    while (!child.isNull()) {
        const host::PDBookmark next = host::bookmarkNext(child);
        DeleteDeadBoomarks(child, doc);
        child = next;
    }
    if (isRoot || !hasAction || ActionIsGood(action, doc, false))
        return;
    const bool validChilds = smOrvindalePreferences && smOrvindalePreferences->BmkGetValidChilds();
    const bool deadChildsOnly = smOrvindalePreferences && smOrvindalePreferences->BmkGetDeadChildsOnly();
    if (validChilds) {
        Destroy(bookmark);
    } else if (deadChildsOnly) {
        if (!host::bookmarkHasChildren(bookmark))
            Destroy(bookmark);
    } else {
        MoveChildrenUp(bookmark);
        Destroy(bookmark);
    }
}
