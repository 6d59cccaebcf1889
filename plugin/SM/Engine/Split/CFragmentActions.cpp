// The action rules of a split output: go-to actions (and bare
// destinations) and the page-stepping named actions are aimed at the page
// where their target now lies; every other action passes through.
#include <array>
#include <string>

#include "SM/Engine/Split/CFragment.h"
#include "SM/Engine/Split/SplitDestinations.h"
#include "SM/Engine/USMUtils.h"

namespace {

// The trigger keys of page and annotation additional actions that lead
// somewhere; keystroke, format, validate and focus entries are left alone.
constexpr std::array<const char*, 10> kAdditionalActionKeys = {"E", "X", "D", "U", "O", "C", "FP", "PP", "NP", "LP"};

bool IsDictionary(const host::CosObj& object) { return USMUtils::CosObjIsThisType(object, host::CosType::Dictionary); }

bool IsNamedDestination(const host::CosObj& destination)
{
    return USMUtils::CosObjIsThisType(destination, host::CosType::Name) ||
           USMUtils::CosObjIsThisType(destination, host::CosType::String);
}

host::CosObj Name(const host::CosDoc& doc, const char* text)
{
    return host::cosNewName(doc, false, host::atomFromString(text));
}

// A new action holding the entries of `output` (when it is a dictionary):
// the copy an output element may share with others is never edited.
host::CosObj ActionLike(const host::CosObj& output, const host::CosDoc& doc)
{
    const host::CosObj action = host::cosNewDict(doc, false, 4);
    if (IsDictionary(output)) {
        host::cosEnumerate(output, [&](const host::CosObj& key, const host::CosObj& value) {
            host::cosDictPut(action, host::cosNameValue(key), value);
            return true;
        });
    }
    return action;
}

// The destination [page /XYZ null null null] of a stepped-to page.
host::CosObj PageTopDestination(const host::CosObj& page, const host::CosDoc& doc)
{
    const host::CosObj array = host::cosNewArray(doc, true, 5);
    host::cosArrayPut(array, 0, page);
    host::cosArrayPut(array, 1, Name(doc, "XYZ"));
    for (int index = 2; index < 5; ++index)
        host::cosArrayPut(array, index, host::cosNewNull());
    return array;
}

} // namespace

void CFragment::FixAction(const host::CosObj& source, const host::CosObj& output, host::CosObj* newAction,
                          bool* changed)
{
    *changed = false;
    if (source.isNull() || output.isNull())
        return;
    try {
        if (!IsDictionary(source)) {
            // A bare destination where an action may stand is a go-to.
            FixGotoActionDestination(source, output, newAction, changed);
            return;
        }
        const host::CosObj subtype = host::cosDictGet(source, "S");
        if (USMUtils::CosNameEqualCharStr(subtype, "GoTo"))
            FixGotoActionDestination(source, output, newAction, changed);
        else if (USMUtils::CosNameEqualCharStr(subtype, "Named"))
            FixNamedActionDestination(source, output, newAction, changed);
        // Go-to-remote, launch, web links, scripts and the rest pass
        // through as the host copied them.
    } catch (const host::HostError&) {
        // The output action stays as it was copied.
        *changed = false;
    }
}

void CFragment::FixGotoActionDestination(const host::CosObj& source, const host::CosObj& output,
                                         host::CosObj* newAction, bool* changed)
{
    const host::CosObj destination = IsDictionary(source) ? host::cosDictGet(source, "D") : source;
    const int targetPage = SplitDestinations::SourcePageOf(destination, mPlan.sourceDoc);
    if (targetPage >= 0)
        FixGoToTarget(destination, output, targetPage, newAction, changed);
}

