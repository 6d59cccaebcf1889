/*
 * Finds and changes the actions of links, form fields and bookmarks as a settings cabinet asks:
 * which kind of destination (kPILFindType), and whether to match everything, dead actions or a
 * search text. A candidate action must first pass IsLookingForThisActionType and then
 * ActionMatchSearch. ChangeAction then replaces the search text in its destination and, when
 * asked, converts it to another kind, carrying its /Next chain over to any new action. The
 * bookmark walk and the page walk count each action as changed or failed under one progress
 * display per walk, while FindNextBookmark steps through matching bookmarks one at a time.
 */
#include "Vezavi/Engine/FindReplace/CFindReplace.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <QCoreApplication>
#include <QString>

#include "Libraries/Corvale/Acrobat/HostVersion.h"
#include "Libraries/Corvale/Acrobat/UCheckForAbort.h"
#include "Libraries/Corvale/Acrobat/UProgressMonitor.h"
#include "Services/COrvindalePrefs.h"
#include "Libraries/Pdf/Pdf/CPDFAction.h"
#include "Libraries/Pdf/Pdf/CPDFNameTree.h"
#include "Vezavi/Engine/Properties/CSetBaseUrl.h"
#include "Vezavi/Engine/DeadLinkTest/UPDFActionUtils.h"
#include "Vezavi/Engine/Shared/CLinkStuff.h"
#include "Vezavi/Engine/Shared/LinkUtilities.h"
#include "host/annotations.h"
#include "host/outline_depth.h"
#include "host/view_documents.h"

