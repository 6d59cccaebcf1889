/*
 * Puts placed words into reading order. Upright words are sorted by baseline, then by left edge,
 * and gathered into lines keyed by the word that opens each line; every rotated word forms a line
 * of its own. Lines are sorted top to bottom, then left to right, then by content-stream position.
 * Inside a line, words run left to right, and a word repeating the one kept just before it is
 * dropped. Each Word is moved out of its PlacedWord into the result.
 */
#include "word_builder.h"

#include <algorithm>
#include <cmath>

namespace host {

namespace {

// Upright words whose baselines lie this close (in font sizes) to the
// baseline of a line's first word belong to that line.
constexpr double SameLineShare = 0.5;
// A word drawn again this close to itself (in font sizes) is fake bold.
constexpr double RepeatDistance = 0.1;

// A line takes its place from the lineY and left of the word that opened it, with that word's
// contentIndex as the last tie-break; words holds indices into the input vector.
struct Line {
    double y = 0;
    double left = 0;
    size_t firstContentIndex = 0;
    std::vector<size_t> words;
};

bool byPosition(const PlacedWord& a, const PlacedWord& b)
{
    if (a.lineY != b.lineY)
        return a.lineY < b.lineY;
    if (a.left != b.left)
        return a.left < b.left;
    return a.contentIndex < b.contentIndex;
}

bool repeats(const PlacedWord& word, const PlacedWord& previous)
{
    return !word.word.rotated() && word.word.text() == previous.word.text()
        && std::abs(word.size - previous.size) <= 1e-3 * previous.size
        && std::abs(word.left - previous.left) < RepeatDistance * previous.size
        && std::abs(word.lineY - previous.lineY) < RepeatDistance * previous.size;
}

} // namespace

std::vector<Word> orderWords(std::vector<PlacedWord> words)
{
    std::vector<size_t> upright, rotated;
    for (size_t i = 0; i < words.size(); ++i)
        (words[i].word.rotated() ? rotated : upright).push_back(i);
    auto sortByPosition = [&](std::vector<size_t>& indices) {
        std::sort(indices.begin(), indices.end(), [&](size_t a, size_t b) { return byPosition(words[a], words[b]); });
    };
    sortByPosition(upright);
    sortByPosition(rotated);

    // Upright words gather into lines from the top down; each rotated word
    // is a line of its own.
    std::vector<Line> lines;
    const PlacedWord* anchor = nullptr;
    for (size_t index : upright) {
        const PlacedWord& word = words[index];
        // A word joins when its baseline lies within half the smaller line height of the anchor's.
        // For example, an anchor at 100 with height 10 and a word of height 12 accepts lineY
        // 95..105. Comparing with the anchor rather than the previous word stops a slowly drifting
        // baseline from chaining lines together.
        const bool joins = anchor
            && std::abs(word.lineY - anchor->lineY) <= SameLineShare * std::min(anchor->lineHeight, word.lineHeight);
        if (!joins) {
            lines.push_back(Line{word.lineY, word.left, word.contentIndex, {}});
            anchor = &word;
        }
        lines.back().words.push_back(index);
    }
    for (size_t index : rotated)
        lines.push_back(Line{words[index].lineY, words[index].left, words[index].contentIndex, {index}});
    std::stable_sort(lines.begin(), lines.end(), [](const Line& a, const Line& b) {
        if (a.y != b.y)
            return a.y < b.y;
        if (a.left != b.left)
            return a.left < b.left;
        return a.firstContentIndex < b.firstContentIndex;
    });

    std::vector<Word> ordered;
    ordered.reserve(words.size());
    for (Line& line : lines) {
        std::sort(line.words.begin(), line.words.end(), [&](size_t a, size_t b) {
            const PlacedWord& first = words[a];
            const PlacedWord& second = words[b];
            if (first.left != second.left)
                return first.left < second.left;
            if (first.lineY != second.lineY)
                return first.lineY < second.lineY;
            return first.contentIndex < second.contentIndex;
        });
        // Repeats are checked only against the last kept word in left-to-right order, so a
        // fake-bold copy is dropped only when it sorts right after its original.
        std::vector<size_t> kept;
        for (size_t index : line.words)
            if (kept.empty() || !repeats(words[index], words[kept.back()]))
                kept.push_back(index);
        for (size_t index : kept)
            ordered.push_back(std::move(words[index].word));
    }
    return ordered;
}

} // namespace host
