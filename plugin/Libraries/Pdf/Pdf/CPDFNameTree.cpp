/*
 * Wraps one document's "Dests" name tree for lookup, storage and listing of its names. Lookup and
 * storage go straight to the host tree. Listing works through a single vector shared by every
 * instance: the constructor empties it, Load walks the tree and has NameTreeEnumProc append each
 * string key, and GetCount and GetNameByIndex read it.
 */
#include "Libraries/Pdf/Pdf/CPDFNameTree.h"

#include <string>
#include <string_view>
#include <vector>

#include "Libraries/Pdf/Pdf/PdfHostChecks.h"

namespace {

// The names of the last Load; its size is the count.
std::vector<CString>& NamedDestTable()
{
    // A function-local static, so it is built on first use and is the same vector for every
    // CPDFNameTree.
    static std::vector<CString> sNamedDestArray;
    return sNamedDestArray;
}

std::string_view Bytes(const CString& text)
{
    // The view spans GetLength() bytes, so the host gets the name's stored length.
    return std::string_view(static_cast<const char*>(text), static_cast<size_t>(text.GetLength()));
}

} // namespace

CPDFNameTree::CPDFNameTree(const host::PDDoc& doc) : mPDDoc(doc)
{
    // Clearing here is why a new tree ends any listing in progress.
    NamedDestTable().clear();
    orvindale::RequireNavigationHost();
    mTree = host::documentNameTree(doc, host::atomFromString("Dests"));
}

bool CPDFNameTree::IsValid() const
{
    orvindale::RequireNavigationHost();
    return host::nameTreeIsValid(mTree);
}

bool CPDFNameTree::Create()
{
    orvindale::RequireNavigationHost();
    host::createNameTree(mTree);
    return IsValid();
}

bool CPDFNameTree::Get(CString name, host::CosObj* value) const
{
    orvindale::RequireNavigationHost();
    const host::CosObj found = host::nameTreeLookup(mTree, Bytes(name));
    // When asked, *value is written even on a miss, with the null object.
    if (value)
        *value = found;
    return !found.isNull();
}

bool CPDFNameTree::Put(CString name, const host::CosObj& value)
{
    if (!IsValid())
        Create();
    // Checked again because Create can fail to make a tree.
    if (!IsValid())
        return false;
    try {
        host::nameTreePut(mTree, Bytes(name), value);
        return true;
    } catch (const host::HostError&) {
        return false;
    }
}

bool CPDFNameTree::Load()
{
    NamedDestTable().clear();
    if (!IsValid())
        return false;
    // The walk goes on while the callback answers true; no client data is passed.
    host::nameTreeEnumerate(mTree, [](const host::CosObj& key, const host::CosObj& value) {
        return NameTreeEnumProc(key, value, nullptr);
    });
    return true;
}

int32_t CPDFNameTree::GetCount() const
{
    return static_cast<int32_t>(NamedDestTable().size());
}

CString CPDFNameTree::GetNameByIndex(int32_t index) const
{
    const std::vector<CString>& table = NamedDestTable();
    if (index < 0 || static_cast<size_t>(index) >= table.size())
        return CString();
    return table[static_cast<size_t>(index)];
}

bool NameTreeEnumProc(const host::CosObj& key, const host::CosObj& /*value*/, void* /*clientData*/)
{
    // Keys of other types are skipped, but the walk continues.
    if (host::cosType(key) != host::CosType::String)
        return true;
    std::vector<CString>& table = NamedDestTable();
    // For example, once 65536 names are held, the 65537th is dropped and later keys are skipped
    // too.
    if (table.size() < static_cast<size_t>(CPDFNameTree::kMaxNames)) {
        // CString takes the text up to its first zero byte.
        table.emplace_back(host::cosStringValue(key).c_str());
    }
    return true;
}
