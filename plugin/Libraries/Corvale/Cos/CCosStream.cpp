/*
 * Reads, copies and prints a Cos stream through the CASStream base, alongside an owned wrapper of
 * its attributes dictionary. Each stream constructor and CreateNewStream remake that attributes
 * wrapper. The copy and dump code assert that it exists. OpenStream must come before Read and
 * replaces whatever was open. GetCopyCosObj opens the stream raw and feeds it into a new stream
 * under copied attributes. DumpCosObj prints the decoded data in fixed-width lines.
 */
#include "Libraries/Corvale/Cos/CCosStream.h"

#include <cctype>
#include <new>

#include "Libraries/Corvale/Acrobat/AssertionReport.h"
#include "Libraries/Corvale/Cos/CosHostErrors.h"
#include "Libraries/Corvale/Cos/StCosDuplicating.h"
#include "Libraries/Corvale/Cos/UCosKeys.h"
#include "Libraries/Corvale/Headers/CorvaleErrors.h"

namespace {

// Room for the host's message in the alert of a failed stream creation.
constexpr size_t kHostMessageSize = 512;
// Reading in 4096-byte chunks: 10000 bytes count as 4096 + 4096 + 1808.
constexpr int32_t kLengthChunk = 4096;
// One dump line: this many bytes, shown as pairs in as many hex columns as
// there are pairs.
constexpr int32_t kDumpLineBytes = 22;
// With 22 bytes per line this makes 11 hex columns.
constexpr int32_t kDumpColumns = kDumpLineBytes / 2;

// Only whole pairs get hex: with count 5, two pairs print and nine columns are blank. All five
// bytes still print as text, with unprintable ones shown as '.'.
void DumpDataLine(std::FILE* file, const unsigned char* bytes, int32_t count)
{
    for (int32_t column = 0; column < kDumpColumns; ++column) {
        if (column < count / 2)
            std::fprintf(file, "%02X%02X ", bytes[2 * column], bytes[2 * column + 1]);
        else
            std::fprintf(file, "     ");
    }
    for (int32_t i = 0; i < count; ++i)
        std::fputc(std::isprint(bytes[i]) ? bytes[i] : '.', file);
    std::fputc('\n', file);
}

} // namespace

CCosStream::CCosStream() = default;

CCosStream::CCosStream(const host::CosDoc& doc, const host::CosObj& obj) : CCosObj(doc, obj)
{
    SetAttributesDict(host::cosStreamAttributes(obj));
}

CCosStream::~CCosStream() = default;

void CCosStream::SetAttributesDict(const host::CosObj& dict)
{
    // The old wrapper is released first, so after a failed allocation no wrapper is held.
    mAttributesDict.reset();
    try {
        mAttributesDict = std::make_unique<CCosDict>(mCosDoc, dict);
    } catch (const std::bad_alloc&) {
        throw host::PluginError(kMemoryFullError, "cannot make the attributes wrapper");
    }
}

void CCosStream::OpenStream(int8_t mode)
{
    const auto how = mode == kOpenEncoded ? host::CosStreamMode::Raw : host::CosStreamMode::Decoded;
    // The released stream is handed to SetStream, which puts it in place of the one open before.
    SetStream(host::cosStreamOpen(mCosObj, how).release());
}

int32_t CCosStream::GetUnencryptedLength()
{
    OpenStream(kOpenDecoded);
    char buffer[kLengthChunk];
    int32_t total = 0;
    // The loop ends when Read answers 0, and each read adds at most one chunk.
    while (const int32_t read = Read(buffer, 1, kLengthChunk))
        total += read;
    Close();
    return total;
}

void CCosStream::CreateNewStream(const host::CosDoc& doc, host::ASStream& source, const host::CosObj& attributes,
                                 int32_t sourceLength)
{
    // The document is set first, so the wrapper belongs to doc even when creation fails.
    SetDoc(doc);
    try {
        mCosObj = host::cosNewStreamFrom(doc, source, attributes, sourceLength);
    } catch (const host::HostError& error) {
        ShowHostErrorAlert(error.code(), kHostMessageSize);
        throw host::PluginError(kCosStreamError, error.what());
    }
    // The attributes are read back from the new stream rather than taken from the argument.
    SetAttributesDict(host::cosStreamAttributes(mCosObj));
}

host::CosObj CCosStream::GetCopyCosObj(bool /*indirect*/, bool byReference)
{
    // This stream stays marked while its attributes are copied, so any attribute that leads back
    // here refers to it instead of copying it again.
    const StCosDuplicating duplicating(mCosObj);
    ORV_ASSERT(mAttributesDict != nullptr);
    CCosDict attributes(mCosDoc, mAttributesDict->GetCopyCosObj(false, byReference));
    // The new stream counts its own data.
    attributes.RemoveKey(UCosKeys::Length, true);
    // Raw bytes are read, still filtered, so they go into the new stream unchanged under the same
    // filter entries.
    OpenStream(kOpenEncoded);
    CCosStream copy;
    copy.CreateNewStream(mCosDoc, *mStm, attributes, -1);
    Close();
    // The temporary wrapper goes away here, but the new stream stays in the document.
    return copy;
}

void CCosStream::DumpCosObj(std::FILE* file)
{
    ORV_ASSERT(mAttributesDict != nullptr);
    std::fprintf(file, "CosStream\nAttributes Dict\n");
    mAttributesDict->DumpCosObj(file);
    std::fprintf(file, "---BEGIN DATA---\n");
    OpenStream(kOpenDecoded);
    unsigned char line[kDumpLineBytes];
    int32_t count = 0;
    while ((count = Read(line, 1, kDumpLineBytes)) >= 1)
        DumpDataLine(file, line, count);
}
