/*
 * Builds a bookmark tree from the links on chosen pages of a source document. extractLinks reads
 * the page choice and makes a hidden document with as many blank pages as the source. It then
 * feeds each chosen page to one TocRun. TocRun::Page turns each copyable link into a bookmark:
 * CreateBookmarkTitle gives the title, removeSeparators and removeNumbersFromTitleEnd trim it, and
 * CopyLinkAction rebuilds the action. Across all pages of one run, TocRun keeps each entry's left
 * edge and vertical middle and the indentation of each open level; ChooseParent compares these to
 * nest each entry.
 */
#include "Radidezive/Engine/CBookmarkFromToc.h"

#include <cmath>
#include <cstdlib>
#include <exception>

#include "Services/CPageRange.h"
#include "Services/CInterval.h"
#include "Libraries/Pdf/Pdf/NewDocument.h"
#include "host/actions.h"
#include "host/annotations.h"
#include "host/outlines.h"
#include "host/words.h"

namespace {

// The horizontal distance (points) under which two entries are at one level.
constexpr long kIndentTolerance = 5;

// Rounds half up to whole points: 2.5 gives 3, and -2.5 gives -2.
long RoundFixed(host::ASFixed value) { return static_cast<long>(std::floor(host::fixedToDouble(value) + 0.5)); }

// The sum is taken in 64 bits, so two large fixed values do not overflow before halving.
host::ASFixed Mean(host::ASFixed a, host::ASFixed b)
{
    return static_cast<host::ASFixed>((static_cast<int64_t>(a) + b) / 2);
}

// A go-to of the source as an action of the tree's document on the page of
// the same number; other actions are copied as they are.
host::PDAction CopyLinkAction(const host::PDAction& action, const host::PDDoc& source, const host::PDDoc& tree)
{
    // A null subtype is handled like a go-to, so it also gets its destination rebuilt.
    const host::ASAtom subtype = host::actionSubtype(action);
    if (subtype == host::NullAtom || subtype == host::atomFromString("GoTo")) {
        const host::PDViewDestination resolved = host::resolveActionDestination(action, source);
        if (!resolved.isNull() && host::destinationIsValid(resolved)) {
            const host::DestinationAttributes at = host::destinationAttributes(resolved, source);
            // The tree has as many pages as the source, so a source page index maps to the tree
            // page of the same index, keeping fit, rectangle and zoom; anything that does not
            // resolve falls through to the plain copy below.
            if (at.page >= 0 && at.page < host::pageCount(tree)) {
                host::PDPage page = host::acquirePage(tree, at.page);
                const host::PDViewDestination dest =
                    host::createDestination(tree, page, at.fit, at.rect, at.zoom, at.page);
                host::releasePage(page);
                return host::newGoToAction(tree, dest, tree);
            }
        }
    }
    return host::pasteAction(tree, host::copyAction(action));
}

class TocRun {
public:
    // The parent starts at the tree's outline root; options is held by reference, so it must
    // outlive the run.
    TocRun(const TocImportOptions& options, const host::PDDoc& source, const host::PDDoc& tree, QStringList* notes)
        : mOptions(options), mSource(source), mTree(tree), mParent(host::outlineRoot(tree)), mNotes(notes)
    {
    }

