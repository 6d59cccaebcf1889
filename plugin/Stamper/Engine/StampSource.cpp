#include "Stamper/Engine/StampSource.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUrl>

#include "host/cos.h"
#include "host/files.h"
#include "host/fixed.h"

namespace StampSource {

namespace {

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

std::string UnconvertibleReason(const QString& path)
{
    const QString suffix = QFileInfo(path).suffix().toLower();
    const char* what = kCadSuffixes.contains(suffix) ? "AutoCAD drawings" : "Project files";
    return "Cannot open document " + path.toStdString() + ": this system cannot convert " + what + " to PDF";
}

host::PDDoc ImageToPdf(const QString& path, std::string& error)
{
    QImageReader reader(path);
    reader.setAutoTransform(true);
    QImage image = reader.read();
    if (image.isNull()) {
        error = "Cannot read the image " + path.toStdString() + ": " + reader.errorString().toStdString();
        return {};
    }
    const int w = image.width();
    const int h = image.height();
    const double dpiX = image.dotsPerMeterX() > 0 ? image.dotsPerMeterX() * 0.0254 : 72.0;
    const double dpiY = image.dotsPerMeterY() > 0 ? image.dotsPerMeterY() * 0.0254 : 72.0;
    const double widthPt = w * 72.0 / dpiX;
    const double heightPt = h * 72.0 / dpiY;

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

    host::ASFixedRect box;
    box.right = host::fixedFromDouble(widthPt);
    box.top = host::fixedFromDouble(heightPt);
    host::PDPage page = host::createPage(doc, host::BeforeFirstPage, box);
    const host::CosObj resources = host::cosNewDict(cos, false);
    const host::CosObj xobjects = host::cosNewDict(cos, false);
    host::cosDictPut(xobjects, "Im0", imageStream);
    host::cosDictPut(resources, "XObject", xobjects);
    host::cosDictPut(page.dict(), "Resources", resources);
    const std::string content = "q " + QString::number(widthPt, 'f', 4).toStdString() + " 0 0 " +
                                QString::number(heightPt, 'f', 4).toStdString() + " 0 0 cm /Im0 Do Q";
    host::cosDictPut(page.dict(), "Contents", host::cosNewStream(cos, content, host::cosNewNull()));
    host::releasePage(page);
    return doc;
}

host::PDDoc OfficeToPdf(const QString& path, std::string& error)
{
    QString soffice = QStandardPaths::findExecutable("soffice");
    if (soffice.isEmpty())
        soffice = QStandardPaths::findExecutable("libreoffice");
    if (soffice.isEmpty()) {
        error = "Cannot open document " + path.toStdString() +
                ": converting it needs LibreOffice, which is not installed (soffice not found)";
        return {};
    }
    QTemporaryDir out;
    QTemporaryDir profile;
    if (!out.isValid() || !profile.isValid()) {
        error = "Cannot open document " + path.toStdString() + ": no temporary folder for the conversion";
        return {};
    }
    QProcess process;
    process.start(soffice, {"-env:UserInstallation=" + QUrl::fromLocalFile(profile.path()).toString(), "--headless",
                            "--convert-to", "pdf", "--outdir", out.path(), path});
    if (!process.waitForFinished(180000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        process.kill();
        error = "Cannot open document " + path.toStdString() + ": LibreOffice could not convert it";
        return {};
    }
    const QString pdf = out.path() + "/" + QFileInfo(path).completeBaseName() + ".pdf";
    QFile file(pdf);
    if (!file.open(QIODevice::ReadOnly)) {
        error = "Cannot open document " + path.toStdString() + ": LibreOffice could not convert it";
        return {};
    }
    try {
        return host::openDocumentFromMemory(file.readAll().toStdString(), QFileInfo(pdf).fileName().toStdString());
    } catch (const host::HostError& e) {
        error = "Cannot open document " + path.toStdString() + ": " + e.what();
        return {};
    }
}

} // namespace StampSource
