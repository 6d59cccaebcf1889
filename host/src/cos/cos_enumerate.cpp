// Enumerating a container in a stable order.
#include <utility>
#include <vector>

#include "cos/cos_access.h"
#include "cos/doc_state.h"

namespace host {

// The whole container is copied into `entries` before any visit, so a visitor may change the
// container without disturbing the walk. Array items come with a null key. Dictionaries, and
// streams through their attribute dictionary, come in qpdf's key order. Other types raise. Returns
// false as soon as `visit` does.
bool cosEnumerate(const CosObj& container, const CosEnumProc& visit)
{
    std::vector<std::pair<CosObj, CosObj>> entries;
    const CosType type = cosType(container);
    if (type == CosType::Array) {
        QPDFObjectHandle array = container.handle();
        detail::translateErrors(errors::CosBadObject, [&] {
            for (auto& item : array.getArrayAsVector())
                entries.emplace_back(CosObj(), CosObj(item));
        });
    } else {
        QPDFObjectHandle dict = detail::dictionaryOf(container);
        QPDF* owner = dict.getOwningQPDF();
        detail::translateErrors(errors::CosBadObject, [&] {
            // qpdf keeps dictionaries sorted by key, and drops null values.
            for (auto& [key, value] : dict.getDictAsMap()) {
                if (value.isNull())
                    continue;
                // Each key becomes a fresh name object. When the dictionary has an owner, the name
                // is described with it so that cosDocOf finds a document for the key too.
                QPDFObjectHandle name = QPDFObjectHandle::newName(key);
                if (owner)
                    name.setObjectDescription(owner, "dictionary key");
                entries.emplace_back(CosObj(name), CosObj(value));
            }
        });
    }
    for (const auto& [key, value] : entries) {
        if (!visit(key, value))
            return false;
    }
    return true;
}

} // namespace host
