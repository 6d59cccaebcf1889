#include "Libraries/Pdf/Actions/ActionThreads.h"

#include <optional>
#include <stdexcept>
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

// Why the thread's first bead is not a well-formed first bead (a
// dictionary, indirect, well formed); unset when it is.
std::optional<ActionFault> FirstBeadFault(const host::PDThread& thread)
{
    try {
        const CosObj first = host::cosDictGet(thread.cosObj(), "F");
        if (!Is(first, CosType::Dictionary))
            return ActionFault::BeadNotDictionary;
        if (!host::cosIsIndirect(first))
            return ActionFault::FirstBeadNotIndirect;
        if (!BeadIsWellFormed(first, true))
            return ActionFault::BeadInvalid;
        return std::nullopt;
    } catch (const std::exception&) {
        return ActionFault::Broken;
    }
}

ThreadFacts FactsOf(const host::PDThread& thread)
{
    ThreadFacts facts;
    facts.valid = host::threadIsValid(thread);
    try {
        const CosObj info = host::threadInfo(thread);
        const CosObj title = Is(info, CosType::Dictionary) ? host::cosDictGet(info, "Title") : CosObj();
        if (Is(title, CosType::String))
            facts.title = host::cosStringValue(title);
    } catch (const std::exception&) {
        facts.titleBroken = true;
    }
    if (facts.valid)
        facts.firstBead = FirstBeadFault(thread);
    return facts;
}

// The thread /D names among `count` threads, whose facts `factsAt` gives by
// index: by index, by its dictionary (this document's own) or by its title. An index past the threads is no thread (ThreadInvalid), a title no
// thread has is ThreadNotFound, anything else ThreadDestinationType; a
// title that cannot be read on the way fails the walk.
template <typename FactsAt>
std::optional<ThreadFacts> FindThread(const CosObj& d, int count, FactsAt factsAt, size_t titleLimit,
                                      ActionVerdict& verdict)
{
    if (Is(d, CosType::Integer)) {
        const int index = host::cosIntegerValue(d);
        if (index >= 0 && index < count)
            return factsAt(index);
        Fail(verdict, ActionFault::ThreadInvalid);
        return std::nullopt;
    }
    if (Is(d, CosType::Dictionary))
        return FactsOf(host::threadFromCosObj(d));
    if (!Is(d, CosType::String)) {
        Fail(verdict, ActionFault::ThreadDestinationType);
        return std::nullopt;
    }
    const std::string wanted = host::cosStringValue(d).substr(0, titleLimit);
    for (int i = 0; i < count; ++i) {
        ThreadFacts facts = factsAt(i);
        if (facts.titleBroken)
            throw std::runtime_error("a thread's title cannot be read");
        if (facts.title && facts.title->substr(0, titleLimit) == wanted)
            return facts;
    }
    Fail(verdict, ActionFault::ThreadNotFound);
    return std::nullopt;
}

} // namespace

std::vector<ThreadFacts> ThreadsOf(const host::PDDoc& doc)
{
    std::vector<ThreadFacts> threads;
    const int count = host::threadCount(doc);
    for (int i = 0; i < count; ++i)
        threads.push_back(FactsOf(host::threadAt(doc, i)));
    return threads;
}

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

    std::optional<ThreadFacts> thread;
    if (otherFile) {
        const ReferencedDocument other(action, doc, policy, verdict);
        // Whatever keeps the file from being searched (missing, not a PDF,
        // locked) is one fault for a thread, naming the file.
        if (!other.opened() || other.locked()) {
            verdict.file = host::fileSpecPathText(host::actionFileSpec(action));
            return Fail(verdict, ActionFault::ThreadFileUnopenable);
        }
        const std::vector<ThreadFacts>& threads = other.threads();
        thread = FindThread(
            d, static_cast<int>(threads.size()), [&](int i) { return threads[i]; }, policy.threadTitleLimit, verdict);
    } else {
        thread = FindThread(
            d, host::threadCount(doc), [&](int i) { return FactsOf(host::threadAt(doc, i)); }, policy.threadTitleLimit,
            verdict);
    }
    if (!verdict.good)
        return;
    if (!thread->valid)
        return Fail(verdict, ActionFault::ThreadInvalid);
    if (thread->firstBead)
        Fail(verdict, *thread->firstBead);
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
