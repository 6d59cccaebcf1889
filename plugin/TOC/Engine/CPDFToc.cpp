/*
 * Writes a contents tree as new PDF pages. WriteContentsPages first prepares: it picks the
 * document, the page size, the fonts, the margins and the first inserted page. It then walks the
 * tree depth-first, adding each entry's wrapped lines, page number and leader to a content buffer
 * (mContent). The buffer is put on the current page whenever that page fills, and each entry gets
 * a link. Numbers that point past the inserted pages wait in mPendingNumbers until ApplyArrayStamp
 * knows how many pages went in. A failure or a stop removes the inserted pages; a stop also
 * restores the document's mark.
 */
#include "TOC/Engine/CPDFToc.h"

#include <QGuiApplication>
#include <QScreen>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>

#include "Libraries/Pdf/Pdf/CPDFAction.h"
#include "Libraries/Pdf/Pdf/CPDFDoc.h"
#include "TOC/Engine/CTocData.h"
#include "TOC/Engine/TocKeys.h"
#include "TOC/Engine/UTocUtils.h"
#include "host/core.h"
#include "host/files.h"
#include "host/pd.h"
#include "host/text_breaks.h"
#include "host/view_documents.h"

namespace {

struct PageSize {
    double width, height; // inches
};

// "kBuildSize" 1 to 7 (5, the screen, is measured); 0 and others are
// decided by the caller.
constexpr PageSize kPageSizes[] = {
    {0, 0}, {8.5, 11}, {7.5, 10}, {11, 17}, {11, 17}, {0, 0}, {11.7, 16.5}, {8.3, 11.7},
};
constexpr PageSize kA4 = {8.3, 11.7};

// 72 points to the inch: 8.5 by 11 inches gives 612 by 792.
host::ASFixedRect InchRect(const PageSize& size)
{
    host::ASFixedRect rect{};
    rect.left = 0;
    rect.bottom = 0;
    rect.right = host::fixedFromDouble(size.width * 72.0);
    rect.top = host::fixedFromDouble(size.height * 72.0);
    return rect;
}

} // namespace

// Tabs become spaces and other control characters are dropped; CR and LF stay so WrapLines can
// break lines at them.
std::string CPDFToc::DrawnText(const QString& text)
{
    QString drawn;
    drawn.reserve(text.size());
    for (const QChar ch : text) {
        if (ch == u'\t')
            drawn += u' ';
        else if (ch.unicode() >= 0x20 || ch == u'\r' || ch == u'\n')
            drawn += ch;
    }
    return drawn.toStdString();
}

// The formats are copied so that SetUpFormats can set each level's leader in its own copy.
CPDFToc::CPDFToc(const host::ASCab* cabinet, QStandardItem* root, run::Job& job)
    : mOptions(TocOptions::FromCabinet(cabinet)), mJob(job), mpRoot(root)
{
    for (int i = 0; i < kLevels; ++i)
        mFormats[i] = mOptions.formats[i];
    SetUndo(false);
}

CPDFToc::~CPDFToc()
{
    host::releaseInDestructor([this] { DestroyPreparedStamp(); });
}

// Empty text or a level without a font gives a zero box, so its width is 0.
host::ASFixedRect CPDFToc::TextBox(const std::string& text, int level, host::TextDirection direction) const
{
    host::ASFixedRect box{};
    if (!text.empty() && mFonts[level])
        mFonts[level]->GetPDETextBBox(text.c_str(), &box, mFormats[level].mSize, direction);
    return box;
}

double CPDFToc::TextWidth(const std::string& text, int level, host::TextDirection direction) const
{
    const host::ASFixedRect box = TextBox(text, level, direction);
    return host::fixedToDouble(box.right) - host::fixedToDouble(box.left);
}

// Only links to a page, here or in another file, with a page index of 0 or more show a number.
bool CPDFToc::HasPageNumber(const CTocData& data) const
{
    return data.mPageNum >= 0
           && (data.mActionKind == CTocData::kPageHere || data.mActionKind == CTocData::kPageElsewhere);
}

