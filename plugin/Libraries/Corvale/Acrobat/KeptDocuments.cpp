#include "Libraries/Corvale/Acrobat/KeptDocuments.h"

#include <algorithm>
#include <exception>
#include <vector>

namespace {

// The most documents kept open at once; the one used longest ago goes first.
constexpr size_t kMostKept = 16;

struct Kept {
    std::string path;
    host::PDDoc doc;
};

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
        return sKept->front().doc;
    }
    const host::PDDoc opened = open(path);
    if (sKept->size() == kMostKept) {
        CloseQuietly(sKept->back().doc);
        sKept->pop_back();
    }
    sKept->insert(sKept->begin(), Kept{path, opened});
    return opened;
}

void KeptDocuments::Release(const host::PDDoc& doc)
{
    // Under a scope every document Open answers is kept (or was closed
    // when it made room for another).
    if (!sKept)
        CloseQuietly(doc);
}
