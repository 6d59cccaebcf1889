// Reading UTF-16 strictly: surrogates without their other half and a file
// cut inside a code unit are found, in either byte order and wherever the
// pieces are cut, and the first one is named with its line.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QString>
#include <string>
#include <vector>

#include "host/utf16_text.h"

namespace host {
namespace {

using Kind = Utf16PieceDecoder::FaultKind;

// Writes each 16-bit unit as two bytes, high byte first for big-endian and low byte first
// otherwise. For example, 0xD83D becomes D8 3D big-endian and 3D D8 little-endian. A trailing odd
// byte is never produced here; callers append it themselves.
QByteArray Encode(const std::u16string& units, Utf16Order order)
{
    QByteArray bytes;
    for (const char16_t unit : units) {
        const char high = static_cast<char>(unit >> 8), low = static_cast<char>(unit & 0xFF);
        bytes.append(order == Utf16Order::BigEndian ? high : low);
        bytes.append(order == Utf16Order::BigEndian ? low : high);
    }
    return bytes;
}

// A decoder fault reduced to its position, kind and unit, with a defaulted == so that whole
// vectors of them compare in one EXPECT_EQ. `at` counts UTF-16 units of decoded text, measured
// over both pieces together.
struct FoundFault {
    qsizetype at;
    Kind kind;
    char16_t unit;
    bool operator==(const FoundFault&) const = default;
};

TEST(Utf16Text, SurrogatesWithoutTheirOtherHalfAndACutUnitAreFaults)
{
    // `units` are encoded in the loop's byte order, and `oddByte` is appended to make the byte
    // count odd. `text` is the expected decoding, with U+FFFD in place of each fault. `faults`
    // lists the faults in the order they are found.
    struct Case {
        const char* what;
        std::u16string units;
        const char* oddByte; // a last single byte, or null
        std::u16string text;
        std::vector<FoundFault> faults;
    } cases[] = {
        {"a valid pair is kept", u"a\xD83D\xDE00z", nullptr, u"a\xD83D\xDE00z", {}},
        {"a high surrogate alone", u"High \xD800 end", nullptr, u"High \xFFFD end", {{5, Kind::LoneHigh, 0xD800}}},
        {"a low surrogate alone", u"Low \xDC00 end", nullptr, u"Low \xFFFD end", {{4, Kind::LoneLow, 0xDC00}}},
        {"a high surrogate at the end", u"Tail \xD83D", nullptr, u"Tail \xFFFD", {{5, Kind::LoneHigh, 0xD83D}}},
        {"a high surrogate before a whole pair", u"\xD800\xD83D\xDE00", nullptr, u"\xFFFD\xD83D\xDE00",
         {{0, Kind::LoneHigh, 0xD800}}},
        {"a low one before a high one", u"\xDC00\xD800", nullptr, u"\xFFFD\xFFFD",
         {{0, Kind::LoneLow, 0xDC00}, {1, Kind::LoneHigh, 0xD800}}},
        {"an odd number of bytes", u"AB", "C", u"AB\xFFFD", {{2, Kind::CutUnit, u'C'}}},
        {"a high surrogate, then the file cut", u"A\xD800", "x", u"A\xFFFD\xFFFD",
         {{1, Kind::LoneHigh, 0xD800}, {2, Kind::CutUnit, u'x'}}},
    };
    for (const Utf16Order order : {Utf16Order::LittleEndian, Utf16Order::BigEndian}) {
        const char* orderName = order == Utf16Order::BigEndian ? "big-endian" : "little-endian";
        for (const Case& c : cases) {
            QByteArray bytes = Encode(c.units, order);
            if (c.oddByte)
                bytes += c.oddByte;
            // Whole, and in two pieces cut at every byte.
            for (qsizetype cut = 0; cut <= bytes.size(); ++cut) {
                Utf16PieceDecoder decoder(order);
                std::vector<Utf16PieceDecoder::Fault> first, second;
                // The flag says whether this piece is the last. A non-final piece that ends inside
                // a unit or on a high surrogate must carry it into the next call, so every cut has
                // to give the same text and faults as the whole input.
                const QString head = decoder.decode(bytes.left(cut), cut == bytes.size(), first);
                const QString tail = cut == bytes.size() ? QString() : decoder.decode(bytes.mid(cut), true, second);
                std::vector<FoundFault> found;
                for (const auto& fault : first)
                    found.push_back({fault.at, fault.kind, fault.unit});
                for (const auto& fault : second)
                    found.push_back({head.size() + fault.at, fault.kind, fault.unit});
                EXPECT_EQ(head + tail, QString::fromStdU16String(c.text)) << c.what << ", " << orderName << ", cut " << cut;
                EXPECT_EQ(found, c.faults) << c.what << ", " << orderName << ", cut " << cut;
            }
        }
    }
}

TEST(Utf16Text, TheFirstFaultIsNamedWithItsLine)
{
    struct Case {
        const char* what;
        std::u16string units;
        const char* oddByte;
        // A line of 0 means no fault was found, and then the error text is empty too.
        int line; // 0: whole
        QString says;
    } cases[] = {
        {"whole text over lines", u"a\r\nb\xD83D\xDE00\rc\nd", nullptr, 0, ""},
        {"a high surrogate on line 4 after CRLF, CR and LF", u"a\r\nb\rc\nd \xD800 e\nf \xDC00", nullptr, 4,
         "Line 4: the code unit 0xD800 is not UTF-16 (a high surrogate without a low one after it), while the rest of "
         "the file is; correct the line or save the file as UTF-16 again."},
        {"a low surrogate on line 2", u"Name\nLow \xDC00 end\n", nullptr, 2,
         "Line 2: the code unit 0xDC00 is not UTF-16 (a low surrogate without a high one before it), while the rest "
         "of the file is; correct the line or save the file as UTF-16 again."},
        {"a file cut after its last line end", u"Name\r\nAnn\r\n", "A", 3,
         "Line 3: the last byte 0x41 is not UTF-16 (half a code unit: the file holds an odd number of bytes), while "
         "the rest of the file is; correct the line or save the file as UTF-16 again."},
    };
    for (const Utf16Order order : {Utf16Order::LittleEndian, Utf16Order::BigEndian}) {
        for (const Case& c : cases) {
            QByteArray bytes = Encode(c.units, order);
            if (c.oddByte)
                bytes += c.oddByte;
            // The bytes are wrapped in a QBuffer so checkUtf16Text can read them as a device; the
            // buffer has to be opened before the check reads it.
            QBuffer buffer(&bytes);
            ASSERT_TRUE(buffer.open(QIODevice::ReadOnly));
            const Utf16Check check = checkUtf16Text(buffer, order);
            EXPECT_EQ(check.line, c.line) << c.what;
            EXPECT_EQ(check.error, c.says) << c.what;
        }
    }
}

} // namespace
} // namespace host
