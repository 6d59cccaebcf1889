// Shared parts of a page file (PageFileWriter::SourceOptions::shareParts):
// an object is known by a digest of what the file would write for it, its
// references standing for the digests of the objects they lead to, so that
// a font, an image or a form XObject that another source holds the same is
// written once however many sources reach it.
#include <qpdf/Pl_Discard.hh>
#include <qpdf/Pl_Function.hh>
#include <qpdf/QPDFCryptoImpl.hh>
#include <qpdf/QPDFCryptoProvider.hh>

#include "pd/insert_parts.h"
#include "pd/page_file_writing.h"

namespace host::detail {
namespace {

// Indirect objects nest only so deep in what is shared (a font, its
// descriptor, its program; a form XObject in a form XObject ...); what lies
// deeper stays each source's own.
constexpr int MaxSharedDepth = 32;
// A part none of this many sources in a row used is let go: what one
// record alone holds (its appearances) leaves, what every record holds (the
// form's fonts) stays.
constexpr uint64_t SourcesKeepingAPart = 16;
// Marks a digest inside a digest's text: bytes no written object has there
// (names and strings write such bytes escaped).
constexpr char DigestMark = '\x01';

// An annotation or a field belongs to its page and its form.
bool placedOnPage(QPDFObjectHandle item)
{
    if (!item.isDictionary())
        return false;
    return (item.hasKey("/Rect") && item.hasKey("/Subtype")) || isField(item) || hasName(item, "/Type", "/Annot");
}

} // namespace

const std::string& PageFileWriting::digestOf(QPDFObjectHandle item, int depth)
{
    static const std::string own;
    const QPDFObjGen og = item.getObjGen();
    if (auto known = m_digests.find(og); known != m_digests.end())
        return known->second;
    // A cycle: what it holds is written for this source.
    if (depth > MaxSharedDepth || m_digesting.count(og))
        return own;
    if (placedOnPage(item) || (item.isDictionary() && (m_source->hasPage(og) || hasName(item, "/Type", "/Page"))))
        return m_digests[og];

    m_digesting.insert(og);
    const bool outerMode = m_digestMode;
    const bool outerOwn = m_digestOwn;
    const int outerDepth = m_digestDepth;
    m_digestMode = true;
    m_digestOwn = false;
    m_digestDepth = depth;
    std::string digest;
    try {
        std::string text;
        if (item.isStream()) {
            text = "stream<<";
            for (auto& [key, value] : item.getDict().getDictAsMap())
                if (key != "/Length")
                    appendEntry(text, key, value, 1);
            text += " >>";
        } else {
            appendValue(text, item, 0);
        }
        if (!m_digestOwn) {
            std::shared_ptr<QPDFCryptoImpl> sha = QPDFCryptoProvider::getImpl();
            sha->SHA2_init(256);
            sha->SHA2_update(reinterpret_cast<const unsigned char*>(text.data()), text.size());
            if (item.isStream()) {
                // The bytes as the file holds them, as they are written.
                Pl_Discard end;
                Pl_Function data("shared part digest", &end,
                                 [&](const unsigned char* bytes, size_t length) { sha->SHA2_update(bytes, length); });
                bool filtered = false;
                if (!item.pipeStreamData(&data, &filtered, 0, qpdf_dl_none, false, false))
                    m_digestOwn = true;
            }
            sha->SHA2_finalize();
            digest = sha->SHA2_digest();
        }
    } catch (...) {
        m_digestMode = outerMode;
        m_digestOwn = outerOwn;
        m_digestDepth = outerDepth;
        m_digesting.erase(og);
        throw;
    }
    const bool ownHere = m_digestOwn;
    m_digestMode = outerMode;
    m_digestOwn = outerOwn;
    m_digestDepth = outerDepth;
    m_digesting.erase(og);
    std::string& stored = m_digests[og];
    if (!ownHere) {
        stored = std::move(digest);
        // What a shared part reaches is used with it.
        if (auto part = m_shared.find(stored); part != m_shared.end())
            part->second.usedBy = m_sources;
    }
    return stored;
}

void PageFileWriting::appendDigestReference(std::string& out, QPDFObjectHandle item)
{
    const QPDFObjGen og = item.getObjGen();
    // A fallback font is the file's one font of its face, whatever glyphs
    // this source's copy holds.
    if (const int fallback = fileFallbackFont(item)) {
        out += "fallback " + std::to_string(fallback);
        return;
    }
    // The file's one group shown always, whichever source's layer it
    // stands for.
    if (layerWrittenAsOne(item)) {
        out += "always shown layer";
        return;
    }
    const std::string* digest = nullptr;
    if (m_overrides.count(og) || m_renamedActions.count(og) || m_fields.count(og)) {
        digest = nullptr;
    } else if (m_numbers.count(og)) {
        // Numbered for this source: shared only when a digest numbered it.
        auto known = m_digests.find(og);
        digest = known == m_digests.end() ? nullptr : &known->second;
    } else if (!(item.isDictionary() && (m_source->hasPage(og) || hasName(item, "/Type", "/Page")))) {
        if (hasName(item, "/Type", "/Pages") || item.isNull()) {
            out += "null";
            return;
        }
        digest = &digestOf(item, m_digestDepth + 1);
    }
    if (!digest || digest->empty()) {
        m_digestOwn = true;
        out += "own";
        return;
    }
    out += DigestMark;
    out += *digest;
}

int PageFileWriting::sharedNumber(const std::string& digest, QPDFObjectHandle item)
{
    auto [part, added] = m_shared.try_emplace(digest);
    part->second.usedBy = m_sources;
    if (added) {
        part->second.number = reserve();
        m_pending.emplace_back(item, part->second.number);
    }
    return part->second.number;
}

void PageFileWriting::forgetUnusedParts()
{
    for (auto part = m_shared.begin(); part != m_shared.end();) {
        if (m_sources - part->second.usedBy >= SourcesKeepingAPart)
            part = m_shared.erase(part);
        else
            ++part;
    }
}

int PageFileWriting::fileFallbackFont(QPDFObjectHandle item)
{
    if (!m_source || !m_options || !m_options->shareParts || !item.isDictionary())
        return 0;
    const QPDFObjGen og = item.getObjGen();
    if (auto taken = m_fallbackTaken.find(og); taken != m_fallbackTaken.end())
        return taken->second;
    const DocumentFallbackFont* font = fallbackFontOf(*m_source, og);
    if (!font)
        return 0;
    FileFallbackFont& file = m_fallbackFonts[&font->face()];
    if (!file.number) {
        file.number = reserve();
        file.home = std::make_unique<QPDF>();
        file.home->emptyPDF();
        file.font = std::make_unique<DocumentFallbackFont>(*file.home, font->face());
    }
    file.font->takeGlyphsOf(*font);
    m_fallbackTaken[og] = file.number;
    return file.number;
}

void PageFileWriting::writeFallbackFonts()
{
    for (auto& [face, file] : m_fallbackFonts) {
        m_qpdf = file.home.get();
        m_numbers.clear();
        writeQueued(file.font->dictionary(), file.number);
        drain();
        m_numbers.clear();
        m_qpdf = nullptr;
    }
}

} // namespace host::detail
