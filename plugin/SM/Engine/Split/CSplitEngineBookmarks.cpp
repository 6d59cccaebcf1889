/*
 * Splits a document at bookmarks by building a vector of nodes, each a first page and a name part.
 * CalculateNumFrags fills it: it checks that an outline exists, walks it within the chosen levels,
 * and resolves each go-to to a source page. It then sorts the nodes by page, adds an "untitled"
 * node at page 0 when the first bookmarked page comes later, drops nodes that repeat a page, and
 * makes the names unique. TransposePages, BuildFragPathNames and Fragmentize then read the vector
 * by index: output n is node n-1, and it runs from its page to the page before the next node's
 * page. The vector must be filled by CalculateNumFrags before the other three run.
 */
#include "SM/Engine/Split/CSplitEngineBookmarks.h"

#include <QString>
#include <algorithm>

#include "SM/Engine/Split/SplitDestinations.h"
#include "SM/Engine/USMUtils.h"
#include "Services/OutputNames.h"
#include "host/actions.h"
#include "host/outline_depth.h"
#include "host/core.h"

namespace {

// The name of the output for pages before the first bookmarked page; it goes into the vector as
// written, without passing through FileNameFromTitle.
constexpr const char* kUntitled = "untitled.pdf";

// Code points, not bytes, are what names are counted in; a cut keeps whole
// characters.
int CharacterCount(const std::string& text) { return static_cast<int>(outputname::CodePointCount(text)); }

// Cuts in place to whole code points; a negative count is treated as zero.
std::string FirstCharacters(std::string text, int count)
{
    outputname::FitToCodePoints(text, static_cast<size_t>(std::max(count, 0)));
    return text;
}

bool SameNameIgnoringCase(const std::string& a, const std::string& b)
{
    // Both names are decoded from UTF-8 so that case folding reaches beyond ASCII; "Intro.PDF" and
    // "INTRO.pdf" match.
    return QString::fromUtf8(a.c_str()).compare(QString::fromUtf8(b.c_str()), Qt::CaseInsensitive) == 0;
}

} // namespace

CSplitEngineBookmarks::CSplitEngineBookmarks() = default;

CSplitEngineBookmarks::~CSplitEngineBookmarks()
{
    host::releaseInDestructor([this] { Cleanup(); });
}

// ---- Names --------------------------------------------------------------------------

std::string CSplitEngineBookmarks::FileNameFromTitle(const std::string& title)
{
    // A title ends at a NUL, as it would as a C string; the NUL never
    // reaches the file name.
    const std::string name = FirstCharacters(title.substr(0, title.find('\0')), kTitleLimit);
    // ".PDF" is added after cleaning, so the NoFullStops rule never replaces its dot; 27
    // characters of title plus the four of ".PDF" meet kFileNameLimit of 31.
    return outputname::CleanOutputName(name, outputname::Rules::NoFullStops) + ".PDF";
}

void CSplitEngineBookmarks::PutThisNumberAtEndOfFileName(std::string& name, long number, int limit)
{
    // Measured before the extension is trimmed, so the extension counts toward the limit.
    const int length = CharacterCount(name);
    std::string extension;
    // Afterwards `extension` holds the trimmed suffix as written, or is empty when there was none.
    USMUtils::TrimDotPDFExtensionFromString(name, &extension);
    const std::string digits = std::to_string(number);
    const int numberLength = static_cast<int>(digits.size());
    // Trace with a 27-character stem plus ".PDF" (31 in all) and number 2: 31 + 1 > 31, so the
    // stem is cut to 27 - 1 - 4 = 22 characters, giving 22 + 1 + 4 = 27.
    if (length + numberLength > limit)
        name = FirstCharacters(name, CharacterCount(name) - numberLength - static_cast<int>(extension.size()));
    name += digits + extension;
}

bool CSplitEngineBookmarks::OnePassFixDups(int limit)
{
    bool changed = false;
    for (size_t i = 0; i < m_pBookmarkArray.size(); ++i) {
        // The counter restarts for each name, so the first repeat of a name gets 2 and the next
        // one 3.
        long counter = 2;
        for (size_t j = i + 1; j < m_pBookmarkArray.size(); ++j) {
            if (!SameNameIgnoringCase(m_pBookmarkArray[j].fileName, m_pBookmarkArray[i].fileName))
                continue;
            // A new name can meet another name. With "A.PDF", "a.pdf" and "A2.PDF", pass 1 turns
            // the second into "a2.pdf", which then matches the third, so the third becomes
            // "A22.PDF". The caller repeats passes for this reason.
            PutThisNumberAtEndOfFileName(m_pBookmarkArray[j].fileName, counter++, limit);
            changed = true;
        }
    }
    return changed;
}

