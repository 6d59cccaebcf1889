#include "BookmarkTestSupport.h"

#include <qpdf/QPDF.hh>

namespace bmktest {

OpenPdf::OpenPdf(const testsupport::PdfBuilder& builder, const std::string& path) : mPath(path)
{
    builder.write(path);
    mDoc = host::openDocument(host::ASPathName(path));
}

OpenPdf::OpenPdf(const std::string& path) : mPath(path), mDoc(host::openDocument(host::ASPathName(path))) {}

OpenPdf::~OpenPdf() { host::closeDocument(mDoc); }

std::vector<outlinetest::Item> OpenPdf::SavedOutline()
{
    static int saves = 0;
    const std::string saved = mPath + ".saved" + std::to_string(++saves) + ".pdf";
    mLastSaved = saved;
    std::string report;
    if (!outlinetest::SaveAndCheck(mDoc, saved, &report))
        throw std::runtime_error("qpdf: " + report);
    QPDF pdf;
    pdf.processFile(saved.c_str());
    const std::string wrong = outlinetest::WrongCount(pdf);
    if (!wrong.empty())
        throw std::runtime_error("count: " + wrong);
    return outlinetest::ReadOutline(pdf);
}

std::string OpenPdf::SavedShape()
{
    try {
        return outlinetest::Shape(SavedOutline());
    } catch (const std::exception& error) {
        return error.what();
    }
}

testsupport::PdfBuilder SmallOutline()
{
    testsupport::PdfBuilder builder;
    builder.pages(10)
        .bookmark("C", 0)
        .bookmark("c2", 1, 1)
        .bookmark("c1", 2, 1)
        .bookmark("a", 3)
        .bookmark("a2", 4, 1, true)
        .bookmark("y", 5, 2)
        .bookmark("x", 6, 2)
        .bookmark("a1", 7, 1)
        .bookmark("B", 8)
        .bookmark("b1", 9, 1);
    return builder;
}

std::unique_ptr<host::ASCab> Cab() { return std::make_unique<host::ASCab>(); }

void PutText(host::ASCab& cab, const char* key, const std::string& text)
{
    cab.putText(key, host::ASText::fromUtf8(text));
}

} // namespace bmktest
