#include "Vezavi/CLinkReports.h"

#include <algorithm>
#include <optional>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <set>
#include <vector>

#include "Services/COrvindalePrefs.h"
#include "Libraries/Corvale/Acrobat/KeptDocuments.h"
#include "Libraries/Corvale/Utilities/WebAddressChecks.h"
#include "Vezavi/HLXLib/HLXAcroStuff.h"
#include "Vezavi/HLXLib/HLXLog.h"
#include "Vezavi/WebLinkTest.h"
#include "host/actions.h"
#include "host/core.h"
#include "host/files.h"
#include "host/named_dests.h"
#include "host/outlines.h"

unsigned long sReasonFailed = 0;
std::string sDestPathStr;
std::string sActionTargetName;
bool doNotReportMe = false;
bool isBatchProcess = false;

namespace {

constexpr size_t kTargetLimit = 1000;
constexpr size_t kAddressLimit = 995;
constexpr size_t kPathLimit = 699;
constexpr const char* kUnchecked = "Unchecked - Link is not of type GoTo/GoToR/WWW/Launch.";
// The keys an additional-actions dictionary may hold, in the order checked.
constexpr const char* kAdditionalActionKeys[] = {"E", "X", "D", "U", "Fo", "Bl", "PO", "PC", "PV", "PI",
                                                 "O", "C", "K", "F", "V"};

// Chained actions already on the walk: a chain that comes back ends there.
std::set<int>* sChain = nullptr;
std::unique_ptr<host::ASCab> sOverrides;

bool IsType(const host::CosObj& obj, host::CosType type) { return !obj.isNull() && host::cosType(obj) == type; }

std::string SubtypeOf(const host::PDAction& action)
{
    try {
        return host::atomToString(host::actionSubtype(action));
    } catch (const std::exception&) {
        return {};
    }
}

void AppendTarget(std::string_view text)
{
    sActionTargetName.append(text);
    if (sActionTargetName.size() > kTargetLimit)
        sActionTargetName.resize(kTargetLimit);
}

void StorePath(const std::string& path) { sDestPathStr = path.substr(0, kPathLimit); }

// The file an action names, resolved against the folder of the document.
std::string ReferencedPath(const host::PDFileSpec& spec, const host::PDDoc& doc)
{
    const std::string text = host::fileSpecPathText(spec);
    if (text.empty())
        return {};
    const std::filesystem::path named(text);
    if (named.is_absolute())
        return text;
    const host::ASPathName own = host::documentPath(doc);
    if (own.isNull())
        return text;
    return (std::filesystem::path(own.folder().path()) / named).lexically_normal().string();
}

// Opens the file an action names as a PDF document; false with the reason
// recorded.
bool OpenReferencedFile(const host::PDAction& action, const host::PDDoc& doc, host::PDDoc& opened)
{
    const host::PDFileSpec spec = host::actionFileSpec(action);
    if (spec.isNull() || !host::fileSpecIsValid(spec)) {
        sReasonFailed = 11;
        return false;
    }
    const std::string path = ReferencedPath(spec, doc);
    if (path.empty()) {
        sReasonFailed = 11;
        return false;
    }
    const host::ASPathName name(path);
    if (!host::fileExists(name)) {
        sReasonFailed = 12;
        StorePath(host::fileSpecPathText(spec));
        return false;
    }
    if (!host::startsLikePdf(name)) {
        sReasonFailed = 14;
        StorePath(host::fileSpecPathText(spec));
        return false;
    }
    try {
        opened = KeptDocuments::Open(path, [](const std::string& file) { return host::openDocument(host::ASPathName(file)); });
    } catch (const std::exception&) {
    }
    if (opened.isNull()) {
        sReasonFailed = 11;
        StorePath(host::fileSpecPathText(spec));
        return false;
    }
    return true;
}

// Closes a referenced document after its check unless a scope keeps it.
struct ClosesDocument {
    host::PDDoc& doc;
    ~ClosesDocument() { KeptDocuments::Release(doc); }
};

unsigned short CheckGoTo(const host::PDAction& action, const host::PDDoc& doc)
{
    AppendTarget("Link to - ");
    host::PDViewDestination dest;
    try {
        dest = host::resolveActionDestination(action, doc);
    } catch (const std::exception&) {
        dest = host::actionDestination(action);
    }
    if (dest.isNull() || host::cosType(dest.cosObj()) == host::CosType::Null) {
        sReasonFailed = 16;
        return 0;
    }
    try {
        const host::DestinationAttributes attributes = host::destinationAttributes(dest, doc);
        if (attributes.page < 0 || attributes.page >= host::pageCount(doc)) {
            sReasonFailed = 16;
            return 0;
        }
        AppendTarget(MakePageStrFromPageNum(attributes.page));
        return 1;
    } catch (const std::exception&) {
        sReasonFailed = 20;
        return 0;
    }
}

unsigned short CheckGoToR(const host::PDAction& action, const host::PDDoc& doc, const LinkReportSettings& settings)
{
    AppendTarget("Link to - ");
    host::PDDoc opened;
    ClosesDocument closes{opened};
    if (!OpenReferencedFile(action, doc, opened))
        return 0;
    const std::string path = host::fileSpecPathText(host::actionFileSpec(action));
    const host::CosObj d = host::cosDictGet(action.cosObj(), "D");
    if (d.isNull() || host::cosType(d) == host::CosType::Null) {
        sReasonFailed = 15;
        return 0;
    }
    switch (host::cosType(d)) {
    case host::CosType::Array: {
        const host::CosObj first = host::cosArrayLength(d) > 0 ? host::cosArrayGet(d, 0) : host::CosObj();
        if (!IsType(first, host::CosType::Integer)) {
            sReasonFailed = 20;
            return 0;
        }
        const int index = host::cosIntegerValue(first);
        StorePath(path);
        if (index < 0 || index >= host::pageCount(opened)) {
            sReasonFailed = 17;
            return 0;
        }
        AppendTarget(sDestPathStr);
        return 1;
    }
    case host::CosType::Name:
    case host::CosType::String: {
        StorePath(path);
        AppendTarget(sDestPathStr);
        if (!settings.checkNamedDestinations)
            return 1;
        const std::string name = host::cosType(d) == host::CosType::Name ? host::atomToString(host::cosNameValue(d))
                                                                         : host::cosStringValue(d);
        const host::CosObj found = host::lookupNamedDestination(opened, name);
        if (found.isNull() || host::cosType(found) == host::CosType::Null) {
            sReasonFailed = 10;
            return 0;
        }
        return 1;
    }
    default:
        return 0;
    }
}

unsigned short CheckLaunch(const host::PDAction& action, const host::PDDoc& doc)
{
    AppendTarget("Launch - ");
    const host::PDFileSpec spec = host::actionFileSpec(action);
    if (spec.isNull() || !host::fileSpecIsValid(spec)) {
        sReasonFailed = 21;
        return 0;
    }
    const std::string path = ReferencedPath(spec, doc);
    StorePath(host::fileSpecPathText(spec));
    if (path.empty() || !host::fileExists(host::ASPathName(path))) {
        sReasonFailed = 19;
        return 0;
    }
    AppendTarget(sDestPathStr);
    return 1;
}

unsigned short CheckUri(const host::PDAction& action, const host::PDDoc& doc, const LinkReportSettings& settings)
{
    AppendTarget("URL - ");
    if (!settings.reportOnWebLinks)
        doNotReportMe = true;
    const std::optional<std::string> uri = host::actionURI(action, kAddressLimit);
    if (!uri) {
        sReasonFailed = 24;
        return 0;
    }
    const std::string& text = *uri;
    AppendTarget(text);
    if (!settings.checkWebLinks)
        return 1;
    if (webcheck::URLPathIsRelative(text)) {
        const host::ASPathName own = host::documentPath(doc);
        const std::string folder = own.isNull() ? std::string(".") : own.folder().path();
        if (!webcheck::RelativeFileExists(folder, text)) {
            sReasonFailed = 22;
            return 0;
        }
        return 1;
    }
    if (!WebLinkAnswers(webcheck::WebRequestAddress(text))) {
        sReasonFailed = 22;
        return 0;
    }
    return 1;
}

unsigned short CheckThread(const host::PDAction& action)
{
    AppendTarget("Article - ");
    const host::CosObj dict = action.cosObj();
    if (!IsType(dict, host::CosType::Dictionary)) {
        sReasonFailed = 24;
        return 0;
    }
    const host::CosObj d = host::cosDictGet(dict, "D");
    if (d.isNull() || host::cosType(d) == host::CosType::Null) {
        sReasonFailed = 25;
        return 0;
    }
    if (host::cosType(d) == host::CosType::Dictionary && host::cosDictKnown(dict, "F")) {
        sReasonFailed = 26;
        return 0;
    }
    if (host::cosType(d) == host::CosType::String)
        AppendTarget(host::cosStringValue(d).substr(0, 299));
    else
        AppendTarget("Unresolved name of an article.");
    if (host::cosType(d) == host::CosType::Dictionary) {
        const host::CosObj bead = host::cosDictGet(d, "F");
        if (!IsType(bead, host::CosType::Dictionary)) {
            sReasonFailed = 31;
            return 0;
        }
        if (!host::cosIsIndirect(bead)) {
            sReasonFailed = 32;
            return 0;
        }
        const host::CosObj rect = host::cosDictGet(bead, "R");
        if (!IsType(rect, host::CosType::Array) || host::cosArrayLength(rect) != 4) {
            sReasonFailed = 33;
            return 0;
        }
    } else if (host::cosType(d) != host::CosType::Integer && host::cosType(d) != host::CosType::String) {
        sReasonFailed = 29;
        return 0;
    }
    return 1;
}


} // namespace

