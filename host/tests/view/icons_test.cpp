#include <gtest/gtest.h>

#include <QBuffer>
#include <QImage>

#include "host/files.h"
#include "host/view_icons.h"

using namespace host;

namespace {

std::string pngBytes(int width, int height)
{
    QImage image(width, height, QImage::Format_ARGB32);
    image.fill(Qt::red);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes.toStdString();
}

TEST(IconsTest, APngStreamMakesAnIconAndAnythingElseMakesNone)
{
    auto stream = memoryReadStream(pngBytes(20, 16));
    AVIconData record{stream.get(), 0};
    AVIcon* icon = iconBundleNew(IconDataPNG, &record, 1);
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(icon->width(), 20);
    EXPECT_EQ(icon->height(), 16);

    auto garbage = memoryReadStream("not a picture");
    AVIconData garbageRecord{garbage.get(), 0};
    EXPECT_EQ(iconBundleNew(IconDataPNG, &garbageRecord, 1), nullptr);

    auto empty = memoryReadStream("");
    AVIconData emptyRecord{empty.get(), 0};
    EXPECT_EQ(iconBundleNew(IconDataPNG, &emptyRecord, 1), nullptr);

    auto again = memoryReadStream(pngBytes(4, 4));
    AVIconData otherFormat{again.get(), 0};
    EXPECT_EQ(iconBundleNew(1, &otherFormat, 1), nullptr);
    EXPECT_EQ(iconBundleNew(IconDataPNG, nullptr, 0), nullptr);
    AVIconData noStream;
    EXPECT_EQ(iconBundleNew(IconDataPNG, &noStream, 1), nullptr);
}

} // namespace
