#include "Stamper/Engine/StampSource.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUrl>
#include <algorithm>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>
#include <vector>

#include "host/cos.h"
#include "host/files.h"
#include "host/fixed.h"
#include "host/text_breaks.h"

namespace StampSource {

namespace {

// The resolution of an image whose file gives none.
constexpr double kUnstatedDpi = 72.0;

const QStringList kOfficeSuffixes = {"doc", "docx", "rtf", "odt", "xls", "xlsx", "ods", "ppt", "pptx", "odp", "txt"};
const QStringList kCadSuffixes = {"dwg", "dxf", "dwf"};
const QStringList kProjectSuffixes = {"mpp", "mpt"};

std::string Flate(const QByteArray& bytes)
{
    // qCompress puts the length in four bytes before a zlib stream.
    const QByteArray packed = qCompress(bytes, 6);
    return packed.mid(4).toStdString();
}

host::CosObj Name(const host::CosDoc& doc, const char* name)
{
    return host::cosNewName(doc, false, host::atomFromString(name));
}

host::CosObj ImageDict(const host::CosDoc& doc, int width, int height, const char* space)
{
    const host::CosObj dict = host::cosNewDict(doc, false);
    host::cosDictPut(dict, "Type", Name(doc, "XObject"));
    host::cosDictPut(dict, "Subtype", Name(doc, "Image"));
    host::cosDictPut(dict, "Width", host::cosNewInteger(doc, false, width));
    host::cosDictPut(dict, "Height", host::cosNewInteger(doc, false, height));
    host::cosDictPut(dict, "ColorSpace", Name(doc, space));
    host::cosDictPut(dict, "BitsPerComponent", host::cosNewInteger(doc, false, 8));
    host::cosDictPut(dict, "Filter", Name(doc, "FlateDecode"));
    return dict;
}

} // namespace

Kind KindOf(const QString& path)
{
    QFile file(path);
    if (file.open(QIODevice::ReadOnly) && file.peek(1024).contains("%PDF-"))
        return Kind::Pdf;
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (kCadSuffixes.contains(suffix) || kProjectSuffixes.contains(suffix))
        return Kind::Unconvertible;
    if (!QImageReader::imageFormat(path).isEmpty())
        return Kind::Image;
    if (kOfficeSuffixes.contains(suffix))
        return Kind::Office;
    return Kind::Pdf;
}

std::string NotAFile(const QString& path)
{
    struct stat status {};
    const std::string name = path.toStdString();
    if (::stat(name.c_str(), &status) != 0)
        return errno == ENOENT || errno == ENOTDIR ? "Source file " + name + " does not exist"
                                                   : "Source file " + name + " cannot be read: " + std::strerror(errno);
    if (S_ISREG(status.st_mode))
        return {};
    const char* what = S_ISDIR(status.st_mode)                                  ? "a folder"
                       : S_ISFIFO(status.st_mode)                               ? "a pipe (FIFO)"
                       : S_ISCHR(status.st_mode) || S_ISBLK(status.st_mode)     ? "a device"
                       : S_ISSOCK(status.st_mode)                               ? "a socket"
                                                                                : "not a regular file";
    return "Source file " + name + " is " + what + ", not a file to stamp with";
}

namespace {

// The image kinds a stamp may be made of, each with the reader Qt names
// for it: offered and read only where that reader is installed (TIFF and
// WebP come with Qt's image-format plug-ins).
struct KnownImageType {
    const char* name;
    const char* patterns;
    const char* reader;
};

constexpr KnownImageType kKnownImageTypes[] = {
    {"BMP", "*.bmp *.rle *.dib", "bmp"},
    {"Compuserve GIF", "*.gif", "gif"},
    {"JPEG", "*.jpg *.jpeg *.jpe *.JPEG", "jpeg"},
    {"JPEG2000", "*.jpf *.jpx *.jp2 *.j2k *.j2c *.jpc", "jp2"},
    {"PCX", "*.pcx", "pcx"},
    {"PNG", "*.png", "png"},
    {"Postscript/EPS", "*.ps *.prn *.eps", "eps"},
    {"TIFF", "*.tiff *.tif", "tiff"},
    {"WebP", "*.webp", "webp"},
};

bool HasReader(const char* format)
{
    return QImageReader::supportedImageFormats().contains(QByteArray(format));
}

} // namespace

std::vector<ImageType> ReadableImageTypes()
{
    std::vector<ImageType> types;
    for (const KnownImageType& known : kKnownImageTypes)
        if (HasReader(known.reader))
            types.push_back({QString::fromLatin1(known.name),
                             QString::fromLatin1(known.patterns).split(QLatin1Char(' '), Qt::SkipEmptyParts)});
    return types;
}

QString UnreadableImageFormat(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray head = file.read(16);
    const auto starts = [&](const char* bytes, int length) { return head.startsWith(QByteArray(bytes, length)); };
    struct Format {
        const char* name;
        const char* reader;
    };
    Format format{nullptr, nullptr};
    if (starts("II*\0", 4) || starts("MM\0*", 4))
        format = {"TIFF", "tiff"};
    else if (starts("RIFF", 4) && head.mid(8, 4) == "WEBP")
        format = {"WebP", "webp"};
    else if (starts("\0\0\0\x0CjP  \r\n\x87\n", 12) || starts("\xFF\x4F\xFF\x51", 4))
        format = {"JPEG 2000", "jp2"};
    else if (starts("%!PS", 4) || starts("\xC5\xD0\xD3\xC6", 4))
        format = {"PostScript", "eps"};
    else if (head.size() >= 4 && head[0] == 0x0A && head[1] >= 0 && head[1] <= 5 && head[2] == 1 &&
             QFileInfo(path).suffix().compare(QLatin1String("pcx"), Qt::CaseInsensitive) == 0)
        format = {"PCX", "pcx"};
    if (!format.name || HasReader(format.reader))
        return {};
    return QString::fromLatin1(format.name);
}

std::string UnconvertibleReason(const QString& path)
{
    const QString suffix = QFileInfo(path).suffix().toLower();
    const char* what = kCadSuffixes.contains(suffix) ? "AutoCAD drawings" : "Project files";
    return "Cannot open document " + path.toStdString() + ": this system cannot convert " + what + " to PDF";
}

namespace {

// What a JPEG file's header says: its size, components and sample depth,
// the APP14 marker (whose CMYK samples are stored inverted) and the
// resolution of its JFIF marker (0 when it gives none). `placeable` when a
// PDF reader takes the data as it is (baseline or progressive Huffman
// coding, 8-bit samples, 1, 3 or 4 components).
struct JpegHeader {
    int width = 0;
    int height = 0;
    int components = 0;
    bool app14 = false;
    double dpiX = 0;
    double dpiY = 0;
    // The EXIF orientation tag, 1 (as stored) when there is none.
    int orientation = 1;
    bool placeable = false;
};

// The orientation tag (0x0112) of an EXIF APP1 body ("Exif\0\0" and a TIFF
// structure); 1 when it gives none or a value outside 1 to 8.
int ExifOrientation(const unsigned char* body, qsizetype length)
{
    if (length < 14 || std::memcmp(body, "Exif\0\0", 6) != 0)
        return 1;
    const unsigned char* tiff = body + 6;
    const qsizetype size = length - 6;
    const bool little = tiff[0] == 'I' && tiff[1] == 'I';
    if (!little && !(tiff[0] == 'M' && tiff[1] == 'M'))
        return 1;
    const auto u16 = [&](qsizetype at) -> unsigned {
        return little ? tiff[at] | (tiff[at + 1] << 8) : (tiff[at] << 8) | tiff[at + 1];
    };
    const auto u32 = [&](qsizetype at) -> quint32 {
        return little ? quint32(u16(at)) | (quint32(u16(at + 2)) << 16) : (quint32(u16(at)) << 16) | u16(at + 2);
    };
    const quint32 ifd = u32(4);
    if (ifd < 8 || ifd > quint32(size - 2))
        return 1;
    const unsigned entries = u16(ifd);
    for (unsigned i = 0; i < entries; ++i) {
        const qsizetype entry = qsizetype(ifd) + 2 + qsizetype(i) * 12;
        if (entry + 12 > size)
            return 1;
        // A SHORT, count 1: the value in the entry's first two value bytes.
        if (u16(entry) == 0x0112 && u16(entry + 2) == 3 && u32(entry + 4) == 1) {
            const unsigned value = u16(entry + 8);
            return value >= 1 && value <= 8 ? static_cast<int>(value) : 1;
        }
    }
    return 1;
}

JpegHeader ReadJpegHeader(const QByteArray& bytes)
{
    JpegHeader header;
    const auto* b = reinterpret_cast<const unsigned char*>(bytes.constData());
    const qsizetype size = bytes.size();
    if (size < 4 || b[0] != 0xFF || b[1] != 0xD8)
        return header;
    bool frame = false;
    qsizetype at = 2;
    while (at + 4 <= size) {
        if (b[at] != 0xFF)
            return header;
        const unsigned char marker = b[at + 1];
        if (marker == 0xFF) {
            ++at;
            continue;
        }
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) {
            at += 2;
            continue;
        }
        const int length = (b[at + 2] << 8) | b[at + 3];
        const qsizetype body = at + 4;
        if (length < 2 || body + length - 2 > size)
            return header;
        if (marker == 0xE0 && length >= 16 && std::memcmp(b + body, "JFIF\0", 5) == 0) {
            const int units = b[body + 7];
            const int x = (b[body + 8] << 8) | b[body + 9];
            const int y = (b[body + 10] << 8) | b[body + 11];
            const double perInch = units == 1 ? 1.0 : units == 2 ? 2.54 : 0.0;
            if (perInch > 0 && x > 0 && y > 0) {
                header.dpiX = x * perInch;
                header.dpiY = y * perInch;
            }
        } else if (marker == 0xE1 && header.orientation == 1) {
            header.orientation = ExifOrientation(b + body, length - 2);
        } else if (marker == 0xEE && length >= 7 && std::memcmp(b + body, "Adobe", 5) == 0) {
            header.app14 = true;
        } else if (marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC) {
            if (frame || length < 8)
                return {};
            frame = true;
            const int bits = b[body];
            header.height = (b[body + 1] << 8) | b[body + 2];
            header.width = (b[body + 3] << 8) | b[body + 4];
            header.components = b[body + 5];
            header.placeable = (marker == 0xC0 || marker == 0xC1 || marker == 0xC2) && bits == 8 &&
                               header.width > 0 && header.height > 0 &&
                               (header.components == 1 || header.components == 3 || header.components == 4);
        } else if (marker == 0xDA) {
            break;
        }
        at = body + length - 2;
    }
    if (!frame)
        header.placeable = false;
    return header;
}

// The image's resolution as its file gives it; 0 when it gives none (Qt
// then answers its own default, which is no statement of the file).
double DotsPerInch(int dotsPerMeter)
{
    const int unstated = QImage(1, 1, QImage::Format_RGB32).dotsPerMeterX();
    return dotsPerMeter > 0 && dotsPerMeter != unstated ? dotsPerMeter * 0.0254 : 0.0;
}

// A PNG file's pHYs chunk in dots per inch; 0 without one in metres.
void PngResolution(const QByteArray& bytes, double& dpiX, double& dpiY)
{
    const auto* b = reinterpret_cast<const unsigned char*>(bytes.constData());
    qsizetype at = 8;
    while (at + 12 <= bytes.size()) {
        const quint32 length = (quint32(b[at]) << 24) | (b[at + 1] << 16) | (b[at + 2] << 8) | b[at + 3];
        if (length > quint32(bytes.size() - at - 12))
            return;
        if (std::memcmp(b + at + 4, "pHYs", 4) == 0 && length >= 9) {
            const unsigned char* d = b + at + 8;
            const quint32 x = (quint32(d[0]) << 24) | (d[1] << 16) | (d[2] << 8) | d[3];
            const quint32 y = (quint32(d[4]) << 24) | (d[5] << 16) | (d[6] << 8) | d[7];
            if (d[8] == 1 && x > 0 && y > 0) {
                dpiX = x * 0.0254;
                dpiY = y * 0.0254;
            }
            return;
        }
        if (std::memcmp(b + at + 4, "IDAT", 4) == 0)
            return;
        at += 12 + length;
    }
}

// How an image's orientation tag (EXIF values 1 to 8) turns or mirrors it
// for display: the displayed position, in fractions of the displayed
// width and height measured from the top-left corner, of the stored
// position (sx, sy) measured the same way:
// dx = x[0] sx + x[1] sy + x[2], dy = y[0] sx + y[1] sy + y[2].
struct Orientation {
    double x[3];
    double y[3];
    // The displayed width is the stored height (a quarter turn).
    bool swapsSides;
};

const Orientation kOrientations[8] = {
    {{1, 0, 0}, {0, 1, 0}, false},   // 1: as stored
    {{-1, 0, 1}, {0, 1, 0}, false},  // 2: mirrored left to right
    {{-1, 0, 1}, {0, -1, 1}, false}, // 3: half a turn
    {{1, 0, 0}, {0, -1, 1}, false},  // 4: mirrored top to bottom
    {{0, 1, 0}, {1, 0, 0}, true},    // 5: mirrored along the diagonal
    {{0, -1, 1}, {1, 0, 0}, true},   // 6: a quarter turn clockwise
    {{0, -1, 1}, {-1, 0, 1}, true},  // 7: mirrored along the other diagonal
    {{0, 1, 0}, {-1, 0, 1}, true},   // 8: a quarter turn counter-clockwise
};

// A one-page PDF of the image stream, the page the displayed image's size
// at its resolution; the orientation (1 to 8) turns the stored samples
// into place through the placing matrix.
host::PDDoc PageOfImage(const host::PDDoc& doc, const host::CosObj& imageStream, int w, int h, double dpiX,
                        double dpiY, int orientation = 1)
{
    const Orientation& turn = kOrientations[orientation >= 1 && orientation <= 8 ? orientation - 1 : 0];
    const host::CosDoc cos = host::cosDocOf(doc);
    const int shownW = turn.swapsSides ? h : w;
    const int shownH = turn.swapsSides ? w : h;
    const double shownDpiX = turn.swapsSides ? dpiY : dpiX;
    const double shownDpiY = turn.swapsSides ? dpiX : dpiY;
    const double widthPt = shownW * 72.0 / (shownDpiX > 0 ? shownDpiX : kUnstatedDpi);
    const double heightPt = shownH * 72.0 / (shownDpiY > 0 ? shownDpiY : kUnstatedDpi);
    host::ASFixedRect box;
    box.right = host::fixedFromDouble(widthPt);
    box.top = host::fixedFromDouble(heightPt);
    host::PDPage page = host::createPage(doc, host::BeforeFirstPage, box);
    const host::CosObj resources = host::cosNewDict(cos, false);
    const host::CosObj xobjects = host::cosNewDict(cos, false);
    host::cosDictPut(xobjects, "Im0", imageStream);
    host::cosDictPut(resources, "XObject", xobjects);
    host::cosDictPut(page.dict(), "Resources", resources);
    // The image's unit square (u, v) holds the stored position (u, 1 - v);
    // the page point of a displayed position (dx, dy) is
    // (dx widthPt, (1 - dy) heightPt).
    const auto place = [&](double u, double v, double& px, double& py) {
        const double sx = u;
        const double sy = 1 - v;
        px = (turn.x[0] * sx + turn.x[1] * sy + turn.x[2]) * widthPt;
        py = (1 - (turn.y[0] * sx + turn.y[1] * sy + turn.y[2])) * heightPt;
    };
    double ex = 0, ey = 0, ax = 0, ay = 0, cx = 0, cy = 0;
    place(0, 0, ex, ey);
    place(1, 0, ax, ay);
    place(0, 1, cx, cy);
    const auto number = [](double value) { return QString::number(value, 'f', 4).toStdString(); };
    const std::string content = "q " + number(ax - ex) + " " + number(ay - ey) + " " + number(cx - ex) + " " +
                                number(cy - ey) + " " + number(ex) + " " + number(ey) + " cm /Im0 Do Q";
    host::cosDictPut(page.dict(), "Contents", host::cosNewStream(cos, content, host::cosNewNull()));
    host::releasePage(page);
    return doc;
}

// A JPEG file that a PDF reader takes as it is, placed with its own data
// (DCTDecode): no decoding, no larger lossless copy. An orientation tag
// that asks for it to be turned or mirrored is followed by the placing
// matrix (PDF readers leave the tag alone). Null when the file is not such
// a JPEG.
host::PDDoc JpegToPdf(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray bytes = file.readAll();
    const JpegHeader header = ReadJpegHeader(bytes);
    if (!header.placeable)
        return {};
    host::PDDoc doc = host::createDocument();
    const host::CosDoc cos = host::cosDocOf(doc);
    const char* space = header.components == 1 ? "DeviceGray" : header.components == 3 ? "DeviceRGB" : "DeviceCMYK";
    const host::CosObj dict = ImageDict(cos, header.width, header.height, space);
    host::cosDictPut(dict, "Filter", Name(cos, "DCTDecode"));
    if (header.components == 4 && header.app14) {
        const host::CosObj decode = host::cosNewArray(cos, false);
        for (int i = 0; i < 8; ++i)
            host::cosArrayInsert(decode, i, host::cosNewInteger(cos, false, i % 2 == 0 ? 1 : 0));
        host::cosDictPut(dict, "Decode", decode);
    }
    const host::CosObj stream = host::cosNewStream(cos, std::string_view(bytes.constData(), bytes.size()), dict);
    return PageOfImage(doc, stream, header.width, header.height, header.dpiX, header.dpiY, header.orientation);
}

} // namespace

