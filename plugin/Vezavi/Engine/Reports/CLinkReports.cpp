/*
 * Judges a document's link actions, link annotations and page additional actions, and turns each
 * verdict into a LinkCheck. The action resolver, run with the report policy built from
 * LinkReportSettings, gives a verdict; Checked then cuts the verdict's file name and target text
 * to report limits and keeps its fault number. ReasonText later turns that number into a message
 * with the file name filled in. The annotation and page checks stop at the first failing action
 * and carry the leave-out flag of any web link judged before it. The settings come from the
 * preferences, and a batch run's parameters can override them.
 */
#include "Vezavi/Engine/Reports/CLinkReports.h"


#include "Services/COrvindalePrefs.h"
#include "Libraries/Pdf/Actions/ActionResolver.h"
#include "host/core.h"
#include "host/outlines.h"
#include "host/text.h"

namespace {

using actionresolver::ActionVerdict;

// The most of a target a report line shows, in bytes.
constexpr size_t kTargetLimit = 1000;
// The most of a file's name a failure's text or a target shows, in bytes.
constexpr size_t kFileLimit = 699;
// The most of an article thread's title a target shows, in bytes.
constexpr size_t kTitleLimit = 299;
// U+2026 takes three bytes in UTF-8, and CutForReport reserves that room inside the limit.
constexpr std::string_view kEllipsis = "\u2026";
constexpr const char* kUnchecked = "Unchecked - Link is not of type GoTo/GoToR/WWW/Launch.";
// The keys an additional-actions dictionary may hold, in the order checked.
constexpr const char* kAdditionalActionKeys[] = {"E", "X", "D", "U", "Fo", "Bl", "PO", "PC", "PV", "PI",
                                                 "O", "C", "K", "F", "V"};

// A null object counts as no type, so callers can test entries that may be absent without a
// separate null check.
bool IsType(const host::CosObj& obj, host::CosType type) { return !obj.isNull() && host::cosType(obj) == type; }

std::string SubtypeOf(const host::PDAction& action)
{
    // Any exception yields an empty subtype, which then matches none of the kinds the callers
    // compare against.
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
    // An unknown kind gets no prefix, so its target is the bare leadsTo text.
    return {};
}

// The target text beside an action in the reports; `cut` learns whether
// it was too long and is cut. An action that leads to its file shows the
// file's name as its failure's text does: `shownFile`, cut when `fileCut`;
// an article thread's title has a room of its own.
std::string TargetText(const ActionVerdict& verdict, const std::string& shownFile, bool fileCut, bool& cut)
{
    // This is reset first so that the early return for an unchecked action reports nothing cut.
    cut = false;
    if (verdict.unchecked)
        return kUnchecked;
    std::string text = KindPrefix(verdict.kind);
    // Only a GoTo that resolved gets a page string, because a failed one may have no valid page.
    if (verdict.kind == "GoTo" && verdict.good)
        text += MakePageStrFromPageNum(verdict.page);
    // When the action leads to the file it names, the already cut path is shown, so the target and
    // the failure text name the file alike; partCut carries over that earlier cut.
    const bool leadsToFile = !verdict.file.empty() && verdict.leadsTo == verdict.file;
    bool partCut = leadsToFile && fileCut;
    if (leadsToFile) {
        text += shownFile;
    } else if (verdict.kind == "Thread") {
        std::string title = verdict.leadsTo;
        // A thread title is cut to its own limit before the whole line is cut to kTargetLimit.
        partCut = CutForReport(title, kTitleLimit);
        text += title;
    } else {
        text += verdict.leadsTo;
    }
    // This is true if either part or the whole was cut. For example, an 800-byte file name is cut
    // to 699 bytes, so "Link to - " plus the name fits in 1000, yet cut is still true.
    cut = CutForReport(text, kTargetLimit) || partCut;
    return text;
}

actionresolver::ActionPolicy ReportPolicy(const LinkReportSettings& settings, bool acceptNull)
{
    return actionresolver::ActionPolicy::Reports(acceptNull, settings.checkNamedDestinations, settings.checkWebLinks);
}

LinkCheck Checked(const ActionVerdict& verdict, const LinkReportSettings& settings)
{
    LinkCheck check;
    check.good = verdict.good;
    // A good check keeps 0; otherwise the fault number is one that ReasonPattern maps to a
    // message.
    check.reason = verdict.good ? 0 : static_cast<unsigned long>(verdict.fault);
    check.path = verdict.file;
    // The path must be cut before TargetText runs, because TargetText reads pathCut and reuses the
    // cut path.
    check.pathCut = CutForReport(check.path, kFileLimit);
    check.target = TargetText(verdict, check.path, check.pathCut, check.targetCut);
    // This only flags the line: the check's verdict stands, and the caller decides to skip the
    // line.
    check.leaveOut = verdict.webAddressMet && !settings.reportOnWebLinks;
    return check;
}

// A failure of the link itself rather than of an action: no path, no target.
LinkCheck Failed(unsigned long reason, bool leaveOut)
{
    // The path and target stay empty, so ReasonText fills any file placeholder with nothing.
    LinkCheck check;
    check.good = false;
    check.reason = reason;
    check.leaveOut = leaveOut;
    return check;
}

} // namespace

