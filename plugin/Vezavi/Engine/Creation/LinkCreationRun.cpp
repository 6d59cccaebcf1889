#include "Vezavi/Engine/Creation/LinkCreationRun.h"

#include <string>

#include "Services/CInterval.h"
#include "Services/CPageRange.h"
#include "Vezavi/Engine/Creation/CKeywordLinks.h"
#include "Vezavi/Engine/Creation/CPageLinks.h"
#include "Vezavi/Engine/Creation/PageWordSource.h"
#include "Vezavi/Engine/Shared/LinkSettingsKeys.h"
#include "host/pd.h"

namespace linkcreation {

namespace {

// The words of the run: those handed in, or read once for this run (the
// links a run adds do not change the text, so one finder serves it all).
std::shared_ptr<const PageWordSource> WordsOf(const host::PDDoc& doc, const std::shared_ptr<const PageWordSource>& given)
{
    return given ? given : std::make_shared<const PageWordSource>(doc);
}

// The page loop both runs share: progress per page, cancel polled before
// each; `onPage` answers the links made on a page. The pages whose words
// could not be read are named in the result.
template <class OnPage>
run::Result OverPages(const std::vector<int>& pages, const PageWordSource& words, const char* doing, run::Job& job,
                      OnPage onPage)
{
    long links = 0;
    long visited = 0;
    bool cancelled = false;
    job.Begin(static_cast<long>(pages.size()));
    try {
        for (const int page : pages) {
            if (job.CancelRequested()) {
                cancelled = true;
                break;
            }
            job.SetText(std::string(doing) + std::to_string(page + 1));
            links += onPage(page);
            ++visited;
            job.Advance();
        }
    } catch (...) {
        // A page the host cannot give ends the run; the caller says where.
        job.End();
        throw;
    }
    job.End();
    run::Result result = cancelled ? run::Result::Cancel() : run::Result();
    if (!cancelled && links == 0)
        result.outcome = run::Outcome::NothingDone;
    result.SetCount(kLinksCount, links);
    result.SetCount(kPagesCount, visited);
    for (std::string& unread : words.TakeUnreadPages())
        result.messages.push_back(std::move(unread));
    return result;
}

} // namespace

std::vector<int> EveryPage(const host::PDDoc& doc)
{
    std::vector<int> pages(static_cast<size_t>(host::pageCount(doc)));
    for (size_t page = 0; page < pages.size(); ++page)
        pages[page] = static_cast<int>(page);
    return pages;
}

std::optional<std::vector<int>> PagesNamedBy(const host::ASCab& settings, int pageCount)
{
    CPageRange range(pageCount);
    bool valid = false;
    if (settings.isKnown(kPILPagesDefined))
        valid = range.SetPageRange(settings.getInteger(kPILPagesDefined, 0));
    else if (const char* text = settings.getString(kPILPagesRange))
        valid = range.SetPageRange(text);
    if (!valid)
        return std::nullopt;
    // Each interval from its first page on, up to its last: an interval
    // whose end lies before its start is visited at its start only.
    std::vector<int> pages;
    for (int i = 0; i < range.GetTotalIntervals(); ++i) {
        const CInterval* interval = range.GetInterval(i);
        if (!interval)
            continue;
        int page = interval->GetFrom() - 1;
        do {
            if (range.IsInPageRange(page))
                pages.push_back(page);
            ++page;
        } while (page <= interval->GetTo() - 1);
    }
    return pages;
}

run::Result RunPageLinks(const PageLinkOptions& options, run::Job& job)
{
    const std::shared_ptr<const PageWordSource> words = WordsOf(options.document, options.words);
    const host::ASCab& settings = *options.settings;
    return OverPages(options.pages, *words, "Creating page links on page ", job, [&](int page) -> long {
        if (options.scanBox == ScanBox::WholePage)
            return CPageLinks::CreatePageLinkOnPage(options.document, page, settings, words.get());
        host::PDPage pdPage = host::acquirePage(options.document, page);
        const host::ASFixedRect mediaBox = host::pageBox(pdPage, host::PageBox::Media);
        host::releasePage(pdPage);
        return CPageLinks::CreatePageLinkOnPage(options.document, page, settings, words.get(), &mediaBox);
    });
}

run::Result RunKeywordLinks(const KeywordLinkOptions& options, run::Job& job)
{
    const std::shared_ptr<const PageWordSource> words = WordsOf(options.document, options.words);
    std::vector<const host::ASCab*> keywords;
    for (const std::unique_ptr<host::ASCab>& keyword : options.keywords)
        keywords.push_back(keyword.get());
    return OverPages(options.pages, *words, "Creating keyword links on page ", job, [&](int page) -> long {
        return CKeywordLinks::CreateKeywordLinksOnPage(options.document, page, keywords, words.get());
    });
}

} // namespace linkcreation
