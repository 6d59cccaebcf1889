// Writes cabinets in the cabinet file format. The bytes depend only on the
// cabinet (its entries in insertion order), so the same cabinet always
// writes the same file.
#include <bit>
#include <cstring>

#include "cabinets/cabinet_format.h"
#include "cabinets/cabinet_value.h"
#include "host/files.h"

namespace host::cabinetFormat {
namespace {

using namespace cabinetValues;

// Builds the whole file in memory, appending to bytes in order; fileBytes calls writeHeader and
// then writeCabinet once for the top cabinet, which recurses into nested ones.
class Writer {
public:
    std::string bytes;

    void writeHeader()
    {
        bytes.append(magic);
        writeNumber(version);
    }

    void writeCabinet(const ASCab& cabinet, int depth)
    {
        if (depth > cabinetLimits::maxNestingDepth)
            raise(errors::CabinetTooLarge, "cabinets nested deeper than " + std::to_string(cabinetLimits::maxNestingDepth) + " levels");
        // Pointer entries are skipped, so the count is taken in a first pass; it must match the
        // entries written after it, since the reader reads exactly that many.
        const std::list<Entry>& entries = EntryAccess::entries(cabinet);
        uint32_t written = 0;
        for (const Entry& entry : entries)
            written += !std::holds_alternative<PointerValue>(entry.value);
        // m_entries totals every cabinet written so far, nested ones included, mirroring the limit
        // the reader applies to the whole file.
        m_entries += written;
        if (m_entries > cabinetLimits::maxEntries)
            raise(errors::CabinetTooLarge, "more than " + std::to_string(cabinetLimits::maxEntries) + " entries");
        writeNumber(written);
        for (const Entry& entry : entries)
            if (!std::holds_alternative<PointerValue>(entry.value))
                writeEntry(entry, depth);
        // The byte limit is checked once per cabinet, after its entries, on top of the per-field
        // check in writeLengthAndBytes.
        if (bytes.size() > cabinetLimits::maxFileBytes)
            raiseTooManyBytes();
    }

private:
    size_t m_entries = 0;

    template <typename Number>
    void writeNumber(Number value)
    {
        const auto bits = static_cast<std::make_unsigned_t<Number>>(value);
        // Big-endian, highest byte first: int32_t -2 becomes FF FF FF FE and uint32_t 258 becomes
        // 00 00 01 02.
        for (int shift = (sizeof(Number) - 1) * 8; shift >= 0; shift -= 8)
            bytes += static_cast<char>((bits >> shift) & 0xFF);
    }

    [[noreturn]] static void raiseTooManyBytes()
    {
        raise(errors::CabinetTooLarge, "more than " + std::to_string(cabinetLimits::maxFileBytes) + " bytes");
    }

    void writeByte(uint8_t value) { bytes += static_cast<char>(value); }

    void writeLengthAndBytes(const void* data, size_t size)
    {
        // Refused before the 32-bit length is written, so nothing is appended for a field that
        // would pass the file limit.
        if (size > cabinetLimits::maxFileBytes - bytes.size())
            raiseTooManyBytes();
        writeNumber(static_cast<uint32_t>(size));
        bytes.append(static_cast<const char*>(data), size);
    }

    void writeEntry(const Entry& entry, int depth)
    {
        writeLengthAndBytes(entry.key.data(), entry.key.size());
        // std::visit picks the writeValue overload for the held alternative; each overload but the
        // pointer one starts with its Kind byte.
        std::visit([&](const auto& held) { writeValue(held, depth); }, entry.value);
    }

    void writeValue(std::monostate, int) { writeByte(uint8_t(Kind::Null)); }

    void writeValue(int32_t value, int)
    {
        writeByte(uint8_t(Kind::Integer));
        writeNumber(value);
    }

    void writeValue(bool value, int)
    {
        writeByte(uint8_t(Kind::Boolean));
        writeByte(value ? 1 : 0);
    }

    void writeValue(double value, int)
    {
        writeByte(uint8_t(Kind::Double));
        writeNumber(std::bit_cast<uint64_t>(value));
    }

    void writeValue(const AtomValue& value, int)
    {
        writeByte(uint8_t(Kind::Atom));
        if (value.isNullAtom) {
            writeByte(uint8_t(AtomForm::NullAtom));
            return;
        }
        writeByte(uint8_t(AtomForm::Text));
        writeLengthAndBytes(value.text.data(), value.text.size());
    }

    void writeValue(const StringValue& value, int)
    {
        writeByte(uint8_t(Kind::String));
        // The length comes from strlen, which gives the stored length because a string block holds
        // no zero before its terminator; the terminator itself is not written.
        writeLengthAndBytes(value.block.get(), std::strlen(value.block.get()));
    }

    void writeValue(const ASText& value, int)
    {
        writeByte(uint8_t(Kind::Text));
        writeLengthAndBytes(value.utf8().data(), value.utf8().size());
    }

    void writeValue(const BinaryValue& value, int)
    {
        writeByte(uint8_t(Kind::Binary));
        writeLengthAndBytes(value.block.get(), value.size);
    }

    void writeValue(const std::unique_ptr<ASCab>& value, int depth)
    {
        writeByte(uint8_t(Kind::Cabinet));
        writeCabinet(*value, depth + 1);
    }

    void writeValue(const PointerValue&, int) {} // pointers stay in this process
};

} // namespace

std::string fileBytes(const ASCab& cabinet)
{
    Writer writer;
    writer.writeHeader();
    writer.writeCabinet(cabinet, 0);
    // Moves the buffer out instead of copying a file that may be large.
    return std::move(writer.bytes);
}

} // namespace host::cabinetFormat

namespace host {

void cabinetWriteStream(const ASCab& cabinet, ASStream& stream)
{
    const std::string bytes = cabinetFormat::fileBytes(cabinet);
    // Any count other than the full size is treated as a failed write.
    if (stream.writeBytes(bytes.data(), bytes.size()) != bytes.size())
        raise(errors::FileWrite, "the cabinet was not written whole");
}

void cabinetWriteFile(const ASCab& cabinet, const ASPathName& path)
{
    // The full byte string is built before the file is touched, so a cabinet over the limits
    // raises before anything is written.
    writeFileAtomically(path, cabinetFormat::fileBytes(cabinet));
}

} // namespace host