bool CutForReport(std::string& text, size_t limit)
{
    // For example, with limit 1000 a 1200-byte text becomes at most 997 bytes cut on whole
    // characters, plus the 3-byte ellipsis. A limit no larger than the ellipsis leaves only the
    // ellipsis.
    if (text.size() <= limit)
        return false;
    text = host::utf8Prefix(text, limit > kEllipsis.size() ? limit - kEllipsis.size() : 0);
    text += kEllipsis;
    return true;
}

namespace {

// The note of `count` values cut, named `one` (one of them) or `many`.
std::string CutNote(long count, const char* one, const char* many)
{
    // A count of zero or below gives an empty note, so callers can add the note unconditionally.
    if (count <= 0)
        return {};
    if (count == 1)
        return std::string("1 ") + one + " is longer than a report line holds: its line ends with \"\u2026\" where "
                                         "it is cut.";
    return std::to_string(count) + " " + many + " are longer than a report line holds: their lines end with "
                                                "\"\u2026\" where they are cut.";
}

} // namespace

std::string CutValuesNote(long count)
{
    return CutNote(count, "target (a web address or a file)", "targets (web addresses or files)");
}

std::string CutTitlesNote(long count) { return CutNote(count, "bookmark title", "bookmark titles"); }

LinkReportSettings LinkReportSettings::FromPreferences()
{
    LinkReportSettings settings;
    // With no preferences object every setting keeps its false default.
    if (const COrvindalePrefs* prefs = smOrvindalePreferences) {
        settings.useCsv = prefs->LnkGetUseCsvOutput();
        settings.landscape = prefs->LnkGetMakeReportLandscape();
        settings.checkNamedDestinations = prefs->LnkGetCheckNamedDestinations();
        settings.checkWebLinks = prefs->LnkGetCheckWebLinks();
        settings.reportOnWebLinks = prefs->LnkGetReportOnWeblinks();
        settings.checkBadLinks = prefs->LnkGetCheckBadLinks();
    }
    return settings;
}

LinkReportSettings LinkReportSettings::With(const host::ASCab& cab) const
{
    // Each current value is the default, so a key the parameters leave out keeps its present
    // setting.
    LinkReportSettings settings = *this;
    settings.useCsv = cab.getBoolean(OrvindalePrefKeys::LnkUseCsvOutput, useCsv);
    settings.landscape = cab.getBoolean(OrvindalePrefKeys::LnkMakeReportLandscape, landscape);
    settings.checkNamedDestinations = cab.getBoolean(OrvindalePrefKeys::LnkCheckNamedDestinations, checkNamedDestinations);
    settings.checkWebLinks = cab.getBoolean(OrvindalePrefKeys::LnkCheckWebLinks, checkWebLinks);
    settings.reportOnWebLinks = cab.getBoolean(OrvindalePrefKeys::LnkReportOnWeblinks, reportOnWebLinks);
    settings.checkBadLinks = cab.getBoolean(OrvindalePrefKeys::LnkCheckBadLinks, checkBadLinks);
    return settings;
}

