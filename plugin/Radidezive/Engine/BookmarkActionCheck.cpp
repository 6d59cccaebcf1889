#include "Radidezive/Engine/BookmarkActionCheck.h"

#include <optional>
#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <string_view>

#include "Services/COrvindalePrefs.h"
#include "Radidezive/Engine/BookmarkOperations.h"
#include "Libraries/Corvale/Acrobat/KeptDocuments.h"
#include "Libraries/Corvale/Utilities/WebAddressChecks.h"
#include "host/actions.h"
#include "host/core.h"
#include "host/files.h"
#include "host/named_dests.h"
#include "host/threads.h"

extern COrvindalePrefs* smOrvindalePreferences;

namespace {

using host::CosObj;
using host::CosType;

constexpr size_t kLongestAddress = 995;
constexpr size_t kLongestThreadTitle = 299;

bool Is(const CosObj& obj, CosType type) { return !obj.isNull() && host::cosType(obj) == type; }
bool IsIndirectDict(const CosObj& obj) { return Is(obj, CosType::Dictionary) && host::cosIsIndirect(obj); }

bool CheckNamedDestinations() { return smOrvindalePreferences && smOrvindalePreferences->LnkGetCheckNamedDestinations(); }
bool CheckWebLinks() { return smOrvindalePreferences && smOrvindalePreferences->LnkGetReportOnWeblinks(); }

std::string DocumentFolder(const host::PDDoc& doc)
{
    const host::ASPathName path = host::documentPath(doc);
    return path.isNull() ? std::string() : path.folder().path();
}

// The file a file specification names, relative to the document's folder.
std::string ReferencedPath(const host::PDFileSpec& spec, const host::PDDoc& doc)
{
    if (!host::fileSpecIsValid(spec))
        return {};
    const std::string text = host::fileSpecPathText(spec);
    if (text.empty() || text.front() == '/')
        return text;
    const std::string folder = DocumentFolder(doc);
    return folder.empty() ? std::string() : folder + "/" + text;
}

// The document an action's /F names, open for the length of one check, or
// kept for the deletion run that opens a scope of kept documents. A file
// that asks for a password counts as opened: it is there, it cannot be
// looked into.
class ReferencedDocument {
public:
    ReferencedDocument(const host::PDAction& action, const host::PDDoc& doc)
    {
        const std::string path = ReferencedPath(host::actionFileSpec(action), doc);
        if (path.empty() || !FileExistsBk(path.c_str()))
            return;
        try {
            mDoc = KeptDocuments::Open(path, [](const std::string& file) {
                try {
                    return host::openDocument(host::ASPathName(file));
                } catch (const host::HostError& error) {
                    if (error.code() == host::errors::PDDocPassword)
                        return host::PDDoc();
                    throw;
                }
            });
            mOpened = true;
        } catch (const host::HostError&) {
        }
    }
    ~ReferencedDocument()
    {
        if (mOpened && !mDoc.isNull())
            KeptDocuments::Release(mDoc);
    }
    ReferencedDocument(const ReferencedDocument&) = delete;
    ReferencedDocument& operator=(const ReferencedDocument&) = delete;

