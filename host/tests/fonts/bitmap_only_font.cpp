/*
 * Builds, in memory, the bytes of a TrueType font whose glyphs exist only as PNG images in CBDT
 * and CBLC tables. Bytes is a chained big-endian writer, and every table goes into a map keyed by
 * its tag, so the directory written at the end comes out in tag order. Glyph 0 is .notdef with no
 * image, character i of the input gets glyph i + 1, and every other glyph carries the same
 * 20-pixel PNG square. The last loop pads each table to four bytes, sums it for its checksum and
 * places the tables after the directory in that same order.
 */
#include "bitmap_only_font.h"

#include <QBuffer>
#include <QImage>

#include <algorithm>
#include <cstdint>
#include <map>
#include <utility>

namespace fonttest {
namespace {

// Big-endian writing.
struct Bytes {
    std::string data;
    Bytes& u8(unsigned v)
    {
        // Only the low byte is kept, so u16 and u32 split a value high byte first: u16(0x1234)
        // appends 0x12 and then 0x34.
        data += static_cast<char>(v & 0xFF);
        return *this;
    }
    Bytes& u16(unsigned v) { return u8(v >> 8).u8(v); }
    Bytes& u32(uint32_t v) { return u16(v >> 16).u16(v & 0xFFFF); }
    Bytes& raw(const std::string& bytes)
    {
        data += bytes;
        return *this;
    }
};

std::string pngSquare()
{
    // A 20 by 20 opaque square in one colour, encoded as PNG in memory; every glyph gets this same
    // image.
    QImage image(20, 20, QImage::Format_ARGB32);
    image.fill(QColor(200, 30, 30));
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return std::string(png.constData(), static_cast<size_t>(png.size()));
}

std::string utf16(const std::string& ascii)
{
    Bytes out;
    // Each character becomes one 16-bit big-endian unit with a zero high byte, so "Ab" gives 00 41
    // 00 62; this holds only for ASCII input, which is all the name records pass.
    for (const char c : ascii)
        out.u16(static_cast<unsigned char>(c));
    return out.data;
}

} // namespace

std::string bitmapOnlyFont(const std::vector<char32_t>& characters, bool emptyOutlines)
{
    // The count includes .notdef, so two characters give three glyphs.
    const unsigned glyphs = static_cast<unsigned>(characters.size()) + 1; // and .notdef
    std::map<std::string, std::string> tables;

    tables["head"] = Bytes()
                         .u32(0x00010000).u32(0x00010000).u32(0).u32(0x5F0F3CF5)
                         .u16(0x000B).u16(1000)
                         .u32(0).u32(0).u32(0).u32(0) // created, modified
                         .u16(0).u16(0).u16(1000).u16(1000)
                         .u16(0).u16(8).u16(2).u16(0).u16(0)
                         .data;
    // The last field is the number of horizontal metrics, set to the glyph count to match hmtx's
    // one entry per glyph.
    tables["hhea"] = Bytes()
                         .u32(0x00010000).u16(800).u16(static_cast<uint16_t>(-200)).u16(0).u16(1000)
                         .u16(0).u16(0).u16(1000).u16(1).u16(0).u16(0)
                         .u16(0).u16(0).u16(0).u16(0).u16(0).u16(glyphs)
                         .data;
    Bytes maxp;
    maxp.u32(0x00010000).u16(glyphs);
    for (int i = 0; i < 13; ++i)
        maxp.u16(i == 4 ? 2 : 0); // maxZones 2
    tables["maxp"] = maxp.data;
    Bytes hmtx;
    for (unsigned g = 0; g < glyphs; ++g)
        hmtx.u16(1000).u16(0);
    tables["hmtx"] = hmtx.data;

    std::vector<std::pair<char32_t, unsigned>> mapped;
    for (size_t i = 0; i < characters.size(); ++i)
        mapped.emplace_back(characters[i], static_cast<unsigned>(i + 1));
    // Glyph ids follow the input order, but the groups must ascend by character: {'b','a'} maps
    // 'b' to 1 and 'a' to 2, and 'a' is written first.
    std::sort(mapped.begin(), mapped.end());
    Bytes cmap;
    cmap.u16(0).u16(1).u16(3).u16(10).u32(12);
    // Format 12: length is the 16-byte header plus 12 bytes per group, and each character is a
    // group of one, with start and end both equal to the character.
    cmap.u16(12).u16(0).u32(16 + 12 * static_cast<uint32_t>(mapped.size())).u32(0).u32(static_cast<uint32_t>(mapped.size()));
    for (const auto& [c, glyph] : mapped)
        cmap.u32(c).u32(c).u32(glyph);
    tables["cmap"] = cmap.data;

    const std::pair<int, std::string> names[] = {
        {1, "OrvBitmapTest"}, {2, "Regular"}, {4, "OrvBitmapTest Regular"}, {6, "OrvBitmapTest-Regular"}};
    Bytes name;
    // The strings start after the 6-byte header and 12 bytes per record, which is 54 for the four
    // names.
    name.u16(0).u16(std::size(names)).u16(6 + 12 * std::size(names));
    std::string strings;
    for (const auto& [id, text] : names) {
        const std::string encoded = utf16(text);
        // Each record points into the strings area at its current length, which grows as each
        // encoded name is appended after it.
        name.u16(3).u16(1).u16(0x409).u16(id).u16(encoded.size()).u16(strings.size());
        strings += encoded;
    }
    tables["name"] = name.raw(strings).data;
    tables["post"] = Bytes().u32(0x00030000).u32(0).u16(static_cast<uint16_t>(-100)).u16(50).u32(0).u32(0).u32(0).u32(0).u32(0).data;

    if (emptyOutlines) {
        Bytes loca;
        // glyphs + 1 short offsets, all zero, give every glyph zero bytes of the 4-byte glyf, so
        // the outline tables exist but every outline is empty.
        for (unsigned g = 0; g <= glyphs; ++g)
            loca.u16(0);
        tables["loca"] = loca.data;
        tables["glyf"] = std::string(4, '\0');
    }

    // One strike of 20 pixels per em: a PNG square for every glyph but
    // .notdef.
    const std::string png = pngSquare();
    Bytes record;
    // Small metrics (height 20, width 20, bearings 0 and 16, advance 20), then the PNG length and
    // its bytes.
    record.u8(20).u8(20).u8(0).u8(16).u8(20).u32(static_cast<uint32_t>(png.size())).raw(png);
    Bytes cbdt;
    // The 4-byte CBDT header puts glyph 1's record at offset 4, which is the image data offset
    // given in CBLC.
    cbdt.u16(3).u16(0);
    for (unsigned g = 1; g < glyphs; ++g)
        cbdt.raw(record.data);
    tables["CBDT"] = cbdt.data;

    Bytes lineMetrics;
    lineMetrics.u8(16).u8(static_cast<uint8_t>(-4)).u8(20).u8(1).u8(0).u8(0).u8(0).u8(0).u8(16).u8(static_cast<uint8_t>(-4)).u8(0).u8(0);
    const unsigned last = glyphs - 1;
    Bytes cblc;
    cblc.u16(3).u16(0).u32(1);
    // The subtable array starts past the 8-byte header and the single 48-byte size record; its
    // size is an 8-byte array entry, an 8-byte subtable header and 4 bytes per offset, which is 28
    // for two characters.
    cblc.u32(8 + 48).u32(8 + 8 + 4 * (last + 1)).u32(1).u32(0);
    cblc.raw(lineMetrics.data).raw(lineMetrics.data);
    cblc.u16(1).u16(last).u8(20).u8(20).u8(32).u8(1);
    cblc.u16(1).u16(last).u32(8);            // the one index subtable
    cblc.u16(1).u16(17).u32(4);              // format 1, PNG with small metrics, data after CBDT's header
    // There are last + 1 offsets, one for the start of each glyph and one for the end, each a
    // multiple of the record size: for last 2 they are 0, r and 2r.
    for (unsigned g = 1; g <= last + 1; ++g) // offsets of glyphs 1..last and the end
        cblc.u32(static_cast<uint32_t>((g - 1) * record.data.size()));
    tables["CBLC"] = cblc.data;

    // The table directory, tags in order, each table on a 4-byte boundary.
    const unsigned count = static_cast<unsigned>(tables.size());
    // power is the largest power of two not above count and log is its exponent: 9 tables give 8
    // and 3, so the header holds 128 and 144 − 128 = 16; 11 tables give 48 as the last field.
    unsigned power = 1, log = 0;
    while (power * 2 <= count) {
        power *= 2;
        ++log;
    }
    Bytes font;
    font.u32(0x00010000).u16(count).u16(power * 16).u16(log).u16(count * 16 - power * 16);
    // The first table begins after the 12-byte header and the 16-byte directory record of each
    // table.
    uint32_t offset = 12 + 16 * count;
    std::string body;
    for (const auto& [tag, table] : tables) {
        uint32_t sum = 0;
        // The padding counts in the checksum and in the next offset, but the directory records the
        // unpadded length.
        std::string padded = table + std::string((4 - table.size() % 4) % 4, '\0');
        // The checksum is the sum of the big-endian 32-bit words, wrapping modulo 2^32.
        for (size_t i = 0; i < padded.size(); i += 4)
            sum += (uint32_t(uint8_t(padded[i])) << 24) | (uint32_t(uint8_t(padded[i + 1])) << 16) |
                   (uint32_t(uint8_t(padded[i + 2])) << 8) | uint8_t(padded[i + 3]);
        font.raw(tag).u32(sum).u32(offset).u32(static_cast<uint32_t>(table.size()));
        offset += static_cast<uint32_t>(padded.size());
        body += padded;
    }
    return font.data + body;
}

} // namespace fonttest
