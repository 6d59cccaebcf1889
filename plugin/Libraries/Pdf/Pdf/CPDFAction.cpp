/*
 * Reads a PDF action into plain members (fit type, zoom, target rectangle, page, file or address
 * text, named destination) and builds new actions from those members. Loading starts from
 * SetPDAction, which resets the members and then fills what each subtype carries, step by step, so
 * a failing step leaves only its own members at their defaults. The Create methods read mFitType,
 * mZoom and mDestRect, which the setters change beforehand, and they replace mAction with the new
 * action. Most of them run inside Creating, which turns a host error into false with its message
 * in mErrorString.
 */
#include "Libraries/Pdf/Pdf/CPDFAction.h"

#include <string>
#include <vector>

#include "Libraries/Corvale/Acrobat/StAcroAcquirePage.h"
#include "Libraries/Pdf/Pdf/CPDFDoc.h"
#include "Libraries/Pdf/Pdf/GoToTargets.h"
#include "Libraries/Pdf/Pdf/PdfHostChecks.h"
#include "host/text.h"

// These are the fit names by code, shared by FitTypeAtom and GetFitTypeIndex. The first two codes
// share "XYZ" and differ only in whether a zoom operand is written.
const char CPDFAction::smFitTypes[kFitTypeCount][kFitTypeNameSize] = {
    "XYZ", "XYZ", "FitH", "FitV", "Fit", "FitB", "FitR", "FitBH", "FitBV",
};

namespace {

// What follows the fit name in the destination array of a "GoToR" made
// from path text, by fit-type code.
enum class FitParameter { Left, Bottom, Right, Top, Zoom, NoZoom };

// Gives, for each code, the operands written after the fit name. Under "FitR" these are the four
// rectangle sides in left, bottom, right, top order; "Fit" and "FitB" take none. The code must lie
// below kFitTypeCount, which GetFitTypeIndex keeps.
const std::vector<FitParameter>& FitParameters(int32_t code)
{
    using P = FitParameter;
    static const std::vector<FitParameter> table[CPDFAction::kFitTypeCount] = {
        {P::Left, P::Top, P::NoZoom},
        {P::Left, P::Top, P::Zoom},
        {P::Top},
        {P::Left},
        {},
        {},
        {P::Left, P::Bottom, P::Right, P::Top},
        {P::Top},
        {P::Left},
    };
    return table[code];
}

host::ASAtom FitTypeAtom(int32_t code)
{
    return host::atomFromString(CPDFAction::smFitTypes[code]);
}

// An all-zero rectangle stands for no rectangle given. CreateGoTo then uses the page's media box,
// and AppendFitParameters writes nulls instead of coordinates.
bool IsNoRect(const host::ASFixedRect& rect)
{
    return rect.left == 0 && rect.top == 0 && rect.right == 0 && rect.bottom == 0;
}

// A Cos string as text: its bytes up to the first zero byte.
CString StringText(const host::CosObj& string)
{
    return CString(host::cosStringValue(string).c_str());
}

// Uses the text's stored length, so zero bytes inside a name are written too, unlike what
// StringText reads.
std::string_view Bytes(const CString& text)
{
    return std::string_view(static_cast<const char*>(text), static_cast<size_t>(text.GetLength()));
}

bool IsString(const host::CosObj& obj)
{
    return host::cosType(obj) == host::CosType::String;
}

bool IsDictionary(const host::CosObj& obj)
{
    return host::cosType(obj) == host::CosType::Dictionary;
}

host::ASAtom Atom(const char* name)
{
    return host::atomFromString(name);
}

// One loading step: a host error leaves that step's members as they were.
template <typename Calls>
void LoadingStep(Calls&& calls)
{
    try {
        calls();
    } catch (const host::HostError&) {
    }
}

// The action's subtype, or NullAtom when the host cannot say.
host::ASAtom SubtypeOrNull(const host::PDAction& action)
{
    try {
        return host::actionSubtype(action);
    } catch (const host::HostError&) {
        return host::NullAtom;
    }
}

} // namespace

