/*
 * Turns a page-range choice into a list of CInterval objects checked against mPageCount. The
 * choice is a fixed mode, a from-to pair, a start with a step, or a text such as "1-5, 8, 10-20
 * odd". Each setter first calls StartSetting, which records the mode and sets or clears the shared
 * current-page flag. It then empties the list and appends intervals, leaving a message in mError
 * on failure. The list owns every interval until ClearIntervalList deletes them. In check-only
 * mode, used by CheckText, intervals are built and checked but then dropped, so only the result
 * and the error matter.
 */
#include "CPageRange.h"

#include <cstring>
#include <limits>
#include <memory>
#include <string>

#include "CurrentViewPage.h"
#include "PageRangeMessages.h"
#include "host/quoted_value.h"

// Shared by every instance: 1 only when the latest StartSetting on any range was kCurrentPage.
int CPageRange::sm_Curr = 0;

CPageRange::CPageRange(int pageCount)
    : mPageCount(pageCount)
{
    // With a page count of 0 this becomes the unchecked interval 1 to 0, whose GetNum is 0.
    SetPageRange(kAllPages);
}

CPageRange::~CPageRange()
{
    ClearIntervalList();
}

void CPageRange::StartSetting(int mode)
{
    mMode = mode;
    // The current-page choice belongs to the setting that made it; it must
    // not carry over into ranges set afterwards.
    sm_Curr = mode == kCurrentPage ? 1 : 0;
}

bool CPageRange::SetPageRange(int mode)
{
    // Resetting first means an unknown mode returns false with the mode set to all pages and the
    // flag cleared, while the old intervals stay in the list.
    StartSetting(kAllPages);
    if (mode < kAllPages || mode > kPageRangeText)
        return false;
    StartSetting(mode);
    ClearIntervalList();
    switch (mode) {
    case kAllPages:
        AppendInterval(new CInterval(1, mPageCount));
        break;
    case kEvenPages:
        // With 5 pages this gives the one-page intervals 2 and 4.
        AppendEverySecondPage(2, mPageCount, 2);
        break;
    case kOddPages:
        AppendEverySecondPage(1, mPageCount, 2);
        break;
    case kFirstPage:
        AppendInterval(new CInterval(1, 1));
        break;
    case kLastPage:
        AppendInterval(new CInterval(mPageCount, mPageCount));
        break;
    case kCurrentPage: {
        // The page shown may belong to another document than the one this
        // range is for: it is checked like any other page.
        const int page = GetCurrentViewPage() + 1;
        // CreateInterval refuses a page beyond mPageCount, with mError saying so.
        CInterval* interval = CreateInterval(page, page);
        if (!interval)
            return false;
        AppendInterval(interval);
        break;
    }
    default:
        break;
    }
    return true;
}

bool CPageRange::SetPageRange(int from, int to)
{
    StartSetting(kFromTo);
    ClearIntervalList();
    CInterval* interval = CreateInterval(from, to);
    if (!interval)
        return false;
    AppendInterval(interval);
    return true;
}

bool CPageRange::SetPageRangeEveryPage(int start, int step)
{
    StartSetting(kFromTo);
    ClearIntervalList();
    // A start beyond the document is reported before a start below one.
    if (start > mPageCount) {
        mError.Format(kStartPageBeyondDocument, start);
        return false;
    }
    if (start < 1) {
        mError = kStartPageBelowOne;
        return false;
    }
    // A step below 1 would never reach the end.
    const int64_t stride = step < 1 ? 1 : step;
    for (int64_t page = start; page <= mPageCount; page += stride)
        AppendInterval(CreateInterval(static_cast<int>(page), static_cast<int>(page)));
    return true;
}

bool CPageRange::SetPageRange(const char* text)
{
    StartSetting(kPageRangeText);
    // A null text counts as empty, and an empty text fails as not well defined.
    return CreateIntervalList(text ? text : "");
}

bool CPageRange::CheckText(const char* text, CString* error)
{
    const int previousCurrent = sm_Curr;
    // A page count of the largest int means no page is beyond the document, so only the form of
    // the text and pages below one are checked. sm_Curr is restored because the temporary range's
    // StartSetting changes it.
    CPageRange range(std::numeric_limits<int>::max());
    range.mCheckOnly = true;
    const bool ok = range.SetPageRange(text);
    sm_Curr = previousCurrent;
    if (!ok && error)
        *error = range.GetError();
    return ok;
}