bool CPDFToc::WriteContentsPages()
{
    mErrorText.Empty();
    // An empty tree fails before any page is touched.
    if (!mpRoot || mpRoot->rowCount() == 0) {
        mErrorText = kNoEntries;
        return false;
    }
    mJob.Begin(mpRoot->rowCount(), "Writing the contents pages");
    bool result = false;
    bool prepared = false;
    try {
        mPendingNumbers.clear();
        mMissing.Clear();
        prepared = PrepareStamp();
        if (prepared) {
            result = WriteEntriesRecursively(mpRoot, 0);
            // The last steps hear a stop too: the last page's content, the
            // page numbers that wait for the count of pages, the save.
            if (!StopAsked()) {
                AddContentToPage();
                ApplyArrayStamp();
            }
            // Only a newly created document has a save path; a stop heard before or during saving
            // is reported as a stop, not as a save problem.
            if (result && !mNewFilePath.IsEmpty() && !StopAsked() && !mPDFDoc->SaveDoc(mNewFilePath)
                && !StopAsked()) {
                result = false;
                mErrorText = kSaveProblem;
            }
            // A stop overrides success, so the pages written so far are removed.
            if (mCancelled) {
                result = false;
                mErrorText = kCancelled;
            }
        }
    } catch (const std::exception&) {
        result = false;
    }
    if (!result) {
        if (mErrorText.IsEmpty())
            mErrorText = kWriteProblem;
        // Pages are removed only when PrepareStamp ran, because only then was the first page
        // inserted.
        if (prepared)
            RemoveInsertedPages();
        if (mCancelled && mMark)
            mMark->Restore();
    }
    DestroyPreparedStamp();
    mJob.End();
    return result;
}

void CPDFToc::RemoveInsertedPages()
{
    try {
        // Deletes from the first inserted page to the current one; errors are swallowed and the
        // cursor goes back to the insertion point.
        if (mPDFDoc && mCurrentPage > mFirstInsertAfter)
            host::deletePages(*mPDFDoc, mFirstInsertAfter + 1, mCurrentPage);
    } catch (const std::exception&) {
    }
    mCurrentPage = mFirstInsertAfter;
}

bool CPDFToc::PrepareStamp()
{
    if (!ChooseDocument())
        return false;
    char* path = mPDFDoc->GetFilePath();
    // A document with no file path yet takes the path it will be saved under.
    mOutputPath = path ? path : static_cast<const char*>(mNewFilePath);
    host::hostFree(path);

    // Order matters: the page rectangle must exist before the margins are clamped and fonts
    // measured, and the room check before the first page is inserted.
    SetUpPage();
    SetUpFormats();
    if (!LeavesRoom())
        return false;
    if (!InsertEmptyPage()) {
        mErrorText = kWriteProblem;
        return false;
    }
    // The buffer always starts with a space, both here and after each flush.
    mContent = " ";
    return true;
}

// The document the pages go into: the one given, the front document, or
// the file the options name (a new document when it is not there yet).
bool CPDFToc::ChooseDocument()
{
    if (!mPDFDoc) {
        if (mOptions.currentFile) {
            // Writing into the front document needs the command enabled; the error says whether no
            // document is open or it is not allowed.
            if (!UTocUtils::CheckEnabled()) {
                mErrorText = host::activeDoc() ? kNotAllowed : kNoDocument;
                return false;
            }
            SetPDFDoc(new CPDFDoc(host::activeDoc()));
        } else {
            auto* doc = new CPDFDoc;
            SetPDFDoc(doc);
            const char* path = mOptions.newFile;
            // An empty path never opens, so it yields a new document with no save path.
            bool ready = *path && doc->OpenDoc(path, 0);
            if (!ready) {
                // A file that is there but does not open is never replaced.
                std::error_code error;
                if (*path && std::filesystem::exists(path, error)) {
                    mErrorText = kNoDocument;
                    return false;
                }
                // The new document is saved under the path once its pages
                // are written (WriteContentsPages).
                ready = doc->CreateNewDoc() && doc->DeleteAllPages();
                if (ready && *path)
                    mNewFilePath = path;
            }
            if (!ready) {
                mErrorText = kNoDocument;
                return false;
            }
        }
    }
    if (static_cast<host::PDDoc>(*mPDFDoc).isNull()) {
        mErrorText = kNoDocument;
        return false;
    }
    // The document's state is marked before any change, so a stop can restore it.
    mMark.emplace(static_cast<host::PDDoc>(*mPDFDoc));
    return true;
}

