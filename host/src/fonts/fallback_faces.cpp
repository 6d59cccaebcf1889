/*
 * Finds an installed font that can draw a given character, or a base character with a variation
 * selector. Fontconfig's sorted list for "serif" or "sans-serif" becomes a list of candidates,
 * keeping only fonts whose file has TrueType glyf or CFF outlines. One process-wide store, under
 * one mutex, opens candidates lazily with HarfBuzz, tries TrueType ones before CFF ones, and
 * caches each answer per character and per sequence. An opened face carries the CIDs of a
 * CID-keyed CFF font's glyphs, and per-glyph outline and ink caches that the free functions fill
 * on first use through atomics, without the store's lock.
 */
#include "fonts/fallback_faces.h"

#include "fonts/box_font.h"

#include <fontconfig/fontconfig.h>
#include <unicode/uchar.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <map>
#include <memory>
#include <mutex>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace host::detail {
namespace {

// A font fontconfig listed, before it is opened: its file and face index within it, the PostScript
// name its subsets take, the characters it claims, and whether its outlines are CFF rather than
// TrueType.
struct Candidate {
    std::string file;
    int index = 0;
    std::string postScriptName;
    FcCharSet* characters = nullptr; // owned (a copy)
    bool cff = false;
};

// Font files store offsets big-endian: the bytes 00 00 01 0C give 268.
uint32_t bigEndian32(const unsigned char* bytes)
{
    return (uint32_t(bytes[0]) << 24) | (uint32_t(bytes[1]) << 16) | (uint32_t(bytes[2]) << 8) | bytes[3];
}

enum class Outlines { None, TrueType, Cff };

// What outlines the face has, read from its table directory (in a
// collection, the face's own). TrueType outlines become a CIDFontType2, CFF
// ones a CIDFontType0; CFF2 (variable) outlines have no place in a PDF, and
// a font of bitmaps alone (a colour emoji font: a TrueType header, but no
// glyf table) draws nothing there.
Outlines outlinesOf(const std::string& file, int index)
{
    // A collection ("ttcf") keeps a 12-byte header and then one 4-byte offset per face, so face
    // 2's offset is read at byte 20 and its own table directory is read where that offset points.
    std::ifstream in(file, std::ios::binary);
    unsigned char header[12] = {};
    if (!in.read(reinterpret_cast<char*>(header), 12))
        return Outlines::None;
    if (std::string_view(reinterpret_cast<char*>(header), 4) == "ttcf") {
        unsigned char offset[4] = {};
        in.seekg(12 + 4 * index);
        if (!in.read(reinterpret_cast<char*>(offset), 4))
            return Outlines::None;
        in.seekg(bigEndian32(offset));
        if (!in.read(reinterpret_cast<char*>(header), 12))
            return Outlines::None;
    }
    const std::string_view magic(reinterpret_cast<char*>(header), 4);
    // The version tag 00 01 00 00 or "true" marks TrueType outlines and "OTTO" marks CFF ones; any
    // other tag gives None.
    const bool trueType = magic == std::string_view("\0\1\0\0", 4) || magic == "true";
    if (!trueType && magic != "OTTO")
        return Outlines::None;
    // The table count is the 16-bit number in bytes 4 and 5, and 16-byte table records follow with
    // the tag first; a directory with neither the glyf nor the "CFF " table, for instance CFF2 or
    // bitmaps only, falls through to None.
    const int tables = (header[4] << 8) | header[5];
    for (int i = 0; i < tables; ++i) {
        unsigned char record[16] = {};
        if (!in.read(reinterpret_cast<char*>(record), 16))
            return Outlines::None;
        const std::string_view tag(reinterpret_cast<char*>(record), 4);
        if (trueType && tag == "glyf")
            return Outlines::TrueType;
        if (!trueType && tag == "CFF ")
            return Outlines::Cff;
    }
    return Outlines::None;
}

// Characters that show no ink, whose glyph is rightly empty.
bool showsNoInk(char32_t c)
{
    // faceHas accepts an empty glyph for these characters, so a face that maps a space to a glyph
    // without contours still counts as drawing it.
    const auto code = static_cast<UChar32>(c);
    return u_isUWhiteSpace(code) || u_hasBinaryProperty(code, UCHAR_DEFAULT_IGNORABLE_CODE_POINT) ||
           c == 0x2800; // the blank Braille pattern
}

// Counts the drawing steps of a glyph's outline.
hb_draw_funcs_t* stepCounter()
{
    // Built once on first use and kept for the process; each callback adds one to the size_t
    // passed as draw data, so a glyph made only of move-to steps counts zero.
    static hb_draw_funcs_t* funcs = [] {
        hb_draw_funcs_t* made = hb_draw_funcs_create();
        hb_draw_funcs_set_line_to_func(
            made, [](hb_draw_funcs_t*, void* steps, hb_draw_state_t*, float, float, void*) { ++*static_cast<size_t*>(steps); },
            nullptr, nullptr);
        hb_draw_funcs_set_quadratic_to_func(
            made,
            [](hb_draw_funcs_t*, void* steps, hb_draw_state_t*, float, float, float, float, void*) {
                ++*static_cast<size_t*>(steps);
            },
            nullptr, nullptr);
        hb_draw_funcs_set_cubic_to_func(
            made,
            [](hb_draw_funcs_t*, void* steps, hb_draw_state_t*, float, float, float, float, float, float, void*) {
                ++*static_cast<size_t*>(steps);
            },
            nullptr, nullptr);
        hb_draw_funcs_make_immutable(made);
        return made;
    }();
    return funcs;
}

// Reads the parts of a CFF table that say which CID each glyph has.
class CffReader {
public:
    // Holds a pointer into the table without owning it; the bytes must outlive the reader, as in
    // cffGlyphCids, which frees the blob only after glyphCids returns.
    CffReader(const char* data, size_t length) : m_data(reinterpret_cast<const uint8_t*>(data)), m_length(length) {}

