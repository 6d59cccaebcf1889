/*
 * Keeps the places in a vector in the order first noted, with a map from each name to its index. A
 * repeated place adds to its own characters instead of opening a second entry.
 */
#include "Libraries/Corvale/Run/MissingCharacters.h"

#include <algorithm>

#include "host/text_breaks.h"
#include "host/text_drawing.h"

namespace run {

void MissingCharacters::Note(const std::string& place, const std::u32string& characters)
{
    if (characters.empty())
        return;
    // try_emplace stores the next index only when the name is new; indices, unlike pointers, stay
    // valid as the vector grows.
    const auto [found, added] = mPlaceIndex.try_emplace(place, mPlaces.size());
    if (added)
        mPlaces.push_back(Place{place, {}});
    mPlaces[found->second].characters.Add(characters);
}

void MissingCharacters::Clear()
{
    mPlaces.clear();
    mPlaceIndex.clear();
}

std::vector<std::string> MissingCharacters::Messages() const
{
    std::vector<std::string> messages;
    messages.reserve(mPlaces.size());
    for (const Place& place : mPlaces)
        messages.push_back(Message(place.name, place.characters.InOrder()));
    return messages;
}

std::string MissingCharacters::Message(const std::string& place, const std::u32string& characters)
{
    return place + ": no installed font has " + host::describeCharacters(characters) +
           "; drawn as the missing-glyph box";
}

std::vector<std::string> MissingCharacters::Take()
{
    std::vector<std::string> messages = Messages();
    // The messages are built before the clear, so the caller gets them and the next notes start
    // from empty.
    Clear();
    return messages;
}

std::string MissingCharacters::Quoted(std::string_view text, size_t limit)
{
    return "\"" + host::shortened(text, limit, host::TextLength::CodePoints, "...") + "\"";
}

} // namespace run
