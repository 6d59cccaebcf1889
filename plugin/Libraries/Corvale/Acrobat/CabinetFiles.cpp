/*
 * Moves cabinets to and from files, and keeps a PDF document inside a cabinet as binary bytes,
 * with its byte count under the key followed by FileSize. Reading a document back writes the bytes
 * to a temporary file named into the caller's TFileSpecifier and opens it there. Host errors
 * become false or a null document.
 */
#include "Libraries/Corvale/Acrobat/CabinetFiles.h"

#include <QByteArray>
#include <cstring>
#include <limits>
#include <string>

#include "Libraries/Corvale/CrossPlatform/TempFiles.h"
#include "host/files.h"

namespace {

constexpr const char* kFileSizeSuffix = "FileSize";

host::ASPathName PathOf(const TFileSpecifier& file)
{
    return host::pathFromText(static_cast<const char*>(file), host::PathSpecType::CString);
}

std::string FileSizeKey(const char* key) { return std::string(key) + kFileSizeSuffix; }

} // namespace

bool SaveAsCabToFile(host::ASCabinet cab, TFileSpecifier& file)
{
    // An empty path string fails without calling the host.
    if (!cab || !*static_cast<const char*>(file))
        return false;
    try {
        host::cabinetWriteFile(*cab, PathOf(file));
        return true;
    } catch (const host::HostError&) {
        return false;
    }
}

bool LoadAsCabFromFile(host::ASCabinet cab, TFileSpecifier& file)
{
    if (!cab || !*static_cast<const char*>(file))
        return false;
    try {
        host::cabinetReadFileInto(*cab, PathOf(file));
        return true;
    } catch (const host::HostError&) {
        return false;
    }
}

bool ASCabPutPDF(host::ASCabinet cab, const char* key, host::PDDoc doc)
{
    if (!cab || !key || !*key || doc.isNull())
        return false;
    try {
        // A full save straight into memory: no temporary file to leak.
        const std::string bytes = host::saveDocumentToMemory(
            doc, host::saveflags::Full | host::saveflags::BinaryOK | host::saveflags::RemoveUnreferenced);
        // The size entry is a 32-bit integer, so a larger document is refused before the cabinet
        // changes.
        if (bytes.size() > static_cast<size_t>(std::numeric_limits<int32_t>::max()))
            return false;
        const std::string sizeKey = FileSizeKey(key);
        // The longer key goes first: when the host refuses it, nothing has changed.
        cab->putInteger(sizeKey, static_cast<int32_t>(bytes.size()));
        // Removing first lets the binary replace an entry of another kind.
        cab->remove(key);
        cab->putBinary(key, bytes.data(), bytes.size());
        return true;
    } catch (const host::HostError&) {
        return false;
    }
}

host::PDDoc ASCabGetPDF(host::ASCabinet cab, const char* key, TFileSpecifier& file)
{
    if (!cab || !key)
        return {};
    size_t size = 0;
    const void* bytes = cab->getBinary(key, &size);
    // A missing or empty entry answers a null document and leaves `file` untouched.
    if (!bytes || size == 0)
        return {};
    // A temporary file that cannot be made or written is said as that: it
    // is not a cabinet without a document.
    GetTempName(file);
    const host::ASPathName path = PathOf(file);
    try {
        UOrvindaleUtils::WriteTempFile(QString::fromUtf8(static_cast<const char*>(file)), bytes, size);
    } catch (...) {
        DeleteTempFile(file);
        throw;
    }
    try {
        return host::openDocument(path);
    } catch (const host::HostError&) {
        DeleteTempFile(file);
        return {};
    }
}
