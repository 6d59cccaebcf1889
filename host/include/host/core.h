// Core of the host layer: atoms, errors, area versions.
//
// The host layer stands in for the host application's plug-in interface.
// Every area (core, cabinets, cos, pd, pde, text, view, batch) states its
// version; the plug-in checks it before calling, as it would check a
// function table.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

namespace host {

// ---- Versions -------------------------------------------------------------

// A version is (major << 16) | minor, as in 0x00060000 for 6.0.
using Version = uint32_t;
constexpr Version makeVersion(uint16_t major, uint16_t minor) { return (Version(major) << 16) | minor; }

enum class Area { Core, Cabinets, Cos, PDModel, PDE, Text, View, Batch, Forms };

// The version the host offers for an area; 0 when the host does not offer it.
Version areaVersion(Area area);
// Tests use this to play an older host. Passing 0 removes the area.
void setAreaVersion(Area area, Version version);
// Restores every area to the version this host really implements.
void resetAreaVersions();
// The host's name for an area ("Core", "Cos", "AcroView", ...).
const char* areaName(Area area);
// Finds an area by the name a plug-in asks for; false when none has it.
bool areaByName(std::string_view name, Area& area);

// A function table the plug-in fetches by name and version: null when the
// host does not offer that area at that version or newer.
struct FunctionTable {
    Area area;
    Version version;
};
const FunctionTable* acquireFunctionTable(std::string_view name, Version minimumVersion);

// The viewer's own version (major, minor), as the viewer reports it.
struct ViewerVersion { int16_t major; int16_t minor; };
ViewerVersion viewerVersion();
void setViewerVersion(ViewerVersion version);

// ---- Atoms ----------------------------------------------------------------

// Same text, same atom, for the life of the process; case-sensitive; any
// bytes are allowed. NullAtom is never answered for a real text.
using ASAtom = uint16_t;
constexpr ASAtom NullAtom = 0xFFFF;

ASAtom atomFromString(std::string_view text);
// The text the atom was made from; the pointer stays valid for the process.
// The null atom (or an unknown one) answers "".
const char* atomToString(ASAtom atom);
// Looks an atom up without creating it; NullAtom when the text has none.
ASAtom atomExists(std::string_view text);

// ---- Errors ---------------------------------------------------------------

// Host error codes: 32 bits. The high byte names the area that raised it.
using ErrorCode = int32_t;
namespace errors {
constexpr ErrorCode General = 0x40000000;            // unspecified failure
constexpr ErrorCode BadParameter = 0x40000002;
constexpr ErrorCode OutOfMemory = 0x40000003;
constexpr ErrorCode NotImplemented = 0x40000004;
constexpr ErrorCode BatchCommandUnknown = 0x40000001; // creating a batch command not registered
constexpr ErrorCode FileOpen = 0x41000001;
constexpr ErrorCode FileRead = 0x41000002;
constexpr ErrorCode FileWrite = 0x41000003;
constexpr ErrorCode FileNotFound = 0x41000004;
constexpr ErrorCode FileEof = 0x41000005;
constexpr ErrorCode CabinetFormat = 0x42000001;
constexpr ErrorCode CabinetTooLarge = 0x42000002;
constexpr ErrorCode CabinetWrongKind = 0x42000003;
constexpr ErrorCode CosTypeMismatch = 0x43000001;
constexpr ErrorCode CosRange = 0x43000002;
constexpr ErrorCode CosBadObject = 0x43000003;
constexpr ErrorCode CosStream = 0x43000004;
constexpr ErrorCode PDDocOpen = 0x44000001;
constexpr ErrorCode PDDocDamaged = 0x44000002;
constexpr ErrorCode PDDocPassword = 0x44000003;
constexpr ErrorCode PDDocSave = 0x44000004;
constexpr ErrorCode PDPageRange = 0x44000005;
constexpr ErrorCode PDBadObject = 0x44000006;
constexpr ErrorCode PluginLoad = 0x45000001;
constexpr ErrorCode PluginHandshake = 0x45000002;
constexpr ErrorCode ViewNoDocument = 0x46000001;
constexpr ErrorCode ViewCancelled = 0x46000002;
constexpr ErrorCode FontNotFound = 0x47000001;
constexpr ErrorCode TextLayer = 0x47000002;
} // namespace errors

// The message text of a code. Unknown codes answer a generic text naming
// the code in hex.
std::string errorMessage(ErrorCode code);
// Copies the message into a caller's buffer of `size` bytes (terminated,
// cut on a character boundary). Answers the buffer.
char* errorMessage(ErrorCode code, char* buffer, size_t size);

// A failing host call throws this.
class HostError : public std::runtime_error {
public:
    explicit HostError(ErrorCode code);
    HostError(ErrorCode code, const std::string& detail);
    ErrorCode code() const { return m_code; }
private:
    ErrorCode m_code;
};

[[noreturn]] void raise(ErrorCode code);
[[noreturn]] void raise(ErrorCode code, const std::string& detail);

// The plug-in's own failures: 16-bit codes (-108 for memory exhaustion,
// 8000, 8002, -43, 1, ...), a separate channel from host errors.
class PluginError : public std::runtime_error {
public:
    explicit PluginError(int16_t code);
    PluginError(int16_t code, const std::string& detail);
    int16_t code() const { return m_code; }
private:
    int16_t m_code;
};

// Memory the system gave no more of, said in a sentence: "The system gave
// `who` no more memory `when`; `left`. `advice`" (`when` may be empty).
std::string outOfMemoryMessage(std::string_view who, std::string_view when, std::string_view left,
                               std::string_view advice);

// Whether `text` holds such a sentence.
bool saysMemoryRanOut(std::string_view text);

// What to do about it when nothing more particular can be said.
inline constexpr const char* OutOfMemoryAdvice = "Close other programs, or give it less to do at a time, and try again.";

// Whether `error` says that memory ran out: std::bad_alloc, the host's
// out-of-memory error, or a plug-in's -108.
bool isOutOfMemory(const std::exception& error);

// Memory that ran out in this process, counted wherever it is seen: an
// allocation operator new could not make (once noteFailedAllocations is
// on), a host error or plug-in error for it, a sentence made for it. A
// piece of work that let a run-out go by may have said something else of
// why it failed, and a library it ran out inside (Qt promises nothing of
// its state then) may be left half changed; what runs the work compares
// the count before and after it.
void noteMemoryRanOut() noexcept;
unsigned memoryRunOuts() noexcept;
// Makes every allocation operator new cannot make count before it throws
// std::bad_alloc. A program turns it on once, at start.
void noteFailedAllocations();

// What an exception that stopped a piece of work says to the user: memory
// that ran out as a sentence (outOfMemoryMessage, for the program), never
// an exception's bare name; a plug-in's error with its code; any other in
// its own words.
std::string exceptionMessage(const std::exception& error);

// Runs `body` at a boundary where the host calls the plug-in. Anything that
// escapes becomes a message handed to `report` (an alert in the viewer, a
// line on stderr headless); answers false in that case.
template <typename Body, typename Report>
bool guardBoundary(Body&& body, Report&& report) noexcept
{
    try {
        body();
        return true;
    } catch (const std::exception& error) {
        try { report(exceptionMessage(error)); } catch (...) {}
    } catch (...) {
        try { report("Unknown error"); } catch (...) {}
    }
    return false;
}

// Runs `release` where nothing may be thrown: in a destructor. What it
// throws (memory that ran out as it let go of something, a document gone
// from under it) is dropped; memory that ran out is counted all the same
// (memoryRunOuts), so that the run still says so.
template <typename Release>
void releaseInDestructor(Release&& release) noexcept
{
    try {
        release();
    } catch (...) {
    }
}

// ---- Allocator --------------------------------------------------------------

// The host's allocate/free pair. Blocks handed to a cabinet (put string,
// put binary) become the cabinet's and are freed with hostFree.
void* hostMalloc(size_t size);
void* hostCalloc(size_t count, size_t size);
void* hostRealloc(void* block, size_t size);
void hostFree(void* block);

} // namespace host
