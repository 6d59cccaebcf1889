// Image files as stamp sources: a JPEG goes into the page with its own
// data (turned by the placing matrix when its orientation tag asks), and
// the page is the image's size at the resolution its file gives, 72 dots
// per inch when it gives none.
#include <gtest/gtest.h>

#include <QColor>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QImageWriter>
#include <QRect>
#include <cstdlib>
#include <filesystem>

#include "PdfFixtures.h"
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

namespace {

// The JPEG with an EXIF orientation tag after its JFIF marker.
QByteArray WithOrientation(const QByteArray& jpeg, int orientation)
{
    QByteArray tiff("MM\0*\0\0\0\x08", 8);
    tiff += QByteArray("\0\x01", 2);                       // one entry
    tiff += QByteArray("\x01\x12\0\x03\0\0\0\x01", 8);    // Orientation, SHORT, 1
    tiff += char(0);
    tiff += char(orientation);
    tiff += QByteArray(2, '\0');
    tiff += QByteArray(4, '\0');                           // no next IFD
    const QByteArray body = QByteArray("Exif\0\0", 6) + tiff;
    QByteArray segment("\xFF\xE1", 2);
    segment += char((body.size() + 2) >> 8);
    segment += char((body.size() + 2) & 0xFF);
    segment += body;
    const int app0End = 4 + ((static_cast<unsigned char>(jpeg[4]) << 8) | static_cast<unsigned char>(jpeg[5]));
    return jpeg.left(app0End) + segment + jpeg.mid(app0End);
}

// The first page of the PDF rendered at 72 dots per inch by pdftoppm.
QImage Rendered(const testsupport::ScratchFolder& folder, const std::string& pdf)
{
    const std::string base = folder.file("render");
    std::string output;
    EXPECT_EQ(testsupport::runCommand("pdftoppm -r 72 -f 1 -l 1 -singlefile -png " + testsupport::shellQuoted(pdf) + " " +
                                          testsupport::shellQuoted(base),
                                      output),
              0)
        << output;
    return QImage(QString::fromStdString(base + ".png"));
}

// The box of what the stamp changed.
QRect Drawn(const QImage& image, const QImage& before)
{
    QRect box;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) != before.pixel(x, y))
                box |= QRect(x, y, 1, 1);
    return box;
}

bool Near(QColor a, QColor b)
{
    return std::abs(a.red() - b.red()) < 70 && std::abs(a.green() - b.green()) < 70 &&
           std::abs(a.blue() - b.blue()) < 70;
}

} // namespace

// A JPEG whose orientation tag asks for a turn or a mirror keeps its own
// data; the placing matrix turns it: the stamp shows what a viewer that
// follows the tag shows, and the file grows by the photo's size.
TEST_F(StampEngine, ATurnedJpegKeepsItsDataAndIsPlacedTurned)
{
    // Four quarters of four colours: every turn and mirror moves them.
    QImage photo(80, 40, QImage::Format_RGB32);
    const QColor quarters[4] = {Qt::red, QColor(0, 160, 0), Qt::blue, QColor(230, 200, 0)};
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 80; ++x)
            photo.setPixelColor(x, y, quarters[(y < 20 ? 0 : 2) + (x < 40 ? 0 : 1)]);
    photo.setDotsPerMeterX(2835); // 72 dots per inch
    photo.setDotsPerMeterY(2835);
    const std::string plain = folder.file("plain.jpg");
    ASSERT_TRUE(photo.save(QString::fromStdString(plain), "JPEG", 95));
    const QByteArray bytes = ReadAll(plain);
    const std::string in = folder.file("in.pdf");
    testsupport::PdfBuilder().page(200, 200).write(in);
    const auto inSize = std::filesystem::file_size(in);
    const QImage unstamped = Rendered(folder, in).convertToFormat(QImage::Format_RGB32);

    for (int orientation = 1; orientation <= 8; ++orientation) {
        SCOPED_TRACE(orientation);
        const std::string jpg = folder.file("turned" + std::to_string(orientation) + ".jpg");
        const QByteArray turned = WithOrientation(bytes, orientation);
        WriteAll(jpg, turned);
        // What a viewer that follows the tag shows.
        QImageReader reader(QString::fromStdString(jpg));
        reader.setAutoTransform(true);
        const QImage shown = reader.read();
        ASSERT_FALSE(shown.isNull());
        ASSERT_EQ(shown.size(), orientation >= 5 ? QSize(40, 80) : QSize(80, 40));

        const Placed placed = PlacedImage(jpg);
        EXPECT_EQ(placed.filter, "DCTDecode");
        EXPECT_EQ(placed.raw, turned.toStdString());
        EXPECT_NEAR(placed.width, shown.width(), 0.1);
        EXPECT_NEAR(placed.height, shown.height(), 0.1);

        std::vector<std::unique_ptr<host::ASCab>> stamps;
        stamps.push_back(SourceStamp(kImageStamp, jpg, 50, 60));
        const std::string out = folder.file("out" + std::to_string(orientation) + ".pdf");
        ASSERT_TRUE(StampFile(*Profile(std::move(stamps)), in, out));
        EXPECT_LE(std::filesystem::file_size(out), inSize + turned.size() + 5 * 1024);
        std::string images;
        testsupport::runCommand("pdfimages -list " + testsupport::shellQuoted(out), images);
        EXPECT_NE(images.find("jpeg"), std::string::npos) << images;

        const QImage render = Rendered(folder, out).convertToFormat(QImage::Format_RGB32);
        const QRect box = Drawn(render, unstamped);
        EXPECT_NEAR(box.width(), shown.width(), 2);
        EXPECT_NEAR(box.height(), shown.height(), 2);
        // Each quarter's middle shows the colour the viewer shows there.
        for (const QPointF at : {QPointF(0.25, 0.25), QPointF(0.75, 0.25), QPointF(0.25, 0.75), QPointF(0.75, 0.75)}) {
            const QColor expected = shown.pixelColor(int(at.x() * shown.width()), int(at.y() * shown.height()));
            const QColor got = render.pixelColor(box.left() + int(at.x() * box.width()), box.top() + int(at.y() * box.height()));
            EXPECT_TRUE(Near(got, expected)) << at.x() << "," << at.y() << ": " << got.name().toStdString()
                                             << " where the viewer shows " << expected.name().toStdString();
        }
    }
}

