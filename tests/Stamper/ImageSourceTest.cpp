// Image files as stamp sources: a JPEG goes into the page with its own
// data, and the page is the image's size at the resolution its file gives,
// 72 dots per inch when it gives none.
#include <gtest/gtest.h>

#include <QColor>
#include <QFile>
#include <QImage>

#include "StampFixture.h"
#include "Stamper/Engine/StampSource.h"
#include "host/cos.h"
#include "host/fixed.h"

using namespace stamptest;

namespace {

QByteArray ReadAll(const std::string& path)
{
    QFile file(QString::fromStdString(path));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void WriteAll(const std::string& path, const QByteArray& bytes)
{
    QFile file(QString::fromStdString(path));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

struct Placed {
    double width = 0;
    double height = 0;
    std::string filter;
    std::string raw;
};

Placed PlacedImage(const std::string& path)
{
    std::string error;
    host::PDDoc doc = StampSource::ImageToPdf(QString::fromStdString(path), error);
    EXPECT_FALSE(doc.isNull()) << error;
    if (doc.isNull())
        return {};
    Placed placed;
    host::PDPage page = host::acquirePage(doc, 0);
    const host::ASFixedRect box = host::pageBox(page, host::PageBox::Media);
    placed.width = host::fixedToDouble(box.right - box.left);
    placed.height = host::fixedToDouble(box.top - box.bottom);
    const host::CosObj image = host::cosDictGet(
        host::cosDictGet(host::cosDictGet(page.dict(), "Resources"), "XObject"), "Im0");
    const host::CosObj filter = host::cosDictGet(host::cosStreamAttributes(image), "Filter");
    placed.filter = host::atomToString(host::cosNameValue(filter));
    placed.raw = host::cosStreamData(image, host::CosStreamMode::Raw);
    host::releasePage(page);
    host::closeDocument(doc);
    return placed;
}

} // namespace

TEST_F(StampEngine, AJpegGoesInWithItsOwnDataAtItsResolution)
{
    QImage photo(300, 150, QImage::Format_RGB32);
    for (int y = 0; y < 150; ++y)
        for (int x = 0; x < 300; ++x)
            photo.setPixelColor(x, y, QColor((x * 7) % 256, (y * 13) % 256, (x * y) % 256));
    photo.setDotsPerMeterX(11811); // 300 dots per inch
    photo.setDotsPerMeterY(11811);
    const std::string jpg = folder.file("photo.jpg");
    ASSERT_TRUE(photo.save(QString::fromStdString(jpg), "JPEG", 90));
    const QByteArray bytes = ReadAll(jpg);

    const Placed placed = PlacedImage(jpg);
    EXPECT_EQ(placed.filter, "DCTDecode");
    EXPECT_EQ(placed.raw, bytes.toStdString());
    EXPECT_NEAR(placed.width, 300 * 72.0 / 300, 0.1);
    EXPECT_NEAR(placed.height, 150 * 72.0 / 300, 0.1);

    // The JFIF marker without units gives no resolution: 72 dots per inch.
    QByteArray unstated = bytes;
    ASSERT_EQ(unstated.mid(6, 5), QByteArray("JFIF\0", 5));
    unstated[13] = 0;
    const std::string plain = folder.file("plain.jpg");
    WriteAll(plain, unstated);
    const Placed at72 = PlacedImage(plain);
    EXPECT_EQ(at72.filter, "DCTDecode");
    EXPECT_NEAR(at72.width, 300, 0.1);
    EXPECT_NEAR(at72.height, 150, 0.1);
}

TEST_F(StampEngine, OtherImagesAreStoredLosslesslyAtTheResolutionTheyGive)
{
    QImage image(144, 72, QImage::Format_RGB32);
    image.fill(QColor(0, 128, 0));
    image.setDotsPerMeterX(5669); // 144 dots per inch
    image.setDotsPerMeterY(5669);
    const std::string png = folder.file("stated.png");
    ASSERT_TRUE(image.save(QString::fromStdString(png)));
    const Placed stated = PlacedImage(png);
    EXPECT_EQ(stated.filter, "FlateDecode");
    EXPECT_NEAR(stated.width, 72, 0.2);
    EXPECT_NEAR(stated.height, 36, 0.2);

    // A PNG without its pHYs chunk states nothing: 72 dots per inch, not
    // what Qt takes for a screen.
    QByteArray bytes = ReadAll(png);
    const qsizetype phys = bytes.indexOf("pHYs");
    ASSERT_GT(phys, 4);
    bytes.remove(phys - 4, 4 + 4 + 9 + 4);
    const std::string bare = folder.file("bare.png");
    WriteAll(bare, bytes);
    const Placed unstated = PlacedImage(bare);
    EXPECT_NEAR(unstated.width, 144, 0.2);
    EXPECT_NEAR(unstated.height, 72, 0.2);
}