// A loader with only a document: no action is held until SetPDAction or a Create method sets one.
CPDFAction::CPDFAction(const host::PDDoc& doc) : mPDDoc(doc)
{
    ResetDecoded();
}

CPDFAction::CPDFAction(const host::CosObj& action) : CPDFAction(host::actionFromCosObj(action)) {}

// No document is passed, so SetPDAction takes the one that the action's Cos object belongs to, if
// any.
CPDFAction::CPDFAction(const host::PDAction& action)
{
    SetPDAction(action, host::PDDoc());
}

// These are the defaults for every member that loading fills: fit "XYZ" without zoom, an empty
// rectangle, page 0 and no texts. The setters and Create methods start from them when loading
// finds nothing.
void CPDFAction::ResetDecoded()
{
    mFitType = FitTypeAtom(kFitXYZ);
    mZoom = kNoZoom;
    mDestRect = host::ASFixedRect{};
    mPageNum = 0;
    mDestination.Empty();
    mIsNamedDest = false;
    mNamedDest.Empty();
}

bool CPDFAction::SetPDAction(const host::PDAction& action, const host::PDDoc& doc)
{
    mAction = action;
    mPDDoc = doc;
    // Resetting before loading means nothing of the previous action remains when the new one lacks
    // a member or a step fails.
    ResetDecoded();
    try {
        if (IsPDActionValid()) {
            orvindale::RequireDocumentOfCosDocument();
            // A direct object made outside any document keeps the given one.
            const host::CosDoc owner = host::cosDocOf(mAction.cosObj());
            if (!owner.isNull())
                mPDDoc = host::pdDocOf(owner);
            LoadFromAction();
        }
        // An invalid or null action still counts as set. Only a host error outside the per-step
        // handling gives false.
        return true;
    } catch (const host::HostError&) {
        return false;
    }
}

bool CPDFAction::IsPDActionValid() const
{
    orvindale::RequireNavigationHost();
    if (mAction.isNull())
        return false;
    return host::actionIsValid(mAction);
}

// Example: a GoToR dictionary with D (Intro) and F naming b.pdf ends with mIsNamedDest true,
// mNamedDest Intro, page and fit from the destination, and mDestination b.pdf.
bool CPDFAction::LoadFromAction()
{
    if (!IsPDActionValid())
        return false;
    const host::CosObj obj = mAction.cosObj();
    if (obj.isNull())
        return false;

    // The subtype is read once. When the host cannot give it, NullAtom matches none of the subtype
    // branches below, and only a bare string is read.
    const host::ASAtom subtype = SubtypeOrNull(mAction);
    LoadingStep([&] {
        if (IsString(obj)) {
            mIsNamedDest = true;
            mNamedDest = StringText(obj);
        }
    });
    if (IsDictionary(obj)) {
        if (subtype == Atom("SubmitForm")) {
            LoadingStep([&] {
                const host::CosObj spec = host::cosDictGet(obj, "F");
                if (IsDictionary(spec) && IsString(host::cosDictGet(spec, "F")))
                    mDestination = StringText(host::cosDictGet(spec, "F"));
            });
        }
        if (subtype == Atom("URI")) {
            LoadingStep([&] {
                const host::CosObj address = host::cosDictGet(obj, "URI");
                if (IsString(address))
                    mDestination = StringText(address);
            });
        }
        // A name under D is read only when the action itself was not a bare name. An explicit
        // destination array leaves mIsNamedDest false.
        if ((subtype == Atom("GoTo") || subtype == Atom("GoToR")) && !mIsNamedDest) {
            LoadingStep([&] {
                const host::CosObj dest = host::cosDictGet(obj, "D");
                mIsNamedDest = IsString(dest);
                if (mIsNamedDest)
                    mNamedDest = StringText(dest);
            });
        }
    }

    // A GoTo stays in this document, so its destination text is this document's own file path. The
    // path is released with hostFree once assigned.
    if (subtype == Atom("GoTo")) {
        LoadingStep([&] {
            CPDFDoc document(mPDDoc);
            char* path = document.GetFilePath();
            mDestination = path ? path : "";
            host::hostFree(path);
        });
    }
    if (subtype == Atom("GoTo") || subtype == Atom("GoToR")) {
        LoadingStep([&] {
            orvindale::RequireDestinationResolving();
            // A "GoToR" names a page of another file: its destination is
            // read as written, never looked up in this document.
            const host::PDViewDestination dest = host::resolveActionDestination(mAction, mPDDoc);
            if (!host::destinationIsValid(dest))
                return;
            const host::DestinationAttributes attributes = host::destinationAttributes(dest, mPDDoc);
            mPageNum = attributes.page;
            mFitType = attributes.fit;
            mDestRect = attributes.rect;
            mZoom = attributes.zoom;
        });
    }
    // For GoToR and Launch, the file spec's path, cut by utf8Prefix to kPathTextSize - 1 bytes,
    // becomes the destination text. An invalid spec leaves the text empty.
    if (subtype == Atom("GoToR") || subtype == Atom("Launch")) {
        LoadingStep([&] {
            const host::PDFileSpec spec = host::actionFileSpec(mAction);
            if (host::fileSpecIsValid(spec))
                mDestination = host::utf8Prefix(host::fileSpecPathText(spec), kPathTextSize - 1).c_str();
            else
                mDestination.Empty();
        });
    }
    return true;
}

