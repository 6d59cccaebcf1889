/*
 * Finds the first line that holds a NUL byte in text given whole or in pieces, and builds the
 * messages that refuse such a file. NulByteSearch carries its line count and a pending CR between
 * pieces, so a CRLF split across two reads counts as one line end; a result of 0 means no NUL was
 * found.
 */
#include "host/nul_bytes.h"

#include <filesystem>
#include <fstream>
#include <vector>

namespace host {

// After a hit, later pieces are ignored; CR, LF and CRLF each end one line.
void NulByteSearch::take(std::string_view piece)
{
    if (m_found > 0)
        return;
    for (const char byte : piece) {
        if (byte == '\0') {
            m_found = m_line;
            return;
        }
        if (byte == '\r' || (byte == '\n' && !m_afterCR))
            ++m_line;
        m_afterCR = byte == '\r';
    }
}

int firstLineWithNul(std::string_view bytes)
{
    NulByteSearch search;
    search.take(bytes);
    return search.line();
}

int fileLineWithNul(const std::string& path)
{
    // Only a regular file: opening a pipe could wait for ever.
    std::error_code failed;
    if (!std::filesystem::is_regular_file(path, failed))
        return 0;
    std::ifstream file(path, std::ios::binary);
    // Reads one MiB at a time and stops at the first hit; gcount covers the short final read.
    std::vector<char> piece(1 << 20);
    NulByteSearch search;
    while (file && search.line() == 0) {
        file.read(piece.data(), static_cast<std::streamsize>(piece.size()));
        search.take(std::string_view(piece.data(), static_cast<size_t>(file.gcount())));
    }
    return search.line();
}

std::string nulByteReason()
{
    return "the byte 0x00 (NUL) is not text. The file holds NUL bytes: it may be UTF-16 text without its byte-order "
           "mark; save it as UTF-8 or as UTF-16 with the mark.";
}

std::string nulByteMessage(int line) { return "Line " + std::to_string(line) + ": " + nulByteReason(); }

std::string nulByteRefusal(const std::string& file, int line)
{
    return file + " was not read. " + nulByteMessage(line);
}

} // namespace host
