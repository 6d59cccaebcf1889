#include "Libraries/Corvale/Acrobat/KeptDocuments.h"

#include <algorithm>
#include <exception>
#include <filesystem>
#include <numeric>
#include <vector>

namespace {

// The most documents kept open at once, and the most bytes of their files
// held in memory, in files read whole (a file up to the host's memory read
// limit is read into memory whole; a larger one holds only the objects
// read): past either, the one used longest ago is closed, never the one
// just opened.
constexpr size_t kMostKept = 16;
constexpr uint64_t kMostHeldFiles = 4;

struct Kept {
    std::string path;
    host::PDDoc doc;
    // Why the file did not open; the document is null then.
    std::exception_ptr failure;
    // The file's bytes the document holds in memory.
    uint64_t heldBytes = 0;
};

uint64_t HeldInMemory(const std::string& path)
{
    std::error_code error;
    const uint64_t size = std::filesystem::file_size(path, error);
    return !error && size <= host::memoryReadLimit() ? size : 0;
}

// The kept documents, the one used last first; null outside a scope.
std::vector<Kept>* sKept = nullptr;

void CloseQuietly(const host::PDDoc& doc)
{
    if (doc.isNull())
        return;
    try {
        host::closeDocument(doc);
    } catch (const std::exception&) {
    }
}

} // namespace

KeptDocuments::KeptDocuments() : mOutermost(sKept == nullptr)
{
    if (mOutermost)
        sKept = new std::vector<Kept>;
}

KeptDocuments::~KeptDocuments()
{
    if (!mOutermost)
        return;
    std::vector<Kept>* kept = sKept;
    sKept = nullptr;
    for (const Kept& file : *kept)
        CloseQuietly(file.doc);
    delete kept;
}

host::PDDoc KeptDocuments::Open(const std::string& path, const std::function<host::PDDoc(const std::string&)>& open)
{
    if (!sKept)
        return open(path);
    const auto found = std::find_if(sKept->begin(), sKept->end(), [&](const Kept& kept) { return kept.path == path; });
    if (found != sKept->end()) {
        std::rotate(sKept->begin(), found, found + 1);
        if (sKept->front().failure)
            std::rethrow_exception(sKept->front().failure);
        return sKept->front().doc;
    }
    Kept opened{path, host::PDDoc(), nullptr};
    try {
        opened.doc = open(path);
        if (!opened.doc.isNull())
            opened.heldBytes = HeldInMemory(path);
    } catch (...) {
        opened.failure = std::current_exception();
    }
    sKept->insert(sKept->begin(), opened);
    const auto held = [] {
        return std::accumulate(sKept->begin(), sKept->end(), uint64_t(0),
                               [](uint64_t sum, const Kept& kept) { return sum + kept.heldBytes; });
    };
    const uint64_t mostHeld = kMostHeldFiles * host::memoryReadLimit();
    while (sKept->size() > kMostKept || (sKept->size() > 1 && held() > mostHeld)) {
        CloseQuietly(sKept->back().doc);
        sKept->pop_back();
    }
    if (opened.failure)
        std::rethrow_exception(opened.failure);
    return opened.doc;
}

void KeptDocuments::Release(const host::PDDoc& doc)
{
    // Under a scope every document Open answers is kept (or was closed
    // when it made room for another).
    if (!sKept)
        CloseQuietly(doc);
}