namespace {

constexpr short kWatchCursor = 4;

bool IsNamedDestination(const host::PDViewDestination& destination)
{
    // A destination stored as a name or a string is named; any other form, such as an explicit
    // page array, is not.
    const host::CosType type = host::cosType(destination.cosObj());
    return type == host::CosType::Name || type == host::CosType::String;
}

bool IsLinkOrWidget(const host::PDAnnot& annot, const host::ASCab& settings)
{
    // Links count only when kPILFindLinks is set and widgets only when kPILFindFields is set; an
    // invalid annotation never counts.
    if (!host::annotIsValid(annot))
        return false;
    const host::ASAtom subtype = host::annotSubtype(annot);
    return (subtype == host::atomFromString("Link") && settings.getBoolean(kPILFindLinks, false))
           || (subtype == host::atomFromString("Widget") && settings.getBoolean(kPILFindFields, false));
}

// The file name of a go-to-remote or launch action with the search text
// replaced. The name keeps its form: a name relative to the document stays
// relative, so that a set of documents that moved together still works.
bool ReplaceFileName(const host::ASCab& settings, host::PDAction& action)
{
    const host::ASAtom subtype = host::actionSubtype(action);
    // Only go-to-remote and launch actions name a file. An empty file name or an empty search text
    // changes nothing.
    if (subtype != host::atomFromString("GoToR") && subtype != host::atomFromString("Launch"))
        return false;
    const host::PDFileSpec spec = host::actionFileSpec(action);
    const std::string oldName = host::fileSpecPathText(spec);
    const char* find = settings.getString(kPILStrFind, "");
    if (oldName.empty() || !find || !*find)
        return false;
    CString newName;
    // When ReplaceStringInString gives false, the action is left as it was.
    if (!CLinkStuff::ReplaceStringInString(CString(oldName.c_str()), CString(find),
                                           CString(settings.getString(kPILStrRepl, "")),
                                           settings.getBoolean(kPILMatchCase, false),
                                           settings.getBoolean(kPILMatchAll, false), newName))
        return false;
    CPDFAction wrapper(action);
    if (!wrapper.SetDestination(newName))
        return false;
    const host::CosObj specObj = spec.cosObj();
    // When the file spec also carries /UF, that entry is rewritten from the new name so both
    // entries name the same file.
    if (!specObj.isNull() && host::cosType(specObj) == host::CosType::Dictionary && host::cosDictKnown(specObj, "UF")) {
        // A text string: UTF-16 with its byte-order mark.
        const QString text = QString::fromUtf8(static_cast<const char*>(newName));
        std::string bytes = "\xFE\xFF";
        // Each UTF-16 unit goes high byte first: 'é' (U+00E9) becomes the bytes 00 E9.
        for (const QChar c : text) {
            bytes += static_cast<char>(c.unicode() >> 8);
            bytes += static_cast<char>(c.unicode() & 0xFF);
        }
        host::cosDictPut(specObj, "UF", host::cosNewString(host::cosDocOf(specObj), false, bytes));
    }
    return true;
}

host::ASAtom Atom(const char* name) { return host::atomFromString(name); }

// Only A to Z are folded. Every other byte, UTF-8 sequences included, is kept, so the result does
// not depend on the locale.
std::string AsciiLower(std::string text)
{
    for (char& c : text)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return text;
}

bool HasNamedDestination(const host::PDAction& action)
{
    return IsNamedDestination(host::actionDestination(action));
}

std::string Text(const CString& text) { return static_cast<const char*>(text); }

// Replaces the search text in the destination text the kind names and
// applies the new text. True once text was replaced.
bool ReplaceText(const host::ASCab& settings, int32_t kind, host::PDAction& action, const host::PDDoc& doc)
{
    if (kind == kFindExternalFile)
        return ReplaceFileName(settings, action);
    const char* find = settings.getString(kPILStrFind, "");
    if (!find || !*find)
        return false;
    CPDFAction wrapper(doc);
    if (!wrapper.SetPDAction(action, doc))
        return false;
    std::string oldText;
    if (kind == kFindNamedDestination)
        oldText = wrapper.GetIsNamedDest() ? Text(wrapper.GetNamedDest()) : std::string();
    else if (kind == kFindPageNumber)
        oldText = CFindReplace::DestinationText(action, doc, kind);
    else
        oldText = Text(wrapper.GetDestination());
    if (oldText.empty())
        return false;
    // A page number is always compared as a whole.
    const bool whole = kind == kFindPageNumber || settings.getBoolean(kPILMatchAll, false);
    CString newText;
    // With find "3" and replace "5", page 3 becomes 5 while page 13 stays 13.
    if (!CLinkStuff::ReplaceStringInString(CString(oldText.c_str()), CString(find),
                                           CString(settings.getString(kPILStrRepl, "")),
                                           settings.getBoolean(kPILMatchCase, false), whole, newText))
        return false;
    if (kind == kFindNamedDestination)
        return wrapper.GetIsNamedDest() && wrapper.SetNamedDest(newText);
    if (kind == kFindPageNumber) {
        // The leading numeric part. A page outside the document cannot be
        // gone to: the action stays as it was and counts as not changed.
        const long number = std::strtol(static_cast<const char*>(newText), nullptr, 10);
        // In a 10-page document, text replaced to "7" gives a go-to to page index 6; "12" is
        // refused.
        if (number < 1 || number > host::pageCount(doc) || !wrapper.CreateGoTo(static_cast<int32_t>(number - 1)))
            return false;
        // The caller's action becomes the new go-to the wrapper built.
        action = wrapper;
        return true;
    }
    // Counted only when the new text is in the action.
    return wrapper.SetDestination(newText);
}

// A new action made in place of `original` takes over the actions chained
// after it, which would otherwise be lost with it.
void KeepNextChain(const host::PDAction& original, const host::PDAction& replacement)
{
    // There is nothing to carry when no new action was made or when the change was made in place,
    // which keeps the action's own /Next.
    if (replacement.isNull() || original.cosObj() == replacement.cosObj())
        return;
    const host::CosObj next = host::cosDictGet(original.cosObj(), "Next");
    // An original without /Next has nothing to pass on, and a replacement that already has /Next
    // keeps its own.
    if (host::cosType(next) == host::CosType::Null || host::cosDictKnown(replacement.cosObj(), "Next"))
        return;
    host::cosDictPut(replacement.cosObj(), "Next", next);
}

// A relative file becomes a web link, joined to the document's base URL
// when the preference asks; a go-to-remote carries its page or name. Open
// parameters count pages from 1: the page of index N is "#page=N+1".
bool FileToWebLink(host::PDAction& action, const host::PDDoc& doc)
{
    const host::ASAtom subtype = host::actionSubtype(action);
    if (subtype != Atom("GoToR") && subtype != Atom("Launch"))
        return false;
    std::string text = host::fileSpecPathText(host::actionFileSpec(action));
    // A name starting with '/' is left alone; only relative names convert.
    if (text.empty() || text[0] == '/')
        return false;
    std::string base;
    // A base of "docs" and the name "a.pdf" give "docs/a.pdf"; a base already ending in '/' gets
    // no second one.
    if (smOrvindalePreferences && smOrvindalePreferences->LnkGetUseBaseURLOnConvert()
        && CSetBaseUrl::GetBaseURL(doc, base) && !base.empty())
        text = base + (base.back() == '/' ? "" : "/") + text;
    if (subtype == Atom("GoToR")) {
        CPDFAction wrapper(doc);
        wrapper.SetPDAction(action, doc);
        // A named go-to-remote carries its name after "#dest=" instead of a page.
        if (wrapper.GetIsNamedDest())
            text += "#dest=" + Text(wrapper.GetNamedDest());
        else
            text += "#page=" + std::to_string(static_cast<int64_t>(wrapper.GetPageNum()) + 1);
    }
    CPDFAction created(doc);
    // Only a web link that was made replaces the action; otherwise the action stays as it was.
    if (!created.CreateURI(CString(text.c_str())))
        return false;
    action = created;
    return true;
}

// A relative web address becomes a go-to-remote to its "#page=" (counted
// from 1, so "#page=3" is the page of index 2; 0 or no number is the first
// page) or "#dest=", or else a launch of the whole text.
bool WebLinkToFile(host::PDAction& action, const host::PDDoc& doc)
{
    if (host::actionSubtype(action) != Atom("URI"))
        return false;
    CPDFAction wrapper(doc);
    if (!wrapper.SetPDAction(action, doc))
        return false;
    const std::string text = Text(wrapper.GetDestination());
    // Absolute web addresses are not converted; only relative ones are taken as files.
    if (text.empty() || !CLinkStuff::WebLinkIsRelative(CString(text.c_str())))
        return false;
    // The file is the text before the first '#', or the whole text when there is none.
    const std::string file = text.substr(0, text.find('#'));
    CPDFAction created(doc);
    bool built = false;
    const size_t pageAt = text.find("#page=");
    const size_t destAt = text.find("#dest=");
    // A marker at the very start names no file and does not count, so such text falls through to
    // the later cases.
    if (pageAt != std::string::npos && pageAt > 0) {
        size_t end = pageAt + 6;
        while (end < text.size() && std::isdigit(static_cast<unsigned char>(text[end])))
            ++end;
        const std::string digits = text.substr(pageAt + 6, end - pageAt - 6);
        // Digits are read up to the first non-digit, so "#page=12abc" reads 12 and goes to index
        // 11. A very large number is held at INT32_MAX first.
        const long long number = std::min<long long>(std::strtoll(digits.c_str(), nullptr, 10), INT32_MAX);
        const int32_t page = number > 1 ? static_cast<int32_t>(number - 1) : 0;
        built = created.CreateGoToR(CString(file.c_str()), page);
    } else if (destAt != std::string::npos && destAt > 0) {
        std::string name = text.substr(destAt + 6);
        // The name ends at the first '&' after its first character, so "x&zoom=2" gives "x".
        const size_t amp = name.find('&', 1);
        if (amp != std::string::npos)
            name = name.substr(0, amp);
        built = created.CreateGoToR(CString(file.c_str()), CString(name.c_str()));
    } else {
        // With no page and no name, the whole text, fragment included, becomes a launch.
        built = created.CreateLaunch(CString(text.c_str()));
    }
    if (!built)
        return false;
    action = created;
    return true;
}

// A go-to to a page goes to a new named destination "Page.N" (or
// "Page.N.M" when the name is taken) with the same view.
bool PageToNamedDestination(host::PDAction& action, const host::PDDoc& doc)
{
    // Only explicit go-tos that pass the dead-link test are converted; a named or dead one is left
    // alone.
    if (host::actionSubtype(action) != Atom("GoTo") || HasNamedDestination(action)
        || !UPDFActionUtils::ActionIsGood(action, doc))
        return false;
    const host::PDViewDestination dest = host::resolveActionDestination(action, doc);
    if (!host::destinationIsValid(dest))
        return false;
    const host::DestinationAttributes view = host::destinationAttributes(dest, doc);
    // A destination whose page lies outside the document is not converted.
    if (view.page < 0 || view.page >= host::pageCount(doc))
        return false;
    const host::PDPage page = host::acquirePage(doc, view.page);
    const host::PDViewDestination copy = host::createDestination(doc, page, view.fit, view.rect, view.zoom, view.page);
    CPDFNameTree tree(doc);
    // If the name tree cannot be had, nothing is converted.
    if (!tree.Create())
        return false;
    std::string name = "Page." + std::to_string(view.page + 1);
    host::CosObj existing;
    // Page index 2 gives "Page.3". If that is taken, "Page.3.1", "Page.3.2" and so on are tried
    // until a free name turns up.
    for (int counter = 1; tree.Get(CString(name.c_str()), &existing); ++counter)
        name = "Page." + std::to_string(view.page + 1) + "." + std::to_string(counter);
    const host::CosDoc cosDoc = host::cosDocOf(doc);
    // The tree entry is a dictionary whose /D holds the copied destination.
    const host::CosObj entry = host::cosNewDict(cosDoc, true, 1);
    host::cosDictPut(entry, "D", copy.cosObj());
    if (!tree.Put(CString(name.c_str()), entry))
        return false;
    CPDFAction created(doc);
    if (!created.CreateGoTo(CString(name.c_str())))
        return false;
    action = created;
    return true;
}

// A go-to to a named destination goes to the page the name resolves to,
// with the same view.
bool NamedDestinationToPage(host::PDAction& action, const host::PDDoc& doc)
{
    // Only named go-tos that pass the dead-link test are converted; go-to-remote actions are
    // excluded because the subtype must be GoTo.
    if (host::actionSubtype(action) != Atom("GoTo") || !HasNamedDestination(action)
        || !UPDFActionUtils::ActionIsGood(action, doc))
        return false;
    const host::PDViewDestination resolved = host::resolveDestination(host::actionDestination(action), doc);
    if (!host::destinationIsValid(resolved))
        return false;
    const host::DestinationAttributes view = host::destinationAttributes(resolved, doc);
    if (view.page < 0 || view.page >= host::pageCount(doc))
        return false;
    const host::PDPage page = host::acquirePage(doc, view.page);
    const host::PDViewDestination explicitDestination =
        host::createDestination(doc, page, view.fit, view.rect, view.zoom, view.page);
    // The new action goes straight to the resolved page; the named destination itself stays in the
    // document.
    action = host::newGoToAction(doc, explicitDestination, doc);
    return true;
}

} // namespace

