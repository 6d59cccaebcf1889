/*
 * Keeps one process-wide map of records, created by the outermost KeptDocuments and deleted with
 * it. Find and Keep work on that map only while it exists, so outside every scope nothing is found
 * or kept.
 */
#include "Libraries/Corvale/Acrobat/KeptDocuments.h"

#include <unordered_map>

namespace {

// The records of the outermost scope; null outside a scope.
std::unordered_map<std::string, std::shared_ptr<const void>>* sKept = nullptr;

} // namespace

// A scope is outermost exactly when no map exists yet; inner scopes find it set and neither create
// nor delete it.
KeptDocuments::KeptDocuments() : mOutermost(sKept == nullptr)
{
    if (mOutermost)
        sKept = new std::unordered_map<std::string, std::shared_ptr<const void>>;
}

KeptDocuments::~KeptDocuments()
{
    if (!mOutermost)
        return;
    delete sKept;
    sKept = nullptr;
}

std::shared_ptr<const void> KeptDocuments::Find(const std::string& key)
{
    if (!sKept)
        return nullptr;
    const auto found = sKept->find(key);
    return found == sKept->end() ? nullptr : found->second;
}

void KeptDocuments::Keep(const std::string& key, std::shared_ptr<const void> record)
{
    if (sKept)
        (*sKept)[key] = std::move(record);
}