    // The CID of every glyph when the font is CID-keyed (`cidKeyed`);
    // empty when it is not or the table cannot be read.
    std::vector<uint16_t> glyphCids(unsigned glyphCount, bool& cidKeyed) const
    {
        cidKeyed = false;
        // Byte 2 of the CFF header is the header size, where the Name INDEX starts; the Top DICT
        // INDEX follows it, and only its first entry is read.
        if (m_length < 4)
            return {};
        size_t topStart = 0, topEnd = 0;
        const size_t afterNames = indexEnd(m_data[2]);
        if (afterNames == 0 || !firstOfIndex(afterNames, topStart, topEnd))
            return {};
        long charset = 0;
        std::vector<long> operands;
        for (size_t at = topStart; at < topEnd;) {
            const uint8_t b0 = m_data[at];
            // Bytes 0 to 21 are operators, and 12 escapes to a two-byte one, numbered here 1200
            // plus the second byte, so 12 30 (ROS, present only in CID-keyed fonts) is 1230;
            // operator 15 takes its charset offset from the last operand.
            if (b0 <= 21) {
                int op = b0;
                if (b0 == 12 && at + 1 < topEnd)
                    op = 1200 + m_data[++at];
                ++at;
                if (op == 1230) // ROS
                    cidKeyed = true;
                if (op == 15 && !operands.empty())
                    charset = operands.back();
                operands.clear();
            } else if (!operand(at, topEnd, operands)) {
                return {};
            }
        }
        // Charset offsets 0, 1 and 2 name predefined charsets rather than a table in the font, so
        // they give no CIDs.
        if (!cidKeyed || charset <= 2 || static_cast<size_t>(charset) >= m_length)
            return {};
        // Glyph 0 is not listed in a charset and keeps CID 0, which is why the walk starts at
        // glyph 1.
        std::vector<uint16_t> cids(glyphCount, 0);
        size_t at = static_cast<size_t>(charset);
        const uint8_t format = m_data[at++];
        for (unsigned glyph = 1; glyph < glyphCount;) {
            if (format == 0) {
                if (at + 2 > m_length)
                    return {};
                cids[glyph++] = read16(at);
                at += 2;
                continue;
            }
            // Formats 1 and 2 list ranges: a first CID and a count of further CIDs, 8-bit in
            // format 1 and 16-bit in format 2. First 100 with 2 left gives the next three glyphs
            // CIDs 100, 101 and 102, and a range running past the glyph count is cut short.
            const size_t size = format == 1 ? 3 : 4;
            if ((format != 1 && format != 2) || at + size > m_length)
                return {};
            const unsigned first = read16(at);
            const unsigned left = format == 1 ? m_data[at + 2] : read16(at + 2);
            at += size;
            for (unsigned i = 0; i <= left && glyph < glyphCount; ++i)
                cids[glyph++] = static_cast<uint16_t>(first + i);
        }
        return cids;
    }

private:
    unsigned read16(size_t at) const { return (m_data[at] << 8) | m_data[at + 1]; }

