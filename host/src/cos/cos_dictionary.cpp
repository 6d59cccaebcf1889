// Cos dictionaries: get, put (null removes), remove, known.
#include "cos/cos_access.h"
#include "cos/doc_state.h"

namespace host {
namespace detail {

// Returns the dictionary behind `obj`: a dictionary as it is, or a stream's attribute dictionary.
// Anything else raises CosTypeMismatch. Failures from qpdf inside the lambda pass through
// translateErrors under CosBadObject.
QPDFObjectHandle dictionaryOf(const CosObj& obj)
{
    QPDFObjectHandle handle = obj.handle();
    return translateErrors(errors::CosBadObject, [&] {
        if (handle.isDictionary())
            return handle;
        if (handle.isStream())
            return handle.getDict();
        raise(errors::CosTypeMismatch, "not a dictionary");
    });
}

} // namespace detail

namespace {

// Marks the owner changed; an entry outline walks follow has the outline
// checked again.
void touchForEntry(const CosObj& dict, const std::string& key)
{
    // stateOf gives nothing for an object that no registered document owns, so writes to such
    // objects mark nothing. Otherwise the document is marked changed, then the outline bookkeeping
    // is told which key was written.
    if (auto state = detail::stateOf(dict.handle())) {
        state->touch();
        state->entryWritten(dict.handle(), key);
    }
}

CosObj get(const CosObj& dict, const std::string& key)
{
    QPDFObjectHandle handle = detail::dictionaryOf(dict);
    // For a missing key, qpdf's getKey returns a null object, so the caller gets a null CosObj
    // rather than an error.
    return detail::translateErrors(errors::CosBadObject, [&] { return CosObj(handle.getKey(key)); });
}

void put(const CosObj& dict, const std::string& key, const CosObj& value)
{
    QPDFObjectHandle handle = detail::dictionaryOf(dict);
    // The value is checked against the dictionary's document before anything is written.
    detail::checkSameDocument(handle, value.handle());
    detail::translateErrors(errors::CosBadObject, [&] {
        // Storing null removes the key, so cosDictPut with a null value does the same as
        // cosDictRemove. qpdf treats null values as absent anyway.
        if (value.isNull())
            handle.removeKey(key);
        else
            handle.replaceKey(key, value.handle());
    });
    // The owner is marked changed even when the key was absent or the value was already there.
    touchForEntry(dict, key);
}

void remove(const CosObj& dict, const std::string& key)
{
    QPDFObjectHandle handle = detail::dictionaryOf(dict);
    detail::translateErrors(errors::CosBadObject, [&] { handle.removeKey(key); });
    // Marks the document changed even when the key was not present.
    touchForEntry(dict, key);
}

bool known(const CosObj& dict, const std::string& key)
{
    QPDFObjectHandle handle = detail::dictionaryOf(dict);
    return detail::translateErrors(errors::CosBadObject, [&] { return handle.hasKey(key); });
}

} // namespace

// Every public overload turns its key, atom or text, into the key form through nameKey, then calls
// one of the helpers above.
CosObj cosDictGet(const CosObj& dict, ASAtom key) { return get(dict, detail::nameKey(key)); }
CosObj cosDictGet(const CosObj& dict, std::string_view key) { return get(dict, detail::nameKey(key)); }
void cosDictPut(const CosObj& dict, ASAtom key, const CosObj& value) { put(dict, detail::nameKey(key), value); }
void cosDictPut(const CosObj& dict, std::string_view key, const CosObj& value) { put(dict, detail::nameKey(key), value); }
void cosDictRemove(const CosObj& dict, ASAtom key) { remove(dict, detail::nameKey(key)); }
void cosDictRemove(const CosObj& dict, std::string_view key) { remove(dict, detail::nameKey(key)); }
bool cosDictKnown(const CosObj& dict, ASAtom key) { return known(dict, detail::nameKey(key)); }
bool cosDictKnown(const CosObj& dict, std::string_view key) { return known(dict, detail::nameKey(key)); }

} // namespace host
