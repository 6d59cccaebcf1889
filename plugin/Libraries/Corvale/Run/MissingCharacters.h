// What a writer could not draw: the characters no installed font has (drawn
// as the missing-glyph box), gathered by where they stand ("Entry
// \"Intro\"", "Record 3, field \"Name\"", "Report page 2, line 7"), so that
// every writer names them to the user and in the log in the same words.
#pragma once

#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace run {

// Characters, each kept once, in the order first met.
class CharactersMet {
public:
    void Add(std::u32string_view characters)
    {
        for (const char32_t c : characters)
            if (mKnown.insert(c).second)
                mInOrder += c;
    }
    const std::u32string& InOrder() const { return mInOrder; }
    bool Empty() const { return mInOrder.empty(); }
    void Clear()
    {
        mInOrder.clear();
        mKnown.clear();
    }

private:
    std::u32string mInOrder;
    std::unordered_set<char32_t> mKnown; // the same characters, found in constant time
};

class MissingCharacters {
public:
    // Notes the characters at `place`; a place is named once, in the order
    // first met, with each of its characters once.
    void Note(const std::string& place, const std::u32string& characters);
    bool Empty() const { return mPlaces.empty(); }
    void Clear();
    // One message a place: "PLACE: no installed font has U+0378 '...'; drawn
    // as the missing-glyph box".
    std::vector<std::string> Messages() const;
    // Hands the messages over and forgets them.
    std::vector<std::string> Take();
    // The message of one place, in the words of Messages().
    static std::string Message(const std::string& place, const std::u32string& characters);

    // `text` in double quotes for a place name, cut to the whole characters
    // within its first `limit` code points (host::wholeCharactersEnd) with
    // "..." so that a long text still makes a readable line.
    static std::string Quoted(std::string_view text, size_t limit = 60);

private:
    struct Place {
        std::string name;
        CharactersMet characters;
    };
    std::vector<Place> mPlaces;
    std::unordered_map<std::string, size_t> mPlaceIndex; // a place's name -> its position in mPlaces
};

} // namespace run