    void Page(int pageIndex)
    {
        host::PDPage page = host::acquirePage(mSource, pageIndex);
        // The parent chosen on an earlier page may no longer be valid, in which case the root is
        // used.
        if (mParent.isNull() || !host::bookmarkIsValid(mParent))
            mParent = host::outlineRoot(mTree);
        const host::ASAtom link = host::atomFromString("Link");
        const int count = host::annotCount(page);
        bool wordsChecked = false;
        for (int index = 0; index < count; ++index) {
            // An exception ends the handling of that one link only, and the loop goes on with the
            // next annotation.
            try {
                const host::PDAnnot annot = host::annotAt(page, index);
                // Annotations that are not valid copyable links add nothing, not even an entry in
                // the indentation history.
                if (!host::annotIsValid(annot) || host::annotSubtype(annot) != link || !host::annotCanCopy(annot))
                    continue;
                // The word check runs at most once per page, and only on a page with at least one
                // link to copy.
                if (!wordsChecked) {
                    wordsChecked = true;
                    NoteUnreadWords(pageIndex);
                }
                const host::PDAction action = host::linkAction(annot);
                const host::ASFixedRect rect = host::annotRect(annot);
                // -1 stays recorded when no word lies under the link, since CreateBookmarkTitle
                // sets these only on a match.
                mLeft.push_back(-1);
                mMiddle.push_back(-1);
                QString title = CBookmarkFromToc::CreateBookmarkTitle(mSource, pageIndex, rect, mLeft.back(),
                                                                      mMiddle.back());
                CBookmarkFromToc::removeSeparators(title, mOptions.separator);
                if (mOptions.removeNumbers)
                    CBookmarkFromToc::removeNumbersFromTitleEnd(title);
                const host::PDAction copy = action.isNull() ? host::PDAction() : CopyLinkAction(action, mSource, mTree);
                // index counts all annotations of the page, so "first" means annotation 0 itself
                // is this link; a first link that follows other annotations is not treated as
                // first on the page.
                const host::PDBookmark bookmark = host::addNewChild(ChooseParent(index == 0 && pageIndex > 0, index == 0),
                                                                    title.toLatin1().toStdString());
                if (!copy.isNull())
                    host::setBookmarkAction(bookmark, copy);
            } catch (const std::exception&) {
            }
        }
        host::releasePage(page);
    }

private:
    // A page whose words cannot be read (one that draws more than the word
    // finder reads) gives its links' bookmarks no titles: it is named, with
    // why.
    void NoteUnreadWords(int pageIndex)
    {
        // Reading the words here only probes the page; CreateBookmarkTitle asks for them again for
        // each link.
        try {
            host::wordFinderFor(mSource)->pageWords(pageIndex);
        } catch (const host::HostError& error) {
            if (mNotes)
                mNotes->append(QString("Page %1: %2 The bookmarks of its links have no titles.")
                                   .arg(pageIndex + 1)
                                   .arg(QString::fromUtf8(error.what())));
        }
    }

    // Goes one level up, never above the root: the root answers itself, and a missing or invalid
    // parent answers the root.
    host::PDBookmark Up(const host::PDBookmark& from) const
    {
        const host::PDBookmark root = host::outlineRoot(mTree);
        if (from == root)
            return root;
        const host::PDBookmark parent = host::bookmarkParent(from);
        return parent.isNull() || !host::bookmarkIsValid(parent) ? root : parent;
    }

    // The parent moves down one level when an entry is indented further
    // than the one before, and up as many levels as it leaves when it is
    // indented less: `mIndents` holds the indentation of each level open
    // from the top level down to the current entry's.
    host::PDBookmark ChooseParent(bool firstOnLaterPage, bool firstOnPage)
    {
        const host::PDBookmark root = host::outlineRoot(mTree);
        // n is the index of the entry Page just pushed; the run's first entry starts at the top
        // level, and its indent opens the level list.
        const size_t n = mLeft.size() - 1;
        const long h = mLeft[n];
        if (n == 0) {
            mIndents.assign(1, h);
            return root;
        }
        const long v = mMiddle[n], hp = mLeft[n - 1], vp = mMiddle[n - 1];
        // down means the previous entry has a larger vertical middle (it sits higher in PDF space)
        // or this is the first link on a later page; only then can indentation change the level.
        const bool down = vp > v || firstOnLaterPage;
        // Example: previous left 72, this one 90; the gap of 18 exceeds 5, so the parent's last
        // child (the previous entry) becomes the parent, and 90 is pushed.
        if (hp < h && std::labs(h - hp) > kIndentTolerance && down) {
            const host::PDBookmark last = host::bookmarkLastChild(mParent);
            mParent = last.isNull() ? root : last;
            mIndents.push_back(h);
        } else if (hp > h && std::labs(h - hp) > kIndentTolerance && down) {
            // Up at least once, then once more for each level whose
            // indentation lies beyond this entry's.
            do {
                // Example: levels open at 72 and 90, previous 90, this one 73: one step up pops
                // 90, leaving one level, so the loop stops; mIndents never drops below one
                // element.
                mParent = Up(mParent);
                if (mIndents.size() > 1)
                    mIndents.pop_back();
            } while (mIndents.size() > 1 && mIndents.back() - h > kIndentTolerance && !(mParent == root));
        } else if (vp < v && !firstOnPage) {
            // An entry higher on the page than the one before restarts at the top level, unless
            // its annotation is the page's first.
            mParent = root;
            mIndents.assign(1, h);
        }
        return mParent;
    }

