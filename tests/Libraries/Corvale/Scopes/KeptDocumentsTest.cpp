// What walks read from the files actions name, kept while a scope lives:
// each key read once however many keys there are and in whatever order they
// come, nested scopes sharing the outermost one's records, nothing kept
// outside a scope.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "Libraries/Corvale/Acrobat/KeptDocuments.h"

namespace {

struct CountingReader {
    std::map<std::string, int> reads;
    std::shared_ptr<const std::string> operator()(const std::string& key)
    {
        return KeptDocuments::Take<std::string>(key, [&] {
            ++reads[key];
            return "record of " + key;
        });
    }
};

TEST(KeptDocuments, EachKeyIsReadOnceAScopeHoweverManyAndInWhateverOrder)
{
    CountingReader reader;
    {
        const KeptDocuments scope;
        // Far more keys than any handful, in turn, then backwards, then
        // jumping about.
        constexpr int kKeys = 200;
        for (int round = 0; round < 3; ++round)
            for (int i = 0; i < kKeys; ++i) {
                const int k = round == 0 ? i : round == 1 ? kKeys - 1 - i : (i * 37) % kKeys;
                const KeptDocuments nested;
                EXPECT_EQ(*reader("f" + std::to_string(k)), "record of f" + std::to_string(k));
            }
        for (const auto& [key, count] : reader.reads)
            EXPECT_EQ(count, 1) << key;
        EXPECT_EQ(reader.reads.size(), size_t(kKeys));
    }
    // The scope ended: its records went with it, and without a scope every
    // use reads again.
    reader("f0");
    reader("f0");
    EXPECT_EQ(reader.reads["f0"], 3);
}

} // namespace
