// Telling UTF-8 text from 8-bit text of an older encoding, and decoding
// UTF-8 that holds a few bytes that do not belong to it.
//
// Text that is UTF-8 apart from some stray bytes is UTF-8: its valid
// characters are read as they are, and the stray bytes are found and
// reported, never a reason to read the whole text in another encoding.
// Only text that holds no UTF-8 sequence of two or more bytes at all and
// is not UTF-8 is 8-bit text of an older encoding.
#pragma once

#include <QByteArrayView>
#include <QString>
#include <string_view>
#include <vector>

enum class EightBitText {
    Utf8,          // valid UTF-8 (plain ASCII included)
    Utf8WithFaults, // UTF-8 sequences of several bytes, and bytes that are not UTF-8
    OlderEncoding, // bytes that are not UTF-8, and no UTF-8 sequence of several bytes
};

EightBitText ClassifyEightBitText(std::string_view bytes);

// UTF-8 given in pieces, a sequence cut at the end of one piece finished by
// the next. Every byte that does not belong to a valid sequence becomes
// U+FFFD, and its place in the decoded piece is reported.
class Utf8PieceDecoder {
public:
    struct Fault {
        qsizetype at = 0;   // index of its U+FFFD in the decoded piece
        unsigned char byte = 0;
    };

    // `last` says no piece follows: an open sequence at its end is faulty.
    QString Decode(QByteArrayView piece, bool last, std::vector<Fault>& faults);
    // A valid sequence of two or more bytes has been decoded so far.
    bool SawMultibyte() const { return mSawMultibyte; }

private:
    QByteArray mCarried;
    bool mSawMultibyte = false;
};
