/*
 * Gathers what the application log tells of a document, either a given one or the viewer's front
 * document, reading each fact through the host's document calls.
 */
#include "DocumentLogFacts.h"

#include "Libraries/Corvale/Acrobat/HostVersion.h"
#include "host/text.h"
#include "host/view_documents.h"

namespace {

// The byte budget for each info entry; utf8Prefix cuts within it on a character boundary.
constexpr size_t kInfoBytes = 250;

QString InfoText(const host::PDDoc& doc, const char* key)
{
    return QString::fromStdString(host::utf8Prefix(host::infoText(doc, key), kInfoBytes));
}

} // namespace

LogDocumentFacts DocumentLogFacts(const host::PDDoc& doc)
{
    LogDocumentFacts facts;
    facts.pageCount = host::pageCount(doc);
    const host::PdfVersion version = host::pdfVersion(doc);
    facts.majorVersion = version.major;
    facts.minorVersion = version.minor;
    facts.creator = InfoText(doc, "Creator");
    facts.producer = InfoText(doc, "Producer");
    return facts;
}

std::optional<LogDocumentFacts> CFrontDocumentLogFacts::FrontDocumentFacts()
{
    ORV_REQUIRE_HOST(host::Area::View, 2, 0, "gAcroViewVersion >=0x00020000");
    const host::AVDoc* front = host::activeDoc();
    // No active document gives no facts rather than empty ones.
    if (!front)
        return std::nullopt;
    return DocumentLogFacts(front->pdDoc());
}
