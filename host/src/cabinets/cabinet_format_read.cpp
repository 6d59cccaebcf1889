// Reads cabinet files. The input is whatever file the user picked, so every
// length is checked against the limits before anything is allocated for it,
// and blocks grow only as fast as their bytes actually arrive.
#include <algorithm>
#include <bit>
#include <cstring>

#include "cabinets/cabinet_format.h"
#include "cabinets/cabinet_value.h"
#include "host/files.h"

namespace host::cabinetFormat {
namespace {

using namespace cabinetValues;

// A length field may claim far more than the input holds: a block starts
// at most this large and doubles as its bytes come in.
constexpr size_t firstBlockBytes = 1 << 20;

// Counts as UTF-8 only when sanitizing leaves the bytes unchanged, so anything utf8Sanitized would
// rewrite is refused.
bool isUtf8(std::string_view bytes) { return utf8Sanitized(bytes) == bytes; }

// Parses one file in a single forward pass: the header, then the top cabinet, recursing into
// nested ones. Every read goes through readExact, whose running count feeds both the size limit
// and the error offsets.
class Reader {
public:
    explicit Reader(ASStream& stream) : m_stream(stream) {}

    std::unique_ptr<ASCab> readFile()
    {
        // The header is the four magic bytes, then a big-endian 32-bit version: eight bytes in
        // all.
        char header[magic.size()];
        readExact(header, sizeof header);
        if (std::string_view(header, sizeof header) != magic)
            malformed("not a cabinet file");
        const uint32_t fileVersion = readNumber<uint32_t>();
        if (fileVersion != version)
            malformed("cabinet file version " + std::to_string(fileVersion) + " is not supported");
        return readCabinet(0);
    }

    // The bytes read so far: where what follows the cabinet begins.
    uint64_t consumed() const { return m_consumed; }

private:
    ASStream& m_stream;
    uint64_t m_consumed = 0;
    uint64_t m_fieldStart = 0;
    // Entries counted across the whole file, nested cabinets included, so the limit bounds the
    // total.
    size_t m_entries = 0;

    // Names the offset of the field that was read last, where the fault lies.
    [[noreturn]] void malformed(const std::string& detail) const
    {
        raise(errors::CabinetFormat, detail + " (at byte " + std::to_string(m_fieldStart) + ")");
    }
    [[noreturn]] static void tooLarge(const std::string& detail) { raise(errors::CabinetTooLarge, detail); }

    // Refuses a length the file could not hold, before anything is read.
    void checkRoomFor(uint64_t count) const
    {
        // Written as a subtraction: every read is checked here first, so m_consumed never passes
        // maxFileBytes and the difference cannot wrap.
        if (count > cabinetLimits::maxFileBytes - m_consumed)
            tooLarge("more than " + std::to_string(cabinetLimits::maxFileBytes) + " bytes");
    }

    void readExact(void* buffer, size_t count)
    {
        checkRoomFor(count);
        m_fieldStart = m_consumed;
        m_consumed += count;
        auto* target = static_cast<char*>(buffer);
        // The stream may hand back fewer bytes than asked, so the loop keeps asking; a return of
        // zero means the input ended.
        while (count > 0) {
            const size_t done = m_stream.readBytes(target, count);
            if (done == 0)
                malformed("the file ends too early");
            target += done;
            count -= done;
        }
    }

    template <typename Number>
    Number readNumber()
    {
        unsigned char bytes[sizeof(Number)];
        readExact(bytes, sizeof bytes);
        // Big-endian: each byte shifts the earlier ones up eight bits, so 00 00 01 02 gives 258,
        // and FF FF FF FE read as int32_t gives -2.
        std::make_unsigned_t<Number> bits = 0;
        for (unsigned char byte : bytes)
            bits = static_cast<decltype(bits)>((bits << 8) | byte);
        return static_cast<Number>(bits);
    }

    uint8_t readByte() { return readNumber<uint8_t>(); }

    // `length` bytes into a host block, zero-terminated when asked.
    HostBlock readBlock(uint32_t length, bool terminate)
    {
        checkRoomFor(length);
        const size_t total = size_t(length) + (terminate ? 1 : 0);
        // Example: length 3,145,728 with a terminator gives total 3,145,729; the block starts at
        // 1,048,576 bytes, doubles to 2,097,152 once that is full, then grows to total, so memory
        // tracks the bytes that really arrived.
        size_t capacity = std::min(total, firstBlockBytes);
        HostBlock block = allocateBlock(capacity);
        for (size_t filled = 0; filled < length;) {
            if (filled == capacity) {
                capacity = std::min(total, capacity * 2);
                void* grown = hostRealloc(block.get(), capacity);
                if (!grown)
                    raise(errors::OutOfMemory);
                // realloc has already freed or moved the old block, so ownership is released
                // without calling the deleter; when realloc fails, the old block stays in block
                // and is freed normally.
                block.release();
                block.reset(static_cast<char*>(grown));
            }
            const size_t part = std::min<size_t>(length - filled, capacity - filled);
            readExact(block.get() + filled, part);
            filled += part;
        }
        if (terminate)
            block.get()[length] = '\0';
        return block;
    }