bool CFindReplace::IsLookingForThisActionType(const host::PDAction& action, const host::ASCab& settings)
{
    if (action.isNull() || !host::actionIsValid(action))
        return false;
    // -1, the default, accepts any valid action; a kind outside the four known ones accepts none.
    const int32_t kind = settings.getInteger(kPILFindType, -1);
    const host::ASAtom subtype = host::actionSubtype(action);
    switch (kind) {
    case -1:
        return true;
    case kFindExternalFile:
        return subtype == Atom("GoToR") || subtype == Atom("Launch");
    case kFindWebAddress:
        // Form submissions count as web addresses along with URI actions.
        return subtype == Atom("URI") || subtype == Atom("SubmitForm");
    case kFindPageNumber:
        return subtype == Atom("GoTo") && !HasNamedDestination(action);
    case kFindNamedDestination:
        // Named destinations are searched in both local and remote go-tos.
        return (subtype == Atom("GoTo") || subtype == Atom("GoToR")) && HasNamedDestination(action);
    default:
        return false;
    }
}

std::string CFindReplace::DestinationText(const host::PDAction& action, const host::PDDoc& doc, int32_t kind)
{
    CPDFAction wrapper(doc);
    if (!wrapper.SetPDAction(action, doc))
        return {};
    const host::ASAtom subtype = host::actionSubtype(action);
    if (subtype == Atom("GoTo")) {
        if (wrapper.GetIsNamedDest())
            return static_cast<const char*>(wrapper.GetNamedDest());
        const host::PDViewDestination dest = host::resolveActionDestination(action, doc);
        if (!host::destinationIsValid(dest))
            return {};
        // An explicit go-to's text is its 1-based page, so index 0 gives "1"; a negative page
        // gives empty text.
        const int page = host::destinationAttributes(dest, doc).page;
        return page < 0 ? std::string() : std::to_string(page + 1);
    }
    if (subtype == Atom("GoToR")) {
        // A go-to-remote gives its name only when named destinations are searched, and its file
        // otherwise.
        if (kind == kFindNamedDestination && wrapper.GetIsNamedDest())
            return static_cast<const char*>(wrapper.GetNamedDest());
        return host::fileSpecPathText(host::actionFileSpec(action));
    }
    if (subtype == Atom("Launch"))
        return host::fileSpecPathText(host::actionFileSpec(action));
    if (subtype == Atom("SubmitForm") || subtype == Atom("URI"))
        return static_cast<const char*>(wrapper.GetDestination());
    // Any other subtype has no text and so never matches a text search.
    return {};
}