CInterval* CPageRange::CreateInterval(int from, int to)
{
    auto interval = std::make_unique<CInterval>();
    if (!interval->SetInterval(from, to)) {
        // The message is copied before unique_ptr frees the interval.
        mError = interval->GetError();
        return nullptr;
    }
    if (interval->GetFrom() > mPageCount) {
        mError.Format(kStartPageBeyondDocument, interval->GetFrom());
        return nullptr;
    }
    if (interval->GetTo() > mPageCount) {
        mError.Format(kEndPageBeyondDocument, interval->GetTo());
        return nullptr;
    }
    // The caller owns the returned interval.
    return interval.release();
}

CInterval* CPageRange::CreateInterval(const char* fromText, const char* toText)
{
    auto interval = std::make_unique<CInterval>();
    if (!interval->SetInterval(fromText, toText)) {
        mError = interval->GetError();
        return nullptr;
    }
    // The numbers read from the text are checked again against the page count by the int overload.
    return CreateInterval(interval->GetFrom(), interval->GetTo());
}

bool CPageRange::AddInterval(const char* token)
{
    // A null token counts as success, while an empty one fails.
    if (!token)
        return true;
    try {
        if (!*token)
            return false;
        const char* dash = std::strchr(token, '-');
        if (dash) {
            // The split is at the first dash, so "3-" leaves an empty end, which reads as 0 and
            // fails.
            const std::string fromText(token, dash);
            const std::string toText(dash + 1);
            // "1-5-7" names no range: it is refused rather than read as 1-5.
            if (toText.find('-') != std::string::npos)
                return false;
            std::unique_ptr<CInterval> interval(CreateInterval(fromText.c_str(), toText.c_str()));
            if (!interval)
                return false;
            // The parity words are looked for only after the dash, where reading the number stops
            // at them: "1-20odd" is 1 to 20 with odd pages.
            const bool odd = toText.find("odd") != std::string::npos;
            const bool even = toText.find("even") != std::string::npos;
            if (!odd && !even) {
                AppendInterval(interval.release());
                return true;
            }
            const int from = interval->GetFrom();
            const int to = interval->GetTo();
            // Both tests look at the parity of from, so with both words the
            // start moves twice.
            const int direction = from < to ? 1 : -1;
            int start = from;
            if (odd && from % 2 == 0)
                start += direction;
            if (even && from % 2 == 1)
                start += direction;
            // The end need not share the start's parity, because the loop stops before passing it.
            AppendEverySecondPage(start, to, 2 * direction);
            return true;
        }
        if (std::strncmp(token, "odd", 3) == 0 || std::strncmp(token, "even", 4) == 0) {
            // A token that begins with a parity word selects every odd page, or every even page,
            // of the whole document.
            AppendEverySecondPage(std::strstr(token, "odd") ? 1 : 2, mPageCount, 2);
            return true;
        }
        // A lone number is a one-page interval.
        CInterval* interval = CreateInterval(token, token);
        if (!interval)
            return false;
        AppendInterval(interval);
        return true;
    } catch (...) {
        mError.Format(kPageRangeNotWellDefined, host::quotedExcerpt(token).c_str());
        return false;
    }
}

namespace {

bool StartsWithParityWord(const std::string& text, size_t at)
{
    // compare clamps the length at the text's end, so "od" at the end does not match.
    return text.compare(at, 3, "odd") == 0 || text.compare(at, 4, "even") == 0;
}

// The text with the blanks that do not separate taken out: blanks around
// '-' ("3 - 4" is 3-4, as blanks around ',' belong to the comma), and
// blanks between a range and the parity word after it ("1-20 odd" is
// 1-20odd, the odd pages from 1 to 20, whether a comma follows or not).
std::string JoinedAtDashes(const std::string& text)
{
    std::string joined;
    joined.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != ' ') {
            joined += text[i];
            continue;
        }
        const size_t next = text.find_first_not_of(' ', i);
        const bool beforeDash = next != std::string::npos && text[next] == '-';
        const bool afterDash = !joined.empty() && joined.back() == '-';
        bool beforeParity = false;
        if (next != std::string::npos && StartsWithParityWord(text, next)) {
            // Only after the end of a range, within the current token.
            const size_t tokenStart = joined.find_last_of(", ");
            const std::string token = joined.substr(tokenStart == std::string::npos ? 0 : tokenStart + 1);
            // "1-20 odd" ends in a digit and holds a dash, so its blank is dropped. "5 odd" has no
            // dash, so it stays two tokens, "5" and "odd".
            beforeParity = token.find('-') != std::string::npos && token.find("odd") == std::string::npos &&
                           token.find("even") == std::string::npos && !token.empty() &&
                           token.back() >= '0' && token.back() <= '9';
        }
        // A run of blanks is looked at once, and kept as one blank.
        i = (next == std::string::npos ? text.size() : next) - 1;
        if (!beforeDash && !afterDash && !beforeParity)
            joined += ' ';
    }
    return joined;
}

} // namespace