    // Reads a big-endian offset of 1 to 4 bytes; callers check its bounds first.
    size_t readOffset(size_t at, int size) const
    {
        size_t value = 0;
        for (int i = 0; i < size; ++i)
            value = (value << 8) | m_data[at + i];
        return value;
    }

    // Where the INDEX at `at` ends; 0 when it runs past the table.
    size_t indexEnd(size_t at) const
    {
        // An INDEX is a 2-byte count, a 1-byte offset size, count+1 offsets, then the data, and an
        // empty INDEX is the count alone. Offsets count from 1 at the byte before the data: at 4
        // with count 1, size 1 and offsets 1 and 5, the data spans bytes 9 to 12 and the end is
        // 7+2-1+5 = 13.
        if (at + 2 > m_length)
            return 0;
        const unsigned count = read16(at);
        if (count == 0)
            return at + 2;
        if (at + 3 > m_length)
            return 0;
        const int size = m_data[at + 2];
        const size_t offsets = at + 3;
        if (size < 1 || size > 4 || offsets + (count + 1) * size > m_length)
            return 0;
        const size_t end = offsets + (count + 1) * size - 1 + readOffset(offsets + count * size, size);
        return end <= m_length ? end : 0;
    }

    bool firstOfIndex(size_t at, size_t& start, size_t& end) const
    {
        if (indexEnd(at) == 0 || read16(at) == 0)
            return false;
        const int size = m_data[at + 2];
        // Same base as indexEnd: in that example the first entry spans bytes 9 up to 13.
        const size_t base = at + 3 + (read16(at) + 1) * size - 1;
        start = base + readOffset(at + 3, size);
        end = base + readOffset(at + 3 + size, size);
        return start <= end && end <= m_length;
    }

    bool operand(size_t& at, size_t end, std::vector<long>& operands) const
    {
        const uint8_t b0 = m_data[at];
        // One byte from 32 to 246 gives b0-139, so 139 is 0. Bytes 247 to 250 and 251 to 254 give
        // positive and negative two-byte numbers, (b0-247)*256+b1+108, so 247 0 is 108. Byte 28
        // takes 16 bits and 29 takes 32.
        if (b0 >= 32 && b0 <= 246) {
            operands.push_back(b0 - 139);
            at += 1;
        } else if (b0 >= 247 && b0 <= 254 && at + 1 < end) {
            const long magnitude = (b0 <= 250 ? b0 - 247 : b0 - 251) * 256 + m_data[at + 1] + 108;
            operands.push_back(b0 <= 250 ? magnitude : -magnitude);
            at += 2;
        } else if (b0 == 28 && at + 2 < end) {
            operands.push_back(static_cast<int16_t>(read16(at + 1)));
            at += 3;
        } else if (b0 == 29 && at + 4 < end) {
            operands.push_back(static_cast<int32_t>(readOffset(at + 1, 4)));
            at += 5;
        } else if (b0 == 30) {
            // A real: nibbles up to the end nibble 0xf; no operator here
            // takes one that matters.
            ++at;
            // Skips to the byte holding the end nibble in either half, then past it; the pushed 0
            // keeps each operator's last operand in place.
            while (at < end && (m_data[at] & 0x0F) != 0x0F && (m_data[at] >> 4) != 0x0F)
                ++at;
            ++at;
            operands.push_back(0);
        } else {
            // Any other byte (22 to 27, 31 or 255) fails the whole read, and glyphCids returns no
            // CIDs.
            return false;
        }
        return true;
    }

