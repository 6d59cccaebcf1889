// The fonts a document uses, as the page reader finds them: the same reader,
// and so the same font names, as the word finder's.
#include "host/fonts.h"
#include "pagereader/page_reader.h"
#include "poppler/document_snapshot.h"

namespace host {

std::vector<DocumentFont> documentFonts(const PDDoc& doc, int firstPage, int lastPage)
{
    return pagereader::reader().documentFonts(*currentSnapshot(doc).document, firstPage, lastPage);
}

std::vector<DocumentFont> documentFonts(const std::string& pdfBytes, int firstPage, int lastPage)
{
    const pagereader::Table& reader = pagereader::reader();
    return reader.documentFonts(*reader.openDocument(std::make_shared<const std::string>(pdfBytes)), firstPage,
                                lastPage);
}

} // namespace host