LinkReportSettings CurrentLinkReportSettings()
{
    LinkReportSettings settings;
    if (const COrvindalePrefs* prefs = smOrvindalePreferences) {
        settings.useCsv = prefs->LnkGetUseCsvOutput();
        settings.landscape = prefs->LnkGetMakeReportLandscape();
        settings.checkNamedDestinations = prefs->LnkGetCheckNamedDestinations();
        settings.checkWebLinks = prefs->LnkGetCheckWebLinks();
        settings.reportOnWebLinks = prefs->LnkGetReportOnWeblinks();
        settings.checkBadLinks = prefs->LnkGetCheckBadLinks();
    }
    if (sOverrides) {
        const host::ASCab& cab = *sOverrides;
        settings.useCsv = cab.getBoolean(OrvindalePrefKeys::LnkUseCsvOutput, settings.useCsv);
        settings.landscape = cab.getBoolean(OrvindalePrefKeys::LnkMakeReportLandscape, settings.landscape);
        settings.checkNamedDestinations =
            cab.getBoolean(OrvindalePrefKeys::LnkCheckNamedDestinations, settings.checkNamedDestinations);
        settings.checkWebLinks = cab.getBoolean(OrvindalePrefKeys::LnkCheckWebLinks, settings.checkWebLinks);
        settings.reportOnWebLinks = cab.getBoolean(OrvindalePrefKeys::LnkReportOnWeblinks, settings.reportOnWebLinks);
        settings.checkBadLinks = cab.getBoolean(OrvindalePrefKeys::LnkCheckBadLinks, settings.checkBadLinks);
    }
    return settings;
}