host::PDDoc ImageToPdf(const QString& path, std::string& error)
{
    if (host::PDDoc jpeg = JpegToPdf(path); !jpeg.isNull())
        return jpeg;
    QImageReader reader(path);
    reader.setAutoTransform(true);
    QImage image = reader.read();
    if (image.isNull()) {
        error = "Cannot read the image " + path.toStdString() + ": " + reader.errorString().toStdString();
        return {};
    }
    const int w = image.width();
    const int h = image.height();
    double dpiX = DotsPerInch(image.dotsPerMeterX());
    double dpiY = DotsPerInch(image.dotsPerMeterY());
    if (reader.format() == "png") {
        QFile file(path);
        dpiX = dpiY = 0;
        if (file.open(QIODevice::ReadOnly))
            PngResolution(file.readAll(), dpiX, dpiY);
    }

    const bool alpha = image.hasAlphaChannel();
    const QImage rgb = image.convertToFormat(QImage::Format_RGB888);
    QByteArray samples;
    samples.reserve(w * h * 3);
    for (int y = 0; y < h; ++y)
        samples.append(reinterpret_cast<const char*>(rgb.constScanLine(y)), w * 3);

    host::PDDoc doc = host::createDocument();
    const host::CosDoc cos = host::cosDocOf(doc);
    const host::CosObj imageDict = ImageDict(cos, w, h, "DeviceRGB");
    if (alpha) {
        const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
        QByteArray mask;
        mask.reserve(w * h);
        for (int y = 0; y < h; ++y) {
            const auto* line = reinterpret_cast<const QRgb*>(argb.constScanLine(y));
            for (int x = 0; x < w; ++x)
                mask.append(static_cast<char>(qAlpha(line[x])));
        }
        const host::CosObj maskStream = host::cosNewStream(cos, Flate(mask), ImageDict(cos, w, h, "DeviceGray"));
        host::cosDictPut(imageDict, "SMask", maskStream);
    }
    const host::CosObj imageStream = host::cosNewStream(cos, Flate(samples), imageDict);
    return PageOfImage(doc, imageStream, w, h, dpiX, dpiY);
}

