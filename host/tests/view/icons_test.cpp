/*
 * Checks that iconBundleNew makes an icon only from PNG data. The size comes from the PNG header
 * when the icon is made, but the pixels are decoded only when image() is called. A damaged body
 * can therefore still yield an icon, one whose image is null. Bad format codes, null or empty
 * records and non-PNG bytes yield no icon at all.
 */
#include <gtest/gtest.h>

#include <QBuffer>
#include <QColor>
#include <QImage>

#include "host/files.h"
#include "host/view_icons.h"

using namespace host;

namespace {

// Encodes a solid red ARGB image of the given size as PNG bytes held in a std::string.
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
    EXPECT_EQ(icon->image().size(), QSize(20, 16));
    EXPECT_EQ(icon->image().pixelColor(3, 3), QColor(Qt::red));

    auto garbage = memoryReadStream("not a picture");
    AVIconData garbageRecord{garbage.get(), 0};
    EXPECT_EQ(iconBundleNew(IconDataPNG, &garbageRecord, 1), nullptr);

    auto empty = memoryReadStream("");
    AVIconData emptyRecord{empty.get(), 0};
    EXPECT_EQ(iconBundleNew(IconDataPNG, &emptyRecord, 1), nullptr);

    auto again = memoryReadStream(pngBytes(4, 4));
    AVIconData otherFormat{again.get(), 0};
    // A format code other than IconDataPNG gives no icon, even for a valid PNG.
    EXPECT_EQ(iconBundleNew(1, &otherFormat, 1), nullptr);
    // A null record list gives no icon, and so does a record with no stream.
    EXPECT_EQ(iconBundleNew(IconDataPNG, nullptr, 0), nullptr);
    AVIconData noStream;
    EXPECT_EQ(iconBundleNew(IconDataPNG, &noStream, 1), nullptr);
}

// The picture is decoded when it is first shown: an icon is made from its
// header, and bytes that go wrong after a sound header show no picture.
TEST(IconsTest, TheHeaderMakesTheIconAndThePictureIsDecodedWhenShown)
{
    const std::string sound = pngBytes(7, 5);
    struct Case {
        const char* what;
        std::string bytes;
        bool makesIcon;
        bool decodes;
    };
    // In the PNG layout, the 8-byte signature is followed by the header chunk's 4-byte length, its
    // type at offset 12 and the width at offset 16. The header chunk ends at byte 33 (8 + 4 + 4 +
    // 13 + 4).
    std::string zeroWidth = sound;
    zeroWidth.replace(16, 4, std::string("\0\0\0\0", 4));
    std::string wrongChunk = sound;
    wrongChunk[12] = 'X';
    // Cuts at 33 or later keep a whole header, so an icon is still made. The cut at 23 ends inside
    // the header, and the signature-only case has no header at all.
    const Case cases[] = {
        {"sound", sound, true, true},
        {"cut after the header", sound.substr(0, 40), true, false},
        {"body overwritten", sound.substr(0, 33) + std::string(sound.size() - 33, 'x'), true, false},
        {"header only, cut inside", sound.substr(0, 23), false, false},
        {"zero width", zeroWidth, false, false},
        {"first chunk not the header", wrongChunk, false, false},
        {"signature only", sound.substr(0, 8), false, false},
    };
    for (const Case& c : cases) {
        auto stream = memoryReadStream(c.bytes);
        AVIconData record{stream.get(), 0};
        AVIcon* icon = iconBundleNew(IconDataPNG, &record, 1);
        ASSERT_EQ(icon != nullptr, c.makesIcon) << c.what;
        if (!icon)
            continue;
        EXPECT_EQ(icon->width(), 7) << c.what;
        EXPECT_EQ(icon->height(), 5) << c.what;
        EXPECT_EQ(!icon->image().isNull(), c.decodes) << c.what;
        // Asked again, the same answer.
        EXPECT_EQ(!icon->image().isNull(), c.decodes) << c.what;
    }
}

} // namespace