void CFragment::FixGoToTarget(const host::CosObj& sourceDestination, const host::CosObj& output, int targetPage,
                              host::CosObj* newAction, bool* changed)
{
    const Target target = TargetOf(targetPage);
    if (target.kind == Target::Kind::Nowhere)
        return;
    const bool named = IsNamedDestination(sourceDestination);
    if (target.kind == Target::Kind::Local) {
        // A name leads to this output's page through the named
        // destinations carried into it.
        if (named)
            return;
        const host::CosObj explicitDestination = SplitDestinations::ExplicitArrayOf(sourceDestination, mPlan.sourceDoc);
        const host::CosObj action = ActionLike(output, mCosDoc);
        host::cosDictPut(action, "S", Name(mCosDoc, "GoTo"));
        host::cosDictPut(action, "D",
                         SplitDestinations::Retargeted(explicitDestination, OutputPage(target.page), mCosDoc));
        *newAction = action;
        *changed = true;
        return;
    }
    host::CosObj remoteDestination;
    if (named) {
        remoteDestination = host::cosCopyObject(sourceDestination, mCosDoc);
    } else {
        const host::CosObj explicitDestination = SplitDestinations::ExplicitArrayOf(sourceDestination, mPlan.sourceDoc);
        remoteDestination = SplitDestinations::Retargeted(
            explicitDestination, host::cosNewInteger(mCosDoc, false, target.page), mCosDoc);
    }
    const host::CosObj action = ActionLike(output, mCosDoc);
    host::cosDictPut(action, "S", Name(mCosDoc, "GoToR"));
    host::cosDictPut(action, "D", remoteDestination);
    host::cosDictPut(action, "F", host::cosNewString(mCosDoc, false, RelativeFileSpecification(target.fragNum)));
    *newAction = action;
    *changed = true;
}

void CFragment::FixNamedActionDestination(const host::CosObj& source, const host::CosObj& output,
                                          host::CosObj* newAction, bool* changed)
{
    if (!IsDictionary(output))
        return;
    const host::CosObj name = host::cosDictGet(source, "N");
    const int pages = mPlan.numPages;
    const int current = mCurrentOrigPage;
    int targetPage = -1;
    if (USMUtils::CosNameEqualCharStr(name, "FirstPage"))
        targetPage = 0;
    else if (USMUtils::CosNameEqualCharStr(name, "PrevPage"))
        targetPage = current - 1;
    else if (USMUtils::CosNameEqualCharStr(name, "NextPage"))
        targetPage = current + 1;
    else if (USMUtils::CosNameEqualCharStr(name, "LastPage"))
        targetPage = pages - 1;
    if (targetPage < 0 || targetPage >= pages)
        return;
    const Target target = TargetOf(targetPage);
    if (target.kind == Target::Kind::Nowhere)
        return;
    const host::CosObj action = ActionLike(output, mCosDoc);
    host::cosDictRemove(action, "N");
    if (target.kind == Target::Kind::Local) {
        host::cosDictPut(action, "S", Name(mCosDoc, "GoTo"));
        host::cosDictPut(action, "D", PageTopDestination(OutputPage(target.page), mCosDoc));
    } else {
        host::cosDictPut(action, "S", Name(mCosDoc, "GoToR"));
        host::cosDictPut(action, "D", PageTopDestination(host::cosNewInteger(mCosDoc, false, target.page), mCosDoc));
        host::cosDictPut(action, "F", host::cosNewString(mCosDoc, false, RelativeFileSpecification(target.fragNum)));
    }
    *newAction = action;
    *changed = true;
}

void CFragment::FixAdditionalActionsDict(const host::CosObj& sourceAA, const host::CosObj& outputAA)
{
    if (!IsDictionary(sourceAA) || !IsDictionary(outputAA))
        return;
    for (const char* key : kAdditionalActionKeys)
        FixThisActionInAA(sourceAA, outputAA, key);
}

void CFragment::FixThisActionInAA(const host::CosObj& sourceAA, const host::CosObj& outputAA, const char* key)
{
    try {
        const host::CosObj source = host::cosDictGet(sourceAA, key);
        const host::CosObj output = host::cosDictGet(outputAA, key);
        if (!IsDictionary(source) || !IsDictionary(output))
            return;
        host::CosObj newAction;
        bool changed = false;
        FixAction(source, output, &newAction, &changed);
        if (changed)
            host::cosDictPut(outputAA, key, newAction);
    } catch (const host::HostError&) {
        // That key keeps the action the host copied.
    }
}