host::ASAtom CPDFAction::GetSubtype() const
{
    orvindale::RequireNavigationHost();
    return host::actionSubtype(mAction);
}

double CPDFAction::GetZoom() const
{
    return static_cast<float>(host::fixedToDouble(mZoom));
}

// Codes outside 0 to kFitTypeCount - 1 are refused and change nothing. Choosing kFitXYZ also sets
// the zoom to kNoZoom, while kFitXYZZoom keeps the zoom already set.
bool CPDFAction::SetFitType(int32_t code)
{
    if (code < 0 || code >= kFitTypeCount)
        return false;
    mFitType = FitTypeAtom(code);
    if (code == kFitXYZ)
        mZoom = kNoZoom;
    return true;
}

// Zero and negative zooms are refused; any other zoom is stored as an ASFixed value.
bool CPDFAction::SetZoom(float zoom)
{
    if (zoom <= 0)
        return false;
    mZoom = host::fixedFromDouble(zoom);
    return true;
}

// Looks the name up in smFitTypes. For "XYZ", the zoom picks kFitXYZZoom when one is set, and an
// unknown name counts as kFitXYZ.
int32_t CPDFAction::GetFitTypeIndex(host::ASAtom fitType, host::ASFixed zoom)
{
    for (int32_t code = 0; code < kFitTypeCount; ++code) {
        if (fitType != FitTypeAtom(code))
            continue;
        if (code == kFitXYZ)
            return zoom != kNoZoom ? kFitXYZZoom : kFitXYZ;
        return code;
    }
    return kFitXYZ;
}

bool CPDFAction::SetDestRect(const host::ASFixedRect& rect)
{
    mDestRect = rect;
    return true;
}

// Runs one build inside a host-error guard that covers the host check as well as the build. A host
// error becomes false, with its text placed in mErrorString and cut to that buffer's size.
template <typename Calls>
bool CPDFAction::Creating(Calls&& calls)
{
    try {
        orvindale::RequireNavigationHost();
        return calls();
    } catch (const host::HostError& error) {
        host::errorMessage(error.code(), mErrorString, sizeof mErrorString);
        return false;
    }
}

// Trims leading white space from the caller's copy in place, so "  a.pdf" is written as "a.pdf".
// Text that is empty after trimming, or having no document to build in, gives false before
// anything is made.
bool CPDFAction::TakesText(CString& text) const
{
    if (mPDDoc.isNull())
        return false;
    text.TrimLeft();
    return !text.IsEmpty();
}

// Replaces the held action with a new GoToR of the document, then sets its file and destination
// entries.
void CPDFAction::NewGoToR(const host::CosObj& fileSpec, const host::CosObj& dest)
{
    const host::PDAction action = host::newAction(mPDDoc, Atom("GoToR"));
    mAction = action;
    host::cosDictPut(action.cosObj(), "F", fileSpec);
    host::cosDictPut(action.cosObj(), "D", dest);
}

