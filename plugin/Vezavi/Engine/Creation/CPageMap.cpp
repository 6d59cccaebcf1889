/*
 * Builds the flat text of one page's words, tells which words cover a byte range of it, and finds
 * keyword positions in such text. MapPage must run before Text, Words or GetPDWords give anything,
 * and each call replaces the previous page's map. KeywordOccurrences works on the text alone; its
 * positions go back to GetPDWords to get the words to link.
 */
#include "Vezavi/Engine/Creation/CPageMap.h"

#include <algorithm>
#include <cctype>

#include "Vezavi/Engine/Creation/PageWordSource.h"
#include "host/core.h"

CPageMap::CPageMap(const host::PDDoc& doc, const PageWordSource* words) : mDoc(doc), mSource(words) {}

unsigned short CPageMap::MapPage(long page)
{
    // Cleared first, so a failed call leaves empty text and no records while Page still reports
    // the page asked for.
    mPage = page;
    mText.clear();
    mRecords.clear();
    try {
        const long count = mSource ? mSource->PageCount() : host::pageCount(mDoc);
        if (page < 0 || page >= count)
            return 0;
        mWords = mSource ? mSource->Words(static_cast<int>(page)) : host::wordFinderFor(mDoc)->pageWords(page);
        for (size_t i = 0; i < mWords.size(); ++i) {
            const std::string& text = mWords[i].text();
            if (text.empty())
                continue;
            // Words with empty text get no record but keep their index, so wordIndex points into
            // mWords. Example: words "ab" and "cd" give text "ab cd " and records {0, 0, 2} and
            // {1, 3, 2}.
            mRecords.push_back({i, static_cast<long>(mText.size()), static_cast<long>(text.size())});
            mText += text;
            mText += ' ';
        }
    } catch (const host::HostError&) {
        return 0;
    }
    return 1;
}

std::vector<size_t> CPageMap::GetPDWords(long offset, long length) const
{
    std::vector<size_t> words;
    const long end = offset + length;
    // Records lie in text order without overlapping, so their ends rise too:
    // the first that does not end before `offset` is found by halving, which
    // keeps a page of many occurrences linear.
    const auto first = std::partition_point(mRecords.begin(), mRecords.end(), [&](const PageWordRec& record) {
        return record.offset + record.length < offset;
    });
    // With that text, offset 1 and length 3 (the "b c" across both words) give end 4: record 0
    // ends at 2, not before 1, and record 1 starts at 3, not past 4, so both words are returned.
    for (auto it = first; it != mRecords.end(); ++it) {
        const PageWordRec& record = *it;
        if (record.offset > end)
            break;
        // A word starting exactly at the range's end is left out unless the range is empty.
        if (record.offset == end && record.offset > offset)
            continue;
        if (record.offset + record.length < offset)
            continue;
        words.push_back(record.wordIndex);
    }
    return words;
}

std::vector<size_t> KeywordOccurrences(const std::string& text, const std::string& keyword, bool matchAll)
{
    std::vector<size_t> found;
    // An empty keyword gives no positions rather than a match at every place.
    if (keyword.empty())
        return found;
    auto lower = [](std::string s) {
        std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        return s;
    };
    // std::tolower maps byte to byte, so positions in the lowered copy are positions in the
    // original text.
    const std::string haystack = matchAll ? text : lower(text);
    const std::string needle = matchAll ? keyword : lower(keyword);
    for (size_t pos = haystack.find(needle); pos != std::string::npos;
         pos = haystack.find(needle, pos + needle.size())) {
        if (matchAll) {
            const bool before = pos == 0 || haystack[pos - 1] == ' ';
            const size_t next = pos + needle.size();
            const bool after = next >= haystack.size() || haystack[next] == ' ';
            if (!before || !after)
                continue;
        }
        found.push_back(pos);
    }
    return found;
}
