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
            const std::string working = search.caseSensitive ? title : AsciiLower(title);
            std::string changed = title;
            changed.replace(working.find(search.text), search.text.size(), search.templateTitle);
            host::setBookmarkTitle(bookmark, changed);
        }
    }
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
            job.Advance();
            if (job.CancelRequested())
                return bookmarkwalk::Below::Stop;
            try {
                const std::string title = item.isRoot() ? std::string() : host::bookmarkTitle(item);
                if (!search.Matches(title))
                    return bookmarkwalk::Below::Visit;
                found.emplace_back(item, title);
                return search.state == kFindDelete ? bookmarkwalk::Below::Skip : bookmarkwalk::Below::Visit;
            } catch (const std::exception&) {
                return bookmarkwalk::Below::Skip;
            }
        });
    } catch (const std::exception&) {
    }
    return found;
}

// Deletes or changes the bookmarks found; answers how many.
int FindReplaceBookmark(const Search& search, const std::vector<std::pair<host::PDBookmark, std::string>>& found)
{
    for (const auto& [item, title] : found) {
        try {
            if (search.state == kFindDelete)
                host::destroyBookmark(item);
            else if (search.state == kFindReplace)
                Replace(search, item, title);
        } catch (const std::exception&) {
        }
    }
    return static_cast<int>(found.size());
}

} // namespace

bool PutFindTemplate(host::ASCabinet cabinet, const host::PDDoc& templateDoc, const host::PDBookmark& templateBookmark)
{
    if (!cabinet || templateDoc.isNull())
        return false;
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
    host::closeDocument(stored);
    DeleteTempFile(file);
    return put;
}

void PutFindKeys(host::ASCab& keys)
{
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
    run::Job& job = given ? *given : quiet;
    if (matched)
        *matched = 0;
    if (!cabinet || doc.isNull())
        return false;
    const int state = cabinet->getInteger(kPIState, -1);
    // Only a replacement needs the template; deleting and reporting work
    // from the search settings alone.
    TFileSpecifier templateFile;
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
        const bool haveTemplate = item.mCosID != 0 && item.IsValidBookmark() && !item.mBookmark.mPDBookmark.isRoot();
        if (haveTemplate || state != kFindReplace) {
            Search search;
            search.caseSensitive = cabinet->getBoolean(kPICaseSensitive, true);
            const std::string text(static_cast<const char*>(PIStringFromASText(cabinet->getText(kPIText))));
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
            job.Begin(0, "Finding bookmarks");
            const auto matches = Matches(search, root, job);
            job.End();
            if (!job.CancelRequested()) {
                found = FindReplaceBookmark(search, matches);
                if (state == kFindReplace && !search.keepAction)
                    RepareAction(root, doc);
                RefreshOutline(doc);
            }
        }
    } catch (const std::exception&) {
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