std::unique_ptr<host::ASCab> CFindReplace::AsTheWindowSaves(const host::ASCab& settings)
{
    std::unique_ptr<host::ASCab> saved = settings.duplicate();
    const char* find = settings.getString(kPILStrFind);
    // A search text saved without a search-by-text flag, and not under find-all, gets that flag
    // set, so the saved settings search by that text.
    if (!settings.isKnown(kPILFindStr) && !settings.getBoolean(kPILFindAll, false) && find && *find)
        saved->putBoolean(kPILFindStr, true);
    return saved;
}

bool CFindReplace::ActionMatchSearch(const host::PDAction& action, const host::PDDoc& doc, const host::ASCab& settings)
{
    const int32_t kind = settings.getInteger(kPILFindType, -1);
    const bool matchCase = settings.getBoolean(kPILMatchCase, false);
    std::string find = settings.isKnown(kPILStrFind) ? settings.getString(kPILStrFind, "") : "";
    if (!matchCase)
        find = AsciiLower(find);
    const bool valid = !action.isNull() && host::actionIsValid(action);
    // Find-all wins over everything else and matches even a null or invalid action.
    if (settings.getBoolean(kPILFindAll, false))
        return true;
    if (valid && settings.getBoolean(kPILFindBad, false))
        return !UPDFActionUtils::ActionIsGood(action, doc);
    // For a text search, both texts are folded alike unless case counts. A whole match needs
    // equality; otherwise a substring is enough, and an empty search text is found in any
    // non-empty text.
    if (valid && settings.getBoolean(kPILFindStr, false)) {
        std::string text = DestinationText(action, doc, kind);
        if (text.empty())
            return false;
        if (!matchCase)
            text = AsciiLower(text);
        if (settings.getBoolean(kPILMatchAll, false))
            return text == find;
        return text.find(find) != std::string::npos;
    }
    // A null or invalid action reaches the dead-link test only here.
    if (settings.getBoolean(kPILFindBad, false))
        return !UPDFActionUtils::ActionIsGood(action, doc);
    return false;
}

