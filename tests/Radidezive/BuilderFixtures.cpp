/*
 * Turns lists of styled lines into a PDF held in a string, one page per list, and writes
 * heading-level criteria into a cabinet under keys that LevelKey makes for a level number. A test
 * builds pages with HeadingsPdf, opens them, reads a heading's style back with StyleOf, and hands
 * that style to PutLevelFromStyle. PutSizeLevel writes a level that asks for a font size alone.
 */
#include "BuilderFixtures.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "Radidezive/Engine/BuildLevels.h"
#include "TextPdf.h"

namespace buildtest {

std::string HeadingsPdf(const std::vector<std::vector<Line>>& pages, const std::vector<int>& rotations)
{
    std::vector<testsupport::TextPdfPage> specs;
    for (const std::vector<Line>& lines : pages) {
        testsupport::TextPdfPage page;
        // Rotations pair with pages by index, so pages past the end of `rotations` keep the page
        // spec's own rotation.
        if (specs.size() < rotations.size())
            page.rotate = rotations[specs.size()];
        // These resource names are the ones that Line.font can refer to, so every page declares
        // all three fonts whichever it uses.
        page.fonts = {{"F1", "Helvetica"}, {"F2", "Helvetica-Bold"}, {"F3", "Times-Roman"}};
        // Each line's fill-colour operator goes before its text, so the colour applies to that
        // text and stays in force until the next line sets its own.
        for (const Line& line : lines)
            page.content += line.color + "\n" + testsupport::showText(line.font, line.size, line.x, line.y, line.text);
        specs.push_back(page);
    }
    return testsupport::buildTextPdf(specs);
}

void PutLevelFromStyle(host::ASCab& cab, int level, const host::TextStyle& style, bool color, double sizeTolerance)
{
    namespace k = levelkeys;
    cab.putInteger(LevelKey(k::Type, level), 0);
    cab.putBoolean(LevelKey(k::IsFontName, level), true);
    cab.putText(LevelKey(k::FontName, level), host::ASText::fromUtf8(style.fontName));
    cab.putBoolean(LevelKey(k::IsFontSize, level), true);
    cab.putDouble(LevelKey(k::FontSize, level), host::fixedToDouble(style.fontSize));
    cab.putDouble(LevelKey(k::FontSizeTol, level), sizeTolerance);
    if (color) {
        cab.putBoolean(LevelKey(k::IsFontColor, level), true);
        cab.putInteger(LevelKey(k::FontColorSpace, level), static_cast<int>(style.colorSpace));
        // All four colour components are written, whatever the colour space, so a level's colour
        // keys are filled in for indices 0 to 3.
        for (int i = 0; i < 4; ++i)
            cab.putDouble(LevelKey(std::string(k::FontColorValue) + std::to_string(i), level),
                          host::fixedToDouble(style.color[i]));
    }
}

void PutSizeLevel(host::ASCab& cab, int level, double size)
{
    cab.putInteger(LevelKey(levelkeys::Type, level), 0);
    cab.putBoolean(LevelKey(levelkeys::IsFontSize, level), true);
    cab.putDouble(LevelKey(levelkeys::FontSize, level), size);
    cab.putDouble(LevelKey(levelkeys::FontSizeTol, level), 0.1);
}

host::TextStyle StyleOf(const host::PageWords& words, const std::string& text)
{
    for (const host::Word& word : words)
        if (word.text() == text)
            return word.charStyle(0);
    // A missing word throws instead of giving a default style, so a test whose page lacks the word
    // fails at once.
    throw std::runtime_error("no word " + text);
}

} // namespace buildtest
