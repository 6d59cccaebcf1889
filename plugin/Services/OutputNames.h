// Output file names made from text a person or a document gives: bookmark
// titles, data values, typed names, page marks. Every such name goes
// through CleanOutputName, so that no output name shows other than it is,
// leaves its folder or is refused by a file system for a character.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace outputname {

enum class Rules {
    // Only what no output name keeps (below).
    Plain,
    // Full stops become "_" too.
    NoFullStops,
    // Blanks of every script, and ASCII other than letters, digits and
    // , ^ & ' @ { } [ ] $ = ! - # ( ) % . + ~ _ become "_" too.
    PortableAscii,
};

// Each character no output name keeps becomes one "_": control characters
// (C0 with tabs and line breaks, DEL, C1), the line and paragraph
// separators, the bidirectional controls (embeddings, overrides, isolates
// and the direction marks, with which "gnp.exe" shows as "exe.png"), the
// path separators / \ and :, and * ? " < > |, which common file systems
// refuse. A byte that is not UTF-8 becomes "_" as well, and so does a
// leading "." (no hidden name, no step up a folder). Everything else stays:
// letters, marks and digits of every script, symbols, emoji with their
// variation selectors and joiners, the zero-width joiner and non-joiner.
std::string CleanOutputName(std::string_view utf8, Rules rules);

// The longest a file name may be, in bytes, in `folder` (255 where the file
// system does not say).
size_t FileNameByteLimit(const std::string& folder);

// Shortens `stem` to at most `bytes` bytes of whole characters (a letter
// keeps its marks, an emoji its selectors and joined parts, a conjunct its
// consonants: host::wholeCharactersEnd, which reads no further than it
// keeps); answers whether it had to.
bool FitToBytes(std::string& stem, size_t bytes);
// The same by code points: at most `count` of them, in whole characters.
bool FitToCodePoints(std::string& stem, size_t count);
// The code points of UTF-8 text (a byte that is no part of a character
// counts as one).
size_t CodePointCount(std::string_view utf8);

// `folder` (with its final "/", or empty) + `stem` + `tail`, the stem cut
// by whole characters (FitToBytes) so that stem and tail make a name no
// longer than the folder takes (FileNameByteLimit). `shortened`, when
// given, learns whether the stem had to be cut.
std::string FittedInFolder(const std::string& folder, std::string stem, const std::string& tail,
                           bool* shortened = nullptr);

// A value shown in a message: itself, or the whole characters within its
// first hundred code points and "…" when it is longer, its control
// characters written out
// (host::quoteControls: a line break in a name shows as \n and cannot
// start a line of the message); Quoted puts it in double quotes.
std::string Abridged(std::string_view utf8);
std::string Quoted(std::string_view utf8);
// Items listed in a message as they are: "A, B and C".
std::string Listed(const std::vector<std::string>& items);
// Values listed in a message, each Quoted: "A", "B" and "C"; past the first
// `shown`, counted ("... and 4 more").
std::string QuotedList(const std::vector<std::string>& values, size_t shown = 10);

} // namespace outputname
