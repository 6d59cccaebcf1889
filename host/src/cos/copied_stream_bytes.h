// The bytes of streams copied in from documents held whole in memory.
//
// A stream copied from a document whose file was read into memory takes
// its raw bytes along at once, into one store per target document, so that
// the source, and its file's bytes, can go as soon as its pages are in: a
// merge of many files then holds the bytes of the streams it took, not
// every input file whole until it is written. qpdf asks the store for a
// stream's bytes whenever it reads or writes that stream. Streams of
// documents read from their file (above the memory read limit) keep
// reading from that file instead: copying them would cost their size.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <qpdf/QPDFObjectHandle.hh>

namespace host::detail {

class CopiedStreamBytes : public QPDFObjectHandle::StreamDataProvider {
public:
    // Keeps the raw data of `source` (still encoded, no longer encrypted);
    // false, keeping nothing, when it cannot be read.
    bool take(QPDFObjectHandle source);
    // The bytes taken last are the data of the target's stream `target`.
    void giveLastTo(const QPDFObjGen& target);
    void provideStreamData(QPDFObjGen const& og, Pipeline* pipeline) override;

private:
    struct Slot {
        int generation = -1;
        uint32_t chunk = 0;
        size_t offset = 0;
        size_t length = 0;
    };
    // The bytes, appended to the last chunk while it has room; a stream
    // larger than a chunk gets one of its own.
    std::vector<std::string> m_chunks;
    // By the target's object number.
    std::vector<Slot> m_slots;
    Slot m_last;
};

} // namespace host::detail
