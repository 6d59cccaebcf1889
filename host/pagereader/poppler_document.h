// A PDF opened by poppler from bytes held in memory.
//
// Poppler's global parameters must exist before any document is opened and
// must outlive every document; this is the one place that sets them up.
#pragma once

#include <memory>
#include <string>

#include "glyph_collector.h"

class PDFDoc;

namespace host {

class PopplerDocument {
public:
    // Raises PDDocPassword for a document that needs a password to open,
    // PDDocOpen for bytes that are no readable PDF.
    explicit PopplerDocument(std::shared_ptr<const std::string> bytes);
    ~PopplerDocument();
    PopplerDocument(const PopplerDocument&) = delete;
    PopplerDocument& operator=(const PopplerDocument&) = delete;

    int pageCount() const;
    // Raises PDPageRange for an index outside 0..pageCount()-1.
    void checkPageIndex(int pageIndex) const;
    PDFDoc& pdf() const { return *m_doc; }
    const std::shared_ptr<const std::string>& bytes() const { return m_bytes; }
    // The glyphs of the page read last; reading the next one reuses the
    // room of its lists (see GlyphCollector).
    GlyphPage& glyphPage() const { return m_glyphPage; }

private:
    std::shared_ptr<const std::string> m_bytes; // read by m_doc: must outlive it
    std::unique_ptr<PDFDoc> m_doc;
    mutable GlyphPage m_glyphPage;
};

// Sets poppler's global parameters up once per process, with its error
// messages kept off the terminal.
void ensurePopplerReady();

} // namespace host