// Writes the name as a direct string into the D entry of the held action, replacing what was
// there. Callers use it after building a GoToR with page 0.
bool CPDFAction::PutNamedDestination(const CString& name)
{
    return Creating([&] {
        const host::CosObj dict = mAction.cosObj();
        host::cosDictPut(dict, "D", host::cosNewString(host::cosDocOf(dict), false, Bytes(name)));
        return true;
    });
}

// The page stays acquired while the action is built. With no rectangle set, the page's media box
// becomes mDestRect and stays there for later builds.
bool CPDFAction::CreateGoTo(int32_t page)
{
    if (mPDDoc.isNull())
        return false;
    return Creating([&] {
        StAcroAcquirePage acquired(mPDDoc, page);
        const host::PDPage target = acquired;
        if (IsNoRect(mDestRect))
            mDestRect = host::pageBox(target, host::PageBox::Media);
        mAction = host::newGoToPageAction(mPDDoc, target, mFitType, mDestRect, mZoom);
        return true;
    });
}

// Targets prepared for another document cannot serve, so the page is then acquired as in the plain
// overload. With no rectangle, the targets' own media-box action is used, and mDestRect still
// takes the box for later calls.
bool CPDFAction::CreateGoTo(int32_t page, GoToTargets& targets)
{
    if (mPDDoc.isNull())
        return false;
    if (!(targets.Doc() == mPDDoc))
        return CreateGoTo(page);
    return Creating([&] {
        const GoToTargets::Target& target = targets.Page(page);
        if (IsNoRect(mDestRect)) {
            mDestRect = target.mediaBox;
            mAction = targets.NewGoToMediaBox(page, mFitType, mZoom);
        } else {
            mAction = host::newGoToPageAction(mPDDoc, target.page, mFitType, mDestRect, mZoom);
        }
        return true;
    });
}

// Makes an indirect dictionary with S set to GoTo and D holding the name as a direct string. The
// name is not looked up here; ResolveAction does that. A host error gives false but, unlike
// Creating, leaves mErrorString as it was.
bool CPDFAction::CreateGoTo(CString name)
{
    if (mPDDoc.isNull())
        return false;
    try {
        orvindale::RequireNavigationHost();
        const host::CosDoc doc = host::cosDocOf(mPDDoc);
        const host::CosObj dest = host::cosNewString(doc, false, Bytes(name));
        const host::CosObj subtype = host::cosNewName(doc, false, Atom("GoTo"));
        const host::CosObj dict = host::cosNewDict(doc, true, 2);
        host::cosDictPut(dict, "D", dest);
        host::cosDictPut(dict, "S", subtype);
        mAction = host::actionFromCosObj(dict);
        return true;
    } catch (const host::HostError&) {
        return false;
    }
}

// The destination array holds only the page and the fit name of code kFit, whatever fit type and
// rectangle are set. The file spec is made from path against base.
bool CPDFAction::CreateGoToR(const host::ASPathName& path, int32_t page, const host::ASPathName& base)
{
    if (mPDDoc.isNull() || path.isNull())
        return false;
    return Creating([&] {
        const host::CosDoc doc = host::cosDocOf(mPDDoc);
        const host::PDFileSpec spec = host::fileSpecFromPath(mPDDoc, path, base);
        const host::CosObj dest = host::cosNewArray(doc, false, 2);
        host::cosArrayPut(dest, 0, host::cosNewInteger(doc, false, page));
        host::cosArrayPut(dest, 1, host::cosNewName(doc, false, FitTypeAtom(kFit)));
        NewGoToR(spec.cosObj(), dest);
        return true;
    });
}

// The action is built first with page 0, whose D is then replaced by the name. If that replacement
// fails, the GoToR with page 0 stays held.
bool CPDFAction::CreateGoToR(const host::ASPathName& path, CString name, const host::ASPathName& base)
{
    if (!CreateGoToR(path, 0, base))
        return false;
    return PutNamedDestination(name);
}