bool CFindReplace::ChangeAction(const host::ASCab& settings, host::PDAction& action, const host::PDDoc& doc)
{
    if (action.isNull() || !host::actionIsValid(action))
        return false;
    const host::PDAction original = action;
    const int32_t kind = settings.getInteger(kPILFindType, -1);
    bool changed = false;
    // Replacement runs only when both texts are in the cabinet; the conversion below then works on
    // the action as replaced.
    if (settings.isKnown(kPILStrFind) && settings.isKnown(kPILStrRepl))
        changed = ReplaceText(settings, kind, action, doc);
    if (settings.getBoolean(kPILConvTo, false) && host::actionIsValid(action)) {
        switch (kind) {
        case kFindExternalFile:
            // Each conversion is called before || so it runs even when a replacement already
            // counted.
            changed = FileToWebLink(action, doc) || changed;
            break;
        case kFindWebAddress:
            changed = WebLinkToFile(action, doc) || changed;
            break;
        case kFindPageNumber:
            changed = PageToNamedDestination(action, doc) || changed;
            break;
        case kFindNamedDestination:
            changed = NamedDestinationToPage(action, doc) || changed;
            break;
        default:
            break;
        }
    }
    // Only when something changed is the /Next chain taken from the action as it was on entry.
    if (changed)
        KeepNextChain(original, action);
    return changed;
}