void SetLinkReportOverrides(const host::ASCab* params)
{
    sOverrides = params ? params->duplicate() : nullptr;
}

void ClearReasonFailed()
{
    sDestPathStr.clear();
    sActionTargetName.clear();
    sReasonFailed = 0;
}

std::string ReasonText(unsigned long reason, const std::string& path)
{
    switch (reason) {
    case 0: return "broken action.";
    case 10: return "Named dest does not exist in dest doc: " + path + ".";
    case 11: return "Error opening dest file: " + path + ".";
    case 12:
    case 13: return "Dest file couldn't be found or couldn't be opened: " + path;
    case 14: return "Dest file is not PDF (Acro Reader won't convert it): " + path;
    case 15: return "Annot is missing dest D key";
    case 16: return "Page number in this file is out of range. ";
    case 17: return "Page number in this file is out of range. " + path;
    case 18:
        return "A link must contain at least a Destination or Action or Additional Action.\r          All of these are "
               "missing from this link.";
    case 19: return "Launch action - file is missing: " + path;
    case 20: return "Bad destination object.";
    case 21: return "Launch action is bad.";
    case 22: return "Web link address is bad.";
    case 23: return "Action is null.";
    case 24: return "Action is not a cos dictionary.";
    case 25: return "Article Thread action has no Dest key.";
    case 26: return "Thread action has an indirect reference and a file key - which is wrong.";
    case 27: return "Article Thread action is invalid.";
    case 28: return "An article thread with this title does not exist in external file.";
    case 29: return "The Dest of the article thread is an unacceptable type.";
    case 30: return "Article Thread is not a CosDict.";
    case 31: return "Article Bead is not a CosDict.";
    case 32: return "First article bead is not indirect.";
    case 33: return "Article bead is invalid";
    default: return "Unknown error kind.";
    }
}

std::string ConvertReasonFailedIntoText() { return ReasonText(sReasonFailed, sDestPathStr); }

