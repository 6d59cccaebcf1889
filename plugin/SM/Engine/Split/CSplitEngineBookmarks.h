// Split at bookmarks: a new output begins at every page that a bookmark of
// the chosen levels ("BookmarkLowerLevel" to "BookmarkUpperLevel", the top
// level being 1) leads to with a go-to, and is named after that bookmark's
// title. Pages before the first such page make an output of their own,
// "untitled".
//
// Names are made from at most 27 code points of the title, cut between
// whole characters (a letter keeps its accent, a conjunct its consonants,
// an emoji sequence its parts), with the
// characters a file name cannot hold (and '.', ':', '\', '/') replaced by
// '_', then ".PDF"; names that repeat, without regard to letter case, get
// 2, 3, ... before the extension, keeping the whole within 31 characters.
#pragma once

#include <string>
#include <vector>

#include "SM/Engine/Split/CSplitEngine.h"
#include "host/outlines.h"

class CSplitEngineBookmarks : public CSplitEngine {
public:
    // One output: its first page and the name part taken from the title.
    struct _bookmarkInfoNode {
        int page = 0;
        std::string fileName;
        bool operator==(const _bookmarkInfoNode&) const = default;
    };
    static constexpr int kTitleLimit = 27;
    static constexpr int kFileNameLimit = 31;
    // How many passes the duplicate names get before the split gives up
    // making them unique itself.
    static constexpr int kDuplicatePasses = 200;

    CSplitEngineBookmarks();
    ~CSplitEngineBookmarks() override;

    bool CalculateNumFrags() override;
    bool BuildFragPathNames() override;
    bool TransposePages() override;
    bool Fragmentize() override;

    // Whether the source has any bookmark; tells the user when it has none.
    bool CheckForBookmarks();
    // Walks the outline and files a node for every bookmark that takes
    // part, sorted by page (bookmarks of one page in walk order).
    bool FillBookmarkArray();
    // Keeps, of the nodes of one page, the first.
    void CullRedundantBookmarksInBookmarkArray();
    // Runs OnePassFixDups until no name changes, at most kDuplicatePasses
    // times.
    void FixDuplicateTitlesInBookmarkArray(int limit);
    bool OnePassFixDups(int limit);

    // The page span of node `index` (0-based pages); 0 without nodes.
    int FirstPageNumWithThisBookmarkNode(int index) const;
    int LastPageNumWithThisBookmarkNode(int index) const;
    int NumberOfPagesInThisBookmarkNode(int index) const;

    const std::vector<_bookmarkInfoNode>& BookmarkArray() const { return m_pBookmarkArray; }
    void SetBookmarkArray(std::vector<_bookmarkInfoNode> nodes) { m_pBookmarkArray = std::move(nodes); }

    // The name part of a title (UTF-8): see the header comment.
    static std::string FileNameFromTitle(const std::string& title);
    // Puts `number` before the name's ".pdf" extension (any letter case,
    // kept as written), cutting the name so that it stays within `limit`
    // characters.
    static void PutThisNumberAtEndOfFileName(std::string& name, long number, int limit);

private:
    // The source page the bookmark's go-to leads to; -1 when it takes no
    // part.
    int ProcessThisBookmark(const host::PDBookmark& bookmark) const;

    std::vector<_bookmarkInfoNode> m_pBookmarkArray;
};