    const TocImportOptions& mOptions;
    host::PDDoc mSource;
    host::PDDoc mTree;
    host::PDBookmark mParent;
    QStringList* mNotes;
    std::vector<long> mLeft;
    std::vector<long> mMiddle;
    std::vector<long> mIndents;
};

} // namespace

// The table is built once, on the first call; the separator type defaults to 4.
const run::KeyTable& TocImportKeys()
{
    using run::Key;
    static const run::KeyTable table{
        Key::Boolean(kTocPredefinedRange, false), Key::Integer(kTocRangeCombo, 0), Key::String(kTocUserRange),
        Key::Integer(kTocSeparatorType, 4),       Key::String(kTocUserSeparator),  Key::Boolean(kTocRemoveNumbers, false),
    };
    return table;
}

TocImportOptions TocImportOptions::FromCabinet(const host::ASCab& cabinet)
{
    const run::KeyTable& keys = TocImportKeys();
    TocImportOptions options;
    options.predefinedRange = keys.Boolean(cabinet, kTocPredefinedRange);
    options.rangeCombo = keys.Integer(cabinet, kTocRangeCombo);
    options.userRange = QString::fromStdString(keys.String(cabinet, kTocUserRange));
    // Codes 0 to 2 pick a fixed character and 3 the user's string read as Latin-1; any other code,
    // the default 4 among them, leaves the separator empty, so removeSeparators changes nothing.
    switch (keys.Integer(cabinet, kTocSeparatorType)) {
    case 0: options.separator = "."; break;
    case 1: options.separator = "-"; break;
    case 2: options.separator = "_"; break;
    case 3: options.separator = QString::fromLatin1(keys.String(cabinet, kTocUserSeparator).c_str()); break;
    default: break;
    }
    options.removeNumbers = keys.Boolean(cabinet, kTocRemoveNumbers);
    return options;
}

namespace {

// The page choice of the options over a document of `pages` pages; false
// when the reader refuses it.
bool SetRange(CPageRange& range, const TocImportOptions& options)
{
    // A predefined choice goes by its combo index; otherwise the user's text is read as a
    // page-range string.
    return options.predefinedRange ? range.SetPageRange(options.rangeCombo)
                                   : range.SetPageRange(options.userRange.toUtf8().constData());
}

} // namespace

QString CBookmarkFromToc::RangeRefusal(const TocImportOptions& options, int pageCount)
{
    CPageRange range(pageCount);
    // When the choice is refused, the reader's own message is passed on.
    return SetRange(range, options) ? QString() : QString::fromUtf8(range.GetError());
}

host::PDDoc CBookmarkFromToc::extractLinks(const TocImportOptions& options, const host::PDDoc& source,
                                           QStringList* notes)
{
    if (source.isNull())
        return {};
    const int pages = host::pageCount(source);
    // A choice the reader refuses names no pages: the intervals read before
    // its bad item are not a choice the user made.
    CPageRange range(pages);
    if (!SetRange(range, options))
        return {};
    host::PDDoc tree;
    {
        // The tree takes the first source page's media box; one blank page per source page is then
        // appended so page numbers match.
        host::PDPage first = host::acquirePage(source, 0);
        const host::ASFixedRect media = host::pageBox(first, host::PageBox::Media);
        host::releasePage(first);
        tree = CreateNewPDF(&media);
    }
    const host::ASFixedRect blank{0, host::fixedFromInt(264), host::fixedFromInt(306), 0};
    for (int i = 0; i < pages; ++i)
        host::createPage(tree, host::AfterLastPage, blank);

    // Intervals are 1-based, and pages outside 1 to pages are skipped; every interval feeds the
    // same run in order, so nesting carries over between pages and intervals.
    TocRun run(options, source, tree, notes);
    for (int i = 0; i < range.GetTotalIntervals(); ++i) {
        const CInterval* interval = range.GetInterval(i);
        if (!interval)
            continue;
        for (int page = interval->GetFrom(); page <= interval->GetTo(); ++page)
            if (page >= 1 && page <= pages)
                run.Page(page - 1);
    }
    // The caller owns the returned document.
    return tree;
}