    bool opened() const { return mOpened; }
    const host::PDDoc& doc() const { return mDoc; }

private:
    host::PDDoc mDoc;
    bool mOpened = false;
};

// The actions met on the chain being checked, so that a loop ends.
using Chain = std::set<std::pair<int, int>>;

bool ActionIsGoodOn(const host::PDAction& action, const host::PDDoc& doc, bool allowNullAction, Chain& chain);

bool NextIsGood(const CosObj& object, const host::PDDoc& doc, Chain& chain)
{
    if (!Is(object, CosType::Dictionary))
        return true;
    const CosObj next = host::cosDictGet(object, "Next");
    try {
        if (Is(next, CosType::Dictionary))
            return ActionIsGoodOn(host::actionFromCosObj(next), doc, false, chain);
        if (Is(next, CosType::Array)) {
            const int count = host::cosArrayLength(next);
            for (int i = 0; i < count; ++i)
                if (!ActionIsGoodOn(host::actionFromCosObj(host::cosArrayGet(next, i)), doc, false, chain))
                    return false;
        }
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

bool GoToIsGood(const host::PDAction& action, const host::PDDoc& doc)
{
    try {
        const host::PDViewDestination dest = host::resolveActionDestination(action, doc);
        if (dest.isNull() || !host::destinationIsValid(dest))
            return false;
        const host::DestinationAttributes attributes = host::destinationAttributes(dest, doc);
        return attributes.page >= 0 && attributes.page < host::pageCount(doc);
    } catch (const std::exception&) {
        return false;
    }
}

bool GoToRIsGood(const host::PDAction& action, const host::PDDoc& doc)
{
    ReferencedDocument other(action, doc);
    if (!other.opened())
        return false;
    try {
        const CosObj d = host::cosDictGet(action.cosObj(), "D");
        if (Is(d, CosType::Name) || Is(d, CosType::String)) {
            if (!CheckNamedDestinations() || other.doc().isNull())
                return true;
            const std::string name = Is(d, CosType::Name) ? host::atomToString(host::cosNameValue(d)) : host::cosStringValue(d);
            return !host::lookupNamedDestination(other.doc(), name).isNull();
        }
        if (Is(d, CosType::Array)) {
            if (other.doc().isNull())
                return true;
            const host::PDViewDestination dest(d);
            if (!host::destinationIsValid(dest))
                return false;
            const int page = host::destinationAttributes(dest, other.doc()).page;
            return page >= 0 && page < host::pageCount(other.doc());
        }
        return false;
    } catch (const std::exception&) {
        return false;
    }
}

bool LaunchIsGood(const host::PDAction& action, const host::PDDoc& doc)
{
    return FileExistsBk(ReferencedPath(host::actionFileSpec(action), doc).c_str());
}

bool URIIsGood(const host::PDAction& action, const host::PDDoc& doc)
{
    std::string address;
    try {
        const std::optional<std::string> uri = host::actionURI(action, kLongestAddress);
        if (!uri)
            return false;
        address = *uri;
    } catch (const std::exception&) {
        return false;
    }
    if (!CheckWebLinks())
        return true;
    if (webcheck::URLPathIsRelative(address))
        return webcheck::RelativeFileExists(DocumentFolder(doc), address);
    return webcheck::CheckURLFile(address);
}

host::PDThread FindThread(const CosObj& d, const host::PDDoc& doc)
{
    if (Is(d, CosType::Integer)) {
        const int index = host::cosIntegerValue(d);
        return index >= 0 && index < host::threadCount(doc) ? host::threadAt(doc, index) : host::PDThread();
    }
    if (Is(d, CosType::Dictionary))
        return host::threadFromCosObj(d);
    if (Is(d, CosType::String)) {
        const std::string wanted = host::cosStringValue(d).substr(0, kLongestThreadTitle);
        const int count = host::threadCount(doc);
        for (int i = 0; i < count; ++i) {
            const host::PDThread thread = host::threadAt(doc, i);
            const CosObj info = host::threadInfo(thread);
            const CosObj title = Is(info, CosType::Dictionary) ? host::cosDictGet(info, "Title") : CosObj();
            if (Is(title, CosType::String) && host::cosStringValue(title).substr(0, kLongestThreadTitle) == wanted)
                return thread;
        }
    }
    return {};
}

bool ThreadIsGood(const host::PDAction& action, const host::PDDoc& doc)
{
    const CosObj object = action.cosObj();
    if (!Is(object, CosType::Dictionary))
        return false;
    const CosObj d = host::cosDictGet(object, "D");
    const bool otherFile = host::cosDictKnown(object, "F");
    if (d.isNull() || (Is(d, CosType::Dictionary) && otherFile))
        return false;
    std::unique_ptr<ReferencedDocument> other;
    host::PDDoc searched = doc;
    if (otherFile) {
        other = std::make_unique<ReferencedDocument>(action, doc);
        if (!other->opened() || other->doc().isNull())
            return false;
        searched = other->doc();
    }
    try {
        const host::PDThread thread = FindThread(d, searched);
        if (thread.isNull() || !host::threadIsValid(thread))
            return false;
        const CosObj dict = thread.cosObj();
        if (!Is(dict, CosType::Dictionary))
            return false;
        const CosObj first = host::cosDictGet(dict, "F");
        return IsIndirectDict(first) && BeadCosIsValidBead(first, 1);
    } catch (const std::exception&) {
        return false;
    }
}

bool ActionIsGoodOn(const host::PDAction& action, const host::PDDoc& doc, bool allowNullAction, Chain& chain)
{
    const CosObj object = action.cosObj();
    if (!allowNullAction && object.isNull())
        return false;
    if (!object.isNull() && host::cosIsIndirect(object)) {
        const std::pair<int, int> key{host::cosObjectNumber(object), 0};
        if (!chain.insert(key).second)
            return false;
    } else if (chain.size() > 100000) {
        return false;
    }
    if (!NextIsGood(object, doc, chain))
        return false;
    if (object.isNull() || !host::actionIsValid(action))
        return allowNullAction;
    const std::string_view subtype = host::atomToString(host::actionSubtype(action));
    if (subtype == "Thread")
        return ThreadIsGood(action, doc);
    if (subtype == "GoTo")
        return GoToIsGood(action, doc);
    if (subtype == "GoToR")
        return GoToRIsGood(action, doc);
    if (subtype == "Launch")
        return LaunchIsGood(action, doc);
    if (subtype == "URI")
        return URIIsGood(action, doc);
    return true;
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
    Chain chain;
    try {
        return ActionIsGoodOn(action, doc, allowNullAction, chain);
    } catch (const std::exception&) {
        return false;
    }
}

bool CheckNextActionKey(const host::CosObj& actionObject, const host::PDDoc& doc)
{
    Chain chain;
    return NextIsGood(actionObject, doc, chain);
}

bool BeadCosIsValidBead(const host::CosObj& bead, unsigned short checkThread)
{
    try {
        if (checkThread && !IsIndirectDict(host::cosDictGet(bead, "T")))
            return false;
        if (!IsIndirectDict(host::cosDictGet(bead, "V")) || !IsIndirectDict(host::cosDictGet(bead, "N")))
            return false;
        const CosObj page = host::cosDictGet(bead, "P");
        if (!IsIndirectDict(page))
            return false;
        const CosObj type = host::cosDictGet(page, "Type");
        if (!Is(type, CosType::Name) || std::string_view(host::atomToString(host::cosNameValue(type))) != "Page")
            return false;
        const CosObj rect = host::cosDictGet(bead, "R");
        return Is(rect, CosType::Array) && host::cosArrayLength(rect) == 4;
    } catch (const std::exception&) {
        return false;
    }
}

void DeleteDeadBoomarks(const host::PDBookmark& bookmark, const host::PDDoc& doc)
{
    if (doc.isNull())
        return;
    // The files that actions name stay open until the whole walk is done
    // (nested calls share the outermost call's scope).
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