// TIFF and WebP files are stamped as images, in their place, at their size
// and in their colours (Qt reads them through its image-format plug-ins,
// which the install brings).
TEST_F(StampEngine, TiffAndWebPImagesAreStamped)
{
    const std::string in = folder.file("in.pdf");
    testsupport::PdfBuilder().page(200, 200).write(in);
    const QImage unstamped = Rendered(folder, in).convertToFormat(QImage::Format_RGB32);
    QImage picture(60, 30, QImage::Format_RGB32);
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 60; ++x)
            picture.setPixelColor(x, y, x < 30 ? QColor(Qt::red) : QColor(Qt::blue));
    picture.setDotsPerMeterX(2835); // 72 dots per inch
    picture.setDotsPerMeterY(2835);
    for (const char* format : {"tiff", "webp"})
        if (!QImageReader::supportedImageFormats().contains(format))
            GTEST_SKIP() << "Qt has no " << format << " image reader on this machine (its image-format plug-ins, "
                         << "qt6-image-formats-plugins, which scripts/install-deps installs, are missing)";
    for (const char* format : {"tiff", "webp"}) {
        SCOPED_TRACE(format);
        const std::string file = folder.file(std::string("picture.") + format);
        QImageWriter writer(QString::fromStdString(file), format);
        writer.setQuality(100);
        ASSERT_TRUE(writer.write(picture)) << writer.errorString().toStdString();
        std::vector<std::unique_ptr<host::ASCab>> stamps;
        stamps.push_back(SourceStamp(kImageStamp, file, 50, 60));
        const std::string out = folder.file(std::string("out-") + format + ".pdf");
        ASSERT_TRUE(StampFile(*Profile(std::move(stamps)), in, out)) << LogText();
        const QImage render = Rendered(folder, out).convertToFormat(QImage::Format_RGB32);
        const QRect box = Drawn(render, unstamped);
        EXPECT_NEAR(box.left(), 50, 2);
        EXPECT_NEAR(box.top(), 60, 2);
        EXPECT_NEAR(box.width(), 60, 2);
        EXPECT_NEAR(box.height(), 30, 2);
        EXPECT_TRUE(Near(render.pixelColor(box.left() + 10, box.center().y()), Qt::red));
        EXPECT_TRUE(Near(render.pixelColor(box.right() - 10, box.center().y()), Qt::blue));
    }
}

// An image of a format this system has no reader for is named as such, not
// taken for a damaged PDF; nothing is stamped.
TEST_F(StampEngine, AnImageOfAFormatWithoutAReaderIsNamed)
{
    const std::string in = folder.file("in.pdf");
    testsupport::PdfBuilder().pages(1).write(in);
    struct Case {
        const char* file;
        QByteArray bytes;
        const char* reader;
        const char* told;
    };
    const Case cases[] = {
        {"picture.jp2", QByteArray("\0\0\0\x0CjP  \r\n\x87\n\0\0\0\x14" "ftypjp2 ", 24), "jp2", "JPEG 2000"},
        {"picture.pcx", QByteArray("\x0A\x05\x01\x08\0\0\0\0\x3B\0\x1D\0", 12) + QByteArray(116, '\0'), "pcx", "PCX"},
        {"picture.eps", QByteArray("%!PS-Adobe-3.0 EPSF-3.0\n%%BoundingBox: 0 0 10 10\n"), "eps", "PostScript"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        if (QImageReader::supportedImageFormats().contains(c.reader))
            continue; // this system reads it
        const std::string file = folder.file(c.file);
        WriteAll(file, c.bytes);
        std::vector<std::unique_ptr<host::ASCab>> stamps;
        stamps.push_back(SourceStamp(kImageStamp, file));
        EXPECT_FALSE(StampFile(*Profile(std::move(stamps)), in, folder.file("out.pdf")));
        const std::string expected = "Cannot open document " + file + ": this system cannot read " + c.told + " images";
        EXPECT_NE(LogText().find(expected), std::string::npos) << LogText();
    }
}
