/*
 * Judges an action and its /Next chain without recursion. Judge keeps a stack of open actions.
 * Meet records each action in the shared Walk and reads its /Next list. JudgeOwn then dispatches
 * on the subtype to the Judge* helpers once everything under that action is good. Children are
 * judged before their parent, in /Next order, and the first failing verdict stops the walk.
 * ResolveAction and ResolveNextActions each start a fresh Walk, catch any exception that escapes,
 * and copy out whether a web address was met.
 */
#include "Libraries/Pdf/Actions/ActionResolver.h"

#include <optional>
#include <set>
#include <string_view>
#include <vector>

#include "Libraries/Pdf/Actions/ActionThreads.h"
#include "Libraries/Pdf/Actions/ActionWebAddresses.h"
#include "Libraries/Pdf/Actions/ReferencedFiles.h"
#include "host/core.h"

namespace actionresolver {

namespace {

using host::CosObj;
using host::CosType;

// A web address longer than this is cut.
constexpr size_t kLongestAddress = 995;
// A chain of direct actions deeper than this is taken as a loop.
constexpr size_t kDeepestChain = 10000;

bool Is(const CosObj& obj, CosType type) { return !obj.isNull() && host::cosType(obj) == type; }

// Only good and fault change here; kind, page, file and leadsTo keep whatever was set before the
// failure.
void Fail(ActionVerdict& verdict, ActionFault fault)
{
    verdict.good = false;
    verdict.fault = fault;
}

// The actions met on one walk, so that a chain that comes back ends.
struct Walk {
    // Object numbers of the indirect actions met so far. An indirect action reached a second time,
    // by any path, ends the walk as Broken.
    std::set<int> seen;
    // Direct actions have no object number to remember, so they are only counted against
    // kDeepestChain.
    size_t direct = 0;
    bool webAddressMet = false;
};

bool PageIsIn(int page, const host::PDDoc& doc) { return page >= 0 && page < host::pageCount(doc); }

// A destination of this document that resolves, on one of its pages.
void JudgeGoTo(const host::PDAction& action, const host::PDDoc& doc, ActionVerdict& verdict)
{
    host::PDViewDestination dest;
    try {
        dest = host::resolveActionDestination(action, doc);
    } catch (const std::exception&) {
        // If resolving through the document throws, the destination written in the action is tried
        // unresolved instead.
        dest = host::actionDestination(action);
    }
    if (dest.isNull() || dest.cosObj().isNull())
        return Fail(verdict, ActionFault::PageOutOfRange);
    host::DestinationAttributes attributes;
    try {
        attributes = host::destinationAttributes(dest, doc);
    } catch (const std::exception&) {
        return Fail(verdict, ActionFault::BadDestination);
    }
    if (!PageIsIn(attributes.page, doc))
        return Fail(verdict, ActionFault::PageOutOfRange);
    // Only a good go-to sets page; after a failure it stays at -1.
    verdict.page = attributes.page;
}

// A page or a named destination of the PDF file the action names.
void JudgeGoToR(const host::PDAction& action, const host::PDDoc& doc, const ActionPolicy& policy,
                ActionVerdict& verdict)
{
    // Opening the named file may fail and record its fault in verdict; Fail then repeats that same
    // fault with good set to false.
    const ReferencedDocument other(action, doc, policy, verdict);
    if (!other.opened())
        return Fail(verdict, verdict.fault);
    const std::string named = host::fileSpecPathText(host::actionFileSpec(action));
    const CosObj d = host::cosDictGet(action.cosObj(), "D");
    if (d.isNull())
        return Fail(verdict, ActionFault::NoDestination);
    if (Is(d, CosType::Array)) {
        // A file that asks for a password cannot be looked into, so its explicit destination
        // passes without a check.
        if (other.locked())
            return;
        if (policy.remoteNeedsFullDestination && !host::destinationIsValid(host::PDViewDestination(d)))
            return Fail(verdict, ActionFault::BadDestination);
        // An empty destination array has no first entry, so it fails as BadDestination, just like
        // a page entry that is not an integer.
        const CosObj first = host::cosArrayLength(d) > 0 ? host::cosArrayGet(d, 0) : CosObj();
        if (!Is(first, CosType::Integer))
            return Fail(verdict, ActionFault::BadDestination);
        // file is set before the range check, so a page out of range still reports which file it
        // points into.
        verdict.file = named;
        const int page = host::cosIntegerValue(first);
        // The page is compared with the other file's page count: in a 5-page file, 4 passes and 5
        // fails.
        if (page < 0 || page >= other.pageCount())
            return Fail(verdict, ActionFault::RemotePageOutOfRange);
        verdict.leadsTo = named;
        return;
    }
    if (Is(d, CosType::Name) || Is(d, CosType::String)) {
        verdict.file = named;
        verdict.leadsTo = named;
        // When named destinations are not checked, or the file is locked, a name or string
        // destination passes as written.
        if (!policy.checkNamedDestinations || other.locked())
            return;
        const std::string name =
            Is(d, CosType::Name) ? std::string(host::atomToString(host::cosNameValue(d))) : host::cosStringValue(d);
        if (!other.hasNamedDestination(name))
            Fail(verdict, ActionFault::NamedDestinationMissing);
        return;
    }
    // Any other /D type, such as a dictionary or a number, counts as Broken.
    Fail(verdict, ActionFault::Broken);
}

// Only whether the file is there: nothing is ever launched.
void JudgeLaunch(const host::PDAction& action, const host::PDDoc& doc, const ActionPolicy& policy,
                 ActionVerdict& verdict)
{
    const host::PDFileSpec spec = host::actionFileSpec(action);
    if (spec.isNull() || !host::fileSpecIsValid(spec))
        return Fail(verdict, ActionFault::LaunchBad);
    // The path used for the check is found according to policy.paths, while file keeps the text as
    // written for display.
    const std::string path = ReferencedPath(spec, doc, policy.paths);
    verdict.file = host::fileSpecPathText(spec);
    if (!FileIsThere(path, policy.filesMustBeReadable))
        return Fail(verdict, ActionFault::LaunchFileMissing);
    verdict.leadsTo = verdict.file;
}

void JudgeUri(const host::PDAction& action, const host::PDDoc& doc, const ActionPolicy& policy, ActionVerdict& verdict,
              Walk& walk)
{
    // The flag is set before the address is read, so even a failing URI action marks the walk.
    walk.webAddressMet = true;
    const std::optional<std::string> uri = host::actionURI(action, kLongestAddress);
    // No value means the action has no readable address, which is reported as NotADictionary.
    if (!uri)
        return Fail(verdict, ActionFault::NotADictionary);
    verdict.leadsTo = *uri;
    if (!WebAddressAnswers(*uri, doc, policy))
        Fail(verdict, ActionFault::WebAddressBad);
}

// A form is sent only to a web address the action names.
void JudgeSubmitForm(const host::PDAction& action, ActionVerdict& verdict)
{
    const CosObj spec = host::cosDictGet(action.cosObj(), "F");
    const CosObj system = Is(spec, CosType::Dictionary) ? host::cosDictGet(spec, "FS") : CosObj();
    // The target must be a file specification dictionary whose /FS is the name URL.
    if (!Is(system, CosType::Name) || std::string_view(host::atomToString(host::cosNameValue(system))) != "URL")
        return Fail(verdict, ActionFault::FormTargetMissing);
    const CosObj address = host::cosDictGet(spec, "F");
    // Only an empty string address fails; a missing /F, or one that is not a string, inside the
    // specification passes.
    if (Is(address, CosType::String) && host::cosStringValue(address).empty())
        Fail(verdict, ActionFault::FormTargetMissing);
}

// The actions under the object's /Next, in order.
std::vector<CosObj> NextOf(const CosObj& object)
{
    std::vector<CosObj> next;
    if (!Is(object, CosType::Dictionary))
        return next;
    const CosObj entry = host::cosDictGet(object, "Next");
    // /Next may be a single action dictionary or an array of them; any other value gives no
    // actions.
    if (Is(entry, CosType::Dictionary)) {
        next.push_back(entry);
    } else if (Is(entry, CosType::Array)) {
        const int count = host::cosArrayLength(entry);
        for (int i = 0; i < count; ++i)
            next.push_back(host::cosArrayGet(entry, i));
    }
    return next;
}

// An action as the walk meets it, before anything under it is judged: the
// verdict when the walk ends there (no action, one met before, too many
// direct ones), else nothing, with its /Next actions in `next`.
std::optional<ActionVerdict> Meet(const host::PDAction& action, const ActionPolicy& policy, Walk& walk, bool first,
                                  std::vector<CosObj>& next)
{
    ActionVerdict verdict;
    const CosObj object = action.cosObj();
    if (object.isNull()) {
        // A missing action passes only when it is the first one and the policy allows it. A
        // missing action inside a /Next list always fails.
        if (first && policy.nullIsGood)
            verdict.unchecked = true;
        else
            Fail(verdict, ActionFault::ActionNull);
        return verdict;
    }
    if (host::cosIsIndirect(object)) {
        // insert returns false for a number already seen, which ends the walk at a loop or at an
        // action shared by two branches.
        if (!walk.seen.insert(host::cosObjectNumber(object)).second) {
            Fail(verdict, ActionFault::Broken);
            return verdict;
        }
    } else if (++walk.direct > kDeepestChain) {
        Fail(verdict, ActionFault::Broken);
        return verdict;
    }
    try {
        next = NextOf(object);
    } catch (const std::exception&) {
        Fail(verdict, ActionFault::Broken);
        return verdict;
    }
    return std::nullopt;
}

// The action itself, once everything under its /Next is good.
ActionVerdict JudgeOwn(const host::PDAction& action, const host::PDDoc& doc, const ActionPolicy& policy, Walk& walk)
{
    ActionVerdict verdict;
    try {
        // Under a policy that does not need a subtype, an invalid action goes on to the subtype
        // lookup and may end up unchecked.
        if (policy.needsSubtype && !host::actionIsValid(action)) {
            Fail(verdict, ActionFault::Broken);
            return verdict;
        }
        try {
            // If the subtype cannot be read, kind stays empty; that matches no branch, so the
            // action is left unchecked.
            verdict.kind = host::atomToString(host::actionSubtype(action));
        } catch (const std::exception&) {
        }
        const std::string_view kind = verdict.kind;
        if (kind == "GoTo")
            JudgeGoTo(action, doc, verdict);
        else if (kind == "GoToR")
            JudgeGoToR(action, doc, policy, verdict);
        else if (kind == "Launch")
            JudgeLaunch(action, doc, policy, verdict);
        else if (kind == "URI")
            JudgeUri(action, doc, policy, verdict, walk);
        else if (kind == "Thread")
            JudgeThread(action, doc, policy, verdict);
        else if (kind == "SubmitForm" && policy.checkFormTargets)
            JudgeSubmitForm(action, verdict);
        else
            verdict.unchecked = true;
    } catch (const std::exception&) {
        // fault stays Broken from the default verdict, and any fields set before the exception are
        // kept.
        verdict.good = false;
    }
    return verdict;
}

// The action and every action under its /Next, each after the ones under
// it, in order: the first that fails gives the verdict, else the action's
// own. The actions under way wait on a list of their own, so a chain as
// long as a file makes it takes no call a link.
ActionVerdict Judge(const host::PDAction& action, const host::PDDoc& doc, const ActionPolicy& policy, Walk& walk,
                    bool first)
{
    struct Open {
        host::PDAction action;
        std::vector<CosObj> next;
        size_t judged = 0;
    };
    std::vector<Open> open;
    ActionVerdict verdict;
    // Meet either ends the walk with a verdict or opens the action. For any action other than the
    // first, Meet's verdict is always a failure.
    const auto enter = [&](const host::PDAction& met, bool isFirst) {
        std::vector<CosObj> next;
        if (const std::optional<ActionVerdict> ended = Meet(met, policy, walk, isFirst, next)) {
            verdict = *ended;
            return;
        }
        open.push_back({met, std::move(next)});
    };
    enter(action, first);
    while (!open.empty()) {
        // The top action's next child is entered before the action's own check. So for A with
        // /Next [B, C] and B with /Next [D], the order is D, B, C, A.
        if (open.back().judged < open.back().next.size()) {
            const CosObj item = open.back().next[open.back().judged++];
            host::PDAction next;
            try {
                next = host::actionFromCosObj(item);
            } catch (const std::exception&) {
                // The verdict is reset so that no kind or target from the last good action carries
                // over into the failure.
                verdict = ActionVerdict();
                Fail(verdict, ActionFault::Broken);
                return verdict;
            }
            enter(next, false);
            if (!verdict.good)
                return verdict;
            continue;
        }
        // All children of the top action have passed, so its own check runs now. The last check to
        // run is the first action's, and its verdict is the one returned when everything passes.
        verdict = JudgeOwn(open.back().action, doc, policy, walk);
        open.pop_back();
        if (!verdict.good)
            return verdict;
    }
    // When the first action was ended by Meet (a missing action the policy accepts), the stack
    // never filled and that verdict is returned.
    return verdict;
}

// Every action under the object's /Next, in order; the first that fails
// gives the verdict.
ActionVerdict JudgeNext(const CosObj& object, const host::PDDoc& doc, const ActionPolicy& policy, Walk& walk)
{
    // No /Next entry, or an object that is not a dictionary, gives the default good verdict.
    ActionVerdict verdict;
    try {
        const std::vector<CosObj> next = NextOf(object);
        // Each child gets its own Judge call but shares the walk, so a loop back to an action met
        // under an earlier child is still caught.
        for (size_t i = 0; i < next.size() && verdict.good; ++i)
            verdict = Judge(host::actionFromCosObj(next[i]), doc, policy, walk, false);
    } catch (const std::exception&) {
        verdict = ActionVerdict();
        Fail(verdict, ActionFault::Broken);
    }
    return verdict;
}

} // namespace

ActionPolicy ActionPolicy::Bookmarks(bool allowNullAction, bool checkNamedDestinations, bool checkWebAddresses)
{
    ActionPolicy policy;
    policy.nullIsGood = allowNullAction;
    // Compared with the defaults, bookmarks count locked files, compare thread titles on their
    // first 299 bytes, and judge web addresses as written.
    policy.lockedFilesCount = true;
    policy.checkNamedDestinations = checkNamedDestinations;
    policy.threadTitleLimit = 299;
    policy.web = checkWebAddresses ? Web::AsWritten : Web::Unchecked;
    return policy;
}

ActionPolicy ActionPolicy::DeadLinkTest(bool checkWebAddresses, int webTimeoutMs)
{
    ActionPolicy policy;
    // Only the dead-link test checks form targets, and it compares thread titles in full.
    policy.checkFormTargets = true;
    policy.web = checkWebAddresses ? Web::HttpOnly : Web::Unchecked;
    policy.webTimeoutMs = webTimeoutMs;
    return policy;
}

ActionPolicy ActionPolicy::Reports(bool acceptNull, bool checkNamedDestinations, bool checkWebAddresses)
{
    ActionPolicy policy;
    policy.nullIsGood = acceptNull;
    // Reports need no subtype, accept files that are only present, and read only the page of an
    // explicit remote destination. However, a go-to-file target must start like a PDF.
    policy.needsSubtype = false;
    policy.paths = Paths::BesideDocumentOrAsWritten;
    policy.filesMustBeReadable = false;
    policy.checkPdfHeader = true;
    policy.checkNamedDestinations = checkNamedDestinations;
    policy.remoteNeedsFullDestination = false;
    policy.threadTitleLimit = 299;
    policy.web = checkWebAddresses ? Web::RequestAddress : Web::Unchecked;
    return policy;
}

ActionVerdict ResolveAction(const host::PDAction& action, const host::PDDoc& doc, const ActionPolicy& policy)
{
    Walk walk;
    ActionVerdict verdict;
    try {
        verdict = Judge(action, doc, policy, walk, true);
    } catch (const std::exception&) {
        verdict = ActionVerdict();
        Fail(verdict, ActionFault::Broken);
    }
    // The flag is copied from the walk because the returned verdict may belong to a different
    // action than the URI one.
    verdict.webAddressMet = walk.webAddressMet;
    return verdict;
}

ActionVerdict ResolveNextActions(const host::CosObj& object, const host::PDDoc& doc, const ActionPolicy& policy)
{
    Walk walk;
    ActionVerdict verdict;
    try {
        // The starting object is marked as seen first, so a /Next that leads back to it ends as
        // Broken.
        if (!object.isNull() && host::cosIsIndirect(object))
            walk.seen.insert(host::cosObjectNumber(object));
        verdict = JudgeNext(object, doc, policy, walk);
    } catch (const std::exception&) {
        verdict = ActionVerdict();
        Fail(verdict, ActionFault::Broken);
    }
    verdict.webAddressMet = walk.webAddressMet;
    return verdict;
}

} // namespace actionresolver
