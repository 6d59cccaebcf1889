/*
 * Runs the page-number and keyword link creators for one page per call, handing them a word source
 * kept in a static between calls so consecutive pages of one document share one reading of the
 * text.
 */
#include "Vezavi/Engine/Creation/LinkCreation.h"

#include <memory>

#include "Vezavi/Engine/Creation/CKeywordLinks.h"
#include "Vezavi/Engine/Creation/CPageLinks.h"
#include "Vezavi/Engine/Creation/PageWordSource.h"

namespace {

struct BatchRun {
    std::unique_ptr<PageWordSource> words;
    long lastPage = -1;
};

const PageWordSource& WordsForRun(const host::PDDoc& doc, long page)
{
    static BatchRun run;
    // A new source is made when there is none, the document differs, the page is 0, or the page
    // does not follow the last; the returned reference lasts until a later call replaces it.
    if (!run.words || !(run.words->Doc() == doc) || page == 0 || page <= run.lastPage)
        run.words = std::make_unique<PageWordSource>(doc);
    run.lastPage = page;
    return *run.words;
}

} // namespace

namespace linkcreation {

int32_t CreatePageLinksOnPage(const host::PDDoc& doc, long page, const host::ASCab& params)
{
    const PageWordSource& words = WordsForRun(doc, page);
    host::PDPage pdPage = host::acquirePage(doc, static_cast<int>(page));
    // The page is released before the scan; only its media box goes on, through the static
    // CPageLinks::smSearchRect.
    CPageLinks::smSearchRect = host::pageBox(pdPage, host::PageBox::Media);
    host::releasePage(pdPage);
    return CPageLinks::CreatePageLinkOnPage(doc, page, params, &words);
}

long CreateKeywordLinksOnPage(const host::PDDoc& doc, long page, const host::ASCab& params)
{
    return CKeywordLinks::CreateKeywordLinksOnPage(doc, page, params, &WordsForRun(doc, page));
}

long CreateKeywordLinksOnPage(const host::PDDoc& doc, long page, const std::vector<const host::ASCab*>& keywords)
{
    return CKeywordLinks::CreateKeywordLinksOnPage(doc, page, keywords, &WordsForRun(doc, page));
}

} // namespace linkcreation
