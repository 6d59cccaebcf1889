/*
 * Checks link actions, link annotations and additional-action dictionaries of a PDF, leaving each
 * outcome in shared check state for the caller to read. Every check asks the action resolver for a
 * verdict under a policy built from the current settings. Record then copies that verdict into
 * sReasonFailed, sDestPathStr and sActionTargetName, and may set doNotReportMe. Settings are
 * reread from the preferences on each call, with any batch overrides laid over them. A caller must
 * read the state (for instance through ConvertReasonFailedIntoText) before the next check
 * overwrites it.
 */
#include "Vezavi/CLinkReports.h"

#include <memory>

#include "Services/COrvindalePrefs.h"
#include "Libraries/Pdf/Actions/ActionResolver.h"
#include "host/core.h"
#include "host/outlines.h"

// Zero after a passing check; otherwise the fault code of the last failure, which ReasonText turns
// into a message.
unsigned long sReasonFailed = 0;
std::string sDestPathStr;
std::string sActionTargetName;
// Only ever set to true, by Record; nothing in this file resets it, including ClearReasonFailed.
bool doNotReportMe = false;
bool isBatchProcess = false;

namespace {

using actionresolver::ActionVerdict;

// The target text shown in the reports is cut to this many characters.
constexpr size_t kTargetLimit = 1000;
constexpr const char* kUnchecked = "Unchecked - Link is not of type GoTo/GoToR/WWW/Launch.";
// The keys an additional-actions dictionary may hold, in the order checked.
constexpr const char* kAdditionalActionKeys[] = {"E", "X", "D", "U", "Fo", "Bl", "PO", "PC", "PV", "PI",
                                                 "O", "C", "K", "F", "V"};

// An owned copy of the batch parameters; while it is null, the preferences alone decide the
// settings.
std::unique_ptr<host::ASCab> sOverrides;

// A null object yields false, so callers can test the type without a separate null check.
bool IsType(const host::CosObj& obj, host::CosType type) { return !obj.isNull() && host::cosType(obj) == type; }

// A host exception yields an empty string, so an unreadable subtype never matches a kind and never
// aborts the check.
std::string SubtypeOf(const host::PDAction& action)
{
    try {
        return host::atomToString(host::actionSubtype(action));
    } catch (const std::exception&) {
        return {};
    }
}

// What the reports write before what an action leads to.
std::string KindPrefix(const std::string& kind)
{
    if (kind == "GoTo" || kind == "GoToR")
        return "Link to - ";
    if (kind == "Launch")
        return "Launch - ";
    if (kind == "URI")
        return "URL - ";
    if (kind == "Thread")
        return "Article - ";
    return {};
}

// The target text beside an action in the reports.
std::string TargetText(const ActionVerdict& verdict)
{
    if (verdict.unchecked)
        return kUnchecked;
    std::string text = KindPrefix(verdict.kind);
    // Only a good same-document go-to gets a page, giving "Link to - " plus the page text plus
    // leadsTo.
    if (verdict.kind == "GoTo" && verdict.good)
        text += MakePageStrFromPageNum(verdict.page);
    text += verdict.leadsTo;
    // substr leaves shorter texts whole and cuts longer ones to kTargetLimit characters.
    return text.substr(0, kTargetLimit);
}

actionresolver::ActionPolicy ReportPolicy(const LinkReportSettings& settings, bool acceptNull)
{
    return actionresolver::ActionPolicy::Reports(acceptNull, settings.checkNamedDestinations, settings.checkWebLinks);
}

// Fills the check state from a verdict.
unsigned short Record(const ActionVerdict& verdict, const LinkReportSettings& settings)
{
    // A good verdict stores 0 even when the verdict carries a fault value.
    sReasonFailed = verdict.good ? 0 : static_cast<unsigned long>(verdict.fault);
    sDestPathStr = verdict.file;
    sActionTargetName = TargetText(verdict);
    // Applies even to a good verdict, so a passing web link can still be kept out of the report.
    if (verdict.webAddressMet && !settings.reportOnWebLinks)
        doNotReportMe = true;
    return verdict.good ? 1 : 0;
}

} // namespace