namespace {

constexpr std::string_view kFilePlace = "%s";

// The text of a reason, kFilePlace where the file's name goes.
std::string_view ReasonPattern(unsigned long reason)
{
    // The numbers are the resolver's fault values, and 0 is the one for an unspecified broken
    // action. Cases 12 and 13 share a text, and 16 and 17 differ only in whether the file name
    // follows.
    switch (reason) {
    case 0: return "broken action.";
    case 10: return "Named dest does not exist in dest doc: %s.";
    case 11: return "Error opening dest file: %s.";
    case 12:
    case 13: return "Dest file couldn't be found or couldn't be opened: %s";
    case 14: return "Dest file is not PDF (Acro Reader won't convert it): %s";
    case 15: return "Annot is missing dest D key";
    case 16: return "Page number in this file is out of range. ";
    case 17: return "Page number in this file is out of range. %s";
    case 18:
        return "A link must contain at least a Destination or Action or Additional Action.\r          All of these are "
               "missing from this link.";
    case 19: return "Launch action - file is missing: %s";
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

// This is true for the patterns containing the placeholder: 10 through 14, 17 and 19.
bool ReasonNamesFile(unsigned long reason) { return ReasonPattern(reason).find(kFilePlace) != std::string_view::npos; }

} // namespace

std::string ReasonText(unsigned long reason, const std::string& path, bool oneLine)
{
    std::string pattern(ReasonPattern(reason));
    // Each carriage return and the blanks indenting the next line become one blank. In reason 18,
    // "\r" followed by ten blanks collapses to " ". If only blanks follow, the replace count runs
    // past the end and takes the rest of the string.
    if (oneLine)
        for (size_t end; (end = pattern.find('\r')) != std::string::npos;)
            pattern.replace(end, pattern.find_first_not_of(' ', end + 1) - end, " ");
    // Only the first placeholder is filled. The path is inserted literally, so a "%s" inside it is
    // not expanded again.
    const size_t place = pattern.find(kFilePlace);
    if (place == std::string::npos)
        return pattern;
    return pattern.substr(0, place) + path + pattern.substr(place + kFilePlace.size());
}

std::string LinkCheck::ReasonText() const { return ::ReasonText(reason, path); }

std::string LinkCheck::CsvReasonText() const { return ::ReasonText(reason, path, true); }

// A cut name matters only when the check failed and its message actually shows the path.
bool LinkCheck::ReasonCut() const { return !good && pathCut && ReasonNamesFile(reason); }

LinkCheck CheckLinkAction(const host::PDAction& action, const host::PDDoc& doc, const LinkReportSettings& settings,
                          bool acceptNull)
{
    return Checked(actionresolver::ResolveAction(action, doc, ReportPolicy(settings, acceptNull)), settings);
}

LinkCheck CheckNextActions(const host::CosObj& actionDict, const host::PDDoc& doc, const LinkReportSettings& settings)
{
    // A non-dictionary object or one without /Next yields a default LinkCheck, which is good.
    if (!IsType(actionDict, host::CosType::Dictionary) || host::cosDictGet(actionDict, "Next").isNull())
        return {};
    return Checked(actionresolver::ResolveNextActions(actionDict, doc, ReportPolicy(settings, false)), settings);
}

// ---- Annotation checks ----

LinkCheck CheckAdditionalActions(const host::CosObj& aaDict, const host::PDDoc& doc, const LinkReportSettings& settings,
                                 bool* found)
{
    // This accumulates across keys, so a later failure still carries the flag set by an earlier
    // web link.
    bool leaveOut = false;
    for (const char* key : kAdditionalActionKeys) {
        const host::CosObj value = host::cosDictGet(aaDict, key);
        // Absent or non-dictionary entries are skipped rather than failed.
        if (!IsType(value, host::CosType::Dictionary))
            continue;
        if (found)
            *found = true;
        LinkCheck check = CheckLinkAction(host::actionFromCosObj(value), doc, settings, true);
        leaveOut = leaveOut || check.leaveOut;
        if (!check.good) {
            check.leaveOut = leaveOut;
            // Checking stops at the first failing key, in the order of kAdditionalActionKeys.
            return check;
        }
    }
    // The /Next of the additional-actions dictionary itself is checked only after every key
    // passed.
    LinkCheck check = CheckNextActions(aaDict, doc, settings);
    check.leaveOut = check.leaveOut || leaveOut;
    return check;
}

LinkCheck CheckLinkAnnot(const host::PDAnnot& annotation, const host::PDDoc& doc, const LinkReportSettings& settings)
{
    // The order of checks is: the resolved action, the raw /A entry's type, the additional
    // actions, and then, for links only, that some destination exists.
    const host::PDAction action = host::linkAction(annotation);
    bool leaveOut = false;
    if (!action.isNull()) {
        const LinkCheck check = CheckLinkAction(action, doc, settings, true);
        if (!check.good)
            return check;
        leaveOut = check.leaveOut;
    }
    const host::CosObj dict = annotation.cosObj();
    LinkCheck good;
    good.leaveOut = leaveOut;
    if (!IsType(dict, host::CosType::Dictionary))
        return good;
    // An action entry that is no action at all is damage, not a missing action.
    const host::CosObj actionEntry = host::cosDictGet(dict, "A");
    // The entry is reported as reason 24 only when it is present but neither null nor a
    // dictionary.
    if (!actionEntry.isNull() && host::cosType(actionEntry) != host::CosType::Null &&
        host::cosType(actionEntry) != host::CosType::Dictionary)
        return Failed(24, leaveOut);
    bool found = false;
    const host::CosObj aa = host::cosDictGet(dict, "AA");
    if (IsType(aa, host::CosType::Dictionary)) {
        LinkCheck check = CheckAdditionalActions(aa, doc, settings, &found);
        leaveOut = leaveOut || check.leaveOut;
        good.leaveOut = leaveOut;
        if (!check.good) {
            check.leaveOut = leaveOut;
            return check;
        }
    }
    // Annotations other than links need no destination, so they pass here.
    if (host::atomToString(host::annotSubtype(annotation)) != std::string("Link"))
        return good;
    // A web link is not required to have a destination while web links are not being checked.
    if (!action.isNull() && SubtypeOf(action) == "URI" && !settings.checkWebLinks)
        return good;
    // Any of /A, an additional action, /F or /Dest satisfies the requirement; a link with none of
    // them fails with reason 18.
    if (host::cosDictKnown(dict, "A") || found || host::cosDictKnown(dict, "F") || host::cosDictKnown(dict, "Dest"))
        return good;
    return Failed(18, leaveOut);
}

LinkCheck CheckPageActions(const host::PDPage& page, const host::PDDoc& doc, const LinkReportSettings& settings)
{
    const host::CosObj dict = page.dict();
    // A page without a dictionary or without /AA yields a default LinkCheck, which is good.
    if (!IsType(dict, host::CosType::Dictionary))
        return {};
    const host::CosObj aa = host::cosDictGet(dict, "AA");
    if (!IsType(aa, host::CosType::Dictionary))
        return {};
    // No found flag is needed, since a page has no requirement to lead anywhere.
    return CheckAdditionalActions(aa, doc, settings, nullptr);
}
