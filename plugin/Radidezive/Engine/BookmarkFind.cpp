/*
 * Finds the bookmarks whose titles match a search text, walking the whole outline parents first,
 * then deletes them, changes them after a template bookmark, or only counts them, as the cabinet's
 * state says. FindReplaceAPIBookmark reads the settings and the template, which is a scratch PDF
 * plus an object number stored by PutFindTemplate. It calls Matches and hands the result to
 * DeleteFound or ReplaceFound. Deletion runs in two phases: first unlinking, with Place records
 * that PutBack can undo on a stop, then destroying. A DocumentMark taken before any change
 * restores the document when a stop leaves nothing done.
 */
#include "Radidezive/Engine/BookmarkFind.h"

#include <string>
#include <utility>
#include <vector>

#include "Platform/TFileSpecifier.h"
#include "Radidezive/Engine/APIBookmark.h"
#include "Radidezive/Engine/BookmarkKeys.h"
#include "Radidezive/Engine/BookmarkOperations.h"
#include "Radidezive/Engine/BookmarkTree.h"
#include "Radidezive/Engine/BookmarkWalk.h"
#include "Libraries/Corvale/Acrobat/CabinetFiles.h"
#include "Libraries/Corvale/Run/DocumentMark.h"
#include "Libraries/Corvale/Utilities/TextHelpers.h"
#include "Libraries/Corvale/CrossPlatform/TempFiles.h"

namespace {

// Lowers ASCII letters only, so byte positions stay those of the title.
std::string AsciiLower(std::string text)
{
    for (char& c : text)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return text;
}

// `text` is already lowered when the search ignores case, so Matches lowers only the title. Each
// keep flag is read from the matching "mreplace..." key; true leaves that part of the bookmark as
// it is.
struct Search {
    std::string text;
    bool caseSensitive;
    bool complete;
    int state;
    bool keepName, wholeName, keepStyle, keepColor, keepAction;
    host::PDBookmark templateBookmark;
    std::string templateTitle;
    host::PDDoc target;

