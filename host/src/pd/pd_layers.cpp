// The layers page insertion and page content copies keep (see
// host/layers.h and pd/kept_layers.h).
#include "host/layers.h"

#include "cos/cos_copier.h"
#include "cos/cos_helpers.h"
#include "pd/kept_layers.h"

namespace host {

// True only when readLayers reports the catalog's layers as Damaged; qpdf failures while reading
// become PDBadObject.
bool layersDamaged(const PDDoc& doc)
{
    detail::DocState& state = detail::openState(doc);
    return detail::translateErrors(errors::PDBadObject, [&] {
        return detail::readLayers(detail::catalogOf(state.document())) == detail::LayersRead::Damaged;
    });
}

std::string layersNotKeptNote(const PDDoc& doc)
{
    // Empty for a document whose layers read as sound or absent.
    if (!layersDamaged(doc))
        return {};
    const ASPathName path = documentPath(doc);
    // A document without a path is named "the document" in the note.
    return layersNotKeptNote(path.isNull() ? std::string("the document") : path.fileName());
}

namespace detail {

void copyLayersAsOneWhereUnread(CosCopier& copier, DocState& target, QPDF& source)
{
    // Nothing is set up for a copy within one document, or when layersCopiedAsOne says the
    // source's layers are not copied as one.
    if (&target.document() == &source || !layersCopiedAsOne(source))
        return;
    copier.copyLayersAs([&target] {
        QPDFObjectHandle& group = target.alwaysShownLayer;
        // The group is made on first use and made again when unset or owned by another QPDF;
        // otherwise every session of this target reuses it.
        if (!group.isInitialized() || group.getOwningQPDF() != &target.document())
            group = target.document().makeIndirectObject(alwaysShownLayer());
        return group;
    });
}

void keepCopiedLayers(DocState& target, QPDF& source, const CosCopier& copier)
{
    QPDFObjectHandle properties;
    const bool sound = readLayers(catalogOf(source), &properties) == LayersRead::Sound;
    const QPDFObjectHandle& shown = copier.layersCopiedAs();
    // Nothing to merge when the source's layers are not sound and no content was copied as the one
    // shown group.
    if (!sound && !shown.isInitialized())
        return;
    QPDF& document = target.document();
    QPDFObjectHandle catalog = catalogOf(document);
    std::shared_ptr<KeptLayersState>& kept = target.keptLayers;
    QPDFObjectHandle present = catalog.getKey("/OCProperties");
    // The kept state is reused only while the target's /OCProperties is still the indirect object
    // it last wrote; any other value starts a fresh state from the target's own layers.
    const bool current = kept && kept->layers.written().isInitialized() && present.isIndirect()
                         && present.getObjGen() == kept->layers.written().getObjGen();
    std::shared_ptr<KeptLayersState> state = current ? kept : std::make_shared<KeptLayersState>();
    const auto keyOf = [&](QPDFObjectHandle group) {
        // Keys are 1-based positions in groups, one per object: the first group gets 1, the next
        // 2, and a group seen again returns its existing key.
        auto [found, added] = state->keys.emplace(group.getObjGen(), static_cast<int>(state->groups.size()) + 1);
        if (added)
            state->groups.push_back(group);
        return found->second;
    };
    if (!current) {
        // The target's own layers, all of them, come first and stay as
        // they show.
        QPDFObjectHandle own;
        switch (readLayers(catalog, &own)) {
        case LayersRead::Damaged:
            // Damaged target layers are left exactly as they are.
            return;
        case LayersRead::Sound:
            state->layers.add(own, keyOf);
            break;
        case LayersRead::None:
            break;
        }
    }
    bool changed = false;
    if (sound)
        changed = state->layers.add(properties, [&](QPDFObjectHandle group) {
            QPDFObjectHandle copy = copier.copyOf(group);
            // A source group whose copy is not an indirect dictionary in the target gets key 0.
            return copy.isInitialized() && copy.isIndirect() && copy.isDictionary() ? keyOf(copy) : 0;
        });
    if (shown.isInitialized())
        changed |= state->layers.addShown(keyOf(shown));
    // The target is written, and the kept state replaced, only when something was added.
    if (!changed)
        return;
    // Key k stands for groups[k - 1].
    state->layers.writeInto(document, [&](int key) { return state->groups[static_cast<size_t>(key) - 1]; });
    kept = state;
}

} // namespace detail
} // namespace host
