/*
 * Implements a cabinet: a store of keyed values kept in insertion order. Values include null,
 * 32-bit integers, booleans, doubles, atoms kept by their text, terminated strings and binary
 * blocks in host-allocated memory, text, nested cabinets, and typed pointers with an optional
 * destroy procedure. The cabinet holds an Entries object, a list in insertion order plus a hash
 * index of views into the list's keys. Every put goes through Entries::store, which checks the key
 * and then replaces in place or appends. Copies clone every kind but pointers, which are skipped,
 * and equality compares entry by entry without regard to order.
 */
#include "host/cabinet.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <list>
#include <unordered_map>
#include <utility>
#include <variant>

#include "cabinets/cabinet_value.h"

namespace host {
namespace cabinetValues {

HostBlock allocateBlock(size_t size)
{
    // Memory comes from hostMalloc, and a null answer is raised as OutOfMemory, so callers are
    // never handed a null block.
    HostBlock block(static_cast<char*>(hostMalloc(size)));
    if (!block)
        raise(errors::OutOfMemory);
    return block;
}

HostBlock copyBlock(const void* bytes, size_t size, bool terminate)
{
    // One extra byte holds the terminator when asked, e.g. copying a 5-byte string allocates 6
    // bytes and writes '\0' at index 5.
    HostBlock block = allocateBlock(size + (terminate ? 1 : 0));
    // memcpy is skipped for zero bytes, so a null source with size 0 is never passed to it.
    if (size)
        std::memcpy(block.get(), bytes, size);
    if (terminate)
        block.get()[size] = '\0';
    return block;
}

// The moved-from value keeps its pointer but loses its destroy procedure, so only the new owner
// runs it.
PointerValue::PointerValue(PointerValue&& other) noexcept
    : m_pointer(other.m_pointer), m_typeName(std::move(other.m_typeName)), m_destroy(std::exchange(other.m_destroy, nullptr))
{
}

PointerValue& PointerValue::operator=(PointerValue&& other) noexcept
{
    // Move assignment swaps, so this value's old contents end up in other and are destroyed when
    // other dies.
    std::swap(m_pointer, other.m_pointer);
    std::swap(m_typeName, other.m_typeName);
    std::swap(m_destroy, other.m_destroy);
    return *this;
}

PointerValue::~PointerValue()
{
    // Without a destroy procedure the pointer is left as it is.
    if (!m_destroy)
        return;
    // The procedure is the plug-in's: nothing it throws may escape a
    // destructor.
    guardBoundary([&] { m_destroy(m_pointer); },
                  [](const std::string& message) { std::fprintf(stderr, "cabinet pointer destroy procedure: %s\n", message.c_str()); });
}

} // namespace cabinetValues

using namespace cabinetValues;

namespace {

void checkKey(std::string_view key)
{
    // Every store checks its key: it must be non-empty and no longer than
    // cabinetLimits::maxKeyBytes.
    if (key.empty())
        raise(errors::BadParameter, "a cabinet key is empty");
    if (key.size() > cabinetLimits::maxKeyBytes)
        raise(errors::BadParameter, "a cabinet key is longer than " + std::to_string(cabinetLimits::maxKeyBytes) + " bytes");
}

// A copy of every kind but pointers, which have one owner.
Value cloneValue(const Value& value)
{
    return std::visit(
        [](const auto& held) -> Value {
            using Held = std::decay_t<decltype(held)>;
            if constexpr (std::is_same_v<Held, StringValue>) {
                // A string's length is taken from its terminator, and the copy is terminated
                // again.
                const size_t size = std::strlen(held.block.get());
                return StringValue{copyBlock(held.block.get(), size, true)};
            } else if constexpr (std::is_same_v<Held, BinaryValue>) {
                return BinaryValue{copyBlock(held.block.get(), held.size, false), held.size};
            } else if constexpr (std::is_same_v<Held, std::unique_ptr<ASCab>>) {
                // A nested cabinet is copied deeply through duplicate.
                return held->duplicate();
            } else if constexpr (std::is_same_v<Held, PointerValue>) {
                // copyFrom and copyEntry both skip pointer entries before cloning, so neither
                // reaches this raise.
                raise(errors::General, "pointer entries are not copied");
            } else {
                return held;
            }
        },
        value);
}

bool sameValue(const Value& left, const Value& right)
{
    // Different kinds never match, and this index check lets the visitor fetch the other side with
    // std::get without it throwing.
    if (left.index() != right.index())
        return false;
    return std::visit(
        [&right](const auto& held) -> bool {
            using Held = std::decay_t<decltype(held)>;
            const Held& other = std::get<Held>(right);
            if constexpr (std::is_same_v<Held, std::monostate>) {
                return true;
            } else if constexpr (std::is_same_v<Held, double>) {
                // NaN counts as equal to NaN, so a cabinet holding NaN compares equal to its own
                // copy.
                return held == other || (std::isnan(held) && std::isnan(other));
            } else if constexpr (std::is_same_v<Held, AtomValue>) {
                return held.isNullAtom == other.isNullAtom && held.text == other.text;
            } else if constexpr (std::is_same_v<Held, StringValue>) {
                // Strings compare by content up to the terminator, not by block address.
                return std::strcmp(held.block.get(), other.block.get()) == 0;
            } else if constexpr (std::is_same_v<Held, BinaryValue>) {
                // Empty binaries match without memcmp, so their blocks are never read.
                return held.size == other.size && (held.size == 0 || std::memcmp(held.block.get(), other.block.get(), held.size) == 0);
            } else if constexpr (std::is_same_v<Held, std::unique_ptr<ASCab>>) {
                return *held == *other;
            } else if constexpr (std::is_same_v<Held, PointerValue>) {
                // Pointers match only when both the address and the type name agree.
                return held.pointer() == other.pointer() && held.typeName() == other.typeName();
            } else {
                return held == other;
            }
        },
        left);
}

} // namespace

// Entries in insertion order, found by key. List nodes never move, so the
// index may point at them and view their keys.
struct ASCab::Entries {
    std::list<Entry> list;
    // The index keys are views of the list entries' own key strings, so an index entry must not
    // outlive its list node.
    std::unordered_map<std::string_view, std::list<Entry>::iterator> index;

