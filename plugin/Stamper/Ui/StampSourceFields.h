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
    const char* filter;
    const char* folderKey;
};

inline constexpr Browse kImageBrowse = {
    "Select Image",
    "All supported types  (*.bmp *.rle *.dib *.gif *.jpg *.jpeg *.jpe *.JPEG *.jpf *.jpx *.jp2 *.j2k *.j2c *.jpc *.pcx "
    "*.png *.ps *.prn *.eps *.tiff *.tif);;BMP (*.bmp *.rle *.dib);;Compuserve GIF (*.gif);;JPEG (*.jpg *.jpeg *.jpe "
    "*.JPEG);;JPEG2000 (*.jpf *.jpx *.jp2 *.j2k *.j2c *.jpc);;PCX (*.pcx);;PNG (*.png);;Postscript/EPS (*.ps *.prn "
    "*.eps);;TIFF (*.tiff *.tif)",
    "STAMP::ImageStamp::Filename"};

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
