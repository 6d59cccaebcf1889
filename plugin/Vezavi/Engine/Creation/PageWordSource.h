// The words of a document's pages for one run of link creation.
//
// The finder is taken once when the run starts: the links a run adds change
// the document but not its text, so reading every page from the same
// finder keeps a run over thousands of pages linear (asking the host anew
// after each added link would write the whole document out again).
#pragma once

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "host/pd.h"
#include "host/words.h"

class PageWordSource {
public:
    explicit PageWordSource(const host::PDDoc& doc);

    const host::PDDoc& Doc() const { return mDoc; }
    int PageCount() const;
    // Raises a host error for a page outside the document, and for a page
    // whose words cannot be read (one that draws more than the word finder
    // reads, say): what that error says is kept for the run to tell, once
    // a page.
    host::PageWords Words(int pageIndex) const;
    // What was kept of the pages whose words could not be read since the
    // last call, a message a page, each naming its page and why.
    std::vector<std::string> TakeUnreadPages() const;

private:
    host::PDDoc mDoc;
    std::shared_ptr<const host::WordFinder> mFinder;
    mutable std::set<int> mUnreadPages;
    mutable std::vector<std::string> mUntold;
};