    const Value* find(std::string_view key) const
    {
        auto found = index.find(key);
        return found == index.end() ? nullptr : &found->second->value;
    }

    // Any value replaced or removed dies only after the entries are
    // consistent again, so a destroy procedure may use the cabinet.
    void store(std::string_view key, Value value)
    {
        checkKey(key);
        if (auto found = index.find(key); found != index.end()) {
            // Replacing swaps in place, so the entry keeps its place in insertion order.
            found->second->value.swap(value); // the old value dies on return
            return;
        }
        list.push_back(Entry{std::string(key), std::move(value)});
        // If the index insert throws, the new node is popped so list and index stay in step.
        try {
            index.emplace(list.back().key, std::prev(list.end()));
        } catch (...) {
            list.pop_back();
            throw;
        }
    }

    void remove(std::string_view key)
    {
        auto found = index.find(key);
        if (found == index.end())
            return;
        // The node is spliced into a local list, so its value dies when remove returns, after the
        // index no longer names it.
        std::list<Entry> removed;
        removed.splice(removed.end(), list, found->second);
        index.erase(found);
    }

    void clear()
    {
        // The whole list is swapped out, so values die on return while list and index are both
        // already empty.
        std::list<Entry> removed;
        removed.swap(list);
        index.clear();
    }
};

const std::list<Entry>& EntryAccess::entries(const ASCab& cabinet) { return cabinet.m_entries->list; }
void EntryAccess::store(ASCab& cabinet, std::string_view key, Value value) { cabinet.m_entries->store(key, std::move(value)); }

ASCab::ASCab() : m_entries(std::make_unique<Entries>()) {}
// Clearing first means the values die while this cabinet's Entries still exists, empty and
// consistent.
ASCab::~ASCab() { m_entries->clear(); }

void ASCab::putNull(std::string_view key) { m_entries->store(key, std::monostate{}); }
void ASCab::putInteger(std::string_view key, int32_t value) { m_entries->store(key, Value(std::in_place_type<int32_t>, value)); }
void ASCab::putBoolean(std::string_view key, bool value) { m_entries->store(key, Value(std::in_place_type<bool>, value)); }
void ASCab::putDouble(std::string_view key, double value) { m_entries->store(key, Value(std::in_place_type<double>, value)); }

void ASCab::putAtom(std::string_view key, ASAtom value)
{
    // NullAtom is kept as a flag rather than as text.
    if (value == NullAtom) {
        m_entries->store(key, AtomValue{true, {}});
        return;
    }
    std::string text = atomToString(value);
    // Atoms are kept by text; checking that the text leads back to the same atom refuses a value
    // that names no atom.
    if (atomExists(text) != value)
        raise(errors::BadParameter, "no such atom: " + std::to_string(value));
    m_entries->store(key, AtomValue{false, std::move(text)});
}

void ASCab::putString(std::string_view key, std::string_view value)
{
    // The string is cut at its first zero byte, e.g. "ab\0cd" stores "ab".
    value = value.substr(0, value.find('\0'));
    checkKey(key);
    m_entries->store(key, StringValue{copyBlock(value.data(), value.size(), true)});
}

void ASCab::putStringBlock(std::string_view key, char* block)
{
    // The cabinet takes the block over; a null block becomes an empty terminated string.
    HostBlock owned(block);
    if (!owned)
        owned = copyBlock("", 0, true);
    m_entries->store(key, StringValue{std::move(owned)});
}

void ASCab::putText(std::string_view key, const ASText& value) { m_entries->store(key, value); }

void ASCab::putBinary(std::string_view key, const void* bytes, size_t size)
{
    checkKey(key);
    m_entries->store(key, BinaryValue{copyBlock(bytes, size, false), size});
}

void ASCab::putBinaryBlock(std::string_view key, void* block, size_t size)
{
    HostBlock owned(static_cast<char*>(block));
    // A null block becomes a zero-size allocation and the given size is dropped, e.g. null with
    // size 10 stores size 0.
    if (!owned) {
        owned = allocateBlock(0);
        size = 0;
    }
    m_entries->store(key, BinaryValue{std::move(owned), size});
}

void ASCab::putCabinet(std::string_view key, std::unique_ptr<ASCab> value)
{
    // A null cabinet is stored as an empty one, so getCabinet still finds a cabinet under the key.
    if (!value)
        value = std::make_unique<ASCab>();
    m_entries->store(key, std::move(value));
}

void ASCab::putPointer(std::string_view key, std::string_view typeName, void* pointer, ASCabPointerDestroyProc destroy)
{
    m_entries->store(key, Value(std::in_place_type<PointerValue>, pointer, std::string(typeName), destroy));
}

std::string ASCab::nextNumberKey() const
{
    // Counts up from the number of entries to the first unused key, e.g. with keys "0" and "2" the
    // count is 2, "2" is taken, so "3" is returned.
    for (size_t number = count();; ++number) {
        std::string key = std::to_string(number);
        if (!isKnown(key))
            return key;
    }
}

namespace {

template <typename Held>
const Held* held(const Value* value)
{
    // A missing key and a value of another kind both give nullptr, so the getters fall back to
    // their defaults.
    return value ? std::get_if<Held>(value) : nullptr;
}

} // namespace

int32_t ASCab::getInteger(std::string_view key, int32_t defaultValue) const
{
    const auto* value = held<int32_t>(m_entries->find(key));
    return value ? *value : defaultValue;
}

bool ASCab::getBoolean(std::string_view key, bool defaultValue) const
{
    const auto* value = held<bool>(m_entries->find(key));
    return value ? *value : defaultValue;
}

double ASCab::getDouble(std::string_view key, double defaultValue) const
{
    const auto* value = held<double>(m_entries->find(key));
    return value ? *value : defaultValue;
}

ASAtom ASCab::getAtom(std::string_view key, ASAtom defaultValue) const
{
    const auto* value = held<AtomValue>(m_entries->find(key));
    if (!value)
        return defaultValue;
    return value->isNullAtom ? NullAtom : atomFromString(value->text);
}

const char* ASCab::getString(std::string_view key, const char* defaultValue) const
{
    const auto* value = held<StringValue>(m_entries->find(key));
    // The pointer is into the cabinet's own block and lasts only until the entry is replaced or
    // removed.
    return value ? value->block.get() : defaultValue;
}

const ASText* ASCab::getText(std::string_view key) const { return held<ASText>(m_entries->find(key)); }

const void* ASCab::getBinary(std::string_view key, size_t* size) const
{
    const auto* value = held<BinaryValue>(m_entries->find(key));
    // size becomes 0 when the key is missing or holds another kind.
    if (size)
        *size = value ? value->size : 0;
    return value ? value->block.get() : nullptr;
}

ASCab* ASCab::getCabinet(std::string_view key)
{
    const auto* value = held<std::unique_ptr<ASCab>>(m_entries->find(key));
    return value ? value->get() : nullptr;
}

// The const overload reuses the non-const one, which only reads.
const ASCab* ASCab::getCabinet(std::string_view key) const { return const_cast<ASCab*>(this)->getCabinet(key); }

void* ASCab::getPointer(std::string_view key, std::string_view typeName) const
{
    const auto* value = held<PointerValue>(m_entries->find(key));
    // A pointer stored under another type name reads as null, as if missing.
    return value && value->typeName() == typeName ? value->pointer() : nullptr;
}

bool ASCab::isKnown(std::string_view key) const { return m_entries->find(key) != nullptr; }
void ASCab::remove(std::string_view key) { m_entries->remove(key); }

CabinetValueKind ASCab::kindOf(std::string_view key) const
{
    const Value* value = m_entries->find(key);
    return value ? kindOfValue(*value) : CabinetValueKind::Missing;
}

size_t ASCab::count() const { return m_entries->list.size(); }

std::vector<std::string> ASCab::keys() const
{
    std::vector<std::string> result;
    result.reserve(m_entries->list.size());
    for (const Entry& entry : m_entries->list)
        result.push_back(entry.key);
    return result;
}

void ASCab::makeEmpty() { m_entries->clear(); }

void ASCab::copyFrom(const ASCab& source)
{
    if (&source == this)
        return;
    // Every copy is made before the first store, so running out of memory
    // leaves this cabinet as it was.
    std::vector<Entry> copies;
    for (const Entry& entry : source.m_entries->list)
        if (!std::holds_alternative<PointerValue>(entry.value))
            copies.push_back(Entry{entry.key, cloneValue(entry.value)});
    // Keys this cabinet already has keep their place; new keys are appended in the source's order.
    for (Entry& copy : copies)
        m_entries->store(copy.key, std::move(copy.value));
}

std::unique_ptr<ASCab> ASCab::duplicate() const
{
    auto copy = std::make_unique<ASCab>();
    copy->copyFrom(*this);
    return copy;
}

bool ASCab::sameEntry(const ASCab& other, std::string_view key) const
{
    const Value* mine = m_entries->find(key);
    const Value* theirs = other.m_entries->find(key);
    if (!mine || !theirs)
        return !mine && !theirs;
    return sameValue(*mine, *theirs);
}

void ASCab::copyEntry(const ASCab& source, std::string_view key)
{
    const Value* value = source.m_entries->find(key);
    if (!value) {
        // A key missing from the source is removed here too, so the entry ends up matching the
        // source.
        remove(key);
        return;
    }
    // Copying from itself, or from a pointer entry, leaves this cabinet's entry as it was.
    if (&source == this || std::holds_alternative<PointerValue>(*value))
        return;
    m_entries->store(key, cloneValue(*value));
}

bool ASCab::operator==(const ASCab& other) const
{
    // With equal counts and unique keys, finding each of this cabinet's keys in the other with an
    // equal value proves both hold the same entries; order is ignored.
    if (count() != other.count())
        return false;
    for (const Entry& entry : m_entries->list) {
        const Value* otherValue = other.m_entries->find(entry.key);
        if (!otherValue || !sameValue(entry.value, *otherValue))
            return false;
    }
    return true;
}

} // namespace host