// The page size and where the first page goes.
void CPDFToc::SetUpPage()
{
    mPageRect = InchRect(kA4);
    const int size = mOptions.size;
    const int pageCount = mPDFDoc->GetPageCount();
    // Size 0 takes the first page's media box, from mSizeDoc when it is set and from the target
    // otherwise; a document without pages keeps A4.
    if (size == 0) {
        const host::PDDoc sizeDoc = mSizeDoc.isNull() ? static_cast<host::PDDoc>(*mPDFDoc) : mSizeDoc;
        if (host::pageCount(sizeDoc) > 0) {
            host::PDPage first = host::acquirePage(sizeDoc, 0);
            // The contents page takes the size; its origin is put at 0, 0,
            // where every position on it is measured from.
            const host::ASFixedRect media = host::pageBox(first, host::PageBox::Media);
            host::releasePage(first);
            mPageRect = host::ASFixedRect{};
            mPageRect.right = media.right - media.left;
            mPageRect.top = media.top - media.bottom;
        }
    } else if (size == 5) {
        // The screen is asked for only in a GUI application, and its pixels count as points: a
        // 1920-pixel width gives a 1920-point page.
        const QScreen* screen = qobject_cast<QGuiApplication*>(QCoreApplication::instance())
                                    ? QGuiApplication::primaryScreen()
                                    : nullptr;
        if (screen && screen->geometry().width() > 0 && screen->geometry().height() > 0)
            mPageRect = InchRect({screen->geometry().width() / 72.0, screen->geometry().height() / 72.0});
    } else if (size > 0 && size < static_cast<int>(std::size(kPageSizes))) {
        mPageRect = InchRect(kPageSizes[size]);
    }
    // Landscape swaps width and height only when the page is taller than it is wide.
    if (!mOptions.portrait && mPageRect.right < mPageRect.top)
        std::swap(mPageRect.right, mPageRect.top);

    switch (mOptions.placement) {
    case toc::kPlaceLast:
        mFirstInsertAfter = pageCount - 1;
        break;
    case toc::kPlaceAfter:
        // afterPage is 1-based and clamped into the document: after page 3 of a 10-page document
        // gives 2, so the first contents page takes index 3.
        mFirstInsertAfter = std::max(-1, std::min(mOptions.afterPage - 1, pageCount - 1));
        break;
    default:
        mFirstInsertAfter = -1;
        break;
    }
    // mCurrentPage holds the index of the last inserted page; it starts at the insertion point
    // because InsertEmptyPage inserts after it and then increments it.
    mCurrentPage = mFirstInsertAfter;

}

