#include "Libraries/Pdf/Actions/ActionThreads.h"

#include <optional>
#include <string_view>

#include "Libraries/Pdf/Actions/ReferencedFiles.h"
#include "host/core.h"
#include "host/text.h"
#include "host/threads.h"

namespace actionresolver {

namespace {

using host::CosObj;
using host::CosType;

bool Is(const CosObj& obj, CosType type) { return !obj.isNull() && host::cosType(obj) == type; }
bool IsIndirectDict(const CosObj& obj) { return Is(obj, CosType::Dictionary) && host::cosIsIndirect(obj); }

void Fail(ActionVerdict& verdict, ActionFault fault)
{
    verdict.good = false;
    verdict.fault = fault;
}

// The thread /D names: by index, by its dictionary or by its title.
host::PDThread FindThread(const CosObj& d, const host::PDDoc& doc, size_t titleLimit)
{
    if (Is(d, CosType::Integer)) {
        const int index = host::cosIntegerValue(d);
        return index >= 0 && index < host::threadCount(doc) ? host::threadAt(doc, index) : host::PDThread();
    }
    if (Is(d, CosType::Dictionary))
        return host::threadFromCosObj(d);
    if (Is(d, CosType::String)) {
        const std::string wanted = host::cosStringValue(d).substr(0, titleLimit);
        const int count = host::threadCount(doc);
        for (int i = 0; i < count; ++i) {
            const host::PDThread thread = host::threadAt(doc, i);
            const CosObj info = host::threadInfo(thread);
            const CosObj title = Is(info, CosType::Dictionary) ? host::cosDictGet(info, "Title") : CosObj();
            if (Is(title, CosType::String) && host::cosStringValue(title).substr(0, titleLimit) == wanted)
                return thread;
        }
    }
    return {};
}

// The entries alone: a thread dictionary needs an indirect first bead with
// a rectangle; otherwise an index or a title.
void JudgeShape(const CosObj& d, ActionVerdict& verdict)
{
    if (Is(d, CosType::Dictionary)) {
        const CosObj bead = host::cosDictGet(d, "F");
        if (!Is(bead, CosType::Dictionary))
            return Fail(verdict, ActionFault::BeadNotDictionary);
        if (!host::cosIsIndirect(bead))
            return Fail(verdict, ActionFault::FirstBeadNotIndirect);
        const CosObj rect = host::cosDictGet(bead, "R");
        if (!Is(rect, CosType::Array) || host::cosArrayLength(rect) != 4)
            return Fail(verdict, ActionFault::BeadInvalid);
    } else if (!Is(d, CosType::Integer) && !Is(d, CosType::String)) {
        Fail(verdict, ActionFault::ThreadDestinationType);
    }
}

} // namespace

void JudgeThread(const host::PDAction& action, const host::PDDoc& doc, const ActionPolicy& policy,
                 ActionVerdict& verdict)
{
    const CosObj object = action.cosObj();
    if (!Is(object, CosType::Dictionary))
        return Fail(verdict, ActionFault::NotADictionary);
    const CosObj d = host::cosDictGet(object, "D");
    if (d.isNull())
        return Fail(verdict, ActionFault::ThreadWithoutDestination);
    const bool otherFile = host::cosDictKnown(object, "F");
    // A thread dictionary belongs to this document: with /F it is a mistake.
    if (Is(d, CosType::Dictionary) && otherFile)
        return Fail(verdict, ActionFault::ThreadDictionaryWithFile);
    verdict.leadsTo = Is(d, CosType::String) ? host::pdfTextToUtf8(host::cosStringValue(d))
                                             : std::string("Unresolved name of an article.");
    if (policy.threads == ActionPolicy::Threads::WellFormed)
        return JudgeShape(d, verdict);

    std::optional<ReferencedDocument> other;
    host::PDDoc searched = doc;
    if (otherFile) {
        other.emplace(action, doc, policy, verdict);
        if (!other->opened())
            return Fail(verdict, verdict.fault);
        if (other->locked())
            return Fail(verdict, ActionFault::FileUnopenable);
        searched = other->doc();
    }
    const host::PDThread thread = FindThread(d, searched, policy.threadTitleLimit);
    if (thread.isNull())
        return Fail(verdict, ActionFault::ThreadNotFound);
    if (!host::threadIsValid(thread) || !Is(thread.cosObj(), CosType::Dictionary))
        return Fail(verdict, ActionFault::ThreadInvalid);
    const CosObj first = host::cosDictGet(thread.cosObj(), "F");
    if (!IsIndirectDict(first) || !BeadIsWellFormed(first, true))
        Fail(verdict, ActionFault::BeadInvalid);
}

bool BeadIsWellFormed(const host::CosObj& bead, bool firstBead)
{
    try {
        if (firstBead && !IsIndirectDict(host::cosDictGet(bead, "T")))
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

} // namespace actionresolver
