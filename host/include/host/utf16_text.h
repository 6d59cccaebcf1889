// Reading UTF-16 text from a user's file strictly: a surrogate that is not
// half of a pair, or a last code unit the file ends in the middle of, is a
// fault that is found and reported with its line, never turned into another
// character in silence ("?" or U+FFFD) nor dropped. The one decoder of
// UTF-16 every reader of a user's text file uses: the data files' reader
// and, through user_text.h, every other.
#pragma once

#include <QByteArrayView>
#include <QIODevice>
#include <QString>
#include <vector>

namespace host {

enum class Utf16Order { None, LittleEndian, BigEndian };

// The byte order a UTF-16 byte-order mark at the start of `bytes` names
// (FF FE little-endian, FE FF big-endian); None without one.
Utf16Order utf16MarkAt(QByteArrayView bytes);

// UTF-16 given in pieces (the byte-order mark already taken off), a code
// unit or a surrogate pair cut at the end of one piece finished by the next.
// Every faulty code unit becomes U+FFFD, and its place in the decoded piece
// is reported.
class Utf16PieceDecoder {
public:
    enum class FaultKind {
        LoneHigh, // a high surrogate without a low one after it
        LoneLow,  // a low surrogate without a high one before it
        CutUnit,  // the last byte of a file of an odd number of bytes
    };
    struct Fault {
        qsizetype at = 0; // index of its U+FFFD in the decoded piece
        FaultKind kind = FaultKind::LoneHigh;
        char16_t unit = 0; // the code unit, or the single byte a cut unit holds
    };

    explicit Utf16PieceDecoder(Utf16Order order) : mBigEndian(order == Utf16Order::BigEndian) {}

    // `last` says no piece follows: a high surrogate or a single byte at its
    // end is faulty.
    QString decode(QByteArrayView piece, bool last, std::vector<Fault>& faults);

private:
    const bool mBigEndian;
    QByteArray mCarried;
};

// What is wrong with the code unit: "the code unit 0xD800 is not UTF-16
// (...), while the rest of the file is; correct the line or save the file
// as UTF-16 again."
QString utf16FaultReason(const Utf16PieceDecoder::Fault& fault);
// The same after "Line N: ".
QString utf16FaultMessage(int line, const Utf16PieceDecoder::Fault& fault);

// The first fault of the UTF-16 text the device holds from where it stands
// to its end: its line and its message. line is 0 and the message empty
// when the text is whole.
struct Utf16Check {
    int line = 0;
    QString error;
};
Utf16Check checkUtf16Text(QIODevice& device, Utf16Order order);

} // namespace host
