// Names that a cut after a count of code points would cut inside a whole
// character: a letter and its combining accent, an emoji sequence with its
// zero-width joiner, a Devanagari conjunct, a flag of two regional
// indicators. For tests of the messages and reports that quote a long
// name: each name has its character across the 60th code point and again
// across the 100th, and says what a cut between whole characters keeps.
#pragma once

#include <string>
#include <vector>

namespace testsupport {

struct CharacterAcrossCuts {
    const char* what;
    // The whole character, UTF-8.
    std::string character;
    // How many of its code points stand before the cut.
    size_t before;
};

inline const std::vector<CharacterAcrossCuts>& charactersAcrossCuts()
{
    static const std::vector<CharacterAcrossCuts> cases = {
        // e and U+0301: an e without its accent.
        {"a decomposed accent", "e\xCC\x81", 1},
        // Woman, zero-width joiner, laptop: a dangling joiner.
        {"an emoji sequence with a joiner", "\xF0\x9F\x91\xA9\xE2\x80\x8D\xF0\x9F\x92\xBB", 2},
        // क्ष: ka and virama without their ssa.
        {"a Devanagari conjunct", "\xE0\xA4\x95\xE0\xA5\x8D\xE0\xA4\xB7", 2},
        // The regional indicators F and R: a lone flag letter.
        {"a flag", "\xF0\x9F\x87\xAB\xF0\x9F\x87\xB7", 1},
    };
    return cases;
}

// A name with `c.character` across its 60th and across its 100th code
// point (`filler`, an ASCII letter, around it; `tail` after the second),
// and what a cut between whole characters keeps of it at each.
struct NameAcrossCuts {
    std::string name;
    std::string keptAt60;
    std::string keptAt100;
};

inline NameAcrossCuts nameAcrossCuts(const CharacterAcrossCuts& c, char filler = 'a', const std::string& tail = " end")
{
    size_t codePoints = 0;
    for (const char byte : c.character)
        if ((static_cast<unsigned char>(byte) & 0xC0) != 0x80)
            ++codePoints;
    NameAcrossCuts made;
    made.keptAt60 = std::string(60 - c.before, filler);
    made.keptAt100 = made.keptAt60 + c.character + std::string(40 - codePoints, filler);
    made.name = made.keptAt100 + c.character + tail;
    return made;
}

} // namespace testsupport
