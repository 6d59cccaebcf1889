/*
 * Changes the fill and stroke colour of keyword characters in a page's content. RecolourKeyword
 * acquires the page content, gathers its text elements, descending into containers, and has a
 * Recolourer walk each of them. Elements with no run at the given rects are skipped. In the rest,
 * each character at the rects that begins one of the keyword's words has its match split into runs
 * of its own, which get the colour in DeviceRGB. The content is written back only when something
 * was coloured, and content and page are released at the end.
 */
#include "Vezavi/Engine/Creation/KeywordRecolour.h"

#include <algorithm>
#include <cctype>
#include <sstream>

#include "Vezavi/Engine/Shared/LinkUtilities.h"
#include "host/core.h"
#include "host/pde.h"

namespace {

struct TextEntry {
    host::PDEText text;
};

// Recurses into containers so nested text is found too; other element types are ignored.
void CollectText(host::PDEContent content, std::vector<TextEntry>& out)
{
    const int count = host::pdeContentGetNumElems(content);
    for (int i = 0; i < count; ++i) {
        host::PDEElement element = host::pdeContentGetElem(content, i);
        const int32_t type = host::pdeGetType(element);
        if (type == host::pdetype::Text)
            out.push_back({element});
        else if (type == host::pdetype::Container)
            CollectText(host::pdeContainerGetContent(element), out);
    }
}

class Recolourer {
public:
    Recolourer(const std::vector<host::ASFixedRect>& rects, const std::string& keyword, int32_t colour)
    {
        // Each rect is rebuilt from the minimum and maximum of its edges, so rects given with
        // swapped edges still compare.
        for (const host::ASFixedRect& r : rects)
            mRects.push_back({std::min(r.left, r.right), std::max(r.top, r.bottom), std::max(r.left, r.right),
                              std::min(r.top, r.bottom)});
        // The keyword is split on blanks and each word is matched on its own, lower-cased; a
        // keyword of blanks only leaves no words, and nothing matches.
        std::istringstream words(Lower(keyword));
        for (std::string word; std::getline(words, word, ' ');)
            if (!word.empty())
                mWords.push_back(word);
        mRgb = host::pdeColorSpaceCreateFromName(host::atomFromString("DeviceRGB"));
        // Component c takes byte c of colour, low byte first, scaled by 256: 0x0000FF gives 65280
        // to component 0 and 0 to the others.
        for (int c = 0; c < 3; ++c)
            mColour.color[c] = ((colour >> (8 * c)) & 0xFF) * 256;
    }
    ~Recolourer() { host::pdeRelease(mRgb); }

    bool AnyRunAtRects(host::PDEText text) const
    {
        // A check on whole runs, cheaper than the character walk, decides whether an element is
        // walked at all.
        for (int run = 0; run < host::pdeTextGetNumItems(text, host::pdetextkind::Run); ++run)
            if (AtRects(text, host::pdetextkind::Run, run))
                return true;
        return false;
    }

    // Recolours every match in one element; answers the characters coloured.
    int Recolour(host::PDEText text)
    {
        int coloured = 0;
        const int n = host::pdeTextGetNumItems(text, host::pdetextkind::Char);
        int i = 0;
        while (i < n) {
            if (!AtRects(text, host::pdetextkind::Char, i)) {
                ++i;
                continue;
            }
            const size_t length = MatchAt(text, i, n);
            if (length == 0) {
                ++i;
                continue;
            }
            // Splitting before the match keeps the earlier characters of the same run in their
            // colour.
            if (i > 0 && host::pdeTextRunOfChar(text, i - 1) == host::pdeTextRunOfChar(text, i))
                host::pdeTextSplitRunAt(text, i);
            const int start = i;
            // The match spans at most the word's length and stops at the first character outside
            // the rects; the first one is inside, so i always advances and the loop ends.
            for (size_t k = 0; k < length && i < n && AtRects(text, host::pdetextkind::Char, i); ++k)
                ++i;
            // The split after the match keeps the following characters out of the recoloured runs.
            if (i < n && host::pdeTextRunOfChar(text, i - 1) == host::pdeTextRunOfChar(text, i))
                host::pdeTextSplitRunAt(text, i);
            // Run indices are read after both splits, so they name the runs that now hold the
            // match.
            const int firstRun = host::pdeTextRunOfChar(text, start);
            const int lastRun = host::pdeTextRunOfChar(text, i - 1);
            for (int run = firstRun; run <= lastRun; ++run) {
                host::PDEGraphicState state = host::pdeTextRunGetGState(text, run);
                state.fillColorSpec.space = mRgb;
                state.fillColorSpec.value = mColour;
                state.strokeColorSpec.space = mRgb;
                state.strokeColorSpec.value = mColour;
                host::pdeTextRunSetGState(text, run, state);
            }
            // Counts characters, not matches.
            coloured += i - start;
        }
        return coloured;
    }

private:
    static std::string Lower(std::string s)
    {
        std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        return s;
    }

    bool AtRects(host::PDEText text, uint32_t kind, int index) const
    {
        // A character is at the rects when the host's test says so or its box overlaps one of
        // them.
        const host::ASFixedRect box = host::pdeTextGetBBox(text, kind, index);
        for (const host::ASFixedRect& rect : mRects)
            if (host::pdeTextIsAtRect(text, kind, index, rect) || ULUtils::IsOverlappedRect(&rect, &box))
                return true;
        return false;
    }

    // The length, in characters, of the first keyword word that the
    // characters from `i` spell (case ignored), or 0.
    size_t MatchAt(host::PDEText text, int i, int n) const
    {
        // Only the first byte of each character is compared, and words are tried in keyword order,
        // so the first that fits wins. Example: keyword "red apple" and characters "Apple" give 5.
        for (const std::string& word : mWords) {
            std::string spelled;
            for (int k = i; k < n && spelled.size() < word.size(); ++k)
                spelled += host::pdeTextGetCharBytes(text, k).substr(0, 1);
            if (Lower(spelled) == word)
                return word.size();
        }
        return 0;
    }

    std::vector<host::ASFixedRect> mRects;
    std::vector<std::string> mWords;
    host::PDEColorSpace mRgb = nullptr;
    host::PDEColorValue mColour;
};

} // namespace

int RecolourKeyword(const host::PDDoc& doc, long page, const std::vector<host::ASFixedRect>& rects,
                    const std::string& keyword, int32_t colour)
{
    // A null document or no rects answers 0 without acquiring the page.
    if (doc.isNull() || rects.empty())
        return 0;
    Recolourer recolourer(rects, keyword, colour);
    host::PDPage pdPage = host::acquirePage(doc, static_cast<int>(page));
    host::PDEContent content = host::pdePageAcquireContent(pdPage);
    int coloured = 0;
    std::vector<TextEntry> texts;
    CollectText(content, texts);
    if (!texts.empty()) {
        try {
            for (const TextEntry& entry : texts)
                if (recolourer.AnyRunAtRects(entry.text))
                    coloured += recolourer.Recolour(entry.text);
        } catch (const host::HostError&) {
            // What was coloured so far is written back.
        }
        // The content is set back only when a character changed.
        if (coloured > 0)
            host::pdePageSetContent(pdPage, content);
    }
    // The content is released before the page it came from.
    host::pdePageReleaseContent(pdPage, content);
    host::releasePage(pdPage);
    return coloured;
}
