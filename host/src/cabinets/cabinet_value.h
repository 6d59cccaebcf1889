// What a cabinet entry holds, shared by the container and its file format.
// The format code reads and stores values directly: it must neither turn
// atom texts into process atoms nor copy blocks it already owns.
#pragma once

#include <list>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>

#include "host/cabinet.h"

namespace host::cabinetValues {

struct HostFree {
    void operator()(void* block) const { hostFree(block); }
};
using HostBlock = std::unique_ptr<char, HostFree>;

// Raises errors::OutOfMemory when the host allocator fails.
HostBlock allocateBlock(size_t size);
HostBlock copyBlock(const void* bytes, size_t size, bool terminate);

struct StringValue {
    HostBlock block; // zero-terminated, no zero byte before the end
};

struct BinaryValue {
    HostBlock block;
    size_t size = 0;
};

// Atoms are kept as their text: an atom number means nothing outside this
// process, and reading a file must not fill the process's atom table.
struct AtomValue {
    bool isNullAtom = false;
    std::string text;
};

// Owns the pointer: the destroy procedure runs when the value dies, unless
// it was moved from.
class PointerValue {
public:
    PointerValue(void* pointer, std::string typeName, ASCabPointerDestroyProc destroy)
        : m_pointer(pointer), m_typeName(std::move(typeName)), m_destroy(destroy) {}
    PointerValue(PointerValue&& other) noexcept;
    // Swaps: the pointer held before moves into `other`, whose death
    // releases it, so a replaced pointer is destroyed once, and only when
    // the caller lets it go.
    PointerValue& operator=(PointerValue&& other) noexcept;
    ~PointerValue();
    void* pointer() const { return m_pointer; }
    const std::string& typeName() const { return m_typeName; }

private:
    void* m_pointer;
    std::string m_typeName;
    ASCabPointerDestroyProc m_destroy;
};

// The alternatives follow CabinetValueKind from Null on.
using Value = std::variant<std::monostate, int32_t, bool, double, AtomValue, StringValue, ASText, BinaryValue,
                           std::unique_ptr<ASCab>, PointerValue>;

static_assert(std::is_same_v<std::variant_alternative_t<size_t(CabinetValueKind::Integer) - 1, Value>, int32_t>);
static_assert(std::is_same_v<std::variant_alternative_t<size_t(CabinetValueKind::Pointer) - 1, Value>, PointerValue>);

inline CabinetValueKind kindOfValue(const Value& value) { return static_cast<CabinetValueKind>(value.index() + 1); }

struct Entry {
    std::string key;
    Value value;
};

// The format code's way into a cabinet.
class EntryAccess {
public:
    static const std::list<Entry>& entries(const ASCab& cabinet);
    // As a put: raises errors::BadParameter for a key a put refuses.
    static void store(ASCab& cabinet, std::string_view key, Value value);
};

} // namespace host::cabinetValues
