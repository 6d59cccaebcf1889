#include "Radidezive/Engine/BookmarkActionCheck.h"

#include "Services/COrvindalePrefs.h"
#include "Radidezive/Engine/BookmarkOperations.h"
#include "Radidezive/Engine/BookmarkWalk.h"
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

namespace {

// How a dead bookmark goes, as the preferences say: with its children
// (`validChilds`), only when it has none (`deadChildsOnly`), or with its
// children moved up in its place.
struct DeadBookmarkRule {
    bool validChilds = false;
    bool deadChildsOnly = false;
};

void DeleteIfDead(const host::PDBookmark& bookmark, const host::PDDoc& doc, const DeadBookmarkRule& rule)
{
    bool hasAction = false;
    host::PDAction action;
    try {
        if (!host::bookmarkIsValid(bookmark))
            return;
        hasAction = BookmarkHasAction(bookmark);
        action = host::bookmarkAction(bookmark);
    } catch (const std::exception&) {
        return;
    }
    if (!hasAction || ActionIsGood(action, doc, false))
        return;
    if (rule.validChilds) {
        Destroy(bookmark);
    } else if (rule.deadChildsOnly) {
        if (!host::bookmarkHasChildren(bookmark))
            Destroy(bookmark);
    } else {
        MoveChildrenUp(bookmark);
        Destroy(bookmark);
    }
}

} // namespace

void DeleteDeadBoomarks(const host::PDBookmark& bookmark, const host::PDDoc& doc)
{
    if (doc.isNull())
        return;
    // What was read from the files that actions name is kept until the
    // whole walk is done.
    KeptDocuments keep;
    if (!bookmark.isRoot()) {
        try {
            if (!host::bookmarkIsValid(bookmark))
                return;
        } catch (const std::exception&) {
            return;
        }
    }
    // Children first: what a dead bookmark leaves in its place has been
    // judged already.
    // The preferences are read once for the walk, not once a bookmark.
    DeadBookmarkRule rule;
    if (smOrvindalePreferences) {
        rule.validChilds = smOrvindalePreferences->BmkGetValidChilds();
        rule.deadChildsOnly = smOrvindalePreferences->BmkGetDeadChildsOnly();
    }
    bookmarkwalk::ChildrenFirst(bookmark, 0, [&](const host::PDBookmark& item, int) {
        if (!item.isRoot())
            DeleteIfDead(item, doc, rule);
    });
}
