// Feeds arbitrary bytes to the bookmark builder's keyword list as a file,
// then looks for its keywords in the bytes' own lines; bytes that are no
// text (a NUL byte, UTF-16 that is not) are refused.
#include <cstdint>
#include <fstream>
#include <string>

#include "FuzzRequire.h"
#include "FuzzScratch.h"
#include "Radidezive/Engine/BuildLevels.h"
#include "host/user_text.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const FuzzScratch& scratch = FuzzScratch::Get();
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const std::string path = scratch.File("keywords.txt");
    std::ofstream(path, std::ios::binary) << bytes;

    _t_LevelEntryRec record;
    std::string refusal;
    const bool read = SetKeywordList(record, path, true, &refusal);
    Require(record.isKeywordList && record.include);
    // A file that is no text (a NUL byte, UTF-16 with a code unit that is
    // not) is refused whole, saying why; any other is read.
    const host::UserText text = host::decodeUserText(bytes);
    const bool refused = !text.read();
    Require(read != refused && refusal.empty() != refused);
    Require(!refused || refusal.find(text.message()) != std::string::npos);
    if (refused) {
        Require(record.keywords.empty());
        scratch.Clear();
        return 0;
    }
    size_t total = 0;
    for (const std::string& keyword : record.keywords) {
        // Each keyword is a line of the file without its line end and
        // trailing blanks, never empty.
        Require(!keyword.empty());
        Require(keyword.back() != '\r' && keyword.back() != '\n' && keyword.back() != ' ');
        Require(keyword.find('\n') == std::string::npos);
        total += keyword.size();
    }
    Require(total <= text.text.size());
    // A keyword standing alone is found in a text of itself.
    for (const std::string& keyword : record.keywords)
        if (keyword.find_first_of(" .,;:()[]{}/?!%&#@~=+-><") == std::string::npos && keyword.find('\0') == std::string::npos)
            Require(ContainsKeyword(LowerAscii(keyword), {keyword}));
    (void)ContainsKeyword(bytes, record.keywords);
    scratch.Clear();
    return 0;
}
