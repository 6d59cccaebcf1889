// Texts made to be slow for a text writer, for the tests that check that
// its work grows in step with the text and for the benchmark that times it.
#pragma once

#include <QString>

#include <cstddef>
#include <iterator>
#include <string>

namespace testsupport {

// `n` (at most 655,360) different characters no installed font has: the
// unassigned planes 4 to 13. (Private use is no such place: fonts give
// it glyphs of their own, Tibetan fonts their stacks.)
inline std::u32string FontlessCharacters(size_t n)
{
    std::u32string text;
    text.reserve(n);
    for (size_t i = 0; i < n; ++i)
        text += char32_t(0x40000 + i);
    return text;
}

inline std::string Utf8(const std::u32string& text)
{
    return QString::fromUcs4(text.data(), static_cast<qsizetype>(text.size())).toStdString();
}

// `n` combining acute accents on one letter.
inline std::string CombiningMarks(size_t n)
{
    std::string text = "a";
    for (size_t i = 0; i < n; ++i)
        text += "\xCC\x81"; // U+0301
    return text + "b";
}

inline std::string FontlessText(size_t n) { return Utf8(FontlessCharacters(n)); }

// `n` characters of Latin, Greek, Hebrew, Arabic, Devanagari and Chinese
// words in turn, on one line.
inline std::string LongMixedLine(size_t n)
{
    const char32_t* const words[] = {U"Lorem", U"\u039A\u03B1\u03BB\u03B7\u03BC\u03AD\u03C1\u03B1",
                                     U"\u05E9\u05B8\u05C1\u05DC\u05D5\u05B9\u05DD",
                                     U"\u0645\u0631\u062D\u0628\u0627",
                                     U"\u0928\u092E\u0938\u094D\u0924\u0947", U"\u4E2D\u6587\u76EE\u5F55"};
    std::u32string text;
    size_t count = 0;
    for (size_t w = 0; count < n; ++w) {
        for (const char32_t* c = words[w % std::size(words)]; *c && count < n; ++c, ++count)
            text += *c;
        if (count < n) {
            text += U' ';
            ++count;
        }
    }
    return Utf8(text);
}

// `n` times "word ", to be wrapped.
inline std::string Words(size_t n)
{
    std::string text;
    for (size_t i = 0; i < n; ++i)
        text += "word ";
    return text;
}

// The texts, each with the largest length it is written at and whether it
// is wrapped.
struct HostileTextCase {
    const char* name;
    std::string (*make)(size_t);
    size_t largest;
    bool wordWrap;
};

inline constexpr HostileTextCase kHostileTexts[] = {
    {"combining marks on one letter", CombiningMarks, 200000, false},
    {"characters no font has", FontlessText, 400000, false},
    {"one line of several scripts", LongMixedLine, 200000, false},
    {"wrapped words", Words, 300000, true},
};

} // namespace testsupport
