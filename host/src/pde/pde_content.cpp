// Contents: reading pages and streams, editing the element list, writing
// back into pages and into form XObjects of any document.
#include <qpdf/Pl_Buffer.hh>
#include <qpdf/Pl_Flate.hh>
#include <qpdf/QPDF.hh>

#include "cos/cos_copier.h"
#include "cos/cos_helpers.h"
#include "cos/doc_state.h"
#include "host/page_resources.h"
#include "pd/kept_layers.h"
#include "pde/pde_model.h"

namespace host {

using namespace pde;

namespace detail {

// The copies made into one target document, per source document, so that
// what many conversions use is copied once.
struct PdeCopySession {
    // Held weakly: a session whose source state has expired, or no longer has a qpdf, is dropped
    // by sharedCopy before any lookup.
    std::weak_ptr<DocState> source;
    // Copies from the source document's qpdf into the target's. It is made once per session and
    // reused, so every object it has already copied maps to the same target object.
    std::unique_ptr<CosCopier> copier;
};
struct PdeCopySessions {
    // Keyed by the source qpdf's unique id, so several handles to one source document share one
    // session.
    std::map<unsigned long long, std::shared_ptr<PdeCopySession>> bySource;
};

} // namespace detail

namespace {

// A direct array in `doc`. Each value is put at the array's current length, so the order follows
// the initializer list; {l, b, r, t} becomes [l b r t].
CosObj fixedArray(const CosDoc& doc, std::initializer_list<ASFixed> values)
{
    const CosObj array = cosNewArray(doc, false, static_cast<int>(values.size()));
    for (ASFixed value : values)
        cosArrayPut(array, cosArrayLength(array), cosNewFixed(doc, false, value));
    return array;
}

// With `compress`, the Filter entry is written into `attributes` itself when it is given, so the
// caller's dictionary changes. A fresh dictionary is made only when `attributes` is null.
CosObj newContentStream(const CosDoc& doc, const std::string& bytes, bool compress, const CosObj& attributes)
{
    if (!compress)
        return cosNewStream(doc, bytes, attributes);
    const CosObj dictionary = attributes.isNull() ? cosNewDict(doc, false) : attributes;
    cosDictPut(dictionary, "Filter", cosNewName(doc, false, atomFromString("FlateDecode")));
    return cosNewStream(doc, deflated(bytes), dictionary);
}

} // namespace

namespace pde {

namespace {

// The document of the first indirect object a direct dictionary or array
// reaches. qpdf makes the direct parts of a page it copies (a page tree
// that lists one page twice) anew, belonging to no document, while their
// references still point into the source.
CosDoc homeOfReferences(QPDFObjectHandle object, int depth = 0)
{
    // Stops the search on cyclic or very deep direct structures; deeper than this counts as no
    // home.
    constexpr int kDeepest = 256;
    if (depth > kDeepest)
        return {};
    // The first indirect object ends the search: its document is the answer, and its own contents
    // are not visited.
    if (object.isIndirect())
        return CosDoc(detail::stateOf(object));
    std::vector<QPDFObjectHandle> items;
    if (object.isDictionary())
        for (auto& [key, value] : object.getDictAsMap())
            items.push_back(value);
    else if (object.isArray())
        items = object.getArrayAsVector();
    // Depth-first, dictionary values in the key order of getDictAsMap. The first branch that
    // reaches an indirect object wins.
    for (const QPDFObjectHandle& item : items)
        if (const CosDoc home = homeOfReferences(item, depth + 1); !home.isNull())
            return home;
    return {};
}

} // namespace

CosObj sharedCopy(const CosObj& object, const CosDoc& doc)
{
    CosDoc home = cosDocOf(object);
    // A direct object of no document may still hold references into one; those decide where it
    // comes from.
    if (home.isNull() && !object.isNull() && !object.handle().isIndirect())
        home = homeOfReferences(object.handle());
    // An object of `doc`, an object reaching no document at all, and null are returned unchanged.
    if (home.isNull() || home == doc || object.isNull())
        return object;
    QPDFObjectHandle handle = object.handle();
    // Direct scalars carry no references, so a shallow copy is enough and no session is opened.
    if (!handle.isIndirect() && !handle.isDictionary() && !handle.isArray() && !handle.isStream())
        return CosObj(handle.shallowCopy());
    auto& sessions = detail::filledSlot(doc.state()->pdeCopies).bySource;
    // Prunes dead sessions on every call, so a reused unique id never meets a copier for a
    // document that is gone.
    std::erase_if(sessions, [](const auto& entry) {
        auto alive = entry.second->source.lock();
        return !alive || !alive->qpdf;
    });
    // operator[] inserts an empty slot on first use; the block below fills it.
    auto& session = sessions[home.qpdf().getUniqueId()];
    if (!session) {
        session = std::make_shared<detail::PdeCopySession>();
        session->source = home.state();
        session->copier = std::make_unique<detail::CosCopier>(doc.qpdf(), home.qpdf());
        // Runs once per new session, before its first copy.
        detail::copyLayersAsOneWhereUnread(*session->copier, *doc.state(), home.qpdf());
    }
    QPDFObjectHandle copy = session->copier->copy(handle);
    // Finished after each copy, so the copy is complete when it is returned.
    session->copier->finish();
    doc.state()->touch();
    return CosObj(copy);
}

std::string deflated(std::string_view bytes)
{
    Pl_Buffer buffer("pde content");
    Pl_Flate deflate("pde deflate", &buffer, Pl_Flate::a_deflate);
    deflate.write(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
    deflate.finish();
    // getBuffer hands over a Buffer the caller must delete; the unique_ptr does that.
    std::unique_ptr<Buffer> data(buffer.getBuffer());
    return std::string(reinterpret_cast<const char*>(data->getBuffer()), data->getSize());
}

namespace {

// Passes what it is given on to the next pipeline, but leaves that open
// when its own input ends: several streams pass through it in turn.
class Joining : public Pipeline {
public:
    explicit Joining(Pipeline* next) : Pipeline("joined content", next) {}
    void write(unsigned char const* data, size_t length) override { getNext()->write(data, length); }
    // Ignoring finish keeps Pl_Flate open while the piped stream finishes its pipeline;
    // deflatedContents finishes the compressor itself once all parts are written.
    void finish() override {}
};

} // namespace

std::string deflatedContents(const CosObj& contents)
{
    Pl_Buffer buffer("pde content");
    Pl_Flate deflate("pde deflate", &buffer, Pl_Flate::a_deflate);
    Joining joining(&deflate);
    const auto append = [&](const CosObj& part) {
        QPDFObjectHandle stream = part.handle();
        detail::translateErrors(errors::CosStream, [&] {
            bool attempted = false;
            // Decodes at every level, without warnings. When no filtering was attempted but the
            // stream has a /Filter, the bytes passed on would still be encoded, so that case
            // raises, as does a failed pipe.
            const bool ok = stream.pipeStreamData(&joining, &attempted, 0, qpdf_dl_all, true, false);
            if (!ok || (!attempted && stream.getDict().hasKey("/Filter")))
                raise(errors::CosStream, "the stream's filters cannot be undone");
        });
    };
    if (cosType(contents) == CosType::Stream) {
        append(contents);
    } else {
        // A Contents that is neither a stream nor an array, null for example, gives zero parts:
        // the result is a compressed empty stream. Non-stream array items are skipped.
        const int count = cosType(contents) == CosType::Array ? cosArrayLength(contents) : 0;
        for (int i = 0; i < count; ++i) {
            const CosObj part = cosArrayGet(contents, i);
            if (cosType(part) != CosType::Stream)
                continue;
            append(part);
            // Streams of one page join as if written one after the other.
            joining.write(reinterpret_cast<const unsigned char*>("\n"), 1);
        }
    }
    deflate.finish();
    std::unique_ptr<Buffer> data(buffer.getBuffer());
    return std::string(reinterpret_cast<const char*>(data->getBuffer()), data->getSize());
}

std::string decodedContents(const CosObj& contents)
{
    // A lone stream is returned as decoded, with no newline added, unlike the parts of an array.
    if (cosType(contents) == CosType::Stream)
        return cosStreamData(contents, CosStreamMode::Decoded);
    std::string all;
    const int count = cosType(contents) == CosType::Array ? cosArrayLength(contents) : 0;
    for (int i = 0; i < count; ++i) {
        const CosObj part = cosArrayGet(contents, i);
        if (cosType(part) != CosType::Stream)
            continue;
        all += cosStreamData(part, CosStreamMode::Decoded);
        // Streams of one page join as if written one after the other.
        all += '\n';
    }
    return all;
}

} // namespace pde

PDEContent pdeContentCreate() { return new ContentData; }

PDEContent pdeContentCreateFromCosObj(const CosObj& contents, const CosObj& resources)
{
    // Adopted so that the content is released if parseContent raises; release hands the single
    // reference to the caller.
    auto data = Ref<ContentData>::adopt(new ContentData);
    parseContent(decodedContents(contents), resources, *data);
    return data.release();
}

namespace {

// The contents taken from pages and not yet given back, so that every
// acquire of a page answers the same elements.
std::map<std::pair<const void*, QPDFObjGen>, ContentData*>& pageContents()
{
    // Raw pointers with no reference of their own: an entry does not keep its content alive. The
    // destructor of ContentData removes it, keyed by document state and page object number.
    static std::map<std::pair<const void*, QPDFObjGen>, ContentData*> contents;
    return contents;
}

} // namespace

ContentData::~ContentData()
{
    // Only content acquired from a page has pageDocument set; other content was never entered.
    if (pageDocument)
        pageContents().erase({pageDocument, page});
}

PDEContent pdePageAcquireContent(const PDPage& page)
{
    if (page.isNull())
        raise(errors::BadParameter, "no page");
    // The page is identified by its document's state pointer and its dictionary's object and
    // generation, so two handles to one page share an entry.
    const std::pair<const void*, QPDFObjGen> key{page.doc().state().get(), page.dict().handle().getObjGen()};
    auto it = pageContents().find(key);
    if (it != pageContents().end()) {
        // Each repeated acquire takes its own reference, which pdePageReleaseContent gives back.
        pdeAcquire(it->second);
        return it->second;
    }
    // The new content's only reference goes to the caller. The map entry gets none, so the entry
    // lasts until the last reference is released.
    auto* data = content(pdeContentCreateFromCosObj(cosDictGet(page.dict(), "Contents"), pageResources(page)));
    data->pageDocument = key.first;
    data->page = key.second;
    // The content's box is the page's crop box.
    data->attrs.bbox = pageBox(page, PageBox::Crop);
    pageContents()[key] = data;
    return data;
}

// The page is not consulted: this only drops a reference. The cached entry goes when the count
// reaches zero.
void pdePageReleaseContent(const PDPage&, PDEContent content) { pdeRelease(content); }

void pdePageSetContent(const PDPage& page, PDEContent object)
{
    const ContentData* data = content(object);
    const CosDoc doc = cosDocOf(page.doc());
    // Written into the page's own document, where objects of other documents are copied.
    WrittenContent written = writeContent(*data, doc);
    // The page ends with one compressed stream, however many streams it had; the old Contents
    // entry is replaced outright.
    const CosObj stream = newContentStream(doc, written.bytes, true, CosObj());
    cosDictPut(page.dict(), "Contents", stream);
    // Resources are replaced too: the written bytes use the names of the written resources.
    cosDictPut(page.dict(), "Resources", written.resources);
    notifyPageContentsChanged(page);
}

int pdeContentGetNumElems(PDEContent object) { return static_cast<int>(content(object)->elements.size()); }

PDEElement pdeContentGetElem(PDEContent object, int index)
{
    const auto& elements = content(object)->elements;
    if (index < 0 || index >= static_cast<int>(elements.size()))
        raise(errors::BadParameter, "no element " + std::to_string(index));
    return elements[index].get();
}

void pdeContentAddElem(PDEContent object, int index, PDEElement item)
{
    auto& elements = content(object)->elements;
    // Shares, so the caller still owns its own reference to `item`.
    auto held = Ref<ElementData>::share(element(item));
    // Any index out of range appends: with 3 elements, index 7, 3 or -1 all insert at the end.
    const auto at = (index < 0 || index >= static_cast<int>(elements.size())) ? elements.end() : elements.begin() + index;
    elements.insert(at, std::move(held));
}

void pdeContentRemoveElem(PDEContent object, int index)
{
    auto& elements = content(object)->elements;
    if (index < 0 || index >= static_cast<int>(elements.size()))
        raise(errors::BadParameter, "no element " + std::to_string(index));
    // Erasing the Ref releases the list's reference to the element.
    elements.erase(elements.begin() + index);
}

PDEContentAttrs pdeContentGetAttrs(PDEContent object) { return content(object)->attrs; }

std::vector<PDEObject> pdeContentGetResources(PDEContent object, int32_t type)
{
    std::vector<PDEObject> found;
    const auto note = [&](PDEObject item) {
        // Null entries are ignored and duplicates are kept once, by pointer, in the order first
        // met.
        if (item && std::find(found.begin(), found.end(), item) == found.end())
            found.push_back(item);
    };
    std::function<void(const ContentData&)> walk = [&](const ContentData& data) {
        for (const auto& item : data.elements) {
            if (item->type == pdetype::Container) {
                // Containers are searched through their nested content; their own graphic state is
                // not looked at.
                walk(*static_cast<const ContainerData&>(*item).content);
                continue;
            }
            // Image and Form elements answer themselves. Types other than these, Font and
            // ColorSpace find nothing.
            if (type == item->type && (type == pdetype::Image || type == pdetype::Form)) {
                note(item.get());
                continue;
            }
            if (type == pdetype::Font && item->type == pdetype::Text)
                for (const TextRun& run : static_cast<const TextData&>(*item).runs)
                    note(run.font.get());
            // Both fill and stroke spaces count, from the element's state and, for text, from the
            // state of each run.
            if (type == pdetype::ColorSpace) {
                const auto noteState = [&](const PDEGraphicState& state) {
                    note(state.fillColorSpec.space);
                    note(state.strokeColorSpec.space);
                };
                noteState(item->gstate.get());
                if (item->type == pdetype::Text)
                    for (const TextRun& run : static_cast<const TextData&>(*item).runs)
                        noteState(run.gstate.get());
            }
        }
    };
    walk(*content(object));
    return found;
}

PDEConvertedContent pdeContentConvertToCosObj(PDEContent object, const CosDoc& doc, bool compress,
                                              const PDEContentAttrs* form)
{
    const ContentData* data = content(object);
    WrittenContent written = writeContent(*data, doc);
    CosObj attributes;
    // Without `form`, the stream has no Type, Subtype, BBox or Resources. Uncompressed, it then
    // gets an empty dictionary from cosNewStream.
    if (form) {
        attributes = cosNewDict(doc, false);
        cosDictPut(attributes, "Type", cosNewName(doc, false, atomFromString("XObject")));
        cosDictPut(attributes, "Subtype", cosNewName(doc, false, atomFromString("Form")));
        ASFixedRect box = fixedRectNormalize(form->bbox);
        // A box with no width or height falls back to the elements' bounds: a form box of 0 0 0
        // 100 uses contentBounds instead.
        if (box.left == box.right || box.top == box.bottom)
            box = contentBounds(*data);
        cosDictPut(attributes, "BBox", fixedArray(doc, {box.left, box.bottom, box.right, box.top}));
        // Matrix is written only when it differs from a value-initialised ASFixedMatrix, in the
        // order a b c d h v.
        if (!(form->matrix == ASFixedMatrix{}))
            cosDictPut(attributes, "Matrix", fixedArray(doc, {form->matrix.a, form->matrix.b, form->matrix.c, form->matrix.d,
                                                               form->matrix.h, form->matrix.v}));
        cosDictPut(attributes, "Resources", written.resources);
    }
    PDEConvertedContent converted;
    converted.contents = newContentStream(doc, written.bytes, compress, attributes);
    // The resources are answered even without `form`, so a caller can place them itself.
    converted.resources = written.resources;
    return converted;
}

namespace {

// Whether a /Filter entry names the Crypt filter, whose raw bytes depend on
// the source's encryption.
bool namesCryptFilter(const CosObj& filter)
{
    // A name matches only Crypt. In an array any element may match, searched recursively. Every
    // other type answers false.
    if (cosType(filter) == CosType::Name)
        return std::string_view(atomToString(cosNameValue(filter))) == "Crypt";
    const int count = cosType(filter) == CosType::Array ? cosArrayLength(filter) : 0;
    for (int i = 0; i < count; ++i)
        if (namesCryptFilter(cosArrayGet(filter, i)))
            return true;
    return false;
}

} // namespace

CosObj pdePageToFormXObject(const PDPage& page, const CosDoc& doc)
{
    if (page.isNull())
        raise(errors::BadParameter, "no page");
    // The page's own bytes: nothing to gain from reading them into
    // elements, and nothing can be lost. One content stream keeps its
    // bytes as encoded, under its own filters: a page whose content
    // inflates to gigabytes costs no more than its file. Several streams
    // are joined as they are decoded, straight into a compressed stream,
    // so that memory follows the compressed size, never the inflated one.
    const CosObj contents = cosDictGet(page.dict(), "Contents");
    const CosObj attributes = cosNewDict(doc, false);
    bool encoded = false;
    std::string bytes;
    // Only a single stream without the Crypt filter keeps its raw bytes. Arrays, Crypt streams and
    // a missing Contents go through deflatedContents.
    if (cosType(contents) == CosType::Stream
        && !namesCryptFilter(cosDictGet(cosStreamAttributes(contents), "Filter"))) {
        const CosObj own = cosStreamAttributes(contents);
        for (const char* key : {"Filter", "DecodeParms"})
            if (const CosObj value = cosDictGet(own, key); !value.isNull())
                cosDictPut(attributes, key, sharedCopy(value, doc));
        bytes = cosStreamData(contents, CosStreamMode::Raw);
        encoded = true;
    } else {
        bytes = deflatedContents(contents);
        cosDictPut(attributes, "Filter", cosNewName(doc, false, atomFromString("FlateDecode")));
        encoded = true;
    }
    cosDictPut(attributes, "Type", cosNewName(doc, false, atomFromString("XObject")));
    cosDictPut(attributes, "Subtype", cosNewName(doc, false, atomFromString("Form")));
    const ASFixedRect crop = pageBox(page, PageBox::Crop);
    // The form's box is the page's crop box. No Matrix is written, so the form keeps the page's
    // coordinates.
    cosDictPut(attributes, "BBox", fixedArray(doc, {crop.left, crop.bottom, crop.right, crop.top}));
    const CosObj resources = pageResources(page);
    if (!resources.isNull()) {
        // A dictionary of its own whose entries share what other pages copied.
        const CosObj copy = cosNewDict(doc, false);
        cosEnumerate(resources, [&](const CosObj& key, const CosObj& value) {
            cosDictPut(copy, cosNameValue(key), sharedCopy(value, doc));
            return true;
        });
        cosDictPut(attributes, "Resources", copy);
        // The layers the copied resources use come along.
        const CosDoc home = cosDocOf(page.dict());
        // Only for a page of another document, and only when a session from that document exists,
        // which copying the resources above creates.
        if (!home.isNull() && home != doc && doc.state()->pdeCopies) {
            const auto& sessions = doc.state()->pdeCopies->bySource;
            if (auto session = sessions.find(home.qpdf().getUniqueId()); session != sessions.end())
                detail::translateErrors(errors::CosBadObject, [&] {
                    detail::keepCopiedLayers(*doc.state(), home.qpdf(), *session->second->copier);
                });
        }
    }
    // A single stream that had no Filter reaches the last line and is compressed there. Anything
    // with a Filter is written as it stands.
    if (encoded && !cosDictGet(attributes, "Filter").isNull())
        return cosNewStream(doc, bytes, attributes);
    return newContentStream(doc, bytes, true, attributes);
}

} // namespace host
