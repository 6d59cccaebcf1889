/*
 * Splits by a page-range text such as "1-3,5;7-9 evens". ParseString reads tokens and calls
 * PlacePages for each page or range. The same parse runs in three passes chosen by mPass: Count
 * checks pages and counts outputs, Transpose maps pages and records each output's span, and Build
 * adds pages to one CFragment, saving it when a ';' starts the next output. mStartNew,
 * mFragHasPages, mCurrentFrag and mPagesInCurrentFrag carry output boundaries between calls and
 * are reset by ParseString at each pass. CalculateNumFrags must run first, because the other
 * passes rely on the range having been found to lie in the document.
 */
#include "SM/Engine/Split/CSplitEnginePageRange.h"

#include <cctype>
#include <climits>

#include "SM/Engine/Split/CFragment.h"
#include "SM/Engine/Split/SplitMessages.h"
#include "host/core.h"

using SplitMessages::kPageRangeMessage;

// One fragment object is reused for every output.
CSplitEnginePageRange::CSplitEnginePageRange() : mFragment(std::make_unique<CFragment>(mPlan, *this)) { mCurrentFrag = 0; }

CSplitEnginePageRange::~CSplitEnginePageRange()
{
    host::releaseInDestructor([this] {
        if (mFragment && mFragment->Exists())
            mFragment->Close();
        Cleanup();
    });
}

// ---- Tokens ---------------------------------------------------------------------

char CSplitEnginePageRange::CurChar() const
{
    // Past the end it reads '\0', which NextWord takes as the end.
    return mReadPosition < mTextLength ? Options().pageRange[static_cast<size_t>(mReadPosition)] : '\0';
}

char CSplitEnginePageRange::PopChar()
{
    const char c = CurChar();
    if (mReadPosition < mTextLength)
        ++mReadPosition;
    return c;
}

int CSplitEnginePageRange::ScanNumber()
{
    // A number too long for a page number reads as the largest one, which
    // no document has.
    long long value = 0;
    while (std::isdigit(static_cast<unsigned char>(CurChar()))) {
        // Clamped: "99999999999" reads as INT_MAX, which PlacePages then reports as outside the
        // document.
        value = std::min<long long>(value * 10 + (PopChar() - '0'), INT_MAX);
    }
    return static_cast<int>(value);
}

void CSplitEnginePageRange::SkipThisWord(const char* word)
{
    // Letters are matched without regard to case and reading stops at the first mismatch. "eXYZ"
    // takes only the 'e' and still counts as evens, leaving "XYZ" to read as an error.
    for (const char* letter = word; *letter; ++letter) {
        if (std::toupper(static_cast<unsigned char>(CurChar())) != *letter)
            return;
        PopChar();
    }
}

// ParseString tells a number from a token by its sign: a number comes back as its non-negative
// value.
int CSplitEnginePageRange::NextWord()
{
    while (CurChar() == ' ')
        PopChar();
    const char c = CurChar();
    switch (c) {
    case '\0':
        return kEnd;
    case '\n':
    case '\r':
        // A line break, and any character not handled here, such as a tab, reads as an error that
        // ends the parse.
        PopChar();
        return kOther;
    case ',':
        PopChar();
        return kComma;
    case '-':
        PopChar();
        return kDash;
    case ';':
        PopChar();
        return kSemicolon;
    case 'E':
    case 'e':
        SkipThisWord("EVENS");
        return kEvens;
    case 'O':
    case 'o':
        SkipThisWord("ODDS");
        return kOdds;
    default:
        if (std::isdigit(static_cast<unsigned char>(c)))
            return ScanNumber();
        return kOther;
    }
}

// A page outside the document ends the range it is in: the passes that
// place pages fail on it, and counting learns nothing more from the rest.
bool CSplitEnginePageRange::InDocument(int page) const { return page >= 1 && page <= mPlan.numPages; }

bool CSplitEnginePageRange::EvenOddOK(int token, int page)
{
    // Parity counts from page 1, so page 1 is odd.
    if (token == kOdds)
        return page % 2 == 1;
    if (token == kEvens)
        return page % 2 == 0;
    return true;
}

// ---- The parser -------------------------------------------------------------------

