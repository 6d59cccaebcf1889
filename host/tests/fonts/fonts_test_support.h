// A one-page PDF whose text uses a font dictionary a test makes.
#pragma once

#include <functional>
#include <qpdf/Buffer.hh>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFWriter.hh>
#include <string>

#include "TextPdf.h"

// `text` at (72, 700) in 12 points, set in the font `makeFont` answers.
inline std::string withFont(const std::string& text, const std::function<QPDFObjectHandle(QPDF&)>& makeFont)
{
    testsupport::TextPdfPage page;
    page.content = testsupport::showText("F1", 12, 72, 700, text);
    const std::string plain = testsupport::buildTextPdf({page});
    QPDF pdf;
    pdf.processMemoryFile("plain", plain.data(), plain.size());
    QPDFObjectHandle pageObject = QPDFPageDocumentHelper(pdf).getAllPages().at(0).getObjectHandle();
    pageObject.getKey("/Resources").getKey("/Font").replaceKey("/F1", makeFont(pdf));
    QPDFWriter writer(pdf);
    writer.setOutputMemory();
    writer.write();
    auto buffer = writer.getBufferSharedPointer();
    return std::string(reinterpret_cast<const char*>(buffer->getBuffer()), buffer->getSize());
}
