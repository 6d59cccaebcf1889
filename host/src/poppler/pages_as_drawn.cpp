#include "poppler/pages_as_drawn.h"

#include <algorithm>
#include <array>
#include <string_view>
#include <vector>

#include "cos/cos_helpers.h"

namespace host {
namespace {

// What the catalog keeps: what a page's drawing may depend on.
constexpr std::array<std::string_view, 4> KeptCatalogEntries = {"/Type", "/Pages", "/OCProperties", "/Version"};
// What a page loses: its annotations, article beads and thumbnail.
constexpr std::array<std::string_view, 3> DroppedPageEntries = {"/Annots", "/B", "/Thumb"};

// Takes entries out of dictionaries and puts them back when it goes.
class EntriesSetAside {
public:
    EntriesSetAside() = default;
    EntriesSetAside(const EntriesSetAside&) = delete;
    EntriesSetAside& operator=(const EntriesSetAside&) = delete;
    ~EntriesSetAside()
    {
        for (auto entry = m_entries.rbegin(); entry != m_entries.rend(); ++entry)
            entry->dictionary.replaceKey(entry->key, entry->value);
    }
    void take(QPDFObjectHandle dictionary, const std::string& key)
    {
        if (!dictionary.isDictionary() || !dictionary.hasKey(key))
            return;
        m_entries.push_back({dictionary, key, dictionary.getKey(key)});
        dictionary.removeKey(key);
    }

private:
    struct Entry {
        QPDFObjectHandle dictionary;
        std::string key;
        QPDFObjectHandle value;
    };
    std::vector<Entry> m_entries;
};

} // namespace

std::string pagesAsDrawn(const PDDoc& doc)
{
    detail::DocState& state = detail::openState(doc);
    EntriesSetAside setAside;
    detail::translateErrors(errors::PDDocSave, [&] {
        QPDFObjectHandle catalog = state.document().getRoot();
        for (const std::string& key : catalog.getKeys())
            if (std::find(KeptCatalogEntries.begin(), KeptCatalogEntries.end(), key) == KeptCatalogEntries.end())
                setAside.take(catalog, key);
        for (const QPDFObjectHandle& page : state.pages())
            for (std::string_view key : DroppedPageEntries)
                setAside.take(page, std::string(key));
    });
    // Only what is still reached is written: the parts set aside stay out.
    return saveDocumentToMemory(doc, saveflags::Full | saveflags::RemoveUnreferenced | saveflags::ReadInProcess);
}

} // namespace host
