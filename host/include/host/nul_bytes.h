// NUL bytes in a file a user gives as text. No text of one byte a character
// (UTF-8, the older 8-bit encodings) holds one, but UTF-16 holds one in
// every other byte of its ASCII characters: a file of such text that holds
// one is refused, named by its first line that does, as text that may be
// UTF-16 without its byte-order mark, rather than read with NULs in its
// values and its lines split in two.
#pragma once

#include <string>
#include <string_view>

namespace host {

// Looks for the first NUL byte of text given in pieces, counting its lines
// (LF, CR LF and CR end a line) up to it.
class NulByteSearch {
public:
    void take(std::string_view piece);
    // The line, counted from 1, of the first NUL byte taken; 0 while none.
    int line() const { return m_found; }

private:
    int m_line = 1;
    bool m_afterCR = false;
    int m_found = 0;
};

// The line of the first NUL byte of `bytes`; 0 when it holds none.
int firstLineWithNul(std::string_view bytes);

// The same for the file at `path`, read piece by piece from its start; 0
// when it holds none, is no regular file or cannot be read (its reader then
// says why).
int fileLineWithNul(const std::string& path);

// What a reader says of a file with a NUL byte: "the byte 0x00 (NUL) is
// not text. The file holds NUL bytes: it may be UTF-16 text without its
// byte-order mark; save it as UTF-8 or as UTF-16 with the mark.", after
// the line it names; nulByteMessage puts "Line N: " before it.
std::string nulByteReason();
std::string nulByteMessage(int line);
// "<file> was not read. Line N: ...", `file` naming it ("The control file
// /a/b.txt").
std::string nulByteRefusal(const std::string& file, int line);

} // namespace host