unsigned short LinkActionIsGood(const host::PDAction& action, const host::PDDoc& doc, bool acceptNull)
{
    ClearReasonFailed();
    const host::CosObj dict = action.cosObj();
    const bool isNull = dict.isNull() || host::cosType(dict) == host::CosType::Null;
    if (!acceptNull && isNull) {
        sReasonFailed = 23;
        return 0;
    }
    if (!isNull && !CheckNextActionKeyL(dict, doc))
        return 0;
    ClearReasonFailed();
    if (isNull) {
        sActionTargetName = kUnchecked;
        return 1;
    }
    const LinkReportSettings settings = CurrentLinkReportSettings();
    const std::string subtype = SubtypeOf(action);
    try {
        if (subtype == "Thread")
            return CheckThread(action);
        if (subtype == "GoTo")
            return CheckGoTo(action, doc);
        if (subtype == "GoToR")
            return CheckGoToR(action, doc, settings);
        if (subtype == "Launch")
            return CheckLaunch(action, doc);
        if (subtype == "URI")
            return CheckUri(action, doc, settings);
    } catch (const std::exception&) {
        return 0;
    }
    sActionTargetName = kUnchecked;
    return 1;
}

unsigned short CheckNextActionKeyL(const host::CosObj& actionDict, const host::PDDoc& doc)
{
    if (!IsType(actionDict, host::CosType::Dictionary))
        return 1;
    const host::CosObj next = host::cosDictGet(actionDict, "Next");
    if (next.isNull())
        return 1;
    std::set<int> chain;
    const bool outermost = sChain == nullptr;
    if (outermost)
        sChain = &chain;
    struct Restore {
        bool outermost;
        ~Restore()
        {
            if (outermost)
                sChain = nullptr;
        }
    } restore{outermost};
    if (host::cosIsIndirect(actionDict))
        sChain->insert(host::cosObjectNumber(actionDict));
    auto checkOne = [&](const host::CosObj& obj) -> unsigned short {
        if (host::cosIsIndirect(obj) && !sChain->insert(host::cosObjectNumber(obj)).second) {
            // The chain comes back to an action already on it.
            ClearReasonFailed();
            return 0;
        }
        return LinkActionIsGood(host::actionFromCosObj(obj), doc, false);
    };
    try {
        if (host::cosType(next) == host::CosType::Dictionary)
            return checkOne(next);
        if (host::cosType(next) == host::CosType::Array) {
            const int count = host::cosArrayLength(next);
            for (int i = 0; i < count; ++i)
                if (!checkOne(host::cosArrayGet(next, i)))
                    return 0;
        }
    } catch (const std::exception&) {
        return 0;
    }
    return 1;
}

// ---- Annotation checks ----

unsigned short CheckThisAdditionalActionsDict(const host::CosObj& aaDict, const host::PDDoc& doc, bool* found)
{
    bool own = false;
    bool* flag = found ? found : &own;
    for (const char* key : kAdditionalActionKeys) {
        const host::CosObj value = host::cosDictGet(aaDict, key);
        if (!IsType(value, host::CosType::Dictionary))
            continue;
        *flag = true;
        if (!LinkActionIsGood(host::actionFromCosObj(value), doc, true))
            return 0;
    }
    return CheckNextActionKeyL(aaDict, doc);
}

unsigned short LinkAnnotIsGood(const host::PDAnnot& annotation, const host::PDDoc& doc)
{
    const host::PDAction action = host::linkAction(annotation);
    if (!action.isNull() && !LinkActionIsGood(action, doc, true))
        return 0;
    const host::CosObj dict = annotation.cosObj();
    if (!IsType(dict, host::CosType::Dictionary))
        return 1;
    // An action entry that is no action at all is damage, not a missing action.
    const host::CosObj actionEntry = host::cosDictGet(dict, "A");
    if (!actionEntry.isNull() && host::cosType(actionEntry) != host::CosType::Null &&
        host::cosType(actionEntry) != host::CosType::Dictionary) {
        ClearReasonFailed();
        sReasonFailed = 24;
        return 0;
    }
    bool found = false;
    const host::CosObj aa = host::cosDictGet(dict, "AA");
    if (IsType(aa, host::CosType::Dictionary) && !CheckThisAdditionalActionsDict(aa, doc, &found))
        return 0;
    if (host::atomToString(host::annotSubtype(annotation)) != std::string("Link"))
        return 1;
    if (!action.isNull() && SubtypeOf(action) == "URI" && !CurrentLinkReportSettings().checkWebLinks)
        return 1;
    if (host::cosDictKnown(dict, "A") || found || host::cosDictKnown(dict, "F") || host::cosDictKnown(dict, "Dest"))
        return 1;
    ClearReasonFailed();
    sReasonFailed = 18;
    return 0;
}

unsigned short CheckAdditionalActionsForPDPage(const host::PDPage& page, const host::PDDoc& doc)
{
    const host::CosObj dict = page.dict();
    if (!IsType(dict, host::CosType::Dictionary))
        return 1;
    const host::CosObj aa = host::cosDictGet(dict, "AA");
    if (!IsType(aa, host::CosType::Dictionary))
        return 1;
    return CheckThisAdditionalActionsDict(aa, doc, nullptr);
}