namespace {

// Whether the file's first bytes are those of the format its name gives:
// the zipped formats begin as a ZIP archive, the older binary ones as a
// compound file (or as RTF or markup, which they are often saved as), RTF
// with its header. A file that is none of these would be read by
// LibreOffice as plain text and stamped as its bytes.
bool ContentMatchesSuffix(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray start = file.read(8);
    const QString suffix = QFileInfo(path).suffix().toLower();
    const bool zip = start.startsWith("PK\x03\x04");
    const bool compound = start == QByteArray::fromHex("D0CF11E0A1B11AE1");
    const bool rtf = start.startsWith("{\\rtf");
    if (suffix == "txt")
        return true;
    if (suffix == "rtf")
        return rtf;
    if (suffix == "doc" || suffix == "xls" || suffix == "ppt")
        return compound || rtf || start.trimmed().startsWith('<');
    return zip;
}

// Converted documents by source: path, size and modification time. A
// batch, a manager session or a preview converts each source once; a
// changed file has another key. The last few sources are kept.
struct Converted {
    QString path;
    qint64 size = 0;
    qint64 modified = 0;
    std::string pdf;
};

constexpr size_t kConvertedKept = 8;
std::vector<Converted>& ConvertedCache()
{
    static std::vector<Converted> cache;
    return cache;
}

std::atomic<int> sgConversions{0};
std::atomic<int> sgConversionBoundSeconds{120};

// "two minutes", "90 seconds".
std::string BoundText(int seconds)
{
    if (seconds % 60 != 0)
        return std::to_string(seconds) + (seconds == 1 ? " second" : " seconds");
    const int minutes = seconds / 60;
    return minutes == 1 ? std::string("one minute") : minutes == 2 ? std::string("two minutes")
                                                                    : std::to_string(minutes) + " minutes";
}

} // namespace