bool CPageRange::CreateIntervalList(const char* text)
{
    StartSetting(kPageRangeText);
    ClearIntervalList();
    bool ok = true;
    const std::string work = JoinedAtDashes(text ? text : "");
    size_t cursor = 0;
    bool more = true;
    try {
        // Commas separate first; spaces separate only after the last comma.
        // A blank after a separator is part of it; a text that ends in a
        // separator still leaves an empty last token.
        while (more) {
            // Example: "1,3 5" splits at the comma into "1". The rest has no comma left, so it
            // splits at the blank into "3" and "5".
            size_t separator = work.find(',', cursor);
            if (separator == std::string::npos)
                separator = work.find(' ', cursor);
            if (separator != std::string::npos) {
                const std::string token = work.substr(cursor, separator - cursor);
                // After a failure the remaining tokens are still split but not added, and
                // intervals appended before the failure stay in the list.
                if (ok)
                    ok = AddInterval(token.c_str());
                // Blanks after a separator belong to it ("1-5, 8").
                cursor = work.find_first_not_of(' ', separator + 1);
                if (cursor == std::string::npos)
                    cursor = work.size();
            } else {
                if (ok)
                    ok = AddInterval(work.c_str() + cursor);
                more = false;
            }
        }
    } catch (...) {
        ok = false;
    }
    // Whatever message a failing token left is replaced by this one, which names the whole text.
    if (!ok)
        mError.Format(kPageRangeNotWellDefined, host::quotedExcerpt(text ? text : "").c_str());
    return ok;
}

void CPageRange::ClearIntervalList()
{
    // A signed index makes an empty list give -1 and skip the loop. Each interval is deleted
    // before Clear drops the pointers.
    for (int32_t i = static_cast<int32_t>(mIntervals.GetCount()) - 1; i >= 0; --i) {
        CInterval* interval = nullptr;
        mIntervals.FetchItemAt(i, &interval);
        delete interval;
    }
    mIntervals.Clear();
}

int CPageRange::GetTotalIntervals() const { return static_cast<int>(mIntervals.GetCount()); }

CInterval* CPageRange::GetInterval(int i, CInterval*) const
{
    CInterval* interval = nullptr;
    // An index out of range gives null.
    if (!mIntervals.FetchItemAt(i, &interval))
        return nullptr;
    return interval;
}

bool CPageRange::IsInPageRange(int pageIndex) const
{
    for (int i = 0; i < GetTotalIntervals(); ++i) {
        const CInterval* interval = GetInterval(i);
        const int64_t first = interval->GetFrom() - 1;
        const int64_t last = interval->GetTo() - 1;
        // pageIndex is 0-based. Testing both orders lets the backwards interval 5-3 cover indexes
        // 2 to 4.
        if ((first <= pageIndex && pageIndex <= last) || (last <= pageIndex && pageIndex <= first))
            return true;
    }
    return false;
}

int CPageRange::GetTotalPagesInIntervals() const
{
    int total = 0;
    // Sums each interval's GetNum: for example, 3-5 adds 3.
    for (int i = 0; i < GetTotalIntervals(); ++i)
        total += GetInterval(i)->GetNum();
    return total;
}

// Reports the flag from the latest setting on any range, not just this one.
int CPageRange::GetCurrentPageOn() { return sm_Curr; }

void CPageRange::AppendInterval(CInterval* interval)
{
    if (!interval)
        return;
    // Ownership is taken at once, so an interval dropped in check-only mode is deleted.
    std::unique_ptr<CInterval> owned(interval);
    if (mCheckOnly)
        return;
    // From here the list owns the interval, and ClearIntervalList deletes it.
    mIntervals.AddItem(&interval);
    owned.release();
}

void CPageRange::AppendEverySecondPage(int start, int end, int step)
{
    if (mCheckOnly)
        return;
    // The sign of step picks the direction, so (9, 1, -2) gives 9, 7, 5, 3, 1. A page
    // CreateInterval refuses is skipped by AppendInterval.
    for (int64_t page = start; step > 0 ? page <= end : page >= end; page += step)
        AppendInterval(CreateInterval(static_cast<int>(page), static_cast<int>(page)));
}