int CSplitEnginePageRange::PlacePages(int first, int last)
{
    switch (mPass) {
    case Pass::Count:
        // Found before any file is made, so that none is left half done.
        if (first < 1 || last > mPlan.numPages) {
            // "0-3" reports page 0; "5-40" in a 30-page document reports 40.
            mPageOutside = first < 1 || first > mPlan.numPages ? first : last;
            return kOutOfRange;
        }
        // A ';' opens a new output only once the current one has pages, so a leading ";" or ";;"
        // makes no empty output.
        if (mStartNew && mFragHasPages)
            ++mCurrentFrag;
        mStartNew = false;
        mFragHasPages = true;
        return 0;
    case Pass::Transpose:
        // A non-zero return from TransposePageRange means the pages lie outside the document.
        return TransposePageRange(first, last) ? kOutOfRange : 0;
    case Pass::Build:
        return AddThisPageRangeToFragment(first, last) ? 0 : kAddFailed;
    }
    return 0;
}

int CSplitEnginePageRange::ParseString()
{
    mStartNew = false;
    mFragHasPages = false;
    mTextLength = static_cast<int>(Options().pageRange.size());
    mReadPosition = 0;
    mPagesInCurrentFrag = 0;
    mCurrentFrag = 1;
    auto placeAlone = [this](int page) { return PlacePages(page, page); };
    while (!DoCancel()) {
        int token = NextWord();
        if (token == kEnd)
            return kEnd;
        if (token == kSemicolon) {
            SetStartNewFrag();
            continue;
        }
        if (token < 0)
            return kOther;
        const int a = token;

        token = NextWord();
        // A lone number before ',', ';' or the end is a single page.
        if (token == kComma || token == kSemicolon || token == kEnd) {
            if (const int failed = placeAlone(a))
                return failed;
            if (token == kSemicolon)
                SetStartNewFrag();
            if (token == kEnd)
                return kEnd;
            continue;
        }
        if (token != kDash)
            return kOther;

        const int c = NextWord();
        if (c < 0)
            return kOther;

        token = NextWord();
        if (token == kComma || token == kSemicolon || token == kEnd) {
            if (a <= c) {
                if (const int failed = PlacePages(a, c))
                    return failed;
            } else {
                // A descending range such as "5-3" places 5, 4 and 3 one page at a time, in that
                // order.
                for (int page = a; page >= c; --page) {
                    if (const int failed = placeAlone(page))
                        return failed;
                    if (!InDocument(page))
                        break;
                }
            }
            if (token == kSemicolon)
                SetStartNewFrag();
            continue;
        }
        if (token != kEvens && token != kOdds)
            return kOther;
        // "9-3 odds" walks 9, 7, 5, 3; "2-7 evens" gives 2, 4, 6.
        const int step = a <= c ? 1 : -1;
        for (int page = a;; page += step) {
            if (EvenOddOK(token, page)) {
                if (const int failed = placeAlone(page))
                    return failed;
                if (!InDocument(page))
                    break;
            }
            // The walk ends on reaching c even when c fails the parity test.
            if (page == c)
                break;
        }

        // After "evens" or "odds", only ',', ';' or the end may follow.
        token = NextWord();
        if (token == kSemicolon)
            SetStartNewFrag();
        else if (token == kEnd)
            return kEnd;
        else if (token != kComma)
            return kOther;
    }
    // A cancel leaves the loop as though the text had ended.
    return kEnd;
}

int CSplitEnginePageRange::TransposePageRange(int first, int last)
{
    if (first < 1 || last > mPlan.numPages)
        return 1;
    if (mStartNew) {
        mStartNew = false;
        if (mFragHasPages) {
            ++mCurrentFrag;
            mPagesInCurrentFrag = 0;
        }
    }
    for (int page = first; page <= last; ++page) {
        // Text pages count from 1, while the page map counts from 0.
        ThisPageGoesIntoThisFrag(page - 1, mCurrentFrag);
        ThisPageBecomesThisPageInFrag(page - 1, mPagesInCurrentFrag++);
    }
    mFragHasPages = true;
    if (mCurrentFrag >= 1) {
        if (static_cast<int>(mFragSpans.size()) < mCurrentFrag)
            mFragSpans.resize(static_cast<size_t>(mCurrentFrag), {INT_MAX, 0});
        auto& span = mFragSpans[static_cast<size_t>(mCurrentFrag) - 1];
        span.first = std::min(span.first, first);
        // The span covers the lowest and highest page named: "5,2-3" in one output gives 2 to 5.
        span.second = std::max(span.second, last);
    }
    return 0;
}

