#include "poppler_document.h"

#include <Error.h>
#include <ErrorCodes.h>
#include <GlobalParams.h>
#include <PDFDoc.h>
#include <Stream.h>

#include "host/core.h"

namespace host {

namespace {

// Damaged files make poppler talk a lot; callers get host errors instead.
void ignorePopplerMessage(ErrorCategory, Goffset, const char*) {}

} // namespace

void ensurePopplerReady()
{
    // Never destroyed: poppler-qt6 counts its own users of the same
    // parameters, and they must not vanish while any document lives.
    static GlobalParamsIniter* const initer = new GlobalParamsIniter(ignorePopplerMessage);
    (void)initer;
}

PopplerDocument::PopplerDocument(std::shared_ptr<const std::string> bytes) : m_bytes(std::move(bytes))
{
    if (!m_bytes)
        raise(errors::BadParameter, "no document bytes");
    // Readers look for the header near the start; poppler alone would
    // take an empty buffer for a document without pages.
    if (m_bytes->substr(0, 1024).find("%PDF-") == std::string::npos)
        raise(errors::PDDocOpen, "no PDF header");
    ensurePopplerReady();
    auto* stream = new MemStream(m_bytes->data(), 0, static_cast<Goffset>(m_bytes->size()), Object(objNull));
    m_doc = std::make_unique<PDFDoc>(stream); // owns the stream
    if (!m_doc->isOk()) {
        const int code = m_doc->getErrorCode();
        if (code == errEncrypted)
            raise(errors::PDDocPassword, "the document needs a password");
        raise(errors::PDDocOpen, "not a readable PDF (poppler error " + std::to_string(code) + ")");
    }
}

PopplerDocument::~PopplerDocument() = default;

int PopplerDocument::pageCount() const { return m_doc->getNumPages(); }

void PopplerDocument::checkPageIndex(int pageIndex) const
{
    if (pageIndex < 0 || pageIndex >= pageCount())
        raise(errors::PDPageRange, "page index " + std::to_string(pageIndex) + " outside 0.." + std::to_string(pageCount() - 1));
}

} // namespace host
