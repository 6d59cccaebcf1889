/*
 * Runs pdftotext -bbox on one page and pulls the page size and each word's text and box out of its
 * XHTML output with regular expressions. findWord then searches those words in the order pdftotext
 * wrote them.
 */
#include "PdfWordBoxes.h"

#include <algorithm>
#include <cstdlib>
#include <regex>

#include "TestPaths.h"

namespace testsupport {
namespace {

// Reads the first name="number" attribute in the element; an attribute that is missing, or not a
// plain decimal number, gives 0.
double Attribute(const std::string& element, const std::string& name)
{
    const std::regex pattern(name + "=\"([-0-9.]+)\"");
    std::smatch match;
    return std::regex_search(element, match, pattern) ? std::atof(match[1].str().c_str()) : 0;
}

// pdftotext writes its words as XHTML: the five entities it escapes.
std::string Unescaped(std::string text)
{
    static const std::pair<const char*, const char*> entities[] = {
        {"&lt;", "<"}, {"&gt;", ">"}, {"&quot;", "\""}, {"&apos;", "'"}, {"&amp;", "&"}};
    // Each search resumes one character past the replacement, so "&amp;lt;" becomes "&lt;" and
    // stays that way. &amp; comes last so that no entity it produces is unescaped again.
    for (const auto& [entity, character] : entities)
        for (size_t at = text.find(entity); at != std::string::npos; at = text.find(entity, at + 1))
            text.replace(at, std::string(entity).size(), character);
    return text;
}

} // namespace

PageWords pdfWordBoxes(const std::string& path, int page)
{
    PageWords result;
    std::string output;
    const std::string number = std::to_string(page);
    // Setting both -f and -l to `page` limits the output to that page, and "-" sends the XHTML to
    // standard output. A nonzero exit returns the empty result.
    if (runCommand("pdftotext -q -bbox -f " + number + " -l " + number + " " + shellQuoted(path) + " -", output) != 0)
        return result;
    std::smatch match;
    // Only the first <page> element is read; one page is requested, so there is only one.
    if (std::regex_search(output, match, std::regex("<page [^>]*>"))) {
        result.width = Attribute(match.str(), "width");
        result.height = Attribute(match.str(), "height");
    }
    // [^<]* stops at the next tag. A word's own '<' does not end the match because pdftotext
    // escapes it as &lt;.
    const std::regex word("<word ([^>]*)>([^<]*)</word>");
    for (auto it = std::sregex_iterator(output.begin(), output.end(), word); it != std::sregex_iterator(); ++it) {
        const std::string attributes = (*it)[1].str();
        result.words.push_back(WordBox{Unescaped((*it)[2].str()), Attribute(attributes, "xMin"),
                                       Attribute(attributes, "yMin"), Attribute(attributes, "xMax"),
                                       Attribute(attributes, "yMax")});
    }
    return result;
}

const WordBox* findWord(const PageWords& page, const std::string& text)
{
    const auto found =
        std::find_if(page.words.begin(), page.words.end(), [&](const WordBox& word) { return word.text == text; });
    return found == page.words.end() ? nullptr : &*found;
}

} // namespace testsupport