void CFindReplace::BrowseBmkChildsToChangeAction(const host::PDDoc& doc, const host::PDBookmark& parent,
                                                 const host::ASCab& settings, int& changed, int& failed,
                                                 bool showProgress)
{
    if (!host::bookmarkIsValid(parent) || !host::bookmarkHasChildren(parent))
        return;
    // The host's walk is guarded against cycles in a damaged outline.
    std::vector<host::PDBookmark> items;
    // All items are gathered before any action is changed.
    host::forEachBookmark(parent, [&](const host::PDBookmark& item, int) {
        items.push_back(item);
        return true;
    });
    int visited = 0;
    for (const host::PDBookmark& item : items) {
        ++visited;
        if (showProgress)
            UProgressMonitor::UpdateProgress(visited);
        host::PDAction action = host::bookmarkAction(item);
        // A bookmark of the wrong kind, or one that does not match, counts as neither changed nor
        // failed.
        if (action.isNull() || !IsLookingForThisActionType(action, settings)
            || !ActionMatchSearch(action, doc, settings))
            continue;
        try {
            // A matching action that ChangeAction leaves alone counts as failed.
            if (!ChangeAction(settings, action, doc)) {
                ++failed;
                continue;
            }
            host::setBookmarkAction(item, action);
            ++changed;
        } catch (const host::HostError& error) {
            // A NotImplemented error stops the whole walk; any other host error fails only this
            // bookmark.
            if (error.code() == host::errors::NotImplemented)
                throw;
            ++failed;
        }
    }
}

void CFindReplace::ChangeBookmarkActionCommand(const host::ASCab& settings, const host::PDDoc& doc, int& changed,
                                               int& failed)
{
    // Requires PDModel version 6 of the host before anything is read.
    ORV_REQUIRE_HOST(host::Area::PDModel, 6, 0, "gPDModelVersion >=PDModelHFT_VERSION_6");
    host::PDDoc target = doc;
    // A null document falls back to the front document; with none open, nothing is counted.
    if (target.isNull()) {
        host::AVDoc* viewer = host::activeDoc();
        if (!viewer)
            return;
        target = viewer->pdDoc();
    }
    const host::PDBookmark root = host::outlineRoot(target);
    if (!host::bookmarkIsValid(root))
        return;
    // The number of descendants, open or closed.
    int descendants = 0;
    // This total sets the progress range, which BrowseBmkChildsToChangeAction advances by one per
    // visited bookmark.
    host::forEachBookmark(root, [&](const host::PDBookmark&, int) {
        ++descendants;
        return true;
    });
    UProgressMonitor::StartProcess(kWatchCursor, descendants);
    // The progress display is ended on the way out, whether the walk returns or throws.
    try {
        BrowseBmkChildsToChangeAction(target, root, settings, changed, failed, true);
    } catch (...) {
        UProgressMonitor::EndProcess();
        throw;
    }
    UProgressMonitor::EndProcess();
}

void CFindReplace::ChangeAnnotActionCommandOnPage(const host::PDDoc& doc, long pageIndex, const host::ASCab& settings,
                                                   int& changed, int& failed)
{
    const host::PDPage page = host::acquirePage(doc, static_cast<int>(pageIndex));
    // Converting while searching by text converts only matching actions. Otherwise every action of
    // the kind goes to ChangeAction, and a replacement counts only where it finds its text.
    const bool convertMatching = settings.getBoolean(kPILConvTo, false) && settings.getBoolean(kPILFindStr, false);
    // The annotation count is read afresh on each pass.
    for (int i = 0; i < host::annotCount(page); ++i) {
        const host::PDAnnot annot = host::annotAt(page, i);
        if (!IsLinkOrWidget(annot, settings))
            continue;
        host::PDAction action = host::linkAction(annot);
        if (action.isNull() || !IsLookingForThisActionType(action, settings))
            continue;
        const host::CosObj before = action.cosObj();
        try {
            // A conversion asked for links holding a text leaves the others
            // alone (they count as failed, as a replacement that finds no
            // text does).
            const bool leftAlone = convertMatching && !ActionMatchSearch(action, doc, settings);
            if (!leftAlone && ChangeAction(settings, action, doc)) {
                // A replacement changes the action in place; a conversion
                // makes a new one to store.
                if (!(action.cosObj() == before) || !host::cosDictKnown(annot.cosObj(), "A"))
                    host::setLinkAction(annot, action);
                ++changed;
            } else {
                ++failed;
            }
        } catch (const host::HostError& error) {
            // As with bookmarks, NotImplemented ends the walk and any other host error fails only
            // this annotation.
            if (error.code() == host::errors::NotImplemented)
                throw;
            ++failed;
        }
    }
}

