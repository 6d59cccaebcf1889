// Runs a fuzz target without libFuzzer: every file of the seed corpus, then a
// fixed number of inputs made by mutating those seeds with a fixed-seed
// generator, so a run is repeatable. A crash fails the test.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

// Defined by the fuzz target this driver is linked with.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace {

// A missing path or a path that is not a folder gives no seeds. Sorting the files makes the seed
// order, and so each draw's pick, the same on every run.
std::vector<std::string> readCorpus(const std::filesystem::path& folder)
{
    std::vector<std::string> seeds;
    std::error_code error;
    // The error_code overload reports a failure instead of throwing.
    if (!std::filesystem::is_directory(folder, error))
        return seeds;
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        if (entry.is_regular_file())
            files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    for (const auto& file : files) {
        // A file that cannot be opened yields an empty seed.
        std::ifstream in(file, std::ios::binary);
        seeds.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    return seeds;
}

std::string mutate(std::string input, std::mt19937& random)
{
    // Between 1 and 8 edits per input.
    const int edits = 1 + static_cast<int>(random() % 8);
    for (int i = 0; i < edits; ++i) {
        switch (random() % 5) {
        case 0: // flip a byte
            if (!input.empty())
                input[random() % input.size()] = static_cast<char>(random());
            break;
        case 1: // cut the tail
            // The new length is below the old one, so at least one byte goes: one byte becomes
            // empty.
            if (!input.empty())
                input.resize(random() % input.size());
            break;
        case 2: // insert random bytes
            // Inserts 1 to 16 copies of one random byte, at position 0 when the input is empty.
            input.insert(input.empty() ? 0 : random() % input.size(), std::string(1 + random() % 16, static_cast<char>(random())));
            break;
        case 3: // overwrite four bytes with an extreme integer
            if (input.size() >= 4) {
                const uint32_t values[] = {0u, 0xFFFFFFFFu, 0x7FFFFFFFu, 0x80000000u, 0x00010000u};
                uint32_t value = values[random() % 5];
                // The start lies in 0 to size-4, so four bytes always fit. The value is written in
                // host byte order.
                input.replace(random() % (input.size() - 3), 4, reinterpret_cast<const char*>(&value), 4);
            }
            break;
        default: // duplicate a slice
            if (!input.empty()) {
                size_t start = random() % input.size();
                // The slice may run to the input's end. It is inserted before some existing byte.
                size_t length = random() % (input.size() - start + 1);
                input.insert(random() % input.size(), input.substr(start, length));
            }
            break;
        }
    }
    return input;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s <corpus-folder> [mutations]\n", argv[0]);
        return 2;
    }
    // stol throws on a count that is not a number, which ends the run.
    const long mutations = argc > 2 ? std::stol(argv[2]) : 10000;
    std::vector<std::string> seeds = readCorpus(argv[1]);
    // With no seeds, one empty input still runs and gives mutate something to start from.
    if (seeds.empty())
        seeds.emplace_back();
    for (const auto& seed : seeds)
        LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(seed.data()), seed.size());
    // The fixed seed makes the inputs repeat for the same corpus and count.
    std::mt19937 random(12345);
    for (long i = 0; i < mutations; ++i) {
        std::string input = mutate(seeds[random() % seeds.size()], random);
        LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(input.data()), input.size());
    }
    std::printf("%zu seeds and %ld mutated inputs ran without a crash\n", seeds.size(), mutations);
    return 0;
}