// Makes a direct file specification holding the path as written, and a null path gives an empty F.
// Host errors reach the caller, which runs it inside Creating.
host::CosObj CPDFAction::GetSimpleFileSpecsCosFromPath(const char* path)
{
    orvindale::RequireNavigationHost();
    const host::CosDoc doc = host::cosDocOf(mPDDoc);
    const host::CosObj spec = host::cosNewDict(doc, false, 2);
    host::cosDictPut(spec, "F", host::cosNewString(doc, false, path ? path : ""));
    host::cosDictPut(spec, "Type", host::cosNewName(doc, false, Atom("Filespec")));
    return spec;
}

// Appends the operands that FitParameters lists for the current fit type. Example: fit "FitR" with
// rectangle left 10, bottom 20, right 300, top 400 appends 10 20 300 400 after the page and name.
// With an all-zero rectangle it appends four nulls instead, while a zoom is still written.
void CPDFAction::AppendFitParameters(const host::CosObj& array, const host::CosDoc& doc) const
{
    const bool noRect = IsNoRect(mDestRect);
    auto coordinate = [&](host::ASFixed value) {
        return noRect ? host::cosNewNull() : host::cosNewFixed(doc, false, value);
    };
    for (FitParameter parameter : FitParameters(GetFitTypeIndex(mFitType, mZoom))) {
        host::CosObj value;
        switch (parameter) {
        case FitParameter::Left:
            value = coordinate(mDestRect.left);
            break;
        case FitParameter::Bottom:
            value = coordinate(mDestRect.bottom);
            break;
        case FitParameter::Right:
            value = coordinate(mDestRect.right);
            break;
        case FitParameter::Top:
            value = coordinate(mDestRect.top);
            break;
        case FitParameter::Zoom:
            value = host::cosNewFixed(doc, false, mZoom);
            break;
        case FitParameter::NoZoom:
            value = host::cosNewNull();
            break;
        }
        host::cosArrayInsert(array, host::cosArrayLength(array), value);
    }
}

// Unlike the path-name overload, this one writes mFitType and its operands into an indirect
// destination array. The file spec keeps the path text exactly as trimmed.
bool CPDFAction::CreateGoToR(CString path, int32_t page)
{
    if (!TakesText(path))
        return false;
    return Creating([&] {
        const host::CosDoc doc = host::cosDocOf(mPDDoc);
        const host::CosObj spec = GetSimpleFileSpecsCosFromPath(path);
        const host::CosObj dest = host::cosNewArray(doc, true, 2);
        host::cosArrayPut(dest, 0, host::cosNewInteger(doc, false, page));
        host::cosArrayPut(dest, 1, host::cosNewName(doc, false, mFitType));
        AppendFitParameters(dest, doc);
        NewGoToR(spec, dest);
        return true;
    });
}

bool CPDFAction::CreateGoToR(CString path, CString name)
{
    // The path is passed as a fresh copy because TakesText trims its argument. The page 0 written
    // there is then replaced by the name.
    if (!CreateGoToR(CString(path), 0))
        return false;
    return PutNamedDestination(name);
}

bool CPDFAction::CreateLaunch(CString path)
{
    if (!TakesText(path))
        return false;
    return Creating([&] {
        // The Launch action takes a file spec made from the trimmed path text.
        const host::PDFileSpec spec = host::fileSpecFromCosObj(GetSimpleFileSpecsCosFromPath(path));
        mAction = host::newActionFromFileSpec(mPDDoc, Atom("Launch"), spec);
        return true;
    });
}

bool CPDFAction::CreateURI(CString address)
{
    if (!TakesText(address))
        return false;
    return Creating([&] {
        const host::PDAction action = host::newAction(mPDDoc, Atom("URI"));
        mAction = action;
        // The address is written up to its first zero byte, as a direct string.
        host::cosDictPut(action.cosObj(), "URI",
                         host::cosNewString(host::cosDocOf(mPDDoc), false, static_cast<const char*>(address)));
        return true;
    });
}