bool CSplitEnginePageRange::AddThisPageRangeToFragment(int first, int last)
{
    if (mStartNew) {
        mStartNew = false;
        if (mFragHasPages) {
            // Saved before the counter moves on, because DoneWithCurrentFragment names the file
            // from mCurrentFrag.
            const bool finished = DoneWithCurrentFragment();
            ++mCurrentFrag;
            mPagesInCurrentFrag = 0;
            if (!finished || !BeginNewFragment())
                return false;
        }
    }
    // The pages first: their check bounds the map by the document.
    if (!mFragment->AddPage(first, last - first + 1)) {
        // Fragmentize reads this flag to avoid adding the general range message.
        mPagesRefused = true;
        return false;
    }
    for (int i = 0; i <= last - first; ++i)
        if (!mFragment->AddThisPairToMapBackToOriginalPageNumArray(mPagesInCurrentFrag + i, first + i - 1))
            return false;
    mPagesInCurrentFrag += last - first + 1;
    mFragHasPages = true;
    return true;
}

bool CSplitEnginePageRange::BeginNewFragment()
{
    // An output already open is kept.
    if (mFragment->Exists())
        return true;
    ProgMonSetCurrValue(mCurrentFrag, false);
    if (DoCancel())
        return false;
    return mFragment->Create(mCurrentFrag, 0);
}

bool CSplitEnginePageRange::DoneWithCurrentFragment()
{
    if (!mFragment->Exists())
        return true;
    bool saved = true;
    if (mFragHasPages) {
        // The path is looked up by the 0-based output index.
        const host::ASPathName path = GetPathNameForThisZBFragNum(mCurrentFrag - 1);
        saved = mFragment->UpdateNavigationalElements();
        if (saved && Options().updateTitle)
            mFragment->SetDocTitleFromPath(path);
        saved = saved && mFragment->Save(path);
    }
    mFragment->Close();
    mFragment->Reset();
    mFragHasPages = false;
    // A cancel is not marked as a failure.
    if (!saved && !DoCancel())
        MarkFailed();
    return saved;
}

// ---- The run ----------------------------------------------------------------------

bool CSplitEnginePageRange::CalculateNumFrags()
{
    mPass = Pass::Count;
    const int result = ParseString();
    if (result == kOutOfRange) {
        ReportFailure(SplitMessages::PageOutOfRange(mPageOutside, mPlan.numPages));
        return false;
    }
    // mCurrentFrag stays at 1 when no page was placed, so that case gives 0; "1-3;5" gives 2.
    mNumFrags = mFragHasPages ? mCurrentFrag : mCurrentFrag - 1;
    // Text that names no page before its first error, or none at all, has
    // nothing to split.
    if (mNumFrags == 0) {
        // An error before the first page gets the range message; an empty text gets the empty
        // message.
        ReportFailure(result == kOther ? kPageRangeMessage : SplitMessages::kPageRangeEmpty);
        return false;
    }
    return true;
}

bool CSplitEnginePageRange::TransposePages()
{
    mPass = Pass::Transpose;
    mFragSpans.clear();
    // A text with an error still reaches the building pass, which reports it.
    ParseString();
    return true;
}

void CSplitEnginePageRange::FragPageSpan(int fragNum, int& firstPage, int& lastPage) const
{
    if (fragNum >= 1 && fragNum <= static_cast<int>(mFragSpans.size()) &&
        mFragSpans[static_cast<size_t>(fragNum) - 1].second > 0) {
        firstPage = mFragSpans[static_cast<size_t>(fragNum) - 1].first;
        lastPage = mFragSpans[static_cast<size_t>(fragNum) - 1].second;
        return;
    }
    // Without a recorded span, the base class answers.
    CSplitEngine::FragPageSpan(fragNum, firstPage, lastPage);
}

bool CSplitEnginePageRange::Fragmentize()
{
    mPass = Pass::Build;
    mPagesRefused = false;
    // Output 1 is opened before parsing, so the first pages have a fragment to go into.
    mCurrentFrag = 1;
    if (!BeginNewFragment()) {
        MarkFailed();
        return false;
    }
    const int result = ParseString();
    if (result == kEnd)
        return DoneWithCurrentFragment();
    // A page the document lacks was reported with the page count already.
    if (!DoCancel() && result == kOther && !mPagesRefused)
        ReportFailure(kPageRangeMessage);
    MarkFailed();
    // After a failure, the open output is closed unsaved.
    mFragment->Close();
    mFragment->Reset();
    return false;
}

bool CSplitEnginePageRange::Cleanup()
{
    // An output left open by a failure or a cancel is closed unsaved.
    if (mFragment && mFragment->Exists()) {
        mFragment->Close();
        mFragment->Reset();
    }
    // An open output is closed first, then the base cleanup runs.
    return CSplitEngine::Cleanup();
}