QString CBookmarkFromToc::CreateBookmarkTitle(const host::PDDoc& doc, int pageIndex, const host::ASFixedRect& rect,
                                              long& wordLeft, long& wordMiddle)
{
    QString title;
    try {
        const std::shared_ptr<const host::WordFinder> finder = host::wordFinderFor(doc);
        const host::PageWords words = finder->pageWords(pageIndex);
        // The link rectangle is normalized so corner order does not matter; each word's edges are
        // means of its quad's corners, rounded to points.
        const long rl = RoundFixed(std::min(rect.left, rect.right)), rr = RoundFixed(std::max(rect.left, rect.right));
        const long rt = RoundFixed(std::max(rect.top, rect.bottom)), rb = RoundFixed(std::min(rect.top, rect.bottom));
        long keptRight = 0, keptTop = 0;
        bool first = true;
        for (const host::Word& word : words) {
            if (word.text().empty())
                continue;
            const host::Quad& q = word.quad();
            const long wl = RoundFixed(Mean(q.topLeft.h, q.bottomLeft.h));
            const long wt = RoundFixed(Mean(q.topLeft.v, q.topRight.v));
            const long wr = RoundFixed(Mean(q.topRight.h, q.bottomRight.h));
            const long wb = RoundFixed(Mean(q.bottomLeft.v, q.bottomRight.v));
            // A word counts horizontally when its left edge lies within the link's width, or when
            // it starts left of the link and reaches past the link's left edge.
            const bool horizontal = (rl <= wl && wl <= rr) || (wl <= rl && wl <= rr && wr > rl);
            // Vertically any overlap counts: the word inside the link, the link inside the word,
            // or either crossing the other's top or bottom.
            const bool vertical = (rt >= wt && rb <= wb) || (rt <= wt && rb >= wb) || (rt <= wt && rb <= wb && rt > wb)
                                  || (rt >= wt && rb >= wb && rb < wt);
            if (!horizontal || !vertical)
                continue;
            // The first matching word sets the entry's left edge and its vertical middle, the mean
            // of its left corners' heights.
            if (first) {
                wordLeft = wl;
                wordMiddle = RoundFixed(Mean(q.topLeft.v, q.bottomLeft.v));
                first = false;
            }
            // A space separates words unless the next word starts exactly where the last ended, on
            // the same top; keptRight 0 marks that no word is kept yet.
            if (keptRight != 0 && (keptRight != wl || keptTop != wt))
                title += ' ';
            // Titles are 8-bit text; each byte one character.
            title += QString::fromLatin1(word.text().c_str(), static_cast<int>(word.text().size()));
            keptRight = wr;
            keptTop = wt;
        }
    } catch (const std::exception&) {
    }
    // An exception answers the words gathered so far, which may be none.
    return title;
}

void CBookmarkFromToc::removeSeparators(QString& title, const QString& separators)
{
    // lastDeleted remembers the separator of the last doubled run removed; after such a run, any
    // further single occurrence of that separator is removed too.
    QChar lastDeleted;
    for (const QChar separator : separators) {
        int position = 0;
        // Example with ".": in "1.2 Intro....5" the dot of 1.2 stays, since it comes before any
        // doubled run, and two pairs are removed, giving "1.2 Intro5". A separator in the last
        // position is never looked at.
        while (position < title.size() - 1) {
            if (title[position] == separator && title[position + 1] == separator) {
                lastDeleted = separator;
                title.remove(position, 2);
            } else if (title[position] == separator && lastDeleted == separator) {
                title.remove(position, 1);
            } else {
                ++position;
            }
        }
    }
}

void CBookmarkFromToc::removeNumbersFromTitleEnd(QString& title)
{
    // Only trailing ASCII digits go: "Intro 12" becomes "Intro ", keeping its space.
    while (!title.isEmpty() && title.back() >= '0' && title.back() <= '9')
        title.chop(1);
}
