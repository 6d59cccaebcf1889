// Cabinets: typed key/value containers, and the cabinet file format.
//
// A cabinet holds entries under byte-string keys (UTF-8 by convention).
// Each entry has one kind: integer (32-bit), boolean, double, atom, 8-bit
// string, host text, binary block, nested cabinet, typed pointer, or null.
//
// - A put replaces any entry under its key, whatever its kind; a replaced
//   entry keeps its place in the order of keys.
// - Keys enumerate in insertion order.
// - A get of a missing key, or of a key holding another kind, answers the
//   caller's default (null for the lookups that answer the cabinet's own
//   data).
// - Strings, binary blocks and nested cabinets answered by a get are the
//   cabinet's own: valid until the entry is replaced or removed.
// - A put takes over what it is handed (host blocks, nested cabinets,
//   pointers) even when it raises; a refused pointer is destroyed at once.
// - A typed pointer carries a type name and a destroy procedure; the
//   procedure runs exactly once, when the entry is replaced or removed or
//   the cabinet is destroyed. Pointers are neither copied nor written to
//   files: they belong to this process and to one owner.
//
// The file format is documented in docs/cabinet-format.md.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "host/core.h"
#include "host/text.h"

namespace host {

class ASPathName;
class ASStream;
namespace cabinetValues { class EntryAccess; }

enum class CabinetValueKind {
    Missing, // no entry under the key
    Null,
    Integer,
    Boolean,
    Double,
    Atom,
    String,
    Text,
    Binary,
    Cabinet,
    Pointer,
};

// Called with the stored pointer when a pointer entry goes away.
using ASCabPointerDestroyProc = void (*)(void* pointer);

// Bounds on what a cabinet file may hold. A put refuses a longer key; the
// writer refuses a cabinet beyond the other bounds, so that every file it
// writes can be read back.
namespace cabinetLimits {
constexpr size_t maxKeyBytes = 4096;
constexpr int maxNestingDepth = 64;            // nested cabinets below the top one
constexpr size_t maxEntries = 100000;          // all entries of a file, nested ones included
constexpr uint64_t maxFileBytes = 1ull << 30;  // a whole file
} // namespace cabinetLimits

class ASCab {
public:
    ASCab();
    ~ASCab();
    ASCab(const ASCab&) = delete;
    ASCab& operator=(const ASCab&) = delete;

    // ---- Puts (each replaces any entry under the key) --------------------
    // An empty key or one longer than cabinetLimits::maxKeyBytes raises
    // errors::BadParameter and leaves the cabinet unchanged.
    void putNull(std::string_view key);
    void putInteger(std::string_view key, int32_t value);
    void putBoolean(std::string_view key, bool value);
    void putDouble(std::string_view key, double value);
    // The atom's text is what the entry keeps (and what a file holds);
    // NullAtom is kept as the null atom.
    void putAtom(std::string_view key, ASAtom value);
    // An 8-bit string is a C string: the value ends at its first zero byte.
    void putString(std::string_view key, std::string_view value);
    // Takes over a zero-terminated block from hostMalloc.
    void putStringBlock(std::string_view key, char* block);
    void putText(std::string_view key, const ASText& value);
    void putBinary(std::string_view key, const void* bytes, size_t size);
    // Takes over `size` bytes from hostMalloc.
    void putBinaryBlock(std::string_view key, void* block, size_t size);
    // The cabinet takes over `value` (a null one stores an empty cabinet).
    void putCabinet(std::string_view key, std::unique_ptr<ASCab> value);
    // `destroy` may be null (nothing to release).
    void putPointer(std::string_view key, std::string_view typeName, void* pointer, ASCabPointerDestroyProc destroy);

    // The key a put "without a key" files under: the smallest decimal number
    // not below the count of entries that is not yet a key ("0", "1", ... for
    // a cabinet filled that way).
    std::string nextNumberKey() const;

    // ---- Gets --------------------------------------------------------------
    int32_t getInteger(std::string_view key, int32_t defaultValue = 0) const;
    bool getBoolean(std::string_view key, bool defaultValue = false) const;
    double getDouble(std::string_view key, double defaultValue = 0.0) const;
    ASAtom getAtom(std::string_view key, ASAtom defaultValue = NullAtom) const;
    // The cabinet's own zero-terminated text.
    const char* getString(std::string_view key, const char* defaultValue = nullptr) const;
    const ASText* getText(std::string_view key) const;
    // The cabinet's own bytes; `size` (when given) receives their count, 0
    // when there is no binary entry.
    const void* getBinary(std::string_view key, size_t* size = nullptr) const;
    ASCab* getCabinet(std::string_view key);
    const ASCab* getCabinet(std::string_view key) const;
    // Null unless the entry is a pointer stored with this type name.
    void* getPointer(std::string_view key, std::string_view typeName) const;

    // ---- The whole cabinet -------------------------------------------------
    bool isKnown(std::string_view key) const;
    // Removing a missing key does nothing.
    void remove(std::string_view key);
    CabinetValueKind kindOf(std::string_view key) const;
    size_t count() const;
    // Every key, in insertion order.
    std::vector<std::string> keys() const;
    // Removes every entry.
    void makeEmpty();

    // Merges `source` in: entries of this cabinet that `source` lacks stay,
    // same-named ones are replaced, nested cabinets are copied deeply.
    // Pointer entries of `source` are skipped (a same-named entry here
    // stays), so that no destroy procedure can run twice.
    void copyFrom(const ASCab& source);
    // A new cabinet equal to this one, without its pointer entries.
    std::unique_ptr<ASCab> duplicate() const;

    // Whether `other` holds the same kind and value under `key` as this
    // cabinet (both without it counts as the same), as operator== compares
    // them.
    bool sameEntry(const ASCab& other, std::string_view key) const;
    // Puts a copy of `source`'s entry `key` here, or removes `key` when
    // `source` has no such entry; a pointer entry is not copied (see
    // copyFrom).
    void copyEntry(const ASCab& source, std::string_view key);

    // Same keys with same kinds and values, in any order. Doubles are equal
    // when their values are (NaN equals NaN); pointers when both the
    // pointer and its type name are.
    bool operator==(const ASCab& other) const;

private:
    friend class cabinetValues::EntryAccess;
    struct Entries;
    std::unique_ptr<Entries> m_entries;
};

// The handle the plug-in passes around; may be null.
using ASCabinet = ASCab*;

// ---- Cabinet files -----------------------------------------------------------

// Writes the cabinet in the cabinet file format. Raises errors::CabinetTooLarge
// when it lies beyond cabinetLimits (nothing usable is written then).
void cabinetWriteStream(const ASCab& cabinet, ASStream& stream);
// Reads one cabinet, consuming exactly its bytes. Malformed, truncated or
// oversized input raises errors::CabinetFormat or errors::CabinetTooLarge.
std::unique_ptr<ASCab> cabinetReadStream(ASStream& stream);
// Reads a cabinet and merges it into `target` (see ASCab::copyFrom); on any
// error `target` is unchanged.
void cabinetReadStreamInto(ASCab& target, ASStream& stream);

// Writes through a temporary file renamed into place: a failed write leaves
// the old file intact.
void cabinetWriteFile(const ASCab& cabinet, const ASPathName& path);
// As the stream readers; bytes after the cabinet are an error too.
std::unique_ptr<ASCab> cabinetReadFile(const ASPathName& path);
void cabinetReadFileInto(ASCab& target, const ASPathName& path);

} // namespace host
