/*
 * Decides whether a PDF action still works. IsGood follows an action's /Next chain first, then
 * dispatches on its subtype: a go-to destination must resolve to a page, a GoToR or Thread target
 * must be found in the document its /F names, a launched file must be readable, an http address is
 * fetched when the web check preference is on, and a form must be submitted to a named address. A
 * Chain shared across one top-level check stops loops. ReferencedDocument opens another file
 * through KeptDocuments for the length of a check. Exceptions anywhere turn into a failed check.
 */
#include "Vezavi/UPDFActionUtils.h"

#include <optional>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <memory>
#include <set>
#include <string>
#include <string_view>

#include "Services/COrvindalePrefs.h"
#include "Libraries/Corvale/Utilities/WebAddressChecks.h"
#include "host/actions.h"
#include "host/core.h"
#include "host/files.h"
#include "host/named_dests.h"
#include "host/threads.h"

// The wait for one web address check, in milliseconds, handed to webcheck::CheckURLFile; it starts
// at that library's default.
int UPDFActionUtils::smWebTimeoutMs = webcheck::kDefaultTimeoutMs;

namespace {

using host::CosObj;
using host::CosType;

// A link text longer than this is cut.
constexpr size_t kLongestLinkText = 995;
// A direct /Next chain deeper than this is taken as a loop.
constexpr size_t kDeepestChain = 10000;

// Null objects answer false, so callers need no separate null test before asking for the type.
bool Is(const CosObj& obj, CosType type) { return !obj.isNull() && host::cosType(obj) == type; }
// Beads, threads and pages must be indirect dictionaries; a direct dictionary in their place
// fails.
bool IsIndirectDict(const CosObj& obj) { return Is(obj, CosType::Dictionary) && host::cosIsIndirect(obj); }

// With no preferences object this is false, so URI actions pass without any fetch.
bool CheckWebLinks() { return smOrvindalePreferences && smOrvindalePreferences->LnkGetCheckWebLinks(); }

// substr clamps to the text's length, so a text shorter than the prefix simply fails the compare.
bool StartsWith(std::string_view text, std::string_view prefix) { return text.substr(0, prefix.size()) == prefix; }

std::string DocumentFolder(const host::PDDoc& doc)
{
    const host::ASPathName path = host::documentPath(doc);
    // Empty when the document has no path; ReferencedPath then gives up on relative names.
    return path.isNull() ? std::string() : path.folder().path();
}

bool IsReadableFile(const std::string& path)
{
    struct stat info {};
    // Needs an existing regular file the process may read; a directory or an unreadable file
    // fails, as does an empty path.
    return !path.empty() && ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) && ::access(path.c_str(), R_OK) == 0;
}

// The file an action's /F names; a relative name is taken beside the
// document. Empty when there is none.
std::string ReferencedPath(const host::PDAction& action, const host::PDDoc& doc)
{
    const host::PDFileSpec spec = host::actionFileSpec(action);
    if (spec.isNull() || !host::fileSpecIsValid(spec))
        return {};
    const std::string text = host::fileSpecPathText(spec);
    // An absolute path is used as written; an empty text stays empty and later fails
    // IsReadableFile.
    if (text.empty() || text.front() == '/')
        return text;
    const std::string folder = DocumentFolder(doc);
    // For example, 'ref.pdf' named by a document in /docs gives '/docs/ref.pdf'; with no folder
    // the name cannot be placed and nothing is returned.
    return folder.empty() ? std::string() : folder + "/" + text;
}

// A file that is there but is not a PDF (or asks for a password) opens as
// no document.
host::PDDoc OpenReferenced(const std::string& path)
{
    // Checking first means openDocument is only asked for a path that exists and can be read.
    if (!IsReadableFile(path))
        return {};
    try {
        return host::openDocument(host::ASPathName(path));
    } catch (const std::exception&) {
        return {};
    }
}

// The PDF document an action's /F names, open for the length of one check
// (or of the scope that keeps it).
class ReferencedDocument {
public:
    // Each Open is paired with the Release in the destructor; copying is deleted so one object
    // never releases the same document twice.
    ReferencedDocument(const host::PDAction& action, const host::PDDoc& doc)
        : mDoc(KeptDocuments::Open(ReferencedPath(action, doc), OpenReferenced))
    {
    }
    ~ReferencedDocument() { KeptDocuments::Release(mDoc); }
    ReferencedDocument(const ReferencedDocument&) = delete;
    ReferencedDocument& operator=(const ReferencedDocument&) = delete;
    const host::PDDoc& doc() const { return mDoc; }

private:
    host::PDDoc mDoc;
};

// The actions met on the chain being tested, so that a loop ends.
struct Chain {
    // Object numbers of indirect actions already visited; a second visit to the same number fails
    // the check.
    std::set<int> indirect;
    // Direct actions have no object number to remember, so only their count is kept; past
    // kDeepestChain the check fails.
    size_t direct = 0;
};

// Declared ahead because NextIsGood and IsGood call each other.
bool IsGood(const host::PDAction& action, const host::PDDoc& doc, Chain& chain);

