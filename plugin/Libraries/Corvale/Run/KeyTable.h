// A table of the keys a use case reads from a cabinet of settings: each
// key's name, the kind it is read as and its default, written once. The
// engine reads its values through the table (with the key's default), the
// dialog and the batch command hold given values against it, and a value of
// another kind, or a number outside its key's range, is refused with one
// message naming the key.
//
// A name ending in '#' stands for that text followed by any decimal number
// ("key#" for "key1", "key2" ...).
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "host/cabinet.h"
#include "host/command_keys.h"

namespace run {

enum class KeyKind { Integer, Boolean, Double, String };

struct Key {
    const char* name;
    KeyKind kind;
    // The default of a number or a boolean (0 or 1).
    double number = 0;
    // The default of a string.
    const char* text = "";
    // The numbers a given value may be, both ends included; a key without
    // a range takes any (a default may lie outside: it stands for "not
    // set").
    bool ranged = false;
    double low = 0;
    double high = 0;

    static constexpr Key Integer(const char* name, int32_t value = 0) { return {name, KeyKind::Integer, double(value)}; }
    static constexpr Key Boolean(const char* name, bool value = false) { return {name, KeyKind::Boolean, value ? 1.0 : 0.0}; }
    static constexpr Key Double(const char* name, double value = 0) { return {name, KeyKind::Double, value}; }
    static constexpr Key String(const char* name, const char* value = "") { return {name, KeyKind::String, 0, value}; }

    // This key with the range [from, to].
    constexpr Key Within(double from, double to) const
    {
        Key ranged_key = *this;
        ranged_key.ranged = true;
        ranged_key.low = from;
        ranged_key.high = to;
        return ranged_key;
    }
    // Whether `value` may be given for this key: a finite number in its
    // range, or any number for a key without one.
    bool Admits(double value) const;
    // Why `value` is refused: "The setting kHorCopies is -3; it must be
    // between 1 and 1000." (a real: "... a number between ..."), naming the
    // key as given (`given`: "key3" for "key#"), or the key's own name.
    std::string Refusal(double value, const std::string& given = {}) const;
};

class KeyTable {
public:
    KeyTable(std::initializer_list<Key> keys) : mKeys(keys) {}

    // This table with `more` keys after its own.
    KeyTable With(std::initializer_list<Key> more) const
    {
        KeyTable joined = *this;
        joined.mKeys.insert(joined.mKeys.end(), more.begin(), more.end());
        return joined;
    }

    const std::vector<Key>& Keys() const { return mKeys; }
    // The table's entry for `key`: itself, or the '#' entry it matches;
    // null when the table names no such key.
    const Key* Find(const std::string& key) const;

    // Puts every key with its default (the '#' entries under their '#'
    // names): a table of keys as host::CommandParamKeysProp describes.
    void Put(host::ASCab& keys) const;
    // Puts the keys with a plain name (no '#') with their defaults: the
    // settings of a new command.
    void PutDefaults(host::ASCab& settings) const;

    // Reads a value with the key's default for an absent value or one of
    // another kind.
    int32_t Integer(const host::ASCab& settings, const std::string& key) const;
    bool Boolean(const host::ASCab& settings, const std::string& key) const;
    double Double(const host::ASCab& settings, const std::string& key) const;
    std::string String(const host::ASCab& settings, const std::string& key) const;

    // The values of `given` the table names with a kind they do not fit (a
    // string and a text fit each other), in the order of `given`; keys the
    // table does not name are not judged.
    std::vector<host::KindMisfit> Misfits(const host::ASCab& given) const;
    // Why `given` is refused: "\"KEY\" is read as bool, not int" for each
    // misfit, joined by "; "; empty when every value fits.
    std::string WrongKinds(const host::ASCab& given) const;
    // The numbers of `given` outside their key's range, each refused as
    // Key::Refusal words it, joined by " " in the order of `given`; empty
    // when every number lies in its range. Values of another kind are left
    // to Misfits.
    std::string OutOfRange(const host::ASCab& given) const;

private:
    std::vector<Key> mKeys;
};

// Puts one key with its default.
void PutDefault(host::ASCab& cabinet, const Key& key);

// The refusal of those misfits, as WrongKinds words it.
std::string DescribeMisfits(const std::vector<host::KindMisfit>& misfits);

} // namespace run