    const uint8_t* m_data;
    size_t m_length;
};

// The CIDs of a CID-keyed CFF face's glyphs (`cidKeyed`); empty when they
// are the glyph ids.
std::vector<uint16_t> cffGlyphCids(hb_face_t* face, bool& cidKeyed)
{
    // A face without a CFF table reads as empty and gets no CIDs.
    hb_blob_t* table = hb_face_reference_table(face, HB_TAG('C', 'F', 'F', ' '));
    unsigned length = 0;
    const char* data = hb_blob_get_data(table, &length);
    cidKeyed = false;
    std::vector<uint16_t> cids = data ? CffReader(data, length).glyphCids(hb_face_get_glyph_count(face), cidKeyed)
                                      : std::vector<uint16_t>();
    hb_blob_destroy(table);
    // A list that maps each glyph to itself, or an empty one, is dropped, so cidOf answers with
    // the glyph id.
    bool identity = true;
    for (size_t glyph = 0; glyph < cids.size() && identity; ++glyph)
        identity = cids[glyph] == glyph;
    if (identity)
        cids.clear();
    return cids;
}

class FaceStore {
public:
    // The candidate list for the kind is built on the first call. A face, once opened, stays in
    // m_faces for the life of the store, so a returned pointer stays valid.
    const FallbackFace* faceFor(char32_t character, bool serif)
    {
        std::lock_guard lock(m_mutex);
        const int kind = serif ? 1 : 0;
        auto& cache = m_byCharacter[kind];
        if (const auto found = cache.find(character); found != cache.end())
            return found->second;
        candidates(serif);
        // A character no font lists is answered at once (and not kept: a
        // text of many such characters must not grow the cache).
        if (!m_anyHas[kind] || !FcCharSetHasChar(m_anyHas[kind], character))
            return nullptr;
        const FallbackFace* face =
            firstFaceListing(kind, character, [&](const FallbackFace& opened) { return faceHas(opened, character); });
        // A null answer is cached too, so a character that fonts list but none draws is not
        // searched again.
        cache.emplace(character, face);
        return face;
    }

    const FallbackFace* faceForSequence(char32_t base, char32_t selector, bool serif)
    {
        std::lock_guard lock(m_mutex);
        const int kind = serif ? 1 : 0;
        // Base in the high 32 bits, selector in the low: U+845B with U+E0100 gives
        // 0x0000845B000E0100.
        const uint64_t key = (uint64_t(base) << 32) | selector;
        auto& cache = m_bySequence[kind];
        if (const auto found = cache.find(key); found != cache.end())
            return found->second;
        candidates(serif);
        // Only the base is checked against the listed characters; faceHasSequence decides whether
        // the pair has a glyph.
        if (!m_anyHas[kind] || !FcCharSetHasChar(m_anyHas[kind], base))
            return nullptr;
        const FallbackFace* face = firstFaceListing(
            kind, base, [&](const FallbackFace& opened) { return faceHasSequence(opened, base, selector); });
        cache.emplace(key, face);
        return face;
    }

