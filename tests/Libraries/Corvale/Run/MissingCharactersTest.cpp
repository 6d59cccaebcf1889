// What a writer could not draw, gathered by place: each place once in the
// order first met, each character once; a message names the first twenty
// characters and counts the rest; gathering grows in step with the text:
// the memory it asks for grows as the characters do, and it ends far within
// a bound that only a search through all the characters met, at every
// character, would reach.
#include <gtest/gtest.h>

#include "Libraries/Corvale/Run/MissingCharacters.h"
#include "HostileTexts.h"
#include "MemoryAskedFor.h"

namespace {

// Notes `n` characters, in lines of 1,000, at one place and then again at a
// second; answers the work it took and the messages.
testsupport::WorkDone Noting(size_t n, std::vector<std::string>& messages)
{
    const std::u32string text = testsupport::FontlessCharacters(n);
    return testsupport::WorkOf([&] {
        run::MissingCharacters missing;
        for (const char* place : {"Stamp \"A\"", "Stamp \"B\""})
            for (size_t at = 0; at < n; at += 1000)
                missing.Note(place, text.substr(at, 1000));
        messages = missing.Take();
    });
}

} // namespace

TEST(MissingCharacters, PlacesAndCharactersAreNamedOnceInTheOrderMet)
{
    run::MissingCharacters missing;
    missing.Note("Entry \"One\"", U"\u0378\u0379");
    missing.Note("Entry \"Two\"", U"\u0380");
    missing.Note("Entry \"One\"", U"\u0379\u0378\u0381");
    missing.Note("Entry \"Three\"", U"");
    const std::vector<std::string> messages = missing.Take();
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[0], "Entry \"One\": no installed font has U+0378 '\xCD\xB8', U+0379 '\xCD\xB9', "
                           "U+0381 '\xCE\x81'; drawn as the missing-glyph box");
    EXPECT_EQ(messages[1], "Entry \"Two\": no installed font has U+0380 '\xCE\x80'; drawn as the missing-glyph box");
    EXPECT_TRUE(missing.Empty());
    // After Take, a place met before is a new place again.
    missing.Note("Entry \"Two\"", U"\u0378");
    EXPECT_EQ(missing.Messages().size(), 1u);
}

TEST(MissingCharacters, ManyCharactersAreGatheredInStepAndMakeAShortMessage)
{
    constexpr size_t kLargest = 400000;
    std::vector<std::string> messages;
    const auto quarter = Noting(kLargest / 4, messages);
    const auto whole = Noting(kLargest, messages);
    // Copying what was gathered at every character would ask for sixteen
    // times as much.
    EXPECT_LT(whole.bytesAskedFor, 5 * quarter.bytesAskedFor)
        << kLargest / 4 << " characters asked for " << quarter.bytesAskedFor << " bytes, " << kLargest << " "
        << whole.bytesAskedFor;
    // A tenth of a second at rest; a search through the characters met at
    // every character takes minutes.
    EXPECT_LT(whole.processorSeconds, 20.0);
    ASSERT_EQ(messages.size(), 2u);
    for (const std::string& message : messages) {
        EXPECT_LT(message.size(), 400u) << message.substr(0, 400);
        EXPECT_NE(message.find("U+40000 '"), std::string::npos) << message;
        EXPECT_NE(message.find("U+40013 '"), std::string::npos) << message;
        EXPECT_EQ(message.find("U+40014"), std::string::npos) << message;
        EXPECT_NE(message.find(" and 399980 more; drawn as the missing-glyph box"), std::string::npos) << message;
    }
}
