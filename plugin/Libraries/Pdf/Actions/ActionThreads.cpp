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

// The thread /D names in `doc`: by index, by its dictionary or by its
// title. An index past the threads is no thread (ThreadInvalid), a title
// no thread has is ThreadNotFound, anything else ThreadDestinationType.
host::PDThread FindThread(const CosObj& d, const host::PDDoc& doc, size_t titleLimit, ActionVerdict& verdict)
{
    if (Is(d, CosType::Integer)) {
        try {
            return host::threadAt(doc, host::cosIntegerValue(d));
        } catch (const std::exception&) {
            Fail(verdict, ActionFault::ThreadInvalid);
            return {};
        }
    }
    if (Is(d, CosType::Dictionary)) {
        const host::PDThread thread = host::threadFromCosObj(d);
        if (thread.isNull())
            Fail(verdict, ActionFault::ThreadInvalid);
        return thread;
    }
    if (!Is(d, CosType::String)) {
        Fail(verdict, ActionFault::ThreadDestinationType);
        return {};
    }
    const std::string wanted = host::cosStringValue(d).substr(0, titleLimit);
    const int count = host::threadCount(doc);
    for (int i = 0; i < count; ++i) {
        const host::PDThread thread = host::threadAt(doc, i);
        const CosObj info = host::threadInfo(thread);
        const CosObj title = Is(info, CosType::Dictionary) ? host::cosDictGet(info, "Title") : CosObj();
        if (Is(title, CosType::String) && host::cosStringValue(title).substr(0, titleLimit) == wanted)
            return thread;
    }
    Fail(verdict, ActionFault::ThreadNotFound);
    return {};
}

// The thread's first bead: a dictionary, indirect, well formed.
void JudgeFirstBead(const host::PDThread& thread, ActionVerdict& verdict)
{
    const CosObj first = host::cosDictGet(thread.cosObj(), "F");
    if (!Is(first, CosType::Dictionary))
        return Fail(verdict, ActionFault::BeadNotDictionary);
    if (!host::cosIsIndirect(first))
        return Fail(verdict, ActionFault::FirstBeadNotIndirect);
    if (!BeadIsWellFormed(first, true))
        Fail(verdict, ActionFault::BeadInvalid);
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

    std::optional<ReferencedDocument> other;
    host::PDDoc searched = doc;
    if (otherFile) {
        other.emplace(action, doc, policy, verdict);
        // Whatever keeps the file from being searched (missing, not a PDF,
        // locked) is one fault for a thread, naming the file.
        if (!other->opened() || other->locked()) {
            verdict.file = host::fileSpecPathText(host::actionFileSpec(action));
            return Fail(verdict, ActionFault::ThreadFileUnopenable);
        }
        searched = other->doc();
    }
    const host::PDThread thread = FindThread(d, searched, policy.threadTitleLimit, verdict);
    if (!verdict.good)
        return;
    if (!host::threadIsValid(thread))
        return Fail(verdict, ActionFault::ThreadInvalid);
    JudgeFirstBead(thread, verdict);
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
