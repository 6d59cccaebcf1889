// The source file and scale that image and PDF-page stamps share: the file
// is stored with the folder tokens of the plug-in's folders and shown as a
// full path; the browse button remembers its folder under its own key.
#pragma once

#include <QString>

#include "host/cabinet.h"

class QLineEdit;
class QSpinBox;
class QWidget;

namespace stampsource {

struct Browse {
    const char* caption;
    // The file chooser's filter, or null for the one `filterOf` makes.
    const char* filter;
    const char* folderKey;
    QString (*filterOf)() = nullptr;
};

// The image chooser's filter: all supported types first (two blanks before
// the parenthesis), then each kind of image, of the kinds this system's
// image readers read (StampSource::ReadableImageTypes).
QString ImageFilter();

inline constexpr Browse kImageBrowse = {"Select Image", nullptr, "STAMP::ImageStamp::Filename", &ImageFilter};

inline constexpr Browse kDocumentBrowse = {
    "Select Document",
    "All supported types  (*.pdf *.dwg *.dwt *.dxf *.dwf *.dst *.xls *.xlsx *.xlsm *.xlsb *.ppt *.pptx *.pptm *.mpp "
    "*.doc *.rtf *.docx *.docm);;PDF Files (*.pdf);;Autodesk AutoCad (*.dwg *.dwt *.dxf *.dwf *.dst);;Microsoft Office "
    "Excel (*.xls *.xlsx *.xlsm *.xlsb);;Microsoft Office Powerpoint (*.ppt *.pptx *.pptm);;Microsoft Office Project "
    "(*.mpp);;Microsoft Office Word (*.doc *.rtf *.docx *.docm)",
    "STAMP::PDFStamp::Filename"};

// Asks for a file starting in the folder last used under the key; a chosen
// file replaces the field's text, a cancelled chooser changes nothing.
void BrowseInto(QWidget* parent, QLineEdit* field, const Browse& browse);

void Read(const host::ASCab& cabinet, QLineEdit* file, QSpinBox* scale);
void Write(host::ASCab& cabinet, const QLineEdit* file, const QSpinBox* scale);

} // namespace stampsource