// Line spacing, fonts and leaders; the margins, kept within half the
// page; the width of the widest page number.
void CPDFToc::SetUpFormats()
{
    const int spacing = mOptions.lineSpacing;
    // Option 1 gives 1.5, option 2 gives 2.0, and any other gives 1.1 times the line height.
    mLineSpacing = spacing == 1 ? 1.5 : spacing == 2 ? 2.0 : 1.1;

    auto margin = [](double points) { return std::max<int32_t>(0, static_cast<int32_t>(points)); };
    mLeftMargin = margin(mOptions.left);
    mTopMargin = margin(mOptions.top);
    mRightMargin = margin(mOptions.right);
    mBottomMargin = margin(mOptions.bottom);

    const int separator = mOptions.separator;
    // Separators 0 to 2 pick the leader character; any other means no leader and a leader width of
    // 0.
    const char* leader = separator == 0 ? "." : separator == 1 ? "-" : separator == 2 ? "_" : "";
    for (int i = 0; i < kLevels; ++i) {
        CTextFormatEntry& format = mFormats[i];
        mFonts[i] = std::make_unique<CPDFFont>();
        mFonts[i]->SetPDFDoc(mPDFDoc);
        const char* standard =
            UTocUtils::StandardFontName(QLatin1String(static_cast<const char*>(format.mFontName)));
        // A standard font name is used without embedding; any other name goes through the embedded
        // path with the format's embed flag.
        if (standard)
            mFonts[i]->SetFontStandard(standard, false);
        else
            mFonts[i]->SetFontNameEmbedded(format.mFontName, format.mEmbed);
        // Colour components are stored on the 0 to 65535 scale and set as 0 to 1.
        mFonts[i]->SetFillFontColor(format.mRed / 65535.0, format.mGreen / 65535.0, format.mBlue / 65535.0);
        format.mLeader = leader;
        format.mLeaderWidth = *leader ? TextWidth(leader, i) : 0.0;
    }


    mPageWidth = host::fixedToDouble(mPageRect.right) - host::fixedToDouble(mPageRect.left);
    mPageHeight = host::fixedToDouble(mPageRect.top) - host::fixedToDouble(mPageRect.bottom);
    const double half = mPageWidth / 2;
    const double halfHeight = mPageHeight / 2;
    // Each margin is cut to half the page's width or height, after negatives were raised to 0.
    mLeftMargin = std::min<int32_t>(mLeftMargin, static_cast<int32_t>(half));
    mRightMargin = std::min<int32_t>(mRightMargin, static_cast<int32_t>(half));
    mTopMargin = std::min<int32_t>(mTopMargin, static_cast<int32_t>(halfHeight));
    mBottomMargin = std::min<int32_t>(mBottomMargin, static_cast<int32_t>(halfHeight));

    mMaxPageNumWidth = 0;
    // Needs the fonts and mFirstInsertAfter set above, since it measures numbers with each level's
    // font.
    CalculatePageNumWidthRecursively(mpRoot, 0);
}

// Whether every level has room for a character, its leader and the widest
// number across the page, and for one line down it.
bool CPDFToc::LeavesRoom()
{
    for (int i = 0; i < kLevels; ++i) {
        // Example: a 595-point page, 72-point margins, a 20-point indent, a 12-point widest number
        // and a 3-point leader leave 416 points.
        const double room = mPageWidth - mLeftMargin - mRightMargin - (i > 0 ? mFormats[i].mIndent : 0)
                            - mMaxPageNumWidth - mFormats[i].mLeaderWidth;
        const host::ASFixedRect box = TextBox("W", i);
        const double lineHeight = host::fixedToDouble(box.top) - host::fixedToDouble(box.bottom);
        const bool used = i == 0 || i < 5; // deeper levels write in format 5
        if (used && (room < TextWidth("W", i) || mPageHeight - mTopMargin - mBottomMargin < mLineSpacing * lineHeight)) {
            mErrorText = kNoRoom;
            return false;
        }
    }

    return true;
}