    const FallbackFace* lastResort(bool serif)
    {
        std::lock_guard lock(m_mutex);
        const FallbackFace*& found = m_lastResort[serif ? 1 : 0];
        if (found)
            return found;
        // Takes the first candidate, TrueType before CFF, whose glyph 0 has an outline, and caches
        // it per kind; candidates that fail to open are passed over.
        for (const bool cff : {false, true})
            for (const Candidate& candidate : candidates(serif))
                if (candidate.cff == cff && !found)
                    if (const FallbackFace* face = open(candidate); face && glyphHasOutline(*face, 0))
                        found = face;
        if (!found)
            found = ownBox();
        return found;
    }

private:
    // The first candidate that lists the character and, opened, draws what
    // `draws` asks. TrueType faces first: a CFF face only draws what no
    // TrueType face has (a machine whose only CJK font is an OpenType one).
    // A face that lists the character but has no outline for it (its glyph
    // is a bitmap) is passed over by `draws`. The caller holds the lock.
    template <typename Draws>
    const FallbackFace* firstFaceListing(int kind, char32_t character, const Draws& draws)
    {
        for (const bool cff : {false, true})
            for (const Candidate& candidate : m_candidates[kind])
                if (candidate.cff == cff && FcCharSetHasChar(candidate.characters, character))
                    if (const FallbackFace* opened = open(candidate); opened && draws(*opened))
                        return opened;
        return nullptr;
    }

    const std::vector<Candidate>& candidates(bool serif)
    {
        std::vector<Candidate>& list = m_candidates[serif ? 1 : 0];
        // The flag is set before fontconfig runs, so a failed sort is not retried and leaves the
        // list empty.
        if (m_listed[serif ? 1 : 0])
            return list;
        m_listed[serif ? 1 : 0] = true;
        FcInit();
        FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(serif ? "serif" : "sans-serif"));
        FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
        FcDefaultSubstitute(pattern);
        FcResult result = FcResultMatch;
        // With trimming off, FcFontSort returns every font, ordered by closeness to the pattern,
        // so earlier candidates come nearer to the family asked for.
        FcFontSet* set = FcFontSort(nullptr, pattern, FcFalse, nullptr, &result);
        FcPatternDestroy(pattern);
        if (!set)
            return list;
        for (int i = 0; i < set->nfont; ++i) {
            FcPattern* font = set->fonts[i];
            FcChar8* file = nullptr;
            FcCharSet* characters = nullptr;
            int index = 0;
            FcBool scalable = FcFalse;
            // Fonts without a file or character set are skipped, and so are bitmap fonts; a
            // missing face index stays 0.
            if (FcPatternGetString(font, FC_FILE, 0, &file) != FcResultMatch || !file ||
                FcPatternGetCharSet(font, FC_CHARSET, 0, &characters) != FcResultMatch || !characters)
                continue;
            FcPatternGetInteger(font, FC_INDEX, 0, &index);
            if (FcPatternGetBool(font, FC_SCALABLE, 0, &scalable) == FcResultMatch && !scalable)
                continue;
            const std::string path = reinterpret_cast<const char*>(file);
            // This reads each listed font file once, when the list is built.
            const Outlines outlines = outlinesOf(path, index);
            if (outlines == Outlines::None)
                continue;
            FcChar8* postScript = nullptr;
            FcPatternGetString(font, FC_POSTSCRIPT_NAME, 0, &postScript);
            list.push_back({path, index, postScript ? reinterpret_cast<const char*>(postScript) : "Fallback",
                            FcCharSetCopy(characters), outlines == Outlines::Cff});
            // The union of all candidates' characters lets faceFor reject a character without
            // looking at each candidate.
            if (!m_anyHas[serif ? 1 : 0])
                m_anyHas[serif ? 1 : 0] = FcCharSetCreate();
            FcCharSetMerge(m_anyHas[serif ? 1 : 0], characters, nullptr);
        }
        FcFontSetDestroy(set);
        return list;
    }