void CSplitEngineBookmarks::FixDuplicateTitlesInBookmarkArray(int limit)
{
    for (int pass = 0; pass < kDuplicatePasses; ++pass) {
        // A pass that changes nothing means every name now differs from the others.
        if (!OnePassFixDups(limit))
            return;
    }
    // The outputs are still saved: a repeated name takes the next free
    // "name(n).pdf".
    Note("Some duplicate bookmark names could not be fixed.  Some files with duplicate names will be missing.");
}

// ---- The outline ------------------------------------------------------------------------

bool CSplitEngineBookmarks::CheckForBookmarks()
{
    try {
        // Only checks that the outline root has a first child; whether any bookmark leads to a
        // page is found later.
        if (host::bookmarkFirstChild(host::outlineRoot(mPlan.sourceDoc)).isNull()) {
            ReportFailure("Document has no bookmarks, so you cannot split by bookmarks.");
            return false;
        }
    } catch (const host::HostError&) {
        // A host error fails the run without the "no bookmarks" message.
        MarkFailed();
        return false;
    }
    return true;
}

int CSplitEngineBookmarks::ProcessThisBookmark(const host::PDBookmark& bookmark) const
{
    try {
        const host::PDAction action = host::bookmarkAction(bookmark);
        // Only a valid action with an object and the "GoTo" subtype counts; any other bookmark
        // gives -1.
        if (!host::actionIsValid(action) || action.cosObj().isNull() ||
            host::actionSubtype(action) != host::atomFromString("GoTo"))
            return -1;
        // The page is passed on as it comes; FillBookmarkArray keeps only values of 0 or more.
        return SplitDestinations::SourcePageOf(host::actionDestination(action).cosObj(), mPlan.sourceDoc);
    } catch (const host::HostError&) {
        // An error on one bookmark drops that bookmark only.
        return -1;
    }
}

bool CSplitEngineBookmarks::FillBookmarkArray()
{
    // Cleared so that a second fill does not add to an earlier one.
    m_pBookmarkArray.clear();
    try {
        host::forEachBookmark(host::outlineRoot(mPlan.sourceDoc), [&](const host::PDBookmark& bookmark, int depth) {
            // Bookmarks outside the levels make no output; their children
            // are still looked at.
            const int level = depth + 1;
            if (level < Options().bookmarkLowerLevel || level > Options().bookmarkUpperLevel)
                return true;
            const int page = ProcessThisBookmark(bookmark);
            if (page >= 0)
                m_pBookmarkArray.push_back({page, FileNameFromTitle(host::bookmarkTitle(bookmark))});
            return true;
        });
    } catch (const host::HostError&) {
        // An error stops the fill and skips the sort.
        return false;
    }
    // A stable sort keeps walk order among bookmarks of one page, so the cull below keeps the one
    // met first in the walk.
    std::stable_sort(m_pBookmarkArray.begin(), m_pBookmarkArray.end(),
                     [](const _bookmarkInfoNode& a, const _bookmarkInfoNode& b) { return a.page < b.page; });
    return true;
}

void CSplitEngineBookmarks::CullRedundantBookmarksInBookmarkArray()
{
    // std::unique merges only neighbours; the page sort puts equal pages next to each other, so
    // one node per page remains.
    const auto repeated = std::unique(m_pBookmarkArray.begin(), m_pBookmarkArray.end(),
                                      [](const _bookmarkInfoNode& a, const _bookmarkInfoNode& b) { return a.page == b.page; });
    m_pBookmarkArray.erase(repeated, m_pBookmarkArray.end());
}

// ---- Page spans ---------------------------------------------------------------------------

int CSplitEngineBookmarks::FirstPageNumWithThisBookmarkNode(int index) const
{
    if (index < 0 || index >= static_cast<int>(m_pBookmarkArray.size()))
        return 0;
    // The page is clamped to the last page index.
    return std::min(m_pBookmarkArray[static_cast<size_t>(index)].page, mPlan.numPages - 1);
}