bool CPDFToc::InsertEmptyPage()
{
    if (!mPDFDoc)
        return false;
    try {
        // The crop box is set to the same rectangle as the media box.
        host::PDPage page = host::createPage(*mPDFDoc, mCurrentPage, mPageRect);
        host::setPageBox(page, host::PageBox::Crop, mPageRect);
        host::releasePage(page);
        ++mCurrentPage;
        mPageWidth = host::fixedToDouble(mPageRect.right) - host::fixedToDouble(mPageRect.left);
        mPageHeight = host::fixedToDouble(mPageRect.top) - host::fixedToDouble(mPageRect.bottom);
        // Each level's font is added to the new page's resources; a failure here fails the whole
        // insert.
        for (int i = 0; i < kLevels; ++i)
            if (!mFonts[i] || !mFonts[i]->InsertFont(mCurrentPage))
                return false;
        // The cursor starts at the top margin; AtPageTop tests this same value.
        mCurY = host::fixedToDouble(mPageRect.top) - mTopMargin;
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

bool CPDFToc::AddContentToPage()
{
    host::PDPage page = host::acquirePage(*mPDFDoc, mCurrentPage);
    // The buffered operators go after any content the page already has.
    AddContent(host::cosDocOf(*mPDFDoc), page.dict(), mContent.c_str(), kOrderAfter);
    host::notifyPageContentsChanged(page);
    host::releasePage(page);
    mContent = " ";
    return true;
}

void CPDFToc::DestroyPreparedStamp()
{
    for (auto& font : mFonts)
        font.reset();
}

void CPDFToc::CalculatePageNumWidthRecursively(QStandardItem* item, int level)
{
    if (const CTocData* data = UTocUtils::GetData(item); data && data->mPageNum >= 0) {
        // The number shown; a target behind the contents pages moves back by
        // their count, so it gets room for one digit more.
        long shown = static_cast<long>(data->mPageNum) + 1;
        if (data->mActionKind == CTocData::kPageHere && data->mPageNum > mFirstInsertAfter)
            shown *= 10;
        const double width = TextWidth(std::to_string(shown), level);
        mMaxPageNumWidth = std::max(mMaxPageNumWidth, width);
    }
    for (int row = 0; row < item->rowCount(); ++row)
        CalculatePageNumWidthRecursively(item->child(row), level <= 4 ? level + 1 : level);
}

bool CPDFToc::StopAsked()
{
    // Once heard, a stop stays set for the rest of the write.
    if (!mCancelled && mJob.CancelRequested())
        mCancelled = true;
    return mCancelled;
}

bool CPDFToc::WriteEntriesRecursively(QStandardItem* item, int level)
{
    bool result = false;
    try {
        // Answers only this item's result; its children are still written after it fails, unless a
        // stop was heard.
        result = InsertTocObject(item, level);
    } catch (const std::exception&) {
        result = false;
    }
    mJob.Advance(1);
    StopAsked();
    for (int row = 0; row < item->rowCount() && !mCancelled; ++row)
        WriteEntriesRecursively(item->child(row), level < 5 ? level + 1 : 5);
    return result;
}

bool CPDFToc::InsertTocObject(QStandardItem* item, int level)
{
    const CTocData empty;
    const CTocData* stored = UTocUtils::GetData(item);
    const CTocData& data = stored ? *stored : empty;
    const CTextFormatEntry& format = mFormats[level];
    const bool numbered = HasPageNumber(data);
    // An entry without a number still measures "1", so its line height and descent come from the
    // same font.
    const std::string numberText = std::to_string(numbered ? static_cast<long>(data.mPageNum) + 1 : 1L);
    const host::ASFixedRect numberBox = TextBox(numberText, level);
    const double numberWidth = host::fixedToDouble(numberBox.right) - host::fixedToDouble(numberBox.left);
    const double descent = host::fixedToDouble(numberBox.bottom);
    const double indent = level > 0 ? format.mIndent : 0;

    // Level 0 draws the format's title text, not the root item's text.
    const std::string text = level == 0 ? DrawnText(QString::fromUtf8(static_cast<const char*>(format.mText)))
                                        : DrawnText(item->text());
    mEntryPlace = "Entry " + run::MissingCharacters::Quoted(text);
    // A long entry's every step hears a stop: its wrapping, its height,
    // each line drawn.
    const std::vector<EntryLine> lines = WrapLines(text, level);
    if (StopAsked())
        return false;
    // The chosen font's height, or a taller fallback font's where one draws
    // the entry.
    const double lineHeight = EntryLineHeight(
        lines, level, std::trunc(host::fixedToDouble(numberBox.top) - host::fixedToDouble(numberBox.bottom)));
    if (StopAsked())
        return false;

    mLinkRect.left = host::fixedFromDouble(mLeftMargin + indent);
    mLinkRect.right = host::fixedFromDouble(mPageWidth - mRightMargin);
    // The link starts at the baseline plus the number's descent, which lies below the baseline.
    mLinkRect.top = mLinkRect.bottom = host::fixedFromDouble(mCurY + descent);

    // An entry that does not fit in the room left on a page that already
    // holds entries moves whole to the next page; only an entry longer than
    // a whole page is carried over part by part.
    if (!AtPageTop() && !FitsOnPage(lines.size(), lineHeight)) {
        if (!AddContentToPage() || !InsertEmptyPage())
            return false;
        mLinkRect.top = mLinkRect.bottom = host::fixedFromDouble(mCurY + descent);
    }
    size_t next = 0;
    double lastWidth = DrawLines(lines, next, level, lineHeight);
    while (next < lines.size() && !mCancelled) {
        if (AtPageTop())
            return false; // nothing fits even on an empty page
        if (!AddContentToPage() || !InsertEmptyPage())
            return false;
        mLinkRect.top = mLinkRect.bottom = host::fixedFromDouble(mCurY + descent);
        lastWidth = DrawLines(lines, next, level, lineHeight);
    }
    if (mCancelled)
        return false;

    // A number and leader follow only entries below the title whose last line has width; a stop
    // cut before the last line gives no number.
    if (level > 0 && numbered && lastWidth > 0) {
        const double xRight = mPageWidth - mRightMargin;
        const double y = mCurY;
        // A target in the receiving document behind the inserted pages waits until their count is
        // known.
        if (data.mActionKind == CTocData::kPageHere && data.mPageNum > mFirstInsertAfter)
            mPendingNumbers.push_back({mCurrentPage, y, xRight, data.mPageNum, level});
        else
            InsertContentLine(numberText, level, xRight - numberWidth, y);
        if (format.mLeaderWidth > 0) {
            const double start = mLeftMargin + indent + lastWidth + format.mLeaderWidth;
            const double end = mPageWidth - mRightMargin - mMaxPageNumWidth;
            // Example: start at 300, end at 500, a 4-point leader gives 50 copies, drawn
            // right-aligned to end.
            const double count = (end - start) / format.mLeaderWidth;
            if (count > 0) {
                std::string leader;
                const long n = static_cast<long>(std::ceil(count));
                for (long i = 0; i < n; ++i)
                    leader += static_cast<const char*>(format.mLeader);
                InsertContentLine(leader, level, end - TextWidth(leader, level), y);
            }
        }
    }
    // The link's bottom is the last drawn line's baseline plus the descent, so the link spans
    // every line of the entry.
    mLinkRect.bottom = host::fixedFromDouble(mCurY + descent);
    return InsertTocObjectAction(data);
}

namespace {

// Thrown through the line breaker when a stop is heard while it measures.
struct WrappingStopped {};

} // namespace

std::vector<CPDFToc::EntryLine> CPDFToc::WrapLines(const std::string& text, int level)
{
    const CTextFormatEntry& format = mFormats[level];
    const double indent = level > 0 ? format.mIndent : 0;
    // The room matches LeavesRoom, so every level there has room for at least one character.
    const double room = mPageWidth - mLeftMargin - indent - mRightMargin - mMaxPageNumWidth - format.mLeaderWidth;

    // Lines at the forced line ends (CR LF, the line and paragraph
    // separators), then each wrapped where its script lets a line break,
    // or by whole characters for a word wider than the room; every line set
    // in its paragraph's direction.
    std::vector<EntryLine> lines;
    const host::ParagraphDirections directions(text);
    const std::vector<std::string_view> forced = host::forcedLines(text);
    for (size_t h = 0; h < forced.size(); ++h) {
        std::string_view rest = forced[h];
        // Trailing spaces are trimmed from every forced line except the last.
        if (h + 1 < forced.size())
            while (!rest.empty() && rest.back() == ' ')
                rest.remove_suffix(1);
        const host::TextDirection direction = directions.of(rest);
        // A long paragraph is measured many times over, a stop heard before
        // each measuring; the line breaker gives way to it.
        const auto width = [&](std::string_view piece) {
            if (StopAsked())
                throw WrappingStopped{};
            return TextWidth(std::string(piece), level, direction);
        };
        try {
            for (const std::string_view line : host::wrapParagraph(rest, host::LineRoom::upTo(room), width))
                lines.push_back({std::string(line), direction});
        } catch (const WrappingStopped&) {
            // A stop gives no lines, and the caller checks StopAsked straight after.
            return {};
        }
    }
    return lines;
}

double CPDFToc::EntryLineHeight(const std::vector<EntryLine>& lines, int level, double chosenHeight)
{
    // No text drawer, or no font for the level, keeps the chosen font's height.
    const host::TextDrawer drawer = mFonts[level] ? mFonts[level]->GetTextDrawer() : host::TextDrawer();
    if (drawer.isNull())
        return chosenHeight;
    double height = chosenHeight;
    for (const EntryLine& line : lines) {
        if (StopAsked())
            break;
        for (const host::TextPiece& piece : drawer.shape(line.text, line.direction).pieces)
            if (!piece.font.isNull())
                height = std::max(height, FallbackHeight(piece.font) * mFormats[level].mSize);
    }
    return height;
}

double CPDFToc::FallbackHeight(const host::CosObj& font)
{
    // Only indirect fonts are cached by object number; direct ones (number 0) are measured each
    // time.
    const int number = host::cosIsIndirect(font) ? host::cosObjectNumber(font) : 0;
    if (const auto known = mFallbackHeights.find(number); number && known != mFallbackHeights.end())
        return known->second;
    // Ascent to descent of the font's descriptor, in ems.
    double height = 0;
    try {
        host::CosObj descriptor = host::cosDictGet(font, "FontDescriptor");
        const host::CosObj descendants = host::cosDictGet(font, "DescendantFonts");
        if (descriptor.isNull() && !descendants.isNull() && host::cosType(descendants) == host::CosType::Array &&
            host::cosArrayLength(descendants) > 0)
            descriptor = host::cosDictGet(host::cosArrayGet(descendants, 0), "FontDescriptor");
        auto value = [&](const char* key) {
            const host::CosObj number = descriptor.isNull() ? host::CosObj() : host::cosDictGet(descriptor, key);
            if (number.isNull())
                return 0.0;
            return host::cosType(number) == host::CosType::Integer ? double(host::cosIntegerValue(number))
                   : host::cosType(number) == host::CosType::Fixed ? host::cosRealValue(number)
                                                                   : 0.0;
        };
        // Example: Ascent 900 and Descent -200 give 1.1 em; a missing descriptor or value counts
        // as 0.
        height = (value("Ascent") - value("Descent")) / 1000.0;
    } catch (const std::exception&) {
        height = 0;
    }
    if (number)
        mFallbackHeights[number] = height;
    return height;
}

double CPDFToc::DrawLines(const std::vector<EntryLine>& lines, size_t& next, int level, double lineHeight)
{
    const CTextFormatEntry& format = mFormats[level];
    const double indent = level > 0 ? format.mIndent : 0;
    double lastWidth = 0;
    for (; next < lines.size(); ++next) {
        // Stops at the bottom margin and leaves next on the first line not drawn, so the caller
        // carries on from there on a new page.
        if (mCurY - mLineSpacing * lineHeight < mBottomMargin)
            return lastWidth;
        mCurY -= mLineSpacing * lineHeight;
        const std::string& line = lines[next].text;
        const double width = TextWidth(line, level, lines[next].direction);
        double x = mLeftMargin + indent;
        // Alignment applies only to the title; other levels start at their indent.
        if (level == 0 && format.mAlignment == CTextFormatEntry::kRight)
            x = mPageWidth - mRightMargin - width;
        else if (level == 0 && format.mAlignment == CTextFormatEntry::kCentred)
            x = mLeftMargin + ((mPageWidth - mRightMargin) - mLeftMargin - width) / 2;
        // Between measuring a line and drawing it, each long for a long
        // line.
        if (StopAsked())
            return lastWidth;
        if (!line.empty())
            InsertContentLine(line, level, x, mCurY, lines[next].direction);
        lastWidth = width;
    }
    return lastWidth;
}

// True while nothing has been drawn on the page, because drawing moves mCurY down.
bool CPDFToc::AtPageTop() const { return mCurY >= host::fixedToDouble(mPageRect.top) - mTopMargin; }

bool CPDFToc::FitsOnPage(size_t lineCount, double lineHeight) const
{
    // The same steps the drawing takes, so that the two agree.
    double y = mCurY;
    for (size_t i = 0; i < lineCount; ++i) {
        if (y - mLineSpacing * lineHeight < mBottomMargin)
            return false;
        y -= mLineSpacing * lineHeight;
    }
    return true;
}

void CPDFToc::InsertContentLine(const std::string& text, int level, double x, double y, host::TextDirection direction)
{
    double r = 0, g = 0, b = 0;
    mFonts[level]->GetFillFontColor(r, g, b);
    char buffer[160];
    mContent += "BT ";
    // Equal components are written as a gray fill, others as RGB.
    if (r == g && g == b)
        std::snprintf(buffer, sizeof buffer, "%.2f g ", r);
    else
        std::snprintf(buffer, sizeof buffer, "%.2f %.2f %.2f rg ", r, g, b);
    mContent += buffer;
    mContent += "/";
    mContent += mFonts[level]->GetFontResourceName();
    std::snprintf(buffer, sizeof buffer, " %d Tf %f %f Td 0 Tr ", mFormats[level].mSize, x, y);
    mContent += buffer;
    std::u32string missing;
    mContent += mFonts[level]->ShowTextOperators(text.c_str(), mFormats[level].mSize, PageFonts(mCurrentPage), &missing,
                                                 direction);
    mContent += " ET ";
    // Characters the font could not show are recorded under the current entry, for
    // GetMissingCharacters.
    mMissing.Note(mEntryPlace, missing);
}

std::vector<std::string> CPDFToc::GetMissingCharacters() const { return mMissing.Messages(); }

host::CosObj CPDFToc::PageFonts(int32_t page)
{
    host::CosObj resources;
    GetPageResource(page, resources);
    return CategoryOf(resources, host::cosDocOf(*mPDFDoc), "Font", false);
}

void CPDFToc::ApplyArrayStamp()
{
    if (mPendingNumbers.empty())
        return;
    const int32_t lastPage = mCurrentPage;
    // Shown number = target index + inserted pages + 1: index 4 with 3 inserted pages shows 8.
    const int32_t inserted = mCurrentPage - mFirstInsertAfter;
    mCurrentPage = mPendingNumbers.front().mPageIndex;
    for (const TocPageNumStruct& pending : mPendingNumbers) {
        if (StopAsked())
            break;
        // The pending numbers follow page order, so the buffer is flushed each time the page
        // changes.
        if (pending.mPageIndex != mCurrentPage) {
            AddContentToPage();
            mCurrentPage = pending.mPageIndex;
        }
        const std::string number = std::to_string(static_cast<long>(pending.mTargetPage) + inserted + 1);
        InsertContentLine(number, pending.mLevel, pending.mRight - TextWidth(number, pending.mLevel), pending.mY);
    }
    AddContentToPage();
    mPendingNumbers.clear();
    // Restored so that the count of inserted pages stays right for cleanup.
    mCurrentPage = lastPage;
}

bool CPDFToc::InsertTocObjectAction(const CTocData& data)
{
    CPDFAction action(static_cast<host::PDDoc>(*mPDFDoc));
    bool result = true;
    // The zoom is stored as a percentage and set as a factor.
    action.SetZoom(data.mZoom / 100.0f);
    action.SetFitType(data.mFitType);
    action.SetDestRect(data.mDestRect);
    switch (data.mActionKind) {
    case CTocData::kPageHere:
        if (data.mIsNamedDest) {
            result = action.CreateGoTo(data.mNamedDest);
        } else {
            int32_t page = data.mPageNum;
            if (page > mFirstInsertAfter)
                page += mCurrentPage - mFirstInsertAfter;
            result = action.CreateGoTo(page);
        }
        break;
    case CTocData::kPageElsewhere:
        // The target is already written as the links ask: relative to the
        // document receiving the contents, or in full.
        result = data.mIsNamedDest ? action.CreateGoToR(data.mTarget, data.mNamedDest)
                                   : action.CreateGoToR(data.mTarget, data.mPageNum);
        break;
    case CTocData::kOpenFile:
        result = action.CreateLaunch(data.mTarget);
        break;
    case CTocData::kWebLink:
        result = action.CreateURI(data.mTarget);
        break;
    default:
        // Other kinds get no link and count as written.
        return true;
    }
    if (action.IsPDActionValid()) {
        SetPDFAction(&action);
        try {
            host::PDPage page = host::acquirePage(*mPDFDoc, mCurrentPage);
            // The link goes on the page holding the entry's last line, under mLinkRect; errors
            // here leave the entry without a link.
            InsertAction(&mLinkRect, page);
            host::releasePage(page);
        } catch (const std::exception&) {
        }
        SetPDFAction(nullptr);
    }
    return result;
}
