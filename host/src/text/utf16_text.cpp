/*
 * Decodes UTF-16 bytes piece by piece and reports where they stop being valid UTF-16.
 * Utf16PieceDecoder keeps the bytes a piece ends on mid-character (an odd byte or a final high
 * surrogate) and puts them before the next piece. Bad units become U+FFFD and are recorded as
 * faults at their output position. checkUtf16Text feeds a device through one decoder in 1 MiB
 * pieces, counting lines up to the first fault, and the reason functions turn that fault into the
 * sentence users see.
 */
#include "host/utf16_text.h"

namespace host {
namespace {

bool IsHighSurrogate(char16_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool IsLowSurrogate(char16_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

QString Hex(unsigned value, int digits)
{
    // For example, Hex(0xdc01, 4) gives "0xDC01".
    return QStringLiteral("0x") + QString::number(value, 16).toUpper().rightJustified(digits, u'0');
}

constexpr qint64 kCheckPieceBytes = 1 << 20;

} // namespace

Utf16Order utf16MarkAt(QByteArrayView bytes)
{
    if (bytes.size() < 2)
        return Utf16Order::None;
    const auto first = static_cast<unsigned char>(bytes[0]);
    const auto second = static_cast<unsigned char>(bytes[1]);
    if (first == 0xFF && second == 0xFE)
        return Utf16Order::LittleEndian;
    if (first == 0xFE && second == 0xFF)
        return Utf16Order::BigEndian;
    return Utf16Order::None;
}

QString Utf16PieceDecoder::decode(QByteArrayView piece, bool last, std::vector<Fault>& faults)
{
    const QByteArray joined = mCarried + piece.toByteArray();
    mCarried.clear();
    const auto* bytes = reinterpret_cast<const unsigned char*>(joined.constData());
    // An odd trailing byte is not counted in units; it is handled after the loop.
    const qsizetype units = joined.size() / 2;
    const auto unitAt = [&](qsizetype i) {
        const unsigned char a = bytes[2 * i], b = bytes[2 * i + 1];
        return static_cast<char16_t>(mBigEndian ? (a << 8) | b : (b << 8) | a);
    };
    // One slot more than units: a last piece with an odd byte writes every unit plus a replacement
    // for the cut one. For example, 3 bytes give 1 unit and 2 characters.
    QString text(units + 1, Qt::Uninitialized);
    QChar* out = text.data();
    qsizetype written = 0;
    const auto fail = [&](FaultKind kind, char16_t unit) {
        // The fault's position is its index in the returned text, which checkUtf16Text uses to
        // stop counting lines there.
        faults.push_back({written, kind, unit});
        out[written++] = QChar(QChar::ReplacementCharacter);
    };
    for (qsizetype i = 0; i < units; ++i) {
        const char16_t unit = unitAt(i);
        if (IsHighSurrogate(unit)) {
            // Only a piece that is not the last defers; in the last piece, a high surrogate at the
            // end is a fault.
            if (i + 1 == units && !last) {
                // Its low half may begin the next piece.
                mCarried = joined.mid(2 * i);
                text.truncate(written);
                return text;
            }
            if (i + 1 < units && IsLowSurrogate(unitAt(i + 1))) {
                out[written++] = QChar(unit);
                out[written++] = QChar(unitAt(++i));
            } else
                fail(FaultKind::LoneHigh, unit);
        } else if (IsLowSurrogate(unit))
            fail(FaultKind::LoneLow, unit);
        else
            out[written++] = QChar(unit);
    }
    if (joined.size() % 2 != 0) {
        if (last)
            fail(FaultKind::CutUnit, bytes[joined.size() - 1]);
        else
            mCarried = joined.right(1);
    }
    text.truncate(written);
    return text;
}

QString utf16FaultReason(const Utf16PieceDecoder::Fault& fault)
{
    QString what;
    switch (fault.kind) {
    case Utf16PieceDecoder::FaultKind::LoneHigh:
        what = QStringLiteral("the code unit %1 is not UTF-16 (a high surrogate without a low one after it)")
                   .arg(Hex(fault.unit, 4));
        break;
    case Utf16PieceDecoder::FaultKind::LoneLow:
        what = QStringLiteral("the code unit %1 is not UTF-16 (a low surrogate without a high one before it)")
                   .arg(Hex(fault.unit, 4));
        break;
    case Utf16PieceDecoder::FaultKind::CutUnit:
        what = QStringLiteral("the last byte %1 is not UTF-16 (half a code unit: the file holds an odd number of "
                              "bytes)")
                   .arg(Hex(fault.unit, 2));
        break;
    }
    return what + QStringLiteral(", while the rest of the file is; correct the line or save the file as UTF-16 again.");
}

QString utf16FaultMessage(int line, const Utf16PieceDecoder::Fault& fault)
{
    return QStringLiteral("Line %1: ").arg(line) + utf16FaultReason(fault);
}

Utf16Check checkUtf16Text(QIODevice& device, Utf16Order order)
{
    Utf16PieceDecoder decoder(order);
    int line = 1;
    bool afterCR = false;
    for (;;) {
        const QByteArray bytes = device.read(kCheckPieceBytes);
        // An empty read also ends the loop, so a device that never reports its end still stops.
        const bool last = bytes.isEmpty() || device.atEnd();
        std::vector<Utf16PieceDecoder::Fault> faults;
        const QString text = decoder.decode(bytes, last, faults);
        // Only characters before the first fault are counted, so the reported line is the one that
        // holds it.
        const qsizetype end = faults.empty() ? text.size() : faults.front().at;
        for (qsizetype i = 0; i < end; ++i) {
            const QChar c = text[i];
            if (c == u'\n' && afterCR) {
                afterCR = false;
                continue;
            }
            afterCR = c == u'\r';
            if (c == u'\n' || c == u'\r')
                ++line;
        }
        if (!faults.empty())
            return {line, utf16FaultMessage(line, faults.front())};
        if (last)
            return {};
    }
}

} // namespace host