    std::string readText(uint32_t length)
    {
        HostBlock block = readBlock(length, false);
        return std::string(block.get(), length);
    }

    std::unique_ptr<ASCab> readCabinet(int depth)
    {
        // Depth 0 is the top cabinet and each nesting adds one, so maxNestingDepth levels below
        // the top are allowed.
        if (depth > cabinetLimits::maxNestingDepth)
            tooLarge("cabinets nested deeper than " + std::to_string(cabinetLimits::maxNestingDepth) + " levels");
        const uint32_t count = readNumber<uint32_t>();
        if (count > cabinetLimits::maxEntries - m_entries)
            tooLarge("more than " + std::to_string(cabinetLimits::maxEntries) + " entries");
        m_entries += count;
        auto cabinet = std::make_unique<ASCab>();
        for (uint32_t i = 0; i < count; ++i)
            readEntry(*cabinet, depth);
        return cabinet;
    }

    void readEntry(ASCab& cabinet, int depth)
    {
        const uint32_t keyLength = readNumber<uint32_t>();
        // An empty key is malformed, one over maxKeyBytes too large, and one already in this
        // cabinet a duplicate, all before its value is read.
        if (keyLength == 0)
            malformed("an empty key");
        if (keyLength > cabinetLimits::maxKeyBytes)
            tooLarge("a key of " + std::to_string(keyLength) + " bytes");
        const std::string key = readText(keyLength);
        if (cabinet.isKnown(key))
            malformed("the key \"" + utf8Sanitized(key) + "\" appears twice");
        EntryAccess::store(cabinet, key, readValue(depth));
    }

    Value readValue(int depth)
    {
        const uint8_t kind = readByte();
        // A kind byte outside 0 to 8 matches no case and reaches the malformed error after the
        // switch.
        switch (static_cast<Kind>(kind)) {
        case Kind::Null:
            return std::monostate{};
        case Kind::Integer:
            return Value(std::in_place_type<int32_t>, readNumber<int32_t>());
        case Kind::Boolean: {
            const uint8_t flag = readByte();
            if (flag > 1)
                malformed("a boolean of value " + std::to_string(flag));
            return Value(std::in_place_type<bool>, flag == 1);
        }
        case Kind::Double:
            return Value(std::in_place_type<double>, std::bit_cast<double>(readNumber<uint64_t>()));
        case Kind::Atom:
            return readAtom();
        case Kind::String: {
            const uint32_t length = readNumber<uint32_t>();
            HostBlock block = readBlock(length, true);
            // Only the first length bytes are searched; the terminator readBlock added follows
            // them.
            if (std::memchr(block.get(), '\0', length))
                malformed("a string holds a zero byte");
            return StringValue{std::move(block)};
        }
        case Kind::Text: {
            std::string utf8 = readText(readNumber<uint32_t>());
            if (!isUtf8(utf8))
                malformed("a text is not UTF-8");
            return ASText::fromUtf8(utf8);
        }
        case Kind::Binary: {
            const uint32_t length = readNumber<uint32_t>();
            return BinaryValue{readBlock(length, false), length};
        }
        case Kind::Cabinet:
            return readCabinet(depth + 1);
        }
        malformed("an entry of unknown kind " + std::to_string(kind));
    }

    Value readAtom()
    {
        const uint8_t form = readByte();
        // Form 0 carries nothing more; form 1 is followed by a 32-bit length and that many text
        // bytes.
        if (form == uint8_t(AtomForm::NullAtom))
            return AtomValue{true, {}};
        if (form != uint8_t(AtomForm::Text))
            malformed("an atom of form " + std::to_string(form));
        return AtomValue{false, readText(readNumber<uint32_t>())};
    }
};

} // namespace
} // namespace host::cabinetFormat

namespace host {

// Stops right after the cabinet without looking at what follows, so the stream can be read on.
std::unique_ptr<ASCab> cabinetReadStream(ASStream& stream) { return cabinetFormat::Reader(stream).readFile(); }

void cabinetReadStreamInto(ASCab& target, ASStream& stream)
{
    // Read whole before merging, so that a bad file changes nothing.
    const std::unique_ptr<ASCab> read = cabinetReadStream(stream);
    target.copyFrom(*read);
}

std::unique_ptr<ASCab> cabinetReadFile(const ASPathName& path)
{
    const std::unique_ptr<ASStream> stream = fileReadStream(path);
    cabinetFormat::Reader reader(*stream);
    std::unique_ptr<ASCab> cabinet = reader.readFile();
    char extra;
    // A one-byte probe: any byte after the cabinet fails the read, reporting the offset where the
    // extra bytes begin.
    if (stream->readBytes(&extra, 1) != 0)
        raise(errors::CabinetFormat,
              path.path() + ": bytes follow the cabinet (at byte " + std::to_string(reader.consumed()) + ")");
    return cabinet;
}

void cabinetReadFileInto(ASCab& target, const ASPathName& path)
{
    // As with the stream form, target changes only after the whole file has been read without
    // error.
    const std::unique_ptr<ASCab> read = cabinetReadFile(path);
    target.copyFrom(*read);
}

} // namespace host
