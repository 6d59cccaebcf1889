/*
 * Runs pdftotext -bbox on a saved PDF and collects each page's words with their boxes. It then
 * tests whether a link rectangle lies over a word. pdftotext measures y downwards from the top, so
 * each y is flipped against the height of its page.
 */
#include "TextBoxes.h"

#include <regex>

#include "TestPaths.h"

namespace linktest {

std::vector<std::vector<TextWord>> textBoxes(const std::string& path)
{
    std::string html;
    testsupport::runCommand("pdftotext -bbox " + testsupport::shellQuoted(path) + " -", html);
    std::vector<std::vector<TextWord>> pages;
    double height = 0;
    // A page line sets the height used for the words that follow it.
    const std::regex page(R"re(<page width="([0-9.]+)" height="([0-9.]+)")re");
    const std::regex word(R"re(<word xMin="([0-9.]+)" yMin="([0-9.]+)" xMax="([0-9.]+)" yMax="([0-9.]+)">([^<]*)</word>)re");
    size_t lineStart = 0;
    while (lineStart < html.size()) {
        size_t lineEnd = html.find('\n', lineStart);
        if (lineEnd == std::string::npos)
            lineEnd = html.size();
        const std::string line = html.substr(lineStart, lineEnd - lineStart);
        std::smatch m;
        if (std::regex_search(line, m, page)) {
            height = std::stod(m[2]);
            pages.emplace_back();
        } else if (std::regex_search(line, m, word) && !pages.empty()) {
            // bottom = height − yMax and top = height − yMin. For example, height 792, yMin 100
            // and yMax 112 give bottom 680 and top 692.
            pages.back().push_back({m[5], std::stod(m[1]), height - std::stod(m[4]), std::stod(m[3]),
                                    height - std::stod(m[2])});
        }
        lineStart = lineEnd + 1;
    }
    return pages;
}

bool linkOverWord(const std::vector<double>& rect, const TextWord& word)
{
    if (rect.size() != 4)
        return false;
    // The centre must lie strictly inside the box, and the rectangle may be at most 0.5 wider than
    // the word.
    const double x = (rect[0] + rect[2]) / 2;
    const double y = (rect[1] + rect[3]) / 2;
    const double tolerance = 0.5;
    return x > word.left && x < word.right && y > word.bottom && y < word.top &&
           rect[2] - rect[0] <= word.right - word.left + tolerance;
}

} // namespace linktest