bool NextIsGood(const CosObj& object, const host::PDDoc& doc, Chain& chain)
{
    // Something that is not a dictionary has no /Next to follow, which counts as good.
    if (!Is(object, CosType::Dictionary))
        return true;
    try {
        const CosObj next = host::cosDictGet(object, "Next");
        if (Is(next, CosType::Dictionary))
            return IsGood(host::actionFromCosObj(next), doc, chain);
        // Every element of a /Next array must pass; the first failure ends the loop.
        if (Is(next, CosType::Array)) {
            const int count = host::cosArrayLength(next);
            for (int i = 0; i < count; ++i)
                if (!IsGood(host::actionFromCosObj(host::cosArrayGet(next, i)), doc, chain))
                    return false;
        }
        // A /Next of any other type, or none at all, is accepted.
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

// Pages are zero-based: with 10 pages, 0 to 9 pass.
bool PageIsIn(int page, const host::PDDoc& doc) { return page >= 0 && page < host::pageCount(doc); }

// A destination of this document that resolves, on one of its pages.
bool GoToIsGood(const host::PDAction& action, const host::PDDoc& doc)
{
    try {
        const host::PDViewDestination dest = host::resolveActionDestination(action, doc);
        if (dest.isNull() || !host::destinationIsValid(dest))
            return false;
        // The destination must name a page the document has; an out-of-range page fails.
        return PageIsIn(host::destinationAttributes(dest, doc).page, doc);
    } catch (const std::exception&) {
        return false;
    }
}

// The other document must open; a name or string /D must be found among its named destinations, an
// explicit array /D must point at one of its pages, and any other /D fails.
bool GoToRIsGood(const host::PDAction& action, const host::PDDoc& doc)
{
    const ReferencedDocument other(action, doc);
    if (other.doc().isNull())
        return false;
    try {
        const CosObj d = host::cosDictGet(action.cosObj(), "D");
        if (Is(d, CosType::Name) || Is(d, CosType::String)) {
            // A name is read through its atom and a string through its bytes; both are then looked
            // up the same way.
            const std::string name =
                Is(d, CosType::Name) ? std::string(host::atomToString(host::cosNameValue(d))) : host::cosStringValue(d);
            return !host::lookupNamedDestination(other.doc(), name).isNull();
        }
        if (Is(d, CosType::Array)) {
            const host::PDViewDestination dest(d);
            return host::destinationIsValid(dest) && PageIsIn(host::destinationAttributes(dest, other.doc()).page, other.doc());
        }
        return false;
    } catch (const std::exception&) {
        return false;
    }
}

// Only whether the file is there: nothing is ever launched.
bool LaunchIsGood(const host::PDAction& action, const host::PDDoc& doc)
{
    return IsReadableFile(ReferencedPath(action, doc));
}

bool URIIsGood(const host::PDAction& action, const host::PDDoc& doc)
{
    std::string text;
    try {
        // The URI is read up to kLongestLinkText characters; a missing URI fails before the
        // preference is consulted.
        const std::optional<std::string> uri = host::actionURI(action, kLongestLinkText);
        if (!uri)
            return false;
        text = *uri;
    } catch (const std::exception&) {
        return false;
    }
    // With web checks off, every URI that can be read passes.
    if (!CheckWebLinks())
        return true;
    std::string lower = text;
    // Lowercased only for matching the prefixes; text keeps the case as written.
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    const bool web = StartsWith(lower, "http://") || StartsWith(lower, "https://") || StartsWith(lower, "ftp://")
                     || StartsWith(lower, "www.") || StartsWith(lower, "mailto:");
    // A URI without any of these prefixes is taken as a file name relative to the document's
    // folder.
    if (!web)
        return webcheck::RelativeFileExists(DocumentFolder(doc), text);
    // The prefixes are matched in any case; the address itself is asked for
    // as written, since paths on a server are case-sensitive.
    if (StartsWith(lower, "www."))
        text = "http://" + text;
    else if (!StartsWith(lower, "http://"))
        return true;
    return UPDFActionUtils::CheckURLFile(CString(text.c_str()));
}

// /D may be a thread index, a thread dictionary, or a title string compared exactly with each
// thread's /Title; an index out of range or no matching title gives a null thread.
host::PDThread FindThread(const CosObj& d, const host::PDDoc& doc)
{
    if (Is(d, CosType::Integer)) {
        const int index = host::cosIntegerValue(d);
        return index >= 0 && index < host::threadCount(doc) ? host::threadAt(doc, index) : host::PDThread();
    }
    if (Is(d, CosType::Dictionary))
        return host::threadFromCosObj(d);
    if (Is(d, CosType::String)) {
        const std::string wanted = host::cosStringValue(d);
        const int count = host::threadCount(doc);
        for (int i = 0; i < count; ++i) {
            const host::PDThread thread = host::threadAt(doc, i);
            const CosObj info = host::threadInfo(thread);
            const CosObj title = Is(info, CosType::Dictionary) ? host::cosDictGet(info, "Title") : CosObj();
            if (Is(title, CosType::String) && host::cosStringValue(title) == wanted)
                return thread;
        }
    }
    return {};
}

bool ThreadIsGood(const host::PDAction& action, const host::PDDoc& doc)
{
    const CosObj object = action.cosObj();
    const CosObj d = host::cosDictGet(object, "D");
    const bool otherFile = host::cosDictKnown(object, "F");
    // A thread dictionary belongs to this document: with /F it is a mistake.
    if (d.isNull() || (Is(d, CosType::Dictionary) && otherFile))
        return false;
    // With /F the thread is sought in the other document, which other keeps open until the
    // function returns; without /F the search stays in this document.
    std::unique_ptr<ReferencedDocument> other;
    host::PDDoc searched = doc;
    if (otherFile) {
        other = std::make_unique<ReferencedDocument>(action, doc);
        if (other->doc().isNull())
            return false;
        searched = other->doc();
    }
    try {
        // The thread must exist and be valid, and its first bead /F must be an indirect dictionary
        // that passes the first-bead test.
        const host::PDThread thread = FindThread(d, searched);
        if (thread.isNull() || !host::threadIsValid(thread))
            return false;
        const CosObj dict = thread.cosObj();
        if (!Is(dict, CosType::Dictionary))
            return false;
        const CosObj first = host::cosDictGet(dict, "F");
        return IsIndirectDict(first) && UPDFActionUtils::BeadCosIsValidBead(first, true);
    } catch (const std::exception&) {
        return false;
    }
}

// A form is sent only to a web address the action names.
bool SubmitFormIsGood(const host::PDAction& action)
{
    const CosObj spec = host::cosDictGet(action.cosObj(), "F");
    // The /F file specification must be a dictionary whose /FS is the name URL.
    if (!Is(spec, CosType::Dictionary) || !UPDFActionUtils::CosNameEqualCharStr(host::cosDictGet(spec, "FS"), "URL"))
        return false;
    const CosObj address = host::cosDictGet(spec, "F");
    // A string address must not be empty; an address of another type, or none, passes.
    return !Is(address, CosType::String) || !host::cosStringValue(address).empty();
}

bool IsGood(const host::PDAction& action, const host::PDDoc& doc, Chain& chain)
{
    const CosObj object = action.cosObj();
    if (object.isNull())
        return false;
    // The loop guard runs first, before anything else is read from the action.
    if (host::cosIsIndirect(object)) {
        if (!chain.indirect.insert(host::cosObjectNumber(object)).second)
            return false;
    } else if (++chain.direct > kDeepestChain) {
        return false;
    }
    // The /Next chain is checked before the action's own validity and subtype, so a broken
    // follower fails the whole action.
    if (!NextIsGood(object, doc, chain))
        return false;
    if (!host::actionIsValid(action))
        return false;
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
    if (subtype == "SubmitForm")
        return SubmitFormIsGood(action);
    // Any other subtype has no check of its own here and passes.
    return true;
}

} // namespace

bool UPDFActionUtils::ActionIsGood(const host::PDAction& action, const host::PDDoc& doc)
{
    // A fresh Chain on each call, so visits from one check do not count against another.
    Chain chain;
    try {
        return IsGood(action, doc, chain);
    } catch (const std::exception&) {
        return false;
    }
}

bool UPDFActionUtils::CheckNextActionKey(const host::CosObj& actionObject, const host::PDDoc& doc)
{
    Chain chain;
    // Tests only the /Next followers of the object, not the object's own subtype.
    return NextIsGood(actionObject, doc, chain);
}

bool UPDFActionUtils::BeadCosIsValidBead(const host::CosObj& bead, bool firstBead)
{
    try {
        // Only the first bead must point to its thread through /T; every bead needs indirect /V
        // and /N neighbours, a /P that is a Page dictionary and a four-element /R array.
        if (firstBead && !IsIndirectDict(host::cosDictGet(bead, "T")))
            return false;
        if (!IsIndirectDict(host::cosDictGet(bead, "V")) || !IsIndirectDict(host::cosDictGet(bead, "N")))
            return false;
        const CosObj page = host::cosDictGet(bead, "P");
        if (!IsIndirectDict(page) || !CosNameEqualCharStr(host::cosDictGet(page, "Type"), "Page"))
            return false;
        const CosObj rect = host::cosDictGet(bead, "R");
        return Is(rect, CosType::Array) && host::cosArrayLength(rect) == 4;
    } catch (const std::exception&) {
        return false;
    }
}

bool UPDFActionUtils::CheckURLFile(CString url)
{
    std::string address(static_cast<const char*>(url));
    address = address.substr(0, address.find('#'));
    address = address.substr(0, address.find('?'));
    return webcheck::CheckURLFile(address, smWebTimeoutMs);
}

bool UPDFActionUtils::CosNameEqualCharStr(const host::CosObj& obj, const char* text)
{
    // A null text never matches.
    return Is(obj, CosType::Name) && text && std::string_view(host::atomToString(host::cosNameValue(obj))) == text;
}

// Both a missing object and an explicit PDF null count as null.
bool UPDFActionUtils::CosObjIsNull(const host::CosObj& obj) { return obj.isNull() || host::cosType(obj) == CosType::Null; }
