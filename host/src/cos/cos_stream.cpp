// Cos streams: made from memory or from an open stream, read decoded or raw.
#include <qpdf/Buffer.hh>
#include <qpdf/Pl_String.hh>
#include <qpdf/QPDF.hh>

#include "cos/cos_access.h"
#include "cos/doc_state.h"

namespace host {
namespace {

QPDFObjectHandle streamOf(const CosObj& obj)
{
    if (cosType(obj) != CosType::Stream)
        raise(errors::CosTypeMismatch, "not a stream");
    return obj.handle();
}

} // namespace

// Attributes from another document are first copied into this one with cosCopyObject. Null
// attributes give an empty dictionary. Otherwise a shallow copy is used, so the caller's
// dictionary (or a stream's attribute dictionary) is not changed by dropping /Length below.
CosObj cosNewStream(const CosDoc& doc, std::string_view bytes, const CosObj& attributes)
{
    QPDF& qpdf = doc.qpdf();
    // Attributes of another document are copied over with what they refer to.
    const QPDF* owner = attributes.handle().getOwningQPDF();
    const CosObj own = owner && owner != &qpdf ? cosCopyObject(attributes, doc) : attributes;
    QPDFObjectHandle dict = own.isNull() ? QPDFObjectHandle::newDictionary() : detail::dictionaryOf(own).shallowCopy();
    return detail::translateErrors(errors::CosStream, [&] {
        // A /Length from the attributes would be stale for the new bytes, so it is removed.
        dict.removeKey("/Length");
        QPDFObjectHandle stream = qpdf.newStream();
        stream.replaceDict(dict);
        // Uninitialized filter and parameters keep those the attributes name,
        // so encoded bytes stay readable under them.
        stream.replaceStreamData(std::string(bytes), QPDFObjectHandle(), QPDFObjectHandle());
        doc.state()->touch();
        return CosObj(stream);
    });
}

CosObj cosNewStreamFrom(const CosDoc& doc, ASStream& source, const CosObj& attributes, int64_t length)
{
    std::string data;
    char buffer[65536];
    // Reads in 64 KiB pieces until `length` bytes or until the source returns 0. A negative length
    // reads to the end. For length 100000 the reads ask for 65536 and then 34464 bytes.
    while (length < 0 || static_cast<int64_t>(data.size()) < length) {
        size_t wanted = sizeof buffer;
        if (length >= 0)
            wanted = std::min<size_t>(wanted, static_cast<size_t>(length - static_cast<int64_t>(data.size())));
        const size_t got = source.readBytes(buffer, wanted);
        if (got == 0)
            break;
        data.append(buffer, got);
    }
    return cosNewStream(doc, data, attributes);
}

CosObj cosStreamAttributes(const CosObj& stream)
{
    QPDFObjectHandle handle = streamOf(stream);
    return CosObj(handle.getDict());
}

// Decoded mode asks qpdf to undo every filter; raw mode undoes none. It raises CosStream when
// piping fails, or when decoding was wanted but not attempted on a stream that names a /Filter. An
// unfiltered stream passes even though nothing was attempted.
std::string cosStreamData(const CosObj& stream, CosStreamMode mode)
{
    QPDFObjectHandle handle = streamOf(stream);
    return detail::translateErrors(errors::CosStream, [&] {
        std::string data;
        Pl_String sink("stream data", nullptr, data);
        bool attempted = false;
        const auto level = mode == CosStreamMode::Decoded ? qpdf_dl_all : qpdf_dl_none;
        const bool ok = handle.pipeStreamData(&sink, &attempted, 0, level, true, false);
        if (!ok || (mode == CosStreamMode::Decoded && !attempted && handle.getDict().hasKey("/Filter")))
            raise(errors::CosStream, "the stream's filters cannot be undone");
        return data;
    });
}

std::unique_ptr<ASStream> cosStreamOpen(const CosObj& stream, CosStreamMode mode)
{
    // The whole stream is read into memory before the reading stream is made.
    return memoryReadStream(cosStreamData(stream, mode), true);
}

} // namespace host