// Only an action loaded as a named destination can take a new name. A GoTo or GoToR dictionary
// gets a new D, and a bare name is replaced by a new string in the same Cos document. Host errors
// reach the caller.
bool CPDFAction::SetNamedDest(CString name)
{
    orvindale::RequireNavigationHost();
    const host::CosObj obj = mAction.cosObj();
    // A bare named destination has no subtype of its own but stands for a
    // "GoTo" to that name.
    const bool bare = IsString(obj);
    const host::ASAtom subtype = bare ? host::NullAtom : host::actionSubtype(mAction);
    if (!mIsNamedDest || !(bare || subtype == Atom("GoTo") || subtype == Atom("GoToR")))
        return false;
    const host::CosObj dest = host::cosNewString(host::cosDocOf(obj), false, Bytes(name));
    if (IsDictionary(obj)) {
        host::cosDictPut(obj, "D", dest);
        return true;
    }
    if (bare) {
        mAction = host::actionFromCosObj(dest);
        return true;
    }
    return false;
}

// mDestination takes the text even when the action is invalid and false is returned. Each subtype
// writes the text where LoadFromAction reads it. A subtype with no such place, GoTo included,
// gives true and writes nothing.
bool CPDFAction::SetDestination(CString text)
{
    mDestination = text;
    if (!IsPDActionValid())
        return false;
    bool answer = true;
    const host::CosObj obj = mAction.cosObj();
    const host::ASAtom subtype = SubtypeOrNull(mAction);
    auto newString = [&](bool indirect) { return host::cosNewString(host::cosDocOf(obj), indirect, Bytes(text)); };
    auto step = [&](auto&& calls) {
        try {
            if (!calls())
                answer = false;
        } catch (const host::HostError&) {
            answer = false;
        }
    };
    if (subtype == Atom("SubmitForm")) {
        step([&] {
            const host::CosObj spec = host::cosDictGet(obj, "F");
            host::cosDictPut(spec, "F", newString(false));
            // A form submission's file spec also gets FS set to URL, so the text is read as an
            // address.
            host::cosDictPut(spec, "FS", host::cosNewName(host::cosDocOf(obj), false, Atom("URL")));
            return true;
        });
    }
    if (subtype == Atom("URI")) {
        step([&] {
            host::cosDictPut(obj, "URI", newString(true));
            return true;
        });
    }
    if (subtype == Atom("GoToR") || subtype == Atom("Launch")) {
        step([&] {
            // F may be a bare string or a file spec dictionary; anything else gives false.
            const host::CosObj spec = host::cosDictGet(obj, "F");
            if (IsString(spec)) {
                host::cosDictPut(obj, "F", newString(false));
                return true;
            }
            if (IsDictionary(spec)) {
                host::cosDictPut(spec, "F", newString(false));
                return true;
            }
            return false;
        });
    }
    return answer;
}

// Turns a GoTo into one carrying the explicit destination that its current one resolves to. Any
// other subtype gives true and stays unchanged.
bool CPDFAction::ResolveAction()
{
    if (mPDDoc.isNull() || !IsPDActionValid())
        return false;
    try {
        if (host::actionSubtype(mAction) != Atom("GoTo"))
            return true;
        orvindale::RequireDestinationResolving();
        const host::PDViewDestination resolved = host::resolveActionDestination(mAction, mPDDoc);
        if (!host::destinationIsValid(resolved))
            return false;
        // The target page must be one of this document.
        const host::DestinationAttributes attributes = host::destinationAttributes(resolved, mPDDoc);
        StAcroAcquirePage target(mPDDoc, attributes.page);
        // The new action gets its own copy of the resolved array, so that
        // coordinates left null (keep the current position) stay null
        // instead of becoming 0.
        const host::PDAction resolvedAction = host::newGoToAction(mPDDoc, resolved, mPDDoc);
        // The actions that followed the old one follow the new one.
        const host::CosObj next = host::cosDictGet(mAction.cosObj(), "Next");
        if (!next.isNull())
            host::cosDictPut(resolvedAction.cosObj(), "Next", next);
        // The old action is replaced only after every step above has succeeded, so a failure keeps
        // it.
        mAction = resolvedAction;
        return true;
    } catch (const host::HostError&) {
        return false;
    }
}
