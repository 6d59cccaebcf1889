/*
 * Builds an in-memory TrueType font program holding one hollow-box glyph. makeProgram encodes each
 * table as big-endian bytes through Bytes, lays the tables out after a directory on four-byte
 * boundaries with their checksums, and finally writes head's checksum adjustment into the finished
 * bytes. Numbers in several tables must agree: the glyph's points and contours with maxp, the
 * single advance in hmtx with hhea, and the loca offsets with head's long-offset flag.
 */
#include "fonts/box_font.h"

#include <cstdint>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

namespace host::detail {

namespace {

// The box's measures, in font units of 1/1000 em: a frame `kStroke` thick
// from the baseline to near the capitals' height, inside its advance.
constexpr int kUnitsPerEm = 1000;
// kLeft to kRight and kBottom to kTop bound the glyph; they are also written as head's font box
// and hmtx's left side bearing, while kAscent and kDescent go to OS/2 and hhea.
constexpr int kAdvance = 600;
constexpr int kLeft = 70;
constexpr int kRight = 530;
constexpr int kBottom = 0;
constexpr int kTop = 700;
constexpr int kStroke = 50;
constexpr int kAscent = 800;
constexpr int kDescent = -200;

// Big-endian table data.
class Bytes {
public:
    Bytes& u16(unsigned value)
    {
        m_data.push_back(static_cast<char>((value >> 8) & 0xFF));
        m_data.push_back(static_cast<char>(value & 0xFF));
        return *this;
    }
    // The int is narrowed to 16-bit two's complement before writing, so kDescent (-200) goes out
    // as 0xFF38.
    Bytes& i16(int value) { return u16(static_cast<uint16_t>(static_cast<int16_t>(value))); }
    Bytes& u32(uint32_t value) { return u16(value >> 16).u16(value & 0xFFFF); }
    Bytes& zeros(size_t count)
    {
        m_data.append(count, '\0');
        return *this;
    }
    Bytes& text(const char* tag)
    {
        m_data.append(tag, 4);
        return *this;
    }
    const std::string& data() const { return m_data; }

private:
    std::string m_data;
};

uint32_t checksum(const std::string& data)
{
    uint32_t sum = 0;
    // Big-endian 32-bit words are summed with wraparound, and a short last word is padded with
    // zeros, so "ab" adds 0x61620000.
    for (size_t at = 0; at < data.size(); at += 4) {
        uint32_t word = 0;
        for (size_t k = 0; k < 4; ++k)
            word = (word << 8) | (at + k < data.size() ? static_cast<uint8_t>(data[at + k]) : 0u);
        sum += word;
    }
    return sum;
}

// Glyph 0: the frame as two contours, the outer one clockwise and the
// inner one counter-clockwise, every point on the curve.
std::string boxGlyph()
{
    // With the measures above, the inner corners are (120,50) and (480,650), leaving a frame 50
    // units thick.
    const int inLeft = kLeft + kStroke, inRight = kRight - kStroke;
    const int inBottom = kBottom + kStroke, inTop = kTop - kStroke;
    const std::pair<int, int> points[] = {{kLeft, kBottom},    {kLeft, kTop},      {kRight, kTop},
                                          {kRight, kBottom},   {inLeft, inBottom}, {inRight, inBottom},
                                          {inRight, inTop},    {inLeft, inTop}};
    Bytes glyph;
    glyph.i16(2).i16(kLeft).i16(kBottom).i16(kRight).i16(kTop);
    glyph.u16(3).u16(7); // the last point of each contour
    glyph.u16(0);        // no instructions
    std::string flags(std::size(points), '\x01'); // on the curve, coordinates as 16-bit steps
    std::string out = glyph.data() + flags;
    Bytes steps;
    int x = 0, y = 0;
    for (const auto& [px, py] : points) {
        // Coordinates are stored as differences from the previous point, all x before all y,
        // starting from 0: the x steps are 70, 0, 460, 0, -410, 360, 0, -360.
        steps.i16(px - x);
        x = px;
    }
    for (const auto& [px, py] : points) {
        steps.i16(py - y);
        y = py;
    }
    // Sixteen header bytes, eight flags and sixteen bytes each of x and y make 56 bytes, a
    // multiple of four.
    return out + steps.data();
}

std::string makeProgram()
{
    const std::string glyph = boxGlyph();
    // Tables are added in ascending byte order of their tags (upper case sorts before lower),
    // which keeps the directory sorted; a new table must go in at its place in that order.
    std::vector<std::pair<const char*, std::string>> tables;
    tables.emplace_back("OS/2", Bytes()
                                    .u16(4)
                                    .i16(kAdvance)
                                    .u16(400)  // regular weight
                                    .u16(5)    // normal width
                                    .u16(0)    // installable: any use, embedding included
                                    .i16(650).i16(600).i16(0).i16(75)   // subscripts
                                    .i16(650).i16(600).i16(0).i16(350)  // superscripts
                                    .i16(kStroke).i16(300)              // strikeout
                                    .i16(0)                             // family class
                                    .zeros(10)                          // PANOSE
                                    .zeros(16)                          // Unicode ranges
                                    .text("NONE")
                                    .u16(0x40)                          // regular
                                    .u16(0).u16(0)                      // no characters
                                    .i16(kAscent).i16(kDescent).i16(0)
                                    .u16(kAscent).u16(-kDescent)
                                    .zeros(8)                           // code pages
                                    .i16(500).i16(kTop)                 // x-height, capitals' height
                                    .u16(0).u16(0x20).u16(0)
                                    .data());
    tables.emplace_back("glyf", glyph);
    tables.emplace_back("head", Bytes()
                                    .u32(0x00010000)
                                    .u32(0x00010000)
                                    .u32(0) // the whole font's checksum adjustment, set below
                                    .u32(0x5F0F3CF5)
                                    .u16(0x000B)
                                    .u16(kUnitsPerEm)
                                    .zeros(16) // created, modified
                                    .i16(kLeft).i16(kBottom).i16(kRight).i16(kTop)
                                    .u16(0)
                                    .u16(8)
                                    .i16(2)
                                    .i16(1) // long offsets in loca
                                    .i16(0)
                                    .data());
    tables.emplace_back("hhea", Bytes()
                                    .u32(0x00010000)
                                    .i16(kAscent).i16(kDescent).i16(0)
                                    .u16(kAdvance)
                                    .i16(kLeft).i16(kAdvance - kRight).i16(kRight)
                                    .i16(1).i16(0).i16(0)
                                    .zeros(8)
                                    .i16(0)
                                    .u16(1) // one advance, glyph 0's
                                    .data());
    tables.emplace_back("hmtx", Bytes().u16(kAdvance).i16(kLeft).data());
    // Because head sets the long-offset flag, loca holds glyph 0's start and end as 32-bit
    // offsets: 0 and 56.
    tables.emplace_back("loca", Bytes().u32(0).u32(static_cast<uint32_t>(glyph.size())).data());
    tables.emplace_back("maxp", Bytes()
                                    .u32(0x00010000)
                                    .u16(1)     // glyphs
                                    .u16(8)     // points
                                    .u16(2)     // contours
                                    .zeros(4)   // composite points, contours
                                    .u16(2)     // zones
                                    .zeros(18)  // no hinting
                                    .data());
    tables.emplace_back("post", Bytes().u32(0x00030000).u32(0).i16(-100).i16(kStroke).zeros(20).data());

    // The table directory (its tags in order), then each table on a
    // four-byte boundary.
    const auto count = static_cast<unsigned>(tables.size());
    // power becomes the largest power of two not above the table count: for eight tables, power is
    // 8 and log2 is 3, so the directory gets 128, 3 and 0.
    unsigned power = 1, log2 = 0;
    while (power * 2 <= count) {
        power *= 2;
        ++log2;
    }
    Bytes directory;
    directory.u32(0x00010000).u16(count).u16(power * 16).u16(log2).u16(count * 16 - power * 16);
    std::string body;
    // Tables start after the 12-byte header and one 16-byte entry per table, at 140 for eight
    // tables.
    size_t offset = 12 + 16 * tables.size();
    size_t headAt = 0;
    for (const auto& [tag, data] : tables) {
        if (std::string(tag) == "head")
            headAt = offset + body.size();
        // Each offset is the table's padded position in body, so every table starts on a four-byte
        // boundary; head's checksum is taken here while its adjustment is still 0.
        directory.text(tag).u32(checksum(data)).u32(static_cast<uint32_t>(offset + body.size()))
            .u32(static_cast<uint32_t>(data.size()));
        body += data;
        body.append((4 - body.size() % 4) % 4, '\0');
    }
    std::string program = directory.data() + body;
    // The sum is taken over the whole program with the field still 0, then the result is written
    // at byte 8 of head, after its first two 32-bit values. Because that field is four-byte
    // aligned, the program's sum then becomes exactly the constant.
    const uint32_t adjustment = 0xB1B0AFBA - checksum(program);
    for (int k = 0; k < 4; ++k)
        program[headAt + 8 + k] = static_cast<char>((adjustment >> (24 - 8 * k)) & 0xFF);
    return program;
}

} // namespace

const std::string& boxFontProgram()
{
    // A static local is initialized once, even when the first calls are concurrent, and the same
    // bytes are returned for the rest of the program's life.
    static const std::string program = makeProgram();
    return program;
}

} // namespace host::detail
