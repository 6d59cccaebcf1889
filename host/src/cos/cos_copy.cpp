// Deep copy of Cos objects, inside one document or into another.
#include "cos/cos_copier.h"

#include "cos/copied_scalars.h"
#include "cos/copied_stream_bytes.h"

#include <algorithm>

#include "cos/cos_helpers.h"
#include "cos/doc_state.h"
#include "fonts/fallback_fonts.h"

namespace host {

// ---- The page map -----------------------------------------------------------

void CosPageMap::add(const CosObj& sourcePage, const CosObj& targetPage)
{
    const QPDFObjGen og = sourcePage.handle().getObjGen();
    m_pages[Key{og.getObj(), og.getGen()}] = targetPage.handle();
}

CosObj CosPageMap::find(const CosObj& sourcePage, bool& found) const
{
    const QPDFObjGen og = sourcePage.handle().getObjGen();
    const auto hit = m_pages.find(Key{og.getObj(), og.getGen()});
    found = hit != m_pages.end();
    return found ? CosObj(hit->second) : CosObj();
}

void CosPageMap::retainIf(const std::function<bool(const CosObj& targetPage)>& keep)
{
    std::erase_if(m_pages, [&](const auto& entry) { return !keep(CosObj(entry.second)); });
}

namespace detail {
namespace {

// Direct objects nest only as deep as a parser allows; this bounds objects
// made in memory too.
constexpr int MaxDirectDepth = 256;

bool hasType(QPDFObjectHandle& dict, const char* type)
{
    if (!dict.isDictionary())
        return false;
    QPDFObjectHandle value = dict.getKey("/Type");
    return value.isName() && value.getName() == type;
}

} // namespace

CosCopier::CosCopier(QPDF& target, QPDF& source, bool shareTargetObjects)
    : m_target(target), m_source(source), m_shareTargetObjects(shareTargetObjects)
{
    if (const std::shared_ptr<DocState> state = stateOf(&m_target)) {
        if (!state->copiedScalars)
            state->copiedScalars = std::make_shared<CopiedScalars>();
        m_scalars = state->copiedScalars;
    }
}

bool CosCopier::isSourcePage(QPDFObjectHandle object)
{
    return inSourcePageTree(object.getObjGen()) || hasType(object, "/Page");
}

bool CosCopier::inSourcePageTree(const QPDFObjGen& object)
{
    if (!m_pageSetKnown) {
        m_pageSetKnown = true;
        m_sourceState = stateOf(&m_source);
        if (m_sourceState.expired()) {
            try {
                for (const auto& page : m_source.getAllPages())
                    m_sourcePages.insert(page.getObjGen());
            } catch (const std::exception&) {
                // A page tree that cannot be read: /Type alone decides.
            }
        }
    }
    if (auto state = m_sourceState.lock(); state && state->qpdf.get() == &m_source)
        return state->hasPage(object);
    return m_sourcePages.count(object) > 0;
}

QPDFObjectHandle CosCopier::copyOf(const QPDFObjectHandle& source) const
{
    const auto found = m_copies.find(source.getObjGen());
    return found == m_copies.end() ? QPDFObjectHandle() : found->second;
}

void CosCopier::bind(const QPDFObjectHandle& source, const QPDFObjectHandle& target)
{
    m_copies[source.getObjGen()] = target;
}

void CosCopier::setOverride(const QPDFObjectHandle& source, const QPDFObjectHandle& target)
{
    m_overrides[source.getObjGen()] = target;
}

void CosCopier::clearOverrides()
{
    m_overrides.clear();
}

QPDFObjectHandle CosCopier::layerCopiedAsOne(QPDFObjectHandle item)
{
    if (!m_layersAs || !isLayerMark(item))
        return {};
    if (!m_layersCopiedAs.isInitialized())
        m_layersCopiedAs = m_layersAs();
    return m_layersCopiedAs;
}

QPDFObjectHandle CosCopier::copy(QPDFObjectHandle source)
{
    return translate(source, 0);
}

QPDFObjectHandle CosCopier::copyScalar(QPDFObjectHandle item)
{
    switch (item.getTypeCode()) {
    case ::ot_integer:
        return QPDFObjectHandle::newInteger(item.getIntValue());
    case ::ot_real:
        return QPDFObjectHandle::newReal(item.getRealValue());
    case ::ot_boolean:
        return QPDFObjectHandle::newBool(item.getBoolValue());
    case ::ot_name:
        return QPDFObjectHandle::newName(item.getName());
    case ::ot_string:
        return QPDFObjectHandle::newString(item.getStringValue());
    default:
        return QPDFObjectHandle::newNull();
    }
}

QPDFObjectHandle CosCopier::translate(QPDFObjectHandle item, int depth)
{
    if (item.isIndirect()) {
        if (auto hit = m_overrides.find(item.getObjGen()); hit != m_overrides.end())
            return hit->second;
        // Objects already in the target stay as they are (pages still map).
        if (item.getOwningQPDF() == &m_target && (m_shareTargetObjects || !sameDocument())) {
            if (sameDocument() && item.isDictionary() && isSourcePage(item)) {
                bool found = false;
                CosObj counterpart = m_pages.find(CosObj(item), found);
                return found ? counterpart.handle() : item;
            }
            return item;
        }
        return copyIndirect(item);
    }
    if (depth > MaxDirectDepth)
        raise(errors::CosBadObject, "objects nested too deeply");
    if (QPDFObjectHandle layer = layerCopiedAsOne(item); layer.isInitialized())
        return layer;
    // A direct copy belongs to the target like the objects read from it, so
    // that it can be changed in place there later (a pasted link's action).
    if (item.isDictionary()) {
        QPDFObjectHandle result = detail::owned(QPDFObjectHandle::newDictionary(), m_target);
        for (auto& [key, value] : item.getDictAsMap()) {
            if (!value.isNull())
                result.replaceKey(key, translate(value, depth + 1));
        }
        return result;
    }
    if (item.isArray()) {
        QPDFObjectHandle result = detail::owned(QPDFObjectHandle::newArray(), m_target);
        for (auto& value : item.getArrayAsVector())
            result.appendItem(translate(value, depth + 1));
        return result;
    }
    if (m_scalars) {
        QPDFObjectHandle shared = m_scalars->copyOf(item);
        if (shared.isInitialized())
            return shared;
    }
    return copyScalar(item);
}

QPDFObjectHandle CosCopier::copyIndirect(QPDFObjectHandle item)
{
    const QPDFObjGen og = item.getObjGen();
    if (auto hit = m_copies.find(og); hit != m_copies.end())
        return hit->second;
    if (QPDFObjectHandle layer = layerCopiedAsOne(item); layer.isInitialized()) {
        m_copies[og] = layer;
        return layer;
    }

    if (item.isDictionary() && isSourcePage(item)) {
        bool found = false;
        CosObj counterpart = m_pages.find(CosObj(item), found);
        if (found)
            return counterpart.handle();
        return sameDocument() ? item : QPDFObjectHandle::newNull();
    }
    if (hasType(item, "/Pages"))
        return sameDocument() ? item : QPDFObjectHandle::newNull();

    QPDFObjectHandle shell;
    if (item.isStream() && (shell = streamWithCopiedBytes(item)).isInitialized())
        m_bytesCopied.insert(shell.getObjGen());
    else if (item.isStream() && (shell = streamReadFromSourceFile(item)).isInitialized())
        m_readFromSourceFile.insert(shell.getObjGen());
    else if (item.isStream())
        shell = m_target.newStream();
    else if (item.isDictionary())
        shell = m_target.makeIndirectObject(QPDFObjectHandle::newDictionary());
    else if (item.isArray())
        shell = m_target.makeIndirectObject(QPDFObjectHandle::newArray());
    else if (item.isNull())
        return QPDFObjectHandle::newNull();
    else
        shell = m_target.makeIndirectObject(copyScalar(item));
    m_copies[og] = shell;
    if (item.isDictionary() && !sameDocument()) {
        const std::shared_ptr<DocState> sourceState = stateOf(&m_source);
        const std::shared_ptr<DocState> targetState = stateOf(&m_target);
        if (sourceState && targetState)
            noteFallbackFontCopy(*sourceState, og, *targetState, shell.getObjGen());
    }
    if (item.isStream() || item.isDictionary() || item.isArray())
        m_pending.emplace_back(item, shell);
    return shell;
}

void CosCopier::copyEntries(QPDFObjectHandle source, QPDFObjectHandle target, const std::vector<std::string_view>& skip)
{
    for (auto& [key, value] : source.getDictAsMap()) {
        if (value.isNull() || std::find(skip.begin(), skip.end(), key) != skip.end())
            continue;
        target.replaceKey(key, translate(value, 1));
    }
}

QPDFObjectHandle CosCopier::streamWithCopiedBytes(QPDFObjectHandle source)
{
    // Only the bytes as the source's file holds them, of a file held in
    // memory: the source may then be closed at once.
    if (sameDocument() || source.getOwningQPDF() != &m_source || source.isDataModified())
        return {};
    const std::shared_ptr<DocState> sourceState = stateOf(&m_source);
    const std::shared_ptr<DocState> target = stateOf(&m_target);
    if (!sourceState || !sourceState->fileInMemory || !target)
        return {};
    if (!target->copiedStreamBytes)
        target->copiedStreamBytes = std::make_shared<CopiedStreamBytes>();
    if (!target->copiedStreamBytes->take(source))
        return {};
    QPDFObjectHandle copy = m_target.newStream();
    target->copiedStreamBytes->giveLastTo(copy.getObjGen());
    return copy;
}

QPDFObjectHandle CosCopier::streamReadFromSourceFile(QPDFObjectHandle source)
{
    // Data replaced in memory, or a document that is not ours, is copied
    // as bytes.
    const std::shared_ptr<DocState> target = stateOf(&m_target);
    if (sameDocument() || !target || source.getOwningQPDF() != &m_source || source.isDataModified())
        return {};
    // qpdf's copy of a stream copies what its dictionary reaches too; here
    // the dictionary is this copier's work, so qpdf sees only the entries
    // that say how the data is encoded.
    QPDFObjectHandle dict = source.getDict();
    std::vector<std::pair<std::string, QPDFObjectHandle>> setAside;
    for (const std::string& key : dict.getKeys())
        if (key != "/Filter" && key != "/DecodeParms") {
            setAside.emplace_back(key, dict.getKey(key));
            dict.removeKey(key);
        }
    QPDFObjectHandle copy;
    try {
        copy = m_target.copyForeignObject(source);
    } catch (...) {
        for (auto& [key, value] : setAside)
            dict.replaceKey(key, value);
        throw;
    }
    for (auto& [key, value] : setAside)
        dict.replaceKey(key, value);
    // qpdf answers a stream it copied before with the same copy; a second
    // copy must be an object of its own.
    if (!target->streamsReadFromOtherFiles.emplace(copy.getObjGen(), true).second)
        return {};
    if (const std::shared_ptr<DocState> source = stateOf(&m_source)) {
        source->streamsReadingThisFile.emplace_back(target, copy.getObjGen());
        // Each source once: streams come source by source, so the last one
        // noted answers nearly every time.
        std::vector<std::weak_ptr<DocState>>& files = target->readsFromFilesOf;
        if (source->sourceFile.descriptor >= 0 && (files.empty() || files.back().lock() != source) &&
            std::none_of(files.begin(), files.end(), [&](const auto& file) { return file.lock() == source; }))
            files.push_back(source);
    }
    return copy;
}

void CosCopier::fill(QPDFObjectHandle source, QPDFObjectHandle target)
{
    if (source.isStream() && m_bytesCopied.count(target.getObjGen())) {
        // The copied /Filter and /DecodeParms describe the bytes as they
        // are; the writer works out /Length.
        copyEntries(source.getDict(), target.getDict(), {"/Length"});
        const std::shared_ptr<DocState> state = stateOf(&m_target);
        target.replaceStreamData(state->copiedStreamBytes, QPDFObjectHandle(), QPDFObjectHandle());
    } else if (source.isStream() && m_readFromSourceFile.count(target.getObjGen())) {
        copyEntries(source.getDict(), target.getDict(), {"/Length", "/Filter", "/DecodeParms"});
    } else if (source.isStream()) {
        // The writer computes /Length again; a reference to a length object
        // would only drag it along.
        QPDFObjectHandle dict = target.getDict();
        copyEntries(source.getDict(), dict, {"/Length"});
        // Raw data is still encoded but decrypted: it stays valid under the
        // copied filters, and the source may be closed afterwards.
        std::shared_ptr<Buffer> data = source.getRawStreamData();
        target.replaceStreamData(data, QPDFObjectHandle(), QPDFObjectHandle());
    } else if (source.isDictionary()) {
        copyEntries(source, target, {});
    } else if (source.isArray()) {
        for (auto& value : source.getArrayAsVector())
            target.appendItem(translate(value, 1));
    }
}

void CosCopier::finish()
{
    while (!m_pending.empty()) {
        auto [source, target] = m_pending.front();
        m_pending.pop_front();
        fill(source, target);
    }
}

} // namespace detail

CosObj cosCopyObject(const CosObj& source, const CosDoc& target, const CosPageMap& pages)
{
    QPDF& targetQpdf = target.qpdf();
    QPDFObjectHandle handle = source.handle();
    QPDF* owner = handle.getOwningQPDF();
    return detail::translateErrors(errors::CosBadObject, [&] {
        detail::CosCopier copier(targetQpdf, owner ? *owner : targetQpdf, false);
        copier.pages() = pages;
        QPDFObjectHandle copy = copier.copy(handle);
        copier.finish();
        if (!copy.isIndirect() && !copy.getOwningQPDF())
            copy.setObjectDescription(&targetQpdf, "copied object");
        target.state()->touch();
        return CosObj(copy);
    });
}

} // namespace host