    const FallbackFace* open(const Candidate& candidate)
    {
        // Keyed by file and face index, so candidates naming the same face share one opening; a
        // failed opening is stored as null and not retried.
        const auto key = std::make_pair(candidate.file, candidate.index);
        if (const auto found = m_faces.find(key); found != m_faces.end())
            return found->second.get();
        hb_blob_t* blob = hb_blob_create_from_file_or_fail(candidate.file.c_str());
        std::unique_ptr<FallbackFace> face = blob ? opened(blob, candidate) : nullptr;
        const FallbackFace* made = face.get();
        m_faces.emplace(key, std::move(face));
        return made;
    }

    // The face whose glyph 0 is the box this program draws, for machines
    // where no installed font has a visible one. The caller holds the lock.
    const FallbackFace* ownBox()
    {
        if (!m_ownBox) {
            const std::string& program = boxFontProgram();
            // The blob reads the program's bytes in place, without a copy.
            hb_blob_t* blob = hb_blob_create(program.data(), static_cast<unsigned>(program.size()),
                                             HB_MEMORY_MODE_READONLY, nullptr, nullptr);
            // Named as no file is, so that its subsets' tags are its own.
            m_ownBox = opened(blob, {"", 0, "MissingGlyphBox", nullptr, false});
        }
        return m_ownBox.get();
    }

    // The face of `blob` (which it takes), ready for shaping; null when the
    // font is unusable.
    static std::unique_ptr<FallbackFace> opened(hb_blob_t* blob, const Candidate& candidate)
    {
        // A face with no units per em or no glyphs is rejected. The scale is set to units per em,
        // so shapes and extents come back in font units.
        auto face = std::make_unique<FallbackFace>();
        face->file = candidate.file;
        face->index = candidate.index;
        face->postScriptName = candidate.postScriptName;
        face->cff = candidate.cff;
        face->face = hb_face_create(blob, static_cast<unsigned>(candidate.index));
        hb_blob_destroy(blob);
        face->unitsPerEm = hb_face_get_upem(face->face);
        if (face->unitsPerEm == 0 || hb_face_get_glyph_count(face->face) == 0) {
            hb_face_destroy(face->face);
            return nullptr;
        }
        if (face->cff)
            face->cids = cffGlyphCids(face->face, face->cidKeyed);
        face->glyphCount = hb_face_get_glyph_count(face->face);
        // Zero in these per-glyph arrays means not yet read; glyphHasOutline and glyphInk fill
        // them in.
        face->outlined = std::make_unique<std::atomic<uint8_t>[]>(face->glyphCount);
        face->inks = std::make_unique<std::atomic<uint64_t>[]>(face->glyphCount);
        face->font = hb_font_create(face->face);
        hb_font_set_scale(face->font, static_cast<int>(face->unitsPerEm), static_cast<int>(face->unitsPerEm));
        hb_font_make_immutable(face->font);
        return face;
    }

    std::mutex m_mutex;
    bool m_listed[2] = {false, false};
    std::vector<Candidate> m_candidates[2];
    // Every character some candidate lists.
    FcCharSet* m_anyHas[2] = {nullptr, nullptr};
    std::unordered_map<char32_t, const FallbackFace*> m_byCharacter[2];
    std::unordered_map<uint64_t, const FallbackFace*> m_bySequence[2];
    std::map<std::pair<std::string, int>, std::unique_ptr<FallbackFace>> m_faces;
    std::unique_ptr<FallbackFace> m_ownBox;
    const FallbackFace* m_lastResort[2] = {nullptr, nullptr};
};

FaceStore& store()
{
    // Never freed, so faces and the pointers to them outlive every caller until the process exits.
    static FaceStore* faces = new FaceStore; // lives as long as the process
    return *faces;
}

} // namespace