    bool Matches(const std::string& title) const
    {
        // An empty title never matches, which keeps the root, walked with an empty title, out of
        // every result.
        if (title.empty())
            return false;
        const std::string working = caseSensitive ? title : AsciiLower(title);
        return complete ? working == text : working.find(text) != std::string::npos;
    }
};

void Replace(const Search& search, const host::PDBookmark& bookmark, const std::string& title)
{
    if (!search.keepName) {
        if (search.wholeName) {
            host::setBookmarkTitle(bookmark, search.templateTitle);
        } else {
            // The search text is found in the lowered copy, and since AsciiLower keeps byte
            // positions, the same offset is replaced in the real title. For example, "Chapter One"
            // searched for "one" without case is found at 8, and those three bytes give way to the
            // template's title. Only the first occurrence changes.
            const std::string working = search.caseSensitive ? title : AsciiLower(title);
            std::string changed = title;
            changed.replace(working.find(search.text), search.text.size(), search.templateTitle);
            host::setBookmarkTitle(bookmark, changed);
        }
    }
    // Runs even when the title is kept. The last four flags are the negated keep flags, with
    // keepAction governing two of them.
    CopyBookmarkCosObj(search.templateBookmark, bookmark, search.target, false, !search.keepAction,
                       !search.keepAction, !search.keepColor, !search.keepStyle);
}

// The bookmarks at and below `bookmark` whose titles match, parents
// first; below a bookmark that is to be deleted none is looked at. Read
// only: a stop heard on the way (`job`) leaves the outline as it was.
std::vector<std::pair<host::PDBookmark, std::string>> Matches(const Search& search, const host::PDBookmark& bookmark,
                                                              run::Job& job)
{
    std::vector<std::pair<host::PDBookmark, std::string>> found;
    if (bookmark.isNull())
        return found;
    try {
        bookmarkwalk::ParentsFirst(bookmark, 0, [&](const host::PDBookmark& item, int) {
            // Each bookmark looked at advances the job, and a stop ends the walk.
            job.Advance();
            if (job.CancelRequested())
                return bookmarkwalk::Below::Stop;
            try {
                const std::string title = item.isRoot() ? std::string() : host::bookmarkTitle(item);
                if (!search.Matches(title))
                    return bookmarkwalk::Below::Visit;
                found.emplace_back(item, title);
                // Below a match that is to be deleted nothing is collected, so no bookmark in a
                // delete result lies below another one in it.
                return search.state == kFindDelete ? bookmarkwalk::Below::Skip : bookmarkwalk::Below::Visit;
            } catch (const std::exception&) {
                // A title that cannot be read skips that bookmark and everything below it.
                return bookmarkwalk::Below::Skip;
            }
        });
    } catch (const std::exception&) {
    }
    // A host error ends the walk, but what was collected up to then is still answered.
    return found;
}

// Where a bookmark stood before it was taken out of the outline.
struct Place {
    host::PDBookmark item;
    host::PDBookmark parent;
    host::PDBookmark previous;
    host::PDBookmark next;
    bool parentOpen;
};

// Puts the bookmarks taken out back where they stood, the last first, so
// that each finds its neighbours as they were when it was taken out.
void PutBack(const std::vector<Place>& taken)
{
    // Each bookmark goes back after its previous sibling when it had one, otherwise before its
    // next sibling, otherwise as the only child of its parent. The parent's open state is set back
    // when it now differs.
    for (auto place = taken.rbegin(); place != taken.rend(); ++place) {
        try {
            if (!place->previous.isNull())
                host::addNextSibling(place->previous, place->item);
            else if (!place->next.isNull())
                host::addPrevSibling(place->next, place->item);
            else
                host::addChild(place->parent, place->item);
            if (host::bookmarkIsOpen(place->parent) != place->parentOpen)
                host::setBookmarkOpen(place->parent, place->parentOpen);
        } catch (const std::exception&) {
        }
    }
}

// Deletes the bookmarks found; answers how many. They are taken out of the
// outline first, each with its progress on `job`: a stop heard then puts
// them back, leaving the outline as it was, and answers 0. Once all are
// out they are destroyed, which cannot be stopped.
int DeleteFound(const std::vector<std::pair<host::PDBookmark, std::string>>& found, run::Job& job)
{
    const long steps = static_cast<long>(found.size());
    // There are two steps per bookmark, one to take it out and one to destroy it. Three found give
    // 6 steps, and the destroying half starts at 3.
    job.Begin(2 * steps, "Deleting bookmarks");
    std::vector<Place> taken;
    taken.reserve(found.size());
    for (const auto& match : found) {
        const host::PDBookmark& item = match.first;
        job.Advance();
        // The stop is checked before each bookmark is taken out, so PutBack restores exactly what
        // this loop has unlinked.
        if (job.CancelRequested()) {
            PutBack(taken);
            return 0;
        }
        // A bookmark that cannot be unlinked stays in place and is neither recorded nor counted.
        try {
            const host::PDBookmark parent = host::bookmarkParent(item);
            Place place{item, parent, host::bookmarkPrev(item), host::bookmarkNext(item), host::bookmarkIsOpen(parent)};
            host::unlinkBookmark(item);
            taken.push_back(place);
        } catch (const std::exception&) {
        }
    }
    // A stop heard after the loop's last check is still caught here, before anything is destroyed.
    if (job.CancelRequested()) {
        PutBack(taken);
        return 0;
    }
    job.CannotStop("Removing the deleted bookmarks from the document");
    // Reach moves the progress to the halfway mark even when some bookmarks could not be taken
    // out.
    job.Reach(steps);
    for (const Place& place : taken) {
        job.Advance();
        try {
            host::destroyBookmark(place.item);
        } catch (const std::exception&) {
        }
    }
    // The count is of the bookmarks taken out, including any whose destroying failed.
    return static_cast<int>(taken.size());
}

// Changes the bookmarks found after the template; answers how many. It
// cannot be stopped part way: the progress says so.
int ReplaceFound(const Search& search, const std::vector<std::pair<host::PDBookmark, std::string>>& found,
                 run::Job& job)
{
    job.Begin(static_cast<long>(found.size()), "Changing bookmarks");
    job.CannotStop("Changing the bookmarks found");
    for (const auto& [item, title] : found) {
        job.Advance();
        try {
            Replace(search, item, title);
        } catch (const std::exception&) {
        }
    }
    // Every bookmark found is counted, even one whose change failed.
    return static_cast<int>(found.size());
}

} // namespace

bool PutFindTemplate(host::ASCabinet cabinet, const host::PDDoc& templateDoc, const host::PDBookmark& templateBookmark)
{
    if (!cabinet || templateDoc.isNull())
        return false;
    // `position` is the template's index among the top-level bookmarks, or 0 when none is given. A
    // bookmark that is not at the top level makes the call false before anything is stored.
    size_t position = 0;
    if (!templateBookmark.isNull()) {
        const std::vector<host::PDBookmark> top = host::bookmarkChildren(host::outlineRoot(templateDoc));
        while (position < top.size() && !(top[position] == templateBookmark))
            ++position;
        if (position == top.size())
            return false;
    }
    if (!ASCabPutPDF(cabinet, kPIFindPDF, templateDoc))
        return false;
    TFileSpecifier file;
    // The stored PDF is read back because the object number must be the one the stored copy gives.
    // Its bookmark is looked up at the same top-level position. When that copy has no bookmark
    // there, as with an empty outline and no template given, the answer is false.
    const host::PDDoc stored = ASCabGetPDF(cabinet, kPIFindPDF, file);
    if (stored.isNull())
        return false;
    bool put = false;
    try {
        const std::vector<host::PDBookmark> top = host::bookmarkChildren(host::outlineRoot(stored));
        if (position < top.size()) {
            const host::PDBookmark& first = top[position];
            CItemObject item;
            item.mCosID = static_cast<uint32_t>(host::cosObjectNumber(host::bookmarkCosObj(first)));
            item.Save(kPIItemObject, cabinet);
            put = true;
        }
    } catch (const std::exception&) {
    }
    // The read-back copy is closed and its temporary file deleted whatever happened inside the
    // try.
    host::closeDocument(stored);
    DeleteTempFile(file);
    return put;
}

