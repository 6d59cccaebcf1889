/*
 * Checks and repairs UTF-8 and converts between it and PDF text strings through qpdf's QUtil: a
 * string starting with FE FF is read as UTF-16, one starting with EF BB BF as UTF-8, and any other
 * as PDFDocEncoding. Text going out is sanitized first, then written in PDFDocEncoding when that
 * can hold it, else in UTF-16.
 */
#include "host/text.h"
#include "host/text_breaks.h"

#include <cstring>
#include <qpdf/QUtil.hh>

namespace host {

// Bytes in the valid sequence at `i` (which must be below the size), or 0 for a bad lead, a
// cut-off end, a bad continuation byte, an overlong form, a surrogate or a value past U+10FFFF.
size_t utf8SequenceLength(std::string_view bytes, size_t i)
{
    const auto lead = static_cast<unsigned char>(bytes[i]);
    size_t length;
    uint32_t minimum;
    if (lead < 0x80)
        return 1;
    if ((lead & 0xE0) == 0xC0) { length = 2; minimum = 0x80; }
    else if ((lead & 0xF0) == 0xE0) { length = 3; minimum = 0x800; }
    else if ((lead & 0xF8) == 0xF0) { length = 4; minimum = 0x10000; }
    else return 0;
    if (i + length > bytes.size())
        return 0;
    // Keeps the lead's payload bits: C3 A9 gives (0x03 << 6) | 0x29 = 0xE9.
    uint32_t codePoint = lead & (0x7F >> length);
    for (size_t k = 1; k < length; ++k) {
        const auto next = static_cast<unsigned char>(bytes[i + k]);
        if ((next & 0xC0) != 0x80)
            return 0;
        codePoint = (codePoint << 6) | (next & 0x3F);
    }
    if (codePoint < minimum || codePoint > 0x10FFFF || (codePoint >= 0xD800 && codePoint <= 0xDFFF))
        return 0;
    return length;
}

std::string utf8Sanitized(std::string_view bytes)
{
    std::string result;
    result.reserve(bytes.size());
    for (size_t i = 0; i < bytes.size();) {
        const size_t length = utf8SequenceLength(bytes, i);
        // Each bad byte becomes one U+FFFD and the scan resumes at the next byte, so E2 82 at the
        // end of the text gives two.
        if (length == 0) {
            result += "\xEF\xBF\xBD";
            ++i;
        } else {
            result.append(bytes.substr(i, length));
            i += length;
        }
    }
    return result;
}

std::string utf8Prefix(std::string_view utf8, size_t maxBytes)
{
    return std::string(utf8.substr(0, wholeCharactersEnd(utf8, maxBytes)));
}

std::string pdfTextToUtf8(std::string_view pdfBytes)
{
    const std::string bytes(pdfBytes);
    if (bytes.size() >= 2 && static_cast<unsigned char>(bytes[0]) == 0xFE && static_cast<unsigned char>(bytes[1]) == 0xFF)
        return QUtil::utf16_to_utf8(bytes);
    if (bytes.size() >= 3 && bytes.compare(0, 3, "\xEF\xBB\xBF") == 0)
        return utf8Sanitized(bytes.substr(3));
    return QUtil::pdf_doc_to_utf8(bytes);
}

std::string utf8ToWinAnsi(std::string_view utf8) { return QUtil::utf8_to_win_ansi(utf8Sanitized(utf8), '?'); }

std::string utf8ToPdfText(std::string_view utf8)
{
    const std::string text = utf8Sanitized(utf8);
    std::string pdfDoc;
    if (QUtil::utf8_to_pdf_doc(text, pdfDoc, '?'))
        return pdfDoc;
    return QUtil::utf8_to_utf16(text);
}

size_t convertToHostEncoding(const char* pdfBytes, size_t size, char* out)
{
    if (!pdfBytes || !out || size == 0)
        return 0;
    // `converted` is complete before anything is written, so `out` may be the input buffer itself;
    // at most `size` bytes are written, cut between whole characters.
    const std::string converted = utf8Prefix(pdfTextToUtf8(std::string_view(pdfBytes, size)), size);
    std::memmove(out, converted.data(), converted.size());
    return converted.size();
}

ASText ASText::fromPdfText(std::string_view pdfBytes)
{
    return fromUtf8(pdfTextToUtf8(pdfBytes));
}

std::string ASText::pdfText() const { return utf8ToPdfText(m_utf8); }

} // namespace host