const FallbackFace* fallbackFaceFor(char32_t character, bool serif) { return store().faceFor(character, serif); }

const FallbackFace* lastResortFace(bool serif) { return store().lastResort(serif); }

const FallbackFace* fallbackFaceForSequence(char32_t base, char32_t selector, bool serif)
{
    return store().faceForSequence(base, selector, serif);
}

unsigned cidOf(const FallbackFace& face, unsigned glyph)
{
    // Without a CID list, as for TrueType faces or identity CFF, a glyph id serves as its CID.
    return glyph < face.cids.size() ? face.cids[glyph] : glyph;
}

bool glyphHasOutline(const FallbackFace& face, unsigned glyph)
{
    if (glyph >= face.glyphCount || !face.outlined)
        return false;
    // 0 is unread, 1 has an outline and 2 has none; two threads that both read 0 compute and store
    // the same state, so relaxed ordering is enough.
    std::atomic<uint8_t>& known = face.outlined[glyph];
    uint8_t state = known.load(std::memory_order_relaxed);
    if (state == 0) {
        size_t steps = 0;
        hb_font_get_glyph_shape(face.font, glyph, stepCounter(), &steps);
        state = steps > 0 ? 1 : 2;
        known.store(state, std::memory_order_relaxed);
    }
    return state == 1;
}

GlyphInk glyphInk(const FallbackFace& face, unsigned glyph)
{
    if (glyph >= face.glyphCount || !face.inks)
        return {};
    // Kept as the top and the bottom, 16 bits each as outlines' points are,
    // under a bit that says they were read.
    constexpr uint64_t Read = uint64_t(1) << 32;
    std::atomic<uint64_t>& kept = face.inks[glyph];
    uint64_t packed = kept.load(std::memory_order_relaxed);
    if (!(packed & Read)) {
        hb_glyph_extents_t extents{};
        int top = 0;
        int bottom = 0;
        // HarfBuzz extents run downward, with a negative height: y_bearing 700 and height -200
        // give top 700 and bottom 500. A glyph with no extents or zero height is kept as 0 and 0,
        // still marked read.
        if (hb_font_get_glyph_extents(face.font, glyph, &extents) && extents.height != 0) {
            top = std::clamp<int>(extents.y_bearing, INT16_MIN, INT16_MAX);
            bottom = std::clamp<int>(extents.y_bearing + extents.height, INT16_MIN, INT16_MAX);
        }
        packed = Read | uint64_t(uint16_t(top)) << 16 | uint16_t(bottom);
        kept.store(packed, std::memory_order_relaxed);
    }
    // Going back through uint16_t to int16_t restores the signs: a bottom of -200, stored as
    // 0xFF38, comes back as -200.
    return {int16_t(uint16_t(packed >> 16)), int16_t(uint16_t(packed))};
}

bool faceHas(const FallbackFace& face, char32_t character)
{
    hb_codepoint_t glyph = 0;
    // Glyph 0 is the missing-glyph glyph, so mapping a character to it does not count.
    return hb_font_get_nominal_glyph(face.font, character, &glyph) && glyph != 0 &&
           (showsNoInk(character) || glyphHasOutline(face, glyph));
}

bool faceHasSequence(const FallbackFace& face, char32_t base, char32_t selector)
{
    hb_codepoint_t glyph = 0;
    return hb_font_get_variation_glyph(face.font, base, selector, &glyph) && glyph != 0 &&
           glyphHasOutline(face, glyph);
}

bool isVariationSelector(char32_t c)
{
    // The variation selectors FE00 to FE0F, the supplement E0100 to E01EF, and the Mongolian free
    // variation selectors 180B to 180D and 180F.
    return (c >= 0xFE00 && c <= 0xFE0F) || (c >= 0xE0100 && c <= 0xE01EF) || (c >= 0x180B && c <= 0x180D) ||
           c == 0x180F;
}

} // namespace host::detail
