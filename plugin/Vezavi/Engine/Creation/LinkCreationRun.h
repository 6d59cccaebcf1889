// The runs of link creation: links from the page numbers the pages show,
// and links over every occurrence of one or more keywords, over a list of
// pages with progress and cancel on the job. The Create Page Links and
// Create Keyword Links dialogs and the two link batch commands fill the
// options and call them; the batch commands ask for the one page the host's
// sequence is at, the dialogs for the pages they name.
//
// Links a run made before a cancel stay (the result says Cancelled and
// counts them); existing links are not looked at, so a second run over the
// same pages links every number or keyword again.
#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "Libraries/Corvale/Run/Job.h"
#include "Libraries/Corvale/Run/KeyTable.h"
#include "Libraries/Corvale/Run/RunResult.h"
#include "host/cabinet.h"
#include "host/pd.h"

class PageWordSource;

namespace linkcreation {

// The keys the page-number links of a batch command are made from, with the
// kind each is read as: the look of a new link and the view of its action
// (the batch command works on every page; the page keys are the dialog's).
const run::KeyTable& PageLinkKeys();
// The keys of a keyword's links: the page-link keys, the keyword, how it
// matches, its new colour and the action of its links.
const run::KeyTable& KeywordLinkKeys();

// What the counts of a result are named.
inline constexpr const char* kLinksCount = "links";
inline constexpr const char* kPagesCount = "pages";

// The pages the page keys of `settings` name, from 0 in the order visited:
// "kPILPagesDefined" (a page-set code), else "kPILPagesRange" (a range
// text). None when neither is there or the range refuses the one given.
std::optional<std::vector<int>> PagesNamedBy(const host::ASCab& settings, int pageCount);

// Every page of the document, from 0.
std::vector<int> EveryPage(const host::PDDoc& doc);

// Where the number scan of a page looks.
enum class ScanBox {
    // Every number of the page.
    WholePage,
    // The numbers that touch the page's media box (a box with an edge at 0
    // keeps none out).
    MediaBox,
};

struct PageLinkOptions {
    host::PDDoc document;
    // From 0; a page may come twice (a range naming it twice).
    std::vector<int> pages;
    ScanBox scanBox = ScanBox::WholePage;
    // The look of the new links and the view of their actions.
    std::unique_ptr<host::ASCab> settings = std::make_unique<host::ASCab>();
    // The words of the document's pages, read once for several runs over
    // one document (a batch command's pages); none: the run reads them.
    std::shared_ptr<const PageWordSource> words;
};

// Done with count "links" (and "pages" visited); NothingDone when no number
// named a page; Cancelled with the links made so far. Each page whose words
// could not be read (one that draws more than the word finder reads) is
// named in the messages, with why.
run::Result RunPageLinks(const PageLinkOptions& options, run::Job& job);

struct KeywordLinkOptions {
    host::PDDoc document;
    std::vector<int> pages;
    // One cabinet per keyword: the keyword, how it matches, the look, the
    // action and the new colour of its links. Each page's words are mapped
    // once for all of them.
    std::vector<std::unique_ptr<host::ASCab>> keywords;
    std::shared_ptr<const PageWordSource> words;
};

// Done with count "links" (one per occurrence linked); NothingDone when no
// keyword occurs; Cancelled with the links made so far. Pages whose words
// could not be read are named as RunPageLinks names them.
run::Result RunKeywordLinks(const KeywordLinkOptions& options, run::Job& job);

} // namespace linkcreation
