/*
 * Renders one box of a PDF page with pdftoppm and turns it into an InkMap, a row-major vector of
 * dark flags, then measures those maps. inkIn is the only producer of maps. Each of its failure
 * paths returns an empty 0 x 0 map, which every counting method treats as having no ink. The
 * methods that take a second map index both maps by row * width + column, so the two maps must
 * come from the same box at the same resolution.
 */
#include "PageInk.h"

#include <QImage>
#include <QString>
#include <algorithm>
#include <cmath>

#include "TestPaths.h"

namespace testsupport {

int InkMap::count() const { return static_cast<int>(std::count(dark.begin(), dark.end(), true)); }

int InkMap::sharedWith(const InkMap& other) const
{
    int shared = 0;
    // Only the common prefix of the two vectors is compared, so maps of different sizes give a
    // count instead of reading past the end.
    for (size_t index = 0; index < std::min(dark.size(), other.dark.size()); ++index)
        shared += dark[index] && other.dark[index];
    return shared;
}

InkMap InkMap::addedTo(const InkMap& without) const
{
    // True when `without` is dark at (row, column) or at any of its eight neighbours, with the
    // block clamped to without's own bounds. The coordinates are this map's, so both maps must
    // share width and height.
    auto nearInk = [&](int row, int column) {
        for (int r = std::max(0, row - 1); r <= std::min(without.height - 1, row + 1); ++r)
            for (int c = std::max(0, column - 1); c <= std::min(without.width - 1, column + 1); ++c)
                if (without.dark[static_cast<size_t>(r * without.width + c)])
                    return true;
        return false;
    };
    InkMap added{width, height, std::vector<bool>(dark.size(), false)};
    for (int row = 0; row < height; ++row)
        for (int column = 0; column < width; ++column) {
            const auto at = static_cast<size_t>(row * width + column);
            // A pixel survives only if the whole 3 x 3 block around it is light in `without`. For
            // example, a pixel that is dark here and also dark one column to the left in `without`
            // is dropped.
            added.dark[at] = dark[at] && !nearInk(row, column);
        }
    return added;
}

int InkMap::countInColumns(int first, int end) const
{
    int counted = 0;
    for (int row = 0; row < height; ++row)
        for (int column = std::max(0, first); column < std::min(width, end); ++column)
            counted += dark[static_cast<size_t>(row * width + column)] ? 1 : 0;
    return counted;
}

InkMap inkIn(const std::string& path, int page, const WordBox& box, int pixelsPerPoint)
{
    // Only the box is rendered: pdftoppm cuts it from the page's raster.
    const int left = std::max(0, static_cast<int>(std::floor(box.xMin * pixelsPerPoint)));
    const int top = std::max(0, static_cast<int>(std::floor(box.yMin * pixelsPerPoint)));
    const int right = static_cast<int>(std::ceil(box.xMax * pixelsPerPoint));
    const int bottom = static_cast<int>(std::ceil(box.yMax * pixelsPerPoint));
    // An empty or inverted crop returns the empty map without running pdftoppm.
    if (right <= left || bottom <= top)
        return {};
    ScratchFolder folder;
    std::string output;
    const std::string number = std::to_string(page);
    // The resolution is 72 dpi times pixelsPerPoint, so one point is pixelsPerPoint pixels and the
    // -x/-y/-W/-H crop is given in those pixels. A non-zero exit gives the empty map.
    if (runCommand("pdftoppm -q -r " + std::to_string(72 * pixelsPerPoint) + " -gray -singlefile -f " + number +
                       " -l " + number + " -x " + std::to_string(left) + " -y " + std::to_string(top) + " -W " +
                       std::to_string(right - left) + " -H " + std::to_string(bottom - top) + " " +
                       shellQuoted(path) + " " + shellQuoted(folder.file("page")),
                   output) != 0)
        return {};
    const QImage image(QString::fromStdString(folder.file("page.pgm")));
    if (image.isNull())
        return {};
    InkMap ink;
    ink.width = image.width();
    ink.height = image.height();
    ink.dark.reserve(static_cast<size_t>(ink.width) * static_cast<size_t>(ink.height));
    for (int y = 0; y < ink.height; ++y)
        for (int x = 0; x < ink.width; ++x)
            ink.dark.push_back(qGray(image.pixel(x, y)) < 128);
    return ink;
}

int darkPixelsIn(const std::string& path, int page, const WordBox& box)
{
    const InkMap ink = inkIn(path, page, box);
    // Returns -1 only when no pixels came back although the box has positive area. A zero-area box
    // returns the empty map's count, 0.
    return ink.dark.empty() && (box.xMax > box.xMin && box.yMax > box.yMin) ? -1 : ink.count();
}

} // namespace testsupport
