#include "Utf8Text.h"

#include <QStringDecoder>

namespace {

enum class Sequence { Valid, Faulty, Open };

// Looks at the sequence that begins at bytes[0]: Valid with its length,
// Faulty (the first byte does not begin a valid sequence), or Open (a valid
// beginning that the bytes end before it is complete).
Sequence LookAt(const unsigned char* bytes, qsizetype available, int& length)
{
    const unsigned char lead = bytes[0];
    length = 1;
    if (lead < 0x80)
        return Sequence::Valid;
    // The range the second byte must lie in rules out overlong forms,
    // surrogates and code points past U+10FFFF.
    unsigned char low = 0x80, high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF)
        length = 2;
    else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        if (lead == 0xE0)
            low = 0xA0;
        else if (lead == 0xED)
            high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0)
            low = 0x90;
        else if (lead == 0xF4)
            high = 0x8F;
    } else {
        length = 1;
        return Sequence::Faulty;
    }
    for (int i = 1; i < length; ++i) {
        if (i >= available)
            return Sequence::Open;
        const unsigned char next = bytes[i];
        const bool fits = i == 1 ? next >= low && next <= high : (next & 0xC0) == 0x80;
        if (!fits) {
            length = 1;
            return Sequence::Faulty;
        }
    }
    return Sequence::Valid;
}

} // namespace

EightBitText ClassifyEightBitText(std::string_view text)
{
    const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
    const auto size = static_cast<qsizetype>(text.size());
    bool multibyte = false;
    bool faults = false;
    for (qsizetype i = 0; i < size;) {
        int length = 1;
        const Sequence sequence = LookAt(bytes + i, size - i, length);
        if (sequence == Sequence::Valid) {
            multibyte = multibyte || length > 1;
            i += length;
        } else {
            faults = true;
            ++i;
        }
    }
    if (!faults)
        return EightBitText::Utf8;
    return multibyte ? EightBitText::Utf8WithFaults : EightBitText::OlderEncoding;
}

QString Utf8PieceDecoder::Decode(QByteArrayView piece, bool last, std::vector<Fault>& faults)
{
    const QByteArray joined = mCarried + piece.toByteArray();
    mCarried.clear();
    const auto* bytes = reinterpret_cast<const unsigned char*>(joined.constData());
    const qsizetype size = joined.size();
    QString text;
    text.reserve(size);
    qsizetype plainFrom = 0; // the run of valid bytes not yet appended
    // QString::fromUtf8 would take a U+FEFF at the start of each run for a
    // byte-order mark and drop it.
    auto flush = [&](qsizetype to) {
        if (to > plainFrom) {
            QStringDecoder utf8(QStringDecoder::Utf8,
                                QStringConverter::Flag::Stateless | QStringConverter::Flag::ConvertInitialBom);
            text += utf8.decode(QByteArrayView(joined.constData() + plainFrom, to - plainFrom));
        }
    };
    for (qsizetype i = 0; i < size;) {
        int length = 1;
        const Sequence sequence = LookAt(bytes + i, size - i, length);
        if (sequence == Sequence::Valid) {
            mSawMultibyte = mSawMultibyte || length > 1;
            i += length;
            continue;
        }
        if (sequence == Sequence::Open && !last) {
            flush(i);
            mCarried = joined.mid(i);
            return text;
        }
        flush(i);
        faults.push_back({text.size(), bytes[i]});
        text += QChar(QChar::ReplacementCharacter);
        ++i;
        plainFrom = i;
    }
    flush(size);
    return text;
}
