// Helpers shared by the PD tests.
#pragma once

#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "host/cos.h"
#include "host/pd.h"

namespace pdtest {

// The code of the host error `body` raises; 0 when it raises none.
inline host::ErrorCode codeOf(const std::function<void()>& body)
{
    try {
        body();
    } catch (const host::HostError& error) {
        return error.code();
    }
    return 0;
}

// The whole of the file at `path`; empty when it cannot be read.
inline std::string contentsOf(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// The first text each page's content shows (the fixture's page label).
inline std::vector<std::string> labelsOf(const host::PDDoc& doc)
{
    std::vector<std::string> labels;
    for (int index = 0; index < host::pageCount(doc); ++index) {
        host::CosObj content = host::cosDictGet(host::acquirePage(doc, index).dict(), "Contents");
        if (host::cosType(content) != host::CosType::Stream) {
            labels.emplace_back();
            continue;
        }
        const std::string data = host::cosStreamData(content, host::CosStreamMode::Decoded);
        const size_t open = data.find('(');
        const size_t close = data.find(')', open);
        labels.push_back(open == std::string::npos ? std::string() : data.substr(open + 1, close - open - 1));
    }
    return labels;
}

// Sets the largest file read whole into memory for the life of the guard.
class MemoryReadLimit {
public:
    explicit MemoryReadLimit(uint64_t bytes) : m_old(host::memoryReadLimit()) { host::setMemoryReadLimit(bytes); }
    ~MemoryReadLimit() { host::setMemoryReadLimit(m_old); }
    MemoryReadLimit(const MemoryReadLimit&) = delete;
    MemoryReadLimit& operator=(const MemoryReadLimit&) = delete;

private:
    uint64_t m_old;
};

inline host::ASFixedRect rect(double left, double bottom, double right, double top)
{
    using host::fixedFromDouble;
    return host::ASFixedRect{fixedFromDouble(left), fixedFromDouble(top), fixedFromDouble(right), fixedFromDouble(bottom)};
}

} // namespace pdtest