run::Result CFindReplace::ChangeAnnotActionCommand(const host::PDDoc& doc, const host::ASCab& settings)
{
    int changed = 0;
    int failed = 0;
    std::vector<std::string> messages;
    // Builds the result from the counters as they stand at the call, so every return reports what
    // was done so far.
    auto counted = [&changed, &failed, &messages] {
        run::Result result;
        result.SetCount(kChanged, changed);
        result.SetCount(kFailed, failed);
        result.messages = messages;
        return result;
    };
    // A null document reports zero changed and zero failed.
    if (doc.isNull())
        return counted();
    // A search for dead links opens each file the actions name once for
    // the whole walk, bookmarks and pages.
    const UPDFActionUtils::StKeepReferencedFiles keepReferencedFiles;
    if (settings.getBoolean(kPILFindBmks, false)) {
        // Bookmarks are handled before pages, under their own progress display. An outline deeper
        // than the host walks adds a note to the messages.
        ChangeBookmarkActionCommand(settings, doc, changed, failed);
        if (host::outlineDeeperThanWalks(doc))
            messages.push_back(host::outlineDeeperThanWalksNote("searched"));
    }
    // Without links or fields asked for, the result holds only the bookmark counts.
    if (!settings.getBoolean(kPILFindLinks, false) && !settings.getBoolean(kPILFindFields, false))
        return counted();
    // A cancel stops before the next page; the pages done stay changed.
    const int count = host::pageCount(doc);
    UProgressMonitor::StartProcess(kWatchCursor, count);
    try {
        for (int page = 0; page < count; ++page) {
            // Events are handled before each page so that a cancel can register before the abort
            // check.
            QCoreApplication::processEvents();
            const std::string text = "Processing links on page " + std::to_string(page + 1);
            UProgressMonitor::SetText(text.c_str());
            UProgressMonitor::UpdateProgress(page);
            if (UCheckForAbort::CheckForAbort())
                break;
            ChangeAnnotActionCommandOnPage(doc, page, settings, changed, failed);
        }
    } catch (...) {
        UProgressMonitor::EndProcess();
        throw;
    }
    UProgressMonitor::EndProcess();
    return counted();
}

bool CFindReplace::IsLookingForThisAnnotType(const host::PDAnnot& annot, const host::PDDoc& doc,
                                             const host::ASCab& settings)
{
    (void)doc;
    if (!IsLinkOrWidget(annot, settings))
        return false;
    const host::PDAction action = host::linkAction(annot);
    if (IsLookingForThisActionType(action, settings))
        return true;
    // A link or field with a null or invalid action still qualifies when dead links are searched.
    return settings.getBoolean(kPILFindBad, false) && (action.isNull() || !host::actionIsValid(action));
}

host::PDBookmark CFindReplace::FindNextBookmark(const host::PDDoc& doc, const host::PDBookmark& start,
                                                const host::ASCab& settings)
{
    const host::PDBookmark root = host::outlineRoot(doc);
    if (!host::bookmarkIsValid(root))
        return {};
    const bool upwards = settings.getBoolean(kPILSearchDir, false);
    // Starting at the root counts as starting nowhere.
    const bool hasStart = !start.isNull() && !(host::bookmarkCosObj(start) == host::bookmarkCosObj(root));
    // Searching upwards needs a start; without one, nothing is found.
    if (upwards && !hasStart)
        return {};
    // Downwards with no start, the first match in pre-order is found.
    bool passed = !hasStart;
    host::PDBookmark previous;
    host::PDBookmark found;
    const UPDFActionUtils::StKeepReferencedFiles keepReferencedFiles;
    // Pre-order, guarded against cycles in a damaged outline.
    host::forEachBookmark(root, [&](const host::PDBookmark& item, int) {
        if (hasStart && host::bookmarkCosObj(item) == host::bookmarkCosObj(start)) {
            // Upwards, reaching the start gives the last match seen before it. With matches B and
            // D and start C, upwards gives B and downwards gives D.
            if (upwards) {
                found = previous;
                return false;
            }
            passed = true;
            return true;
        }
        bool matches = false;
        try {
            const host::PDAction action = host::bookmarkAction(item);
            matches = IsLookingForThisActionType(action, settings) && ActionMatchSearch(action, doc, settings);
        } catch (const host::HostError&) {
        }
        if (!matches)
            return true;
        if (upwards) {
            previous = item;
            return true;
        }
        if (passed) {
            found = item;
            return false;
        }
        return true;
    });
    // Empty when nothing matched, or when the walk never reached the start.
    return found;
}
