#include "PageInk.h"

#include <QImage>
#include <QString>
#include <algorithm>
#include <cmath>

#include "TestPaths.h"

namespace testsupport {

int darkPixelsIn(const std::string& path, int page, const WordBox& box)
{
    constexpr double kPixelsPerPoint = 2; // 144 dpi
    ScratchFolder folder;
    std::string output;
    const std::string number = std::to_string(page);
    if (runCommand("pdftoppm -q -r 144 -gray -singlefile -f " + number + " -l " + number + " " + shellQuoted(path) + " " +
                       shellQuoted(folder.file("page")),
                   output) != 0)
        return -1;
    const QImage image(QString::fromStdString(folder.file("page.pgm")));
    if (image.isNull())
        return -1;
    const int left = std::max(0, static_cast<int>(std::floor(box.xMin * kPixelsPerPoint)));
    const int top = std::max(0, static_cast<int>(std::floor(box.yMin * kPixelsPerPoint)));
    const int right = std::min(image.width(), static_cast<int>(std::ceil(box.xMax * kPixelsPerPoint)));
    const int bottom = std::min(image.height(), static_cast<int>(std::ceil(box.yMax * kPixelsPerPoint)));
    int dark = 0;
    for (int y = top; y < bottom; ++y)
        for (int x = left; x < right; ++x)
            dark += qGray(image.pixel(x, y)) < 128;
    return dark;
}

} // namespace testsupport
