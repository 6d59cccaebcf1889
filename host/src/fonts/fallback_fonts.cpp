/*
 * Builds one PDF Type 0 font per system face in a qpdf document, whose font file and ToUnicode
 * streams are filled by callbacks only when the document is written. Each font shares a GlyphUse
 * record with those callbacks. Pages call use() for every glyph drawn, and record() adds the
 * glyph's width to /W, its characters to the text map and its hash to the subset tag, then renames
 * the font. Whenever something changed, provideData() installs fresh callbacks, which later cut
 * the face down with HarfBuzz and emit the CMap. A per-document cache maps faces to fonts and
 * notes copies inserted from other documents.
 */
#include "fonts/fallback_fonts.h"

#include <hb-subset.h>
#include <hb.h>

#include <cmath>
#include <cstdio>
#include <mutex>
#include <set>

#include <qpdf/Pipeline.hh>
#include <qpdf/QPDF.hh>

#include "cos/cos_helpers.h"
#include "cos/doc_state.h"
#include "fonts/fallback_faces.h"

namespace host::detail {

// What a document's pages draw with one fallback font; read when the font
// file and the ToUnicode map are written.
struct GlyphUse {
    // Guards every field below; record, widthOf and both stream callbacks take it, and the
    // callbacks hold the record through a shared_ptr of their own.
    std::mutex mutex;
    // Keyed by cidOf(glyph), which for a CID-keyed CFF face differs from the glyph id; glyph 0
    // never gets an entry here.
    std::map<unsigned, std::u32string> text; // CID -> characters
    // Keyed by glyph id; its size is the number of glyphs used, which subsetFile compares with
    // subsetGlyphs.
    std::map<unsigned, int> widths;          // glyph -> 1/1000 em
    // A sum over the glyphs used of a hash of each, for the subset tag: it
    // does not depend on the order glyphs come in.
    uint64_t glyphsHash = 0;
    // The last subset made, and the glyph count it was made for.
    std::string subset;
    // Glyphs are only ever added, so an equal count means the cached subset still holds every
    // glyph used.
    size_t subsetGlyphs = 0;
};

namespace {

// qpdf expects the leading slash in the name it is given.
QPDFObjectHandle name(const std::string& value) { return QPDFObjectHandle::newName("/" + value); }

// A PostScript name with only the characters a PDF name and a font name
// may both carry.
std::string cleanName(const std::string& name)
{
    // Other characters are dropped, not escaped: "My Font,Bold" becomes "MyFontBold". A name left
    // empty becomes "Fallback", so the base name never ends at its '+'.
    std::string clean;
    for (const char c : name)
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_')
            clean += c;
    return clean.empty() ? "Fallback" : clean;
}

// OpenType tables store integers big-endian.
int16_t readInt16(const char* bytes) { return static_cast<int16_t>((static_cast<uint8_t>(bytes[0]) << 8) | static_cast<uint8_t>(bytes[1])); }

// The font's box from its head table, in 1/1000 em.
QPDFObjectHandle boundingBox(const FallbackFace& face)
{
    // The head table holds xMin, yMin, xMax and yMax as signed 16-bit values at bytes 36 to 43,
    // hence the 44-byte minimum; a shorter or absent table keeps the default box. At 2048 units
    // per em, an xMin of -1024 becomes -500.
    hb_blob_t* head = hb_face_reference_table(face.face, HB_TAG('h', 'e', 'a', 'd'));
    unsigned length = 0;
    const char* data = hb_blob_get_data(head, &length);
    double box[4] = {0, -200, 1000, 900};
    if (data && length >= 44)
        for (int i = 0; i < 4; ++i)
            box[i] = std::round(readInt16(data + 36 + 2 * i) * 1000.0 / face.unitsPerEm);
    // The table reference must be released, whether or not it had data.
    hb_blob_destroy(head);
    QPDFObjectHandle array = QPDFObjectHandle::newArray();
    for (double value : box)
        array.appendItem(QPDFObjectHandle::newInteger(static_cast<long long>(value)));
    return array;
}

// The font is scaled to its units per em, so the position is in font units; the fallback is used
// when the font lacks the metric. An ascender of 1638 at 2048 units per em gives 800.
long long metric(const FallbackFace& face, hb_ot_metrics_tag_t tag, double fallback)
{
    hb_position_t position = 0;
    const double value = hb_ot_metrics_get_position(face.font, tag, &position) ? position * 1000.0 / face.unitsPerEm
                                                                                : fallback;
    return static_cast<long long>(std::round(value));
}

// The font file cut down to the glyphs used, selected as the pages select
// them.
std::string subsetFile(const FallbackFace& face, GlyphUse& use)
{
    // Held for the whole cut, so record cannot add glyphs between the count check and caching the
    // result.
    std::lock_guard lock(use.mutex);
    if (!use.subset.empty() && use.subsetGlyphs == use.widths.size())
        return use.subset;
    hb_subset_input_t* input = hb_subset_input_create_or_fail();
    // Nothing is cached here, so a later write tries again.
    if (!input)
        return std::string();
    hb_set_t* glyphs = hb_subset_input_glyph_set(input);
    // Glyph 0 is kept even when no page drew it, since it draws every character no installed font
    // has.
    hb_set_add(glyphs, 0);
    for (const auto& [glyph, width] : use.widths)
        hb_set_add(glyphs, glyph);
    // The pages select glyphs by glyph id, so ids are kept; a CID-keyed
    // font's by CID, which the cut keeps in its CID table, so its glyphs
    // may close up (keeping tens of thousands of empty glyphs would cost
    // more than the glyphs used).
    // The missing-glyph box keeps its outline: it is what a character no
    // installed font has is drawn with.
    hb_subset_input_set_flags(input, face.cidKeyed ? HB_SUBSET_FLAGS_NOTDEF_OUTLINE
                                                   : HB_SUBSET_FLAGS_RETAIN_GIDS | HB_SUBSET_FLAGS_NOTDEF_OUTLINE);
    // The layout tables served the shaping; a PDF reader never reads them.
    hb_set_t* dropped = hb_subset_input_set(input, HB_SUBSET_SETS_DROP_TABLE_TAG);
    for (const hb_tag_t tag : {HB_TAG('G', 'S', 'U', 'B'), HB_TAG('G', 'P', 'O', 'S'), HB_TAG('G', 'D', 'E', 'F'),
                               HB_TAG('m', 'o', 'r', 'x'), HB_TAG('k', 'e', 'r', 'x'), HB_TAG('k', 'e', 'r', 'n'),
                               HB_TAG('B', 'A', 'S', 'E'), HB_TAG('J', 'S', 'T', 'F')})
        hb_set_add(dropped, tag);
    // On failure the result is null and the stream gets empty data; an empty result is never
    // served from the cache, because the check above needs a non-empty subset.
    hb_face_t* cut = hb_subset_or_fail(face.face, input);
    hb_subset_input_destroy(input);
    std::string bytes;
    if (cut) {
        // A CID-keyed CFF font goes in as its bare CFF table, which readers
        // take through its own CID table; others as the whole file.
        hb_blob_t* blob = face.cidKeyed ? hb_face_reference_table(cut, HB_TAG('C', 'F', 'F', ' ')) : hb_face_reference_blob(cut);
        unsigned length = 0;
        const char* data = hb_blob_get_data(blob, &length);
        if (data)
            bytes.assign(data, length);
        hb_blob_destroy(blob);
        hb_face_destroy(cut);
    }
    // Cached together with the count it covers, so writing the document again without new glyphs
    // reuses the cut.
    use.subset = bytes;
    use.subsetGlyphs = use.widths.size();
    return bytes;
}

// std::map iterates in ascending CID order, so the CMap lists codes sorted; empty texts (glyphs
// that are part of a cluster) are left out, and codes are two bytes as Identity-H reads them.
std::string toUnicodeMap(GlyphUse& use)
{
    std::lock_guard lock(use.mutex);
    std::vector<std::pair<unsigned, std::u32string>> entries;
    for (const auto& [cid, text] : use.text)
        if (!text.empty())
            entries.emplace_back(cid, text);
    return toUnicodeCMap(entries, 2);
}

// Scrambles every bit of the input into the output, so that sums of nearby glyph ids rarely
// collide; an input of 0 gives 0.
uint64_t mixed(uint64_t value)
{
    value ^= value >> 33;
    value *= 0xff51afd7ed558ccdULL;
    value ^= value >> 33;
    value *= 0xc4ceb9fe1a85ec53ULL;
    return value ^ (value >> 33);
}

// Six capital letters for the subset tag, from the font file and the
// glyphs the subset keeps: subsets of one font that differ (a document
// made of pages that several runs drew) have different tags, as readers
// expect; the same subset has the same tag.
std::string subsetTag(const FallbackFace& face, uint64_t glyphsHash)
{
    // A byte-wise xor-multiply hash of the path and face index, so the same face always starts
    // from the same value.
    uint64_t hash = 1469598103934665603ULL;
    for (const char c : face.file + "#" + std::to_string(face.index))
        hash = (hash ^ static_cast<uint8_t>(c)) * 1099511628211ULL;
    hash = mixed(hash ^ glyphsHash);
    std::string tag;
    // Six base-26 digits, lowest first, each mapped to a letter.
    for (int i = 0; i < 6; ++i, hash /= 26)
        tag += static_cast<char>('A' + hash % 26);
    return tag;
}

} // namespace

// Above U+FFFF the code point is split into a surrogate pair: U+1F600 gives v = 0xF600, high
// 0xD800 + 0x3D and low 0xDC00 + 0x200, written "D83DDE00".
void appendUtf16Hex(std::string& out, char32_t c)
{
    char buffer[16];
    if (c >= 0x10000) {
        const char32_t v = c - 0x10000;
        std::snprintf(buffer, sizeof buffer, "%04X%04X", static_cast<unsigned>(0xD800 + (v >> 10)),
                      static_cast<unsigned>(0xDC00 + (v & 0x3FF)));
    } else {
        std::snprintf(buffer, sizeof buffer, "%04X", static_cast<unsigned>(c));
    }
    out += buffer;
}

// %.3f rounds to three decimals, then trailing zeros and a bare point go: 1.5 gives "1.500" then
// "1.5", and 2 gives "2". A small negative such as -0.0004 prints "-0.000", which shrinks to "-0"
// and is written "0".
std::string contentNumber(double value)
{
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.3f", value);
    std::string text(buffer);
    while (!text.empty() && text.back() == '0')
        text.pop_back();
    if (!text.empty() && text.back() == '.')
        text.pop_back();
    return text == "-0" || text.empty() ? "0" : text;
}

// Entries go out in bfchar sections of at most 100, the most one section may hold: 250 entries
// make sections of 100, 100 and 50. The codespace range matches codeBytes.
std::string toUnicodeCMap(const std::vector<std::pair<unsigned, std::u32string>>& entries, int codeBytes)
{
    std::string cmap = "/CIDInit /ProcSet findresource begin\n12 dict begin\nbegincmap\n"
                       "/CIDSystemInfo << /Registry (Adobe) /Ordering (UCS) /Supplement 0 >> def\n"
                       "/CMapName /Adobe-Identity-UCS def\n/CMapType 2 def\n";
    cmap += codeBytes == 1 ? "1 begincodespacerange\n<00> <FF>\nendcodespacerange\n"
                           : "1 begincodespacerange\n<0000> <FFFF>\nendcodespacerange\n";
    for (size_t start = 0; start < entries.size(); start += 100) {
        const size_t count = std::min<size_t>(100, entries.size() - start);
        cmap += std::to_string(count) + " beginbfchar\n";
        for (size_t i = start; i < start + count; ++i) {
            // Holds "<FFFF>" and its terminating zero.
            char code[8];
            if (codeBytes == 1)
                std::snprintf(code, sizeof code, "<%02X>", entries[i].first);
            else
                std::snprintf(code, sizeof code, "<%04X>", entries[i].first);
            cmap += code;
            cmap += " <";
            for (const char32_t c : entries[i].second)
                appendUtf16Hex(cmap, c);
            cmap += ">\n";
        }
        cmap += "endbfchar\n";
    }
    cmap += "endcmap\nCMapName currentdict /CMap defineresource pop\nend\nend\n";
    return cmap;
}

// The tag starts from an empty glyph hash; record renames all three dictionaries each time a glyph
// is added, so the name always reflects the glyphs kept.
DocumentFallbackFont::DocumentFallbackFont(QPDF& qpdf, const FallbackFace& face)
    : m_face(face), m_use(std::make_shared<GlyphUse>())
{
    const std::string baseName = subsetTag(face, 0) + "+" + cleanName(face.postScriptName);

    m_file = QPDFObjectHandle::newStream(&qpdf);
    m_toUnicode = QPDFObjectHandle::newStream(&qpdf);
    // Installs callbacks at once, so a font written before any glyph is recorded still gets a file
    // with glyph 0 and an empty CMap.
    provideData();

    QPDFObjectHandle descriptor = QPDFObjectHandle::newDictionary();
    descriptor.replaceKey("/Type", name("FontDescriptor"));
    descriptor.replaceKey("/FontName", name(baseName));
    // Flag value 4 marks the font symbolic.
    descriptor.replaceKey("/Flags", QPDFObjectHandle::newInteger(4));
    descriptor.replaceKey("/FontBBox", boundingBox(face));
    descriptor.replaceKey("/ItalicAngle", QPDFObjectHandle::newInteger(0));
    // Kept for callers as the descriptor gives them, after rounding to whole thousandths of an em.
    m_ascent = static_cast<double>(metric(face, HB_OT_METRICS_TAG_HORIZONTAL_ASCENDER, 800));
    m_descent = static_cast<double>(metric(face, HB_OT_METRICS_TAG_HORIZONTAL_DESCENDER, -200));
    descriptor.replaceKey("/Ascent", QPDFObjectHandle::newInteger(static_cast<long long>(m_ascent)));
    descriptor.replaceKey("/Descent", QPDFObjectHandle::newInteger(static_cast<long long>(m_descent)));
    descriptor.replaceKey("/CapHeight", QPDFObjectHandle::newInteger(metric(face, HB_OT_METRICS_TAG_CAP_HEIGHT, 700)));
    descriptor.replaceKey("/StemV", QPDFObjectHandle::newInteger(80));
    // TrueType outlines go in as a TrueType file; CFF ones as the bare CFF
    // table when it is CID-keyed, otherwise as the OpenType file itself.
    if (face.cff)
        m_file.getDict().replaceKey("/Subtype", name(face.cidKeyed ? "CIDFontType0C" : "OpenType"));
    descriptor.replaceKey(face.cff ? "/FontFile3" : "/FontFile2", m_file);

    QPDFObjectHandle systemInfo = QPDFObjectHandle::newDictionary();
    systemInfo.replaceKey("/Registry", QPDFObjectHandle::newString("Adobe"));
    systemInfo.replaceKey("/Ordering", QPDFObjectHandle::newString("Identity"));
    systemInfo.replaceKey("/Supplement", QPDFObjectHandle::newInteger(0));

    // Indirect so that record can keep appending to the same array after the CID font dictionary
    // is built.
    m_widths = qpdf.makeIndirectObject(QPDFObjectHandle::newArray());
    QPDFObjectHandle cidFont = QPDFObjectHandle::newDictionary();
    cidFont.replaceKey("/Type", name("Font"));
    cidFont.replaceKey("/Subtype", name(face.cff ? "CIDFontType0" : "CIDFontType2"));
    cidFont.replaceKey("/BaseFont", name(baseName));
    cidFont.replaceKey("/CIDSystemInfo", systemInfo);
    m_descriptor = qpdf.makeIndirectObject(descriptor);
    cidFont.replaceKey("/FontDescriptor", m_descriptor);
    // The width of any CID that /W does not list.
    cidFont.replaceKey("/DW", QPDFObjectHandle::newInteger(1000));
    cidFont.replaceKey("/W", m_widths);
    // The TrueType cut keeps glyph ids, so CIDs equal glyph ids; a CFF font maps CIDs through its
    // own tables.
    if (!face.cff)
        cidFont.replaceKey("/CIDToGIDMap", name("Identity"));

    QPDFObjectHandle type0 = QPDFObjectHandle::newDictionary();
    type0.replaceKey("/Type", name("Font"));
    type0.replaceKey("/Subtype", name("Type0"));
    type0.replaceKey("/BaseFont", name(baseName));
    // Two-byte codes are taken as CIDs directly, which is why the ToUnicode map uses two-byte
    // codes.
    type0.replaceKey("/Encoding", name("Identity-H"));
    QPDFObjectHandle descendants = QPDFObjectHandle::newArray();
    m_cidFont = qpdf.makeIndirectObject(cidFont);
    descendants.appendItem(m_cidFont);
    type0.replaceKey("/DescendantFonts", descendants);
    type0.replaceKey("/ToUnicode", m_toUnicode);
    m_type0 = qpdf.makeIndirectObject(type0);
}

// Must run again after each change: the callbacks read the shared record only when the streams are
// written, and this call gives the streams new data so that no earlier length is reused.
void DocumentFallbackFont::provideData()
{
    std::shared_ptr<GlyphUse> use = m_use;
    const FallbackFace* source = &m_face;
    m_file.replaceStreamData(
        [source, use](Pipeline* pipeline) {
            const std::string bytes = subsetFile(*source, *use);
            pipeline->write(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
            pipeline->finish();
        },
        QPDFObjectHandle::newNull(), QPDFObjectHandle::newNull());
    m_toUnicode.replaceStreamData(
        [use](Pipeline* pipeline) {
            const std::string cmap = toUnicodeMap(*use);
            pipeline->write(reinterpret_cast<const unsigned char*>(cmap.data()), cmap.size());
            pipeline->finish();
        },
        QPDFObjectHandle::newNull(), QPDFObjectHandle::newNull());
}

// provideData runs only after record has released the lock, and only when something was added.
bool DocumentFallbackFont::use(unsigned glyph, const std::u32string& text)
{
    bool added = false;
    const bool result = record(glyph, text, added);
    if (added)
        provideData();
    return result;
}

// The width is the HarfBuzz advance scaled to 1/1000 em: 1229 units at 2048 per em give 600.
bool DocumentFallbackFont::record(unsigned glyph, const std::u32string& text, bool& changed)
{
    std::lock_guard lock(m_use->mutex);
    if (m_use->widths.find(glyph) == m_use->widths.end()) {
        const double advance = hb_font_get_glyph_h_advance(m_face.font, glyph) * 1000.0 / m_face.unitsPerEm;
        const int width = static_cast<int>(std::lround(advance));
        m_use->widths.emplace(glyph, width);
        // Entries "c [w]" may come in any order.
        m_widths.appendItem(QPDFObjectHandle::newInteger(cidOf(m_face, glyph)));
        QPDFObjectHandle one = QPDFObjectHandle::newArray();
        one.appendItem(QPDFObjectHandle::newInteger(width));
        m_widths.appendItem(one);
        // The +1 makes glyph 0 change the hash too, since mixed(0) is 0; a sum gives the same hash
        // whatever order glyphs are added in.
        m_use->glyphsHash += mixed(glyph + 1);
        rename();
        changed = true;
    }
    // Glyph 0 gets no ToUnicode entry, so it succeeds only when it stands for no characters.
    if (glyph == 0)
        return text.empty();
    auto [entry, added] = m_use->text.emplace(cidOf(m_face, glyph), text);
    if (added) {
        changed = true;
        return true;
    }
    // A glyph first seen inside a cluster another glyph spoke for takes the characters it is now
    // given.
    if (entry->second.empty() && !text.empty()) {
        entry->second = text;
        changed = true;
        return true;
    }
    // The same text, or none, agrees with the entry; other text leaves the first characters in
    // place and answers false.
    return entry->second == text || text.empty();
}

// Called under the lock from record, after the hash has changed.
void DocumentFallbackFont::rename()
{
    const QPDFObjectHandle baseName = name(subsetTag(m_face, m_use->glyphsHash) + "+" + cleanName(m_face.postScriptName));
    m_type0.replaceKey("/BaseFont", baseName);
    m_cidFont.replaceKey("/BaseFont", baseName);
    m_descriptor.replaceKey("/FontName", baseName);
}

// The other font's entries are copied under its lock, which is released before record takes this
// font's, so two fonts taking from each other never hold both locks. Both fonts share one face, so
// cidOf finds the same text keys; a glyph whose text conflicts still gets its width.
void DocumentFallbackFont::takeGlyphsOf(const DocumentFallbackFont& other)
{
    std::vector<std::pair<unsigned, std::u32string>> glyphs;
    {
        std::lock_guard lock(other.m_use->mutex);
        for (const auto& [glyph, width] : other.m_use->widths) {
            const auto text = other.m_use->text.find(cidOf(m_face, glyph));
            glyphs.emplace_back(glyph, text == other.m_use->text.end() ? std::u32string() : text->second);
        }
    }
    bool added = false;
    for (const auto& [glyph, text] : glyphs)
        record(glyph, text, added);
    if (added)
        provideData();
}

// 0 for a glyph that was never recorded.
double DocumentFallbackFont::widthOf(unsigned glyph) const
{
    std::lock_guard lock(m_use->mutex);
    const auto found = m_use->widths.find(glyph);
    return found == m_use->widths.end() ? 0 : found->second;
}

// Keyed by the face's address; a new font marks the document changed through touch.
DocumentFallbackFont& fallbackFontIn(DocState& state, const FallbackFace& face)
{
    FallbackFontCache& cache = filledSlot(state.fallbackFonts);
    auto found = cache.fonts.find(&face);
    if (found != cache.fonts.end())
        return *found->second;
    auto font = std::make_shared<DocumentFallbackFont>(state.document(), face);
    DocumentFallbackFont& made = *font;
    cache.fonts.emplace(&face, std::move(font));
    state.touch();
    return made;
}

// A linear search over the document's own fonts, then a lookup among the copies.
const DocumentFallbackFont* fallbackFontOf(DocState& state, QPDFObjGen font)
{
    if (!state.fallbackFonts)
        return nullptr;
    for (const auto& [face, made] : state.fallbackFonts->fonts)
        if (made->dictionary().getObjGen() == font)
            return made.get();
    const auto copied = state.fallbackFonts->copies.find(font);
    return copied == state.fallbackFonts->copies.end() ? nullptr : copied->second.get();
}

// The copy shares the very DocumentFallbackFont of the source, so glyphs the source adds later are
// seen through it. Only the source's own fonts are found here, not copies it holds.
void noteFallbackFontCopy(DocState& source, QPDFObjGen original, DocState& target, QPDFObjGen copy)
{
    if (!source.fallbackFonts)
        return;
    for (const auto& [face, made] : source.fallbackFonts->fonts)
        if (made->dictionary().getObjGen() == original) {
            filledSlot(target.fallbackFonts).copies[copy] = made;
            return;
        }
}

} // namespace host::detail
