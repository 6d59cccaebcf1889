/*
 * Maps the host's error codes to readable messages and builds the exceptions the host throws:
 * HostError for its own codes and PluginError for plug-in codes. One relaxed atomic counter, read
 * by memoryRunOuts, goes up on each out-of-memory report. The reports are a failed operator new
 * once noteFailedAllocations has installed its handler, a HostError with OutOfMemory, a
 * PluginError with -108, and each outOfMemoryMessage call. isOutOfMemory and exceptionMessage turn
 * any std::exception into user text, and they recognise memory failures by type, by code or by
 * wording.
 */
#include "host/core.h"

#include <atomic>
#include <cstdio>
#include <cstring>
#include <map>
#include <new>

#include "host/text.h"

namespace host {
namespace {

// The message of every code the host raises.
const std::map<ErrorCode, const char*>& messages()
{
    // A function-local static, so the table is built once on the first call, and that first
    // construction is thread-safe under the language rules.
    static const std::map<ErrorCode, const char*> table = {
        {errors::General, "The operation failed."},
        {errors::BatchCommandUnknown, "No batch command of that name is registered."},
        {errors::BadParameter, "A parameter is not valid."},
        {errors::OutOfMemory, "Out of memory."},
        {errors::NotImplemented, "This host does not offer that operation."},
        {errors::FileOpen, "The file could not be opened."},
        {errors::FileRead, "The file could not be read."},
        {errors::FileWrite, "The file could not be written."},
        {errors::FileNotFound, "The file does not exist."},
        {errors::FileEof, "Unexpected end of file."},
        {errors::CabinetFormat, "The settings file is damaged or not a settings file."},
        {errors::CabinetTooLarge, "The settings file is too large or too deeply nested."},
        {errors::CabinetWrongKind, "The cabinet entry has another kind."},
        {errors::CosTypeMismatch, "The object has another type."},
        {errors::CosRange, "An index is out of range."},
        {errors::CosBadObject, "The object is not valid."},
        {errors::CosStream, "The stream data could not be read or written."},
        {errors::PDDocOpen, "The document could not be opened."},
        {errors::PDDocDamaged, "The document is damaged and could not be repaired."},
        {errors::PDDocPassword, "The document needs a password."},
        {errors::PDDocSave, "The document could not be saved."},
        {errors::PDPageRange, "The page number is out of range."},
        {errors::PDBadObject, "The document object is not valid."},
        {errors::PluginLoad, "The plug-in could not be loaded."},
        {errors::PluginHandshake, "The plug-in answered the handshake wrongly."},
        {errors::ViewNoDocument, "There is no document."},
        {errors::ViewCancelled, "The operation was cancelled."},
        {errors::FontNotFound, "The font was not found."},
        {errors::TextLayer, "The text of the page could not be read."},
    };
    return table;
}

// Relaxed ordering is enough because the counter only counts and publishes no other data.
std::atomic<unsigned> sgMemoryRunOuts{0};

// Called by operator new when an allocation failed; throwing is what it
// would have done without a handler.
void noteAndThrow()
{
    // operator new keeps calling its handler for as long as the handler returns, so the handler
    // must throw to end the loop after the failure is counted.
    noteMemoryRanOut();
    throw std::bad_alloc();
}

std::string withDetail(ErrorCode code, const std::string& detail)
{
    // For example, FileRead with detail "a.pdf" gives "The file could not be read. (a.pdf)". An
    // empty detail adds nothing.
    std::string text = errorMessage(code);
    if (!detail.empty())
        text += " (" + detail + ")";
    return text;
}

} // namespace

std::string errorMessage(ErrorCode code)
{
    const auto& table = messages();
    if (auto found = table.find(code); found != table.end())
        return found->second;
    // A code missing from the table is shown in hex, for example 0x1234 gives "Error 0x00001234.".
    // Sixty-four bytes hold that with room to spare.
    char text[64];
    std::snprintf(text, sizeof text, "Error 0x%08X.", static_cast<unsigned>(code));
    return text;
}

char* errorMessage(ErrorCode code, char* buffer, size_t size)
{
    // With a null buffer or a zero size, nothing is written and the buffer is returned as it came.
    if (!buffer || size == 0)
        return buffer;
    // Passing size - 1 keeps one byte for the terminator written below. The memcpy relies on the
    // prefix being no longer than that.
    const std::string text = utf8Prefix(errorMessage(code), size - 1);
    std::memcpy(buffer, text.data(), text.size());
    buffer[text.size()] = '\0';
    return buffer;
}

void noteMemoryRanOut() noexcept { sgMemoryRunOuts.fetch_add(1, std::memory_order_relaxed); }

unsigned memoryRunOuts() noexcept { return sgMemoryRunOuts.load(std::memory_order_relaxed); }

// Installs the handler for the whole process and replaces any handler that was there before.
void noteFailedAllocations() { std::set_new_handler(noteAndThrow); }

HostError::HostError(ErrorCode code) : HostError(code, std::string()) {}
HostError::HostError(ErrorCode code, const std::string& detail)
    : std::runtime_error(withDetail(code, detail)), m_code(code)
{
    // The count happens in the constructor, so an OutOfMemory error is counted even if it is built
    // and never thrown.
    if (code == errors::OutOfMemory)
        noteMemoryRanOut();
}

void raise(ErrorCode code) { throw HostError(code); }
void raise(ErrorCode code, const std::string& detail) { throw HostError(code, detail); }

// The message holds only the number, for example "error -108". exceptionMessage adds the "Plug-in
// error" prefix later.
PluginError::PluginError(int16_t code)
    : std::runtime_error("error " + std::to_string(code)), m_code(code)
{
    if (code == -108)
        noteMemoryRanOut();
}
PluginError::PluginError(int16_t code, const std::string& detail)
    : std::runtime_error(detail), m_code(code)
{
    if (code == -108)
        noteMemoryRanOut();
}

// For example, ("the program", "", "what it was doing was stopped", advice) gives "The system gave
// the program no more memory; what it was doing was stopped. " followed by the advice. Each call
// is counted as a run-out.
std::string outOfMemoryMessage(std::string_view who, std::string_view when, std::string_view left,
                               std::string_view advice)
{
    noteMemoryRanOut();
    std::string message = "The system gave ";
    message.append(who).append(" no more memory");
    if (!when.empty())
        message.append(" ").append(when);
    message.append("; ").append(left).append(". ").append(advice);
    return message;
}

// Recognises text built by outOfMemoryMessage: both fixed fragments must appear, with the second
// one after the first.
bool saysMemoryRanOut(std::string_view text)
{
    const size_t start = text.find("The system gave ");
    return start != std::string_view::npos && text.find(" no more memory", start) != std::string_view::npos;
}

// The checks run in order: a bad_alloc, then a host code, then a plug-in code, then wording. For
// example, a what() of "inflate: insufficient memory" ends with the zlib words and counts as out
// of memory.
bool isOutOfMemory(const std::exception& error)
{
    if (dynamic_cast<const std::bad_alloc*>(&error))
        return true;
    if (const auto* hostError = dynamic_cast<const HostError*>(&error))
        return hostError->code() == errors::OutOfMemory;
    if (const auto* pluginError = dynamic_cast<const PluginError*>(&error))
        return pluginError->code() == -108;
    // zlib's Z_MEM_ERROR, as the PDF library's flate filter words it.
    constexpr std::string_view zlibWords = ": insufficient memory";
    const std::string_view said = error.what();
    return said.size() >= zlibWords.size() && said.substr(said.size() - zlibWords.size()) == zlibWords;
}

// Every memory failure, whatever its source, gets the same wording. Plug-in errors get their
// numeric code in front of what().
std::string exceptionMessage(const std::exception& error)
{
    if (isOutOfMemory(error))
        return outOfMemoryMessage("the program", "", "what it was doing was stopped", OutOfMemoryAdvice);
    if (const auto* pluginError = dynamic_cast<const PluginError*>(&error))
        return "Plug-in error " + std::to_string(pluginError->code()) + ": " + error.what();
    return error.what();
}

} // namespace host