int OfficeConversions()
{
    return sgConversions.load();
}

void SetOfficeConversionBound(int seconds)
{
    sgConversionBoundSeconds = std::clamp(seconds, 1, 24 * 60 * 60);
}

host::PDDoc OfficeToPdf(const QString& path, std::string& error)
{
    const QFileInfo info(path);
    const QString key = info.canonicalFilePath();
    const qint64 size = info.size();
    const qint64 modified = info.lastModified().toMSecsSinceEpoch();
    std::vector<Converted>& cache = ConvertedCache();
    for (auto it = cache.begin(); it != cache.end(); ++it) {
        if (it->path == key && it->size == size && it->modified == modified) {
            try {
                return host::openDocumentFromMemory(it->pdf, info.completeBaseName().toStdString() + ".pdf");
            } catch (const host::HostError&) {
                cache.erase(it);
                break;
            }
        }
    }
    if (!ContentMatchesSuffix(path)) {
        error = "Cannot open document " + path.toStdString() + ": its content is not that of a ." +
                info.suffix().toStdString() + " document, so it is not converted";
        return {};
    }
    QString soffice = QStandardPaths::findExecutable("soffice");
    if (soffice.isEmpty())
        soffice = QStandardPaths::findExecutable("libreoffice");
    if (soffice.isEmpty()) {
        error = "Cannot open document " + path.toStdString() +
                ": converting it needs LibreOffice, which is not installed (soffice not found)";
        return {};
    }
    QString temporary;
    try {
        temporary = QFile::decodeName(host::temporaryFolder().c_str());
    } catch (const host::HostError& e) {
        error = "Cannot open document " + path.toStdString() + ": " + e.what();
        return {};
    }
    QTemporaryDir out(temporary + "/orvindale-XXXXXX");
    QTemporaryDir profile(temporary + "/orvindale-XXXXXX");
    if (!out.isValid() || !profile.isValid()) {
        error = "Cannot open document " + path.toStdString() + ": no temporary folder for the conversion in " +
                temporary.toStdString() + ": " + (out.isValid() ? profile : out).errorString().toStdString();
        return {};
    }
    QProcess process;
    // LibreOffice keeps its own temporary files where this run keeps its own.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("TMPDIR", temporary);
    process.setProcessEnvironment(environment);
    process.setStandardInputFile(QProcess::nullDevice());
    // Its own process group, so that a conversion that hangs is ended with
    // every process LibreOffice started for it.
    process.setChildProcessModifier([] { ::setpgid(0, 0); });
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(soffice, {"-env:UserInstallation=" + QString::fromLatin1(QUrl::fromLocalFile(profile.path()).toEncoded()), "--headless",
                            "--convert-to", "pdf", "--outdir", out.path(), path});
    const int bound = sgConversionBoundSeconds.load();
    const bool finished = process.waitForFinished(bound * 1000);
    if (!finished || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        if (process.processId() > 0)
            ::kill(-static_cast<pid_t>(process.processId()), SIGKILL);
        process.waitForFinished(5000);
        std::string said = QString::fromLocal8Bit(process.readAll()).simplified().toStdString();
        said.resize(host::wholeCharactersEnd(said, 300, host::TextLength::CodePoints));
        error = "Cannot open document " + path.toStdString() + ": LibreOffice could not convert it" +
                (finished ? "" : " within " + BoundText(bound)) + ": " + said;
        return {};
    }
    const QString pdf = out.path() + "/" + QFileInfo(path).completeBaseName() + ".pdf";
    QFile file(pdf);
    if (!file.open(QIODevice::ReadOnly)) {
        error = "Cannot open document " + path.toStdString() + ": LibreOffice could not convert it";
        return {};
    }
    ++sgConversions;
    std::string bytes = file.readAll().toStdString();
    try {
        host::PDDoc doc = host::openDocumentFromMemory(bytes, QFileInfo(pdf).fileName().toStdString());
        if (cache.size() >= kConvertedKept)
            cache.erase(cache.begin());
        cache.push_back({key, size, modified, std::move(bytes)});
        return doc;
    } catch (const host::HostError& e) {
        error = "Cannot open document " + path.toStdString() + ": " + e.what();
        return {};
    }
}

} // namespace StampSource
