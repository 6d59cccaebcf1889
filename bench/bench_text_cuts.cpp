// Cutting very long names between whole characters, as the link reports
// cut a go-to-file link's name (699 bytes in a fault's text, 997 and an
// ellipsis in the target): the cut that reads only the beginning it keeps
// (host::wholeCharactersEnd) against finding every whole character of the
// name first (host::characterEnds) and keeping those that fit, which the
// cut did before. The two in turn, each round both, in one process.
//
//   bench_text_cuts [names] [bytes] [rounds]   5 names of 1 MB, 5 rounds
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "host/text_breaks.h"

namespace {

using Clock = std::chrono::steady_clock;

// The name's whole characters that fit `limit` bytes, found by segmenting
// all of it.
size_t EndAfterSegmentingAll(const std::string& name, size_t limit)
{
    size_t end = 0;
    for (const size_t next : host::characterEnds(name)) {
        if (next > limit)
            break;
        end = next;
    }
    return end;
}

template <typename Cut>
double Seconds(const std::vector<std::string>& names, const Cut& cut, size_t& kept)
{
    const Clock::time_point start = Clock::now();
    kept = 0;
    for (const std::string& name : names)
        for (const size_t limit : {size_t(699), size_t(997)})
            kept += cut(name, limit);
    return std::chrono::duration<double>(Clock::now() - start).count();
}

} // namespace

int main(int argc, char** argv)
{
    const int count = argc > 1 ? std::atoi(argv[1]) : 5;
    const size_t bytes = argc > 2 ? std::strtoull(argv[2], nullptr, 10) : size_t(1) << 20;
    const int rounds = argc > 3 ? std::atoi(argv[3]) : 5;
    // Accented letters, a decomposed accent, an emoji sequence, a conjunct.
    const std::string piece = "caf\xC3\xA9 e\xCC\x81t\xC3\xA9 \xF0\x9F\x91\xA9\xE2\x80\x8D\xF0\x9F\x92\xBB "
                              "\xE0\xA4\x95\xE0\xA5\x8D\xE0\xA4\xB7 ";
    std::vector<std::string> names;
    for (int i = 0; i < count; ++i) {
        std::string name = "folder" + std::to_string(i) + "/";
        while (name.size() + piece.size() <= bytes)
            name += piece;
        names.push_back(name + ".pdf");
    }
    std::printf("%d names of %zu bytes, cut at 699 and 997 bytes; seconds per round\n", count, names[0].size());
    std::printf("%-6s %14s %14s %8s\n", "round", "segment all", "prefix only", "ratio");
    std::vector<double> all, prefix;
    for (int round = 1; round <= rounds; ++round) {
        size_t keptAll = 0, keptPrefix = 0;
        all.push_back(Seconds(names, EndAfterSegmentingAll, keptAll));
        prefix.push_back(Seconds(
            names, [](const std::string& name, size_t limit) { return host::wholeCharactersEnd(name, limit); },
            keptPrefix));
        if (keptAll != keptPrefix) {
            std::fprintf(stderr, "the two cuts keep different beginnings: %zu and %zu bytes\n", keptAll, keptPrefix);
            return 1;
        }
        std::printf("%-6d %14.6f %14.6f %8.0f\n", round, all.back(), prefix.back(), all.back() / prefix.back());
    }
    std::sort(all.begin(), all.end());
    std::sort(prefix.begin(), prefix.end());
    std::printf("%-6s %14.6f %14.6f %8.0f\n", "median", all[all.size() / 2], prefix[prefix.size() / 2],
                all[all.size() / 2] / prefix[prefix.size() / 2]);
    return 0;
}
