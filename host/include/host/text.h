// Host text objects and the encodings the host speaks.
//
// The host's 8-bit encoding is UTF-8: no text typed in a dialog is lost.
// PDF text strings are PDFDocEncoding or UTF-16BE with its byte-order mark;
// both are read, and writing picks PDFDocEncoding when the text fits it.
#pragma once

#include <string>
#include <string_view>

namespace host {

// The longest beginning of `utf8` of at most `maxBytes` bytes that cuts no
// character: a letter keeps its marks, an emoji sequence, flag or conjunct
// stays whole (wholeCharactersEnd, host/text_breaks.h, which reads no
// further than it keeps).
std::string utf8Prefix(std::string_view utf8, size_t maxBytes);

// The length of the UTF-8 sequence that begins at `bytes[at]`; 0 when it is
// malformed (cut short, overlong, a surrogate, past U+10FFFF, or a byte
// that begins no sequence).
size_t utf8SequenceLength(std::string_view bytes, size_t at);

// Replaces every malformed UTF-8 sequence by U+FFFD.
std::string utf8Sanitized(std::string_view bytes);

// A host text object. The caller that creates one owns it.
class ASText {
public:
    ASText() = default;
    static ASText fromUtf8(std::string_view utf8) { ASText text; text.setUtf8(utf8); return text; }
    static ASText fromPdfText(std::string_view pdfBytes);

    void setUtf8(std::string_view utf8) { m_utf8 = utf8Sanitized(utf8); }
    // Bytes in the host's 8-bit encoding (UTF-8).
    void setHostEncoded(std::string_view bytes) { setUtf8(bytes); }
    const std::string& utf8() const { return m_utf8; }
    // The text in the host encoding, at most `maxBytes` bytes, whole characters.
    std::string hostEncoded(size_t maxBytes = std::string::npos) const { return utf8Prefix(m_utf8, maxBytes); }
    std::string pdfText() const;
    bool isEmpty() const { return m_utf8.empty(); }
    bool operator==(const ASText&) const = default;

private:
    std::string m_utf8;
};

// PDF text string bytes (PDFDocEncoding, UTF-16BE with BOM, or UTF-8 with
// BOM) to UTF-8.
std::string pdfTextToUtf8(std::string_view pdfBytes);
// UTF-8 to PDF text string bytes: PDFDocEncoding where every character has
// a code there, else UTF-16BE with its byte-order mark.
std::string utf8ToPdfText(std::string_view utf8);

// UTF-8 text as WinAnsiEncoding bytes, the one-byte encoding of the text
// the host's fonts set; a character without a code there becomes '?'.
std::string utf8ToWinAnsi(std::string_view utf8);

// Translates `size` bytes of a PDF text string into the host encoding,
// writing at most `size` bytes into `out` (whole characters only). Answers
// the count written. `out` may be the input buffer itself.
size_t convertToHostEncoding(const char* pdfBytes, size_t size, char* out);

} // namespace host
