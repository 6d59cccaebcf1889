// The source document of an image or PDF-page stamp, from the file the
// stamp names: a PDF as it is, an image read by Qt's image readers made
// into a one-page PDF (its transparency kept as a soft mask), an Office
// document converted by LibreOffice in headless mode. Files this system
// cannot convert (AutoCAD drawings, Project plans) are refused by name.
#pragma once

#include <QString>
#include <QStringList>
#include <string>
#include <vector>

#include "host/pd.h"

namespace StampSource {

enum class Kind { Pdf, Image, Office, Unconvertible };

// What the file is taken for, by its content where that tells, else by its
// suffix.
Kind KindOf(const QString& path);

// A one-page PDF of the image, the page the image's size at its
// resolution (72 dots per inch when it gives none). A JPEG goes in with its
// own data (DCTDecode), turned as its orientation tag asks by the matrix
// that places it; other images are read by Qt, turned, and stored
// losslessly.
// Null with the reason in `error` when Qt cannot read it.
host::PDDoc ImageToPdf(const QString& path, std::string& error);

// The Office document converted to PDF by LibreOffice (soffice) in
// headless mode, into a temporary folder that is removed again. Null with
// the reason in `error`, which names LibreOffice when it is not installed,
// and for a file whose content is not of the format its name gives. Each
// source (path, size and time) is converted once while the process runs:
// a batch and a manager session convert a source once.
host::PDDoc OfficeToPdf(const QString& path, std::string& error);
// The conversions LibreOffice made in this process.
int OfficeConversions();
// How long one conversion may take before it is taken for hung and ended
// (two minutes unless set); a slow machine, where LibreOffice's first
// start takes longer, sets more.
void SetOfficeConversionBound(int seconds);

// Empty when a regular file is at the path; else the message naming what
// is there instead: nothing ("Source file %s does not exist"), a folder, a
// pipe, a device or a socket.
std::string NotAFile(const QString& path);

// Why a file of that kind cannot be converted.
std::string UnconvertibleReason(const QString& path);

// A kind of image the user may choose for an image stamp: its name and the
// file name patterns ("*.tif") it goes by.
struct ImageType {
    QString name;
    QStringList patterns;
};

// The kinds of image this system reads (by the image readers Qt has here),
// in the order a file chooser offers them.
std::vector<ImageType> ReadableImageTypes();

// The name of the image format the file's first bytes show ("TIFF",
// "WebP", "JPEG 2000", "PCX", "PostScript") when this system has no reader
// for it; empty when it has one or the bytes show none of these.
QString UnreadableImageFormat(const QString& path);

} // namespace StampSource