int CSplitEngineBookmarks::LastPageNumWithThisBookmarkNode(int index) const
{
    if (index < 0 || index >= static_cast<int>(m_pBookmarkArray.size()))
        return 0;
    // The last node runs to the end of the document.
    if (index + 1 == static_cast<int>(m_pBookmarkArray.size()))
        return mPlan.numPages - 1;
    const int next = m_pBookmarkArray[static_cast<size_t>(index) + 1].page;
    // With nodes at pages 0, 4 and 9 of a 12-page document, the spans are 0-3, 4-8 and 9-11.
    return next > mPlan.numPages ? mPlan.numPages - 1 : next - 1;
}

int CSplitEngineBookmarks::NumberOfPagesInThisBookmarkNode(int index) const
{
    if (index < 0 || index >= static_cast<int>(m_pBookmarkArray.size()))
        return 0;
    // The node at page 4 ending at 8 gives 8 - 4 + 1 = 5 pages.
    return LastPageNumWithThisBookmarkNode(index) - m_pBookmarkArray[static_cast<size_t>(index)].page + 1;
}

// ---- The run ------------------------------------------------------------------------------

bool CSplitEngineBookmarks::CalculateNumFrags()
{
    if (!CheckForBookmarks())
        return false;
    FillBookmarkArray();
    // When the chosen upper level goes past what the walk covers and the outline is that deep, the
    // user gets the host's note.
    if (Options().bookmarkUpperLevel > host::BookmarkWalkLevels && host::outlineDeeperThanWalks(mPlan.sourceDoc))
        Note(host::outlineDeeperThanWalksNote("split at"));
    if (m_pBookmarkArray.empty()) {
        ReportFailure("None of the bookmarks point to pages in this file.  Cannot split by bookmarks.");
        return false;
    }
    // Adding a node at page 0 puts every page in some output.
    if (m_pBookmarkArray.front().page > 0)
        m_pBookmarkArray.insert(m_pBookmarkArray.begin(), {0, kUntitled});
    // Repeated pages are dropped before names are made unique, so names of dropped nodes take no
    // number.
    CullRedundantBookmarksInBookmarkArray();
    FixDuplicateTitlesInBookmarkArray(kFileNameLimit);
    // One output per node that remains.
    mNumFrags = static_cast<int>(m_pBookmarkArray.size());
    return true;
}

bool CSplitEngineBookmarks::TransposePages()
{
    for (int frag = 1; frag <= mNumFrags; ++frag) {
        const int first = FirstPageNumWithThisBookmarkNode(frag - 1);
        // Pages here are 0-based; a page's place in its output is its distance from the output's
        // first page.
        for (int page = first; page <= LastPageNumWithThisBookmarkNode(frag - 1); ++page) {
            ThisPageBecomesThisPageInFrag(page, page - first);
            ThisPageGoesIntoThisFrag(page, frag);
        }
    }
    return true;
}

bool CSplitEngineBookmarks::BuildFragPathNames()
{
    std::string stem = mTargetFileName;
    // Strips ".pdf" from the target name to get the stem.
    USMUtils::TrimDotPDFExtensionFromString(stem);
    // With no base name the stem is the folder itself, and the bookmark's
    // name follows it directly.
    if (stem != mTargetFolderName)
        stem += '_';
    return NameFragmentsFrom([&](int frag, std::string& text) {
        // Output n takes node n-1: stem "Report" and node "Intro.PDF" give "Report_Intro.PDF".
        text = stem + m_pBookmarkArray[static_cast<size_t>(frag) - 1].fileName;
        return true;
    });
}

bool CSplitEngineBookmarks::Fragmentize()
{
    for (mCurrentFrag = 1; mCurrentFrag <= mNumFrags; ++mCurrentFrag) {
        const int node = mCurrentFrag - 1;
        // Progress is set before the cancel check, so a cancel still shows the output it stopped
        // at.
        ProgMonSetCurrValue(mCurrentFrag, false);
        // A cancel leaves the loop and still returns true; only a failed save returns false.
        if (DoCancel())
            break;
        if (!CreateAndSaveFragment(NumberOfPagesInThisBookmarkNode(node) + 2, FirstPageNumWithThisBookmarkNode(node),
                                   LastPageNumWithThisBookmarkNode(node), GetPathNameForThisZBFragNum(node), nullptr))
            return false;
    }
    return true;
}