// The settings are read fresh on every call, so a change to the preferences or overrides takes
// effect on the next check.
LinkReportSettings CurrentLinkReportSettings()
{
    LinkReportSettings settings;
    // Without a preferences object, every setting stays false unless an override sets it.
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
        // Each lookup falls back to the value already held, so a key missing from the overrides
        // keeps the preference.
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
    // Stores a duplicate, so the caller may free its cabinet afterwards; passing null drops the
    // overrides.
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
    // Codes 12 and 13 share one text, and 17 differs from 16 only by the appended path; 0 reads
    // "broken action." because a failed check can leave the code at 0.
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
    // Cleared first, so a path or target from an earlier check does not survive into this one.
    ClearReasonFailed();
    const LinkReportSettings settings = CurrentLinkReportSettings();
    return Record(actionresolver::ResolveAction(action, doc, ReportPolicy(settings, acceptNull)), settings);
}

unsigned short CheckNextActionKeyL(const host::CosObj& actionDict, const host::PDDoc& doc)
{
    // Returns 1 without touching the check state, leaving whatever the previous check wrote.
    if (!IsType(actionDict, host::CosType::Dictionary) || host::cosDictGet(actionDict, "Next").isNull())
        return 1;
    const LinkReportSettings settings = CurrentLinkReportSettings();
    return Record(actionresolver::ResolveNextActions(actionDict, doc, ReportPolicy(settings, false)), settings);
}

// ---- Annotation checks ----

unsigned short CheckThisAdditionalActionsDict(const host::CosObj& aaDict, const host::PDDoc& doc, bool* found)
{
    bool own = false;
    // Callers that do not want the flag pass null, and the local variable takes the writes.
    bool* flag = found ? found : &own;
    for (const char* key : kAdditionalActionKeys) {
        const host::CosObj value = host::cosDictGet(aaDict, key);
        // Entries that are not dictionaries are skipped and do not count as found actions.
        if (!IsType(value, host::CosType::Dictionary))
            continue;
        *flag = true;
        // Stops at the first bad entry in kAdditionalActionKeys order, so the state describes that
        // entry's action.
        if (!LinkActionIsGood(host::actionFromCosObj(value), doc, true))
            return 0;
    }
    return CheckNextActionKeyL(aaDict, doc);
}

unsigned short LinkAnnotIsGood(const host::PDAnnot& annotation, const host::PDDoc& doc)
{
    const host::PDAction action = host::linkAction(annotation);
    // The primary action is checked first; when it fails, its verdict is left in the check state.
    if (!action.isNull() && !LinkActionIsGood(action, doc, true))
        return 0;
    const host::CosObj dict = annotation.cosObj();
    if (!IsType(dict, host::CosType::Dictionary))
        return 1;
    // An action entry that is no action at all is damage, not a missing action.
    const host::CosObj actionEntry = host::cosDictGet(dict, "A");
    // A Null-typed entry counts as absent, like a missing key; any other non-dictionary type fails
    // with code 24.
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
    // The rule that a link needs some action (code 18) applies only to Link annotations; other
    // subtypes pass once their actions are checked.
    if (host::atomToString(host::annotSubtype(annotation)) != std::string("Link"))
        return 1;
    // Web links pass without further checks when checking web links is off.
    if (!action.isNull() && SubtypeOf(action) == "URI" && !CurrentLinkReportSettings().checkWebLinks)
        return 1;
    // Any of these is enough: an A key, a dictionary found in AA, an F key, or a Dest key.
    if (host::cosDictKnown(dict, "A") || found || host::cosDictKnown(dict, "F") || host::cosDictKnown(dict, "Dest"))
        return 1;
    ClearReasonFailed();
    sReasonFailed = 18;
    return 0;
}

// Pages without an AA dictionary pass and leave the check state untouched.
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