void PutFindKeys(host::ASCab& keys)
{
    // State -1 is neither delete nor replace, so these keys alone ask only for a count. Every
    // boolean starts true, which makes the search case-sensitive and complete and keeps every part
    // of a changed bookmark.
    keys.putInteger(kPIState, -1);
    keys.putBinary(kPIFindPDF, "", 0);
    keys.putInteger(std::string(kPIItemObject) + kPIItemObjectCosID, 0);
    keys.putText(kPIText, host::ASText::fromUtf8(""));
    for (const char* key : {kPICaseSensitive, kPIComplete, kPIReplaceName, kPIReplaceWholeName, kPIReplaceStyle,
                            kPIReplaceColor, kPIReplaceAction})
        keys.putBoolean(key, true);
}

bool FindReplaceAPIBookmark(host::ASCabinet cabinet, const host::PDDoc& doc, int* matched, run::Job* given)
{
    run::Job quiet;
    // Without a job from the caller, a local one takes the progress and stop calls.
    run::Job& job = given ? *given : quiet;
    // `matched` is zeroed first, so every early false leaves 0 in it.
    if (matched)
        *matched = 0;
    if (!cabinet || doc.isNull())
        return false;
    const int state = cabinet->getInteger(kPIState, -1);
    // Only a replacement needs the template; deleting and reporting work
    // from the search settings alone.
    TFileSpecifier templateFile;
    // The template document is opened whenever the cabinet holds one, whatever the state, and it
    // is closed at the end.
    const host::PDDoc templateDoc = ASCabGetPDF(cabinet, kPIFindPDF, templateFile);
    if (templateDoc.isNull() && state == kFindReplace)
        return false;
    int found = 0;
    try {
        CItemObject item;
        if (!templateDoc.isNull()) {
            item.Load(kPIItemObject, cabinet);
            item.LoadBookmark(item.mCosID, templateDoc);
        }
        // A template needs a nonzero object number that names a valid bookmark other than the
        // root. Without one, a replacement does nothing and answers false.
        const bool haveTemplate = item.mCosID != 0 && item.IsValidBookmark() && !item.mBookmark.mPDBookmark.isRoot();
        if (haveTemplate || state != kFindReplace) {
            Search search;
            search.caseSensitive = cabinet->getBoolean(kPICaseSensitive, true);
            const std::string text(static_cast<const char*>(PIStringFromASText(cabinet->getText(kPIText))));
            // The search text is lowered once here when case is ignored, to match the lowered
            // titles in Search::Matches.
            search.text = search.caseSensitive ? text : AsciiLower(text);
            search.complete = cabinet->getBoolean(kPIComplete, true);
            search.state = state;
            search.keepName = cabinet->getBoolean(kPIReplaceName, true);
            search.wholeName = cabinet->getBoolean(kPIReplaceWholeName, true);
            search.keepStyle = cabinet->getBoolean(kPIReplaceStyle, true);
            search.keepColor = cabinet->getBoolean(kPIReplaceColor, true);
            search.keepAction = cabinet->getBoolean(kPIReplaceAction, true);
            if (haveTemplate) {
                search.templateBookmark = item.mBookmark.mPDBookmark;
                search.templateTitle = host::bookmarkTitle(search.templateBookmark);
            }
            search.target = doc;
            const host::PDBookmark root = host::outlineRoot(doc);
            // The progress stays until the change is made, so that a stop
            // is heard until then; a stop leaves the document as it was.
            const run::DocumentMark mark(doc);
            job.Begin(0, "Finding bookmarks");
            const auto matches = Matches(search, root, job);
            // Each branch runs only when no stop came during the search. A state that is neither
            // delete nor replace just counts the matches.
            if (!job.CancelRequested() && state == kFindDelete)
                found = DeleteFound(matches, job);
            else if (!job.CancelRequested() && state == kFindReplace)
                found = ReplaceFound(search, matches, job);
            else if (!job.CancelRequested())
                found = static_cast<int>(matches.size());
            // The document is restored only when a stop left nothing done. Once DeleteFound has
            // begun destroying, or any bookmark was changed, the count is nonzero, so the change
            // is kept and the outline refreshed.
            if (job.CancelRequested() && found == 0) {
                mark.Restore();
            } else {
                // When actions were copied from the template, RepareAction runs over the whole
                // outline before the refresh.
                if (state == kFindReplace && !search.keepAction)
                    RepareAction(root, doc);
                RefreshOutline(doc);
            }
            job.End();
        }
    } catch (const std::exception&) {
        // Any host error counts as nothing found; the template is still closed below.
        found = 0;
    }
    if (!templateDoc.isNull()) {
        host::closeDocument(templateDoc);
        DeleteTempFile(templateFile);
    }
    if (matched)
        *matched = found;
    return found > 0;
}
