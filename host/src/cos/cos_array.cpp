// Cos arrays: get, put (past the end pads with nulls), insert, remove.
#include "cos/cos_access.h"
#include "cos/doc_state.h"

namespace host {
namespace detail {

QPDFObjectHandle arrayOf(const CosObj& obj)
{
    QPDFObjectHandle handle = obj.handle();
    // An exception from qpdf while checking the type raises CosBadObject; an object that is not an
    // array raises CosTypeMismatch.
    if (!translateErrors(errors::CosBadObject, [&] { return handle.isArray(); }))
        raise(errors::CosTypeMismatch, "not an array");
    return handle;
}

} // namespace detail

namespace {

void checkIndex(int index)
{
    if (index < 0)
        raise(errors::CosRange, "negative array index");
}

// Appends nulls until the array has `length` items, and does nothing when it already has that
// many.
void padTo(QPDFObjectHandle& array, int length)
{
    while (array.getArrayNItems() < length)
        array.appendItem(QPDFObjectHandle::newNull());
}

} // namespace

int cosArrayLength(const CosObj& array)
{
    QPDFObjectHandle handle = detail::arrayOf(array);
    return handle.getArrayNItems();
}

CosObj cosArrayGet(const CosObj& array, int index)
{
    checkIndex(index);
    QPDFObjectHandle handle = detail::arrayOf(array);
    return detail::translateErrors(errors::CosBadObject, [&] {
        // An index past the end gives an empty CosObj rather than raising.
        return index < handle.getArrayNItems() ? CosObj(handle.getArrayItem(index)) : CosObj();
    });
}

void cosArrayPut(const CosObj& array, int index, const CosObj& value)
{
    checkIndex(index);
    QPDFObjectHandle handle = detail::arrayOf(array);
    detail::checkSameDocument(handle, value.handle());
    detail::translateErrors(errors::CosBadObject, [&] {
        // Putting at index 5 of a 3-item array pads to 6 items (nulls at 3, 4 and 5), then sets
        // item 5.
        padTo(handle, index + 1);
        handle.setArrayItem(index, value.handle());
    });
    detail::touchOwner(array.handle());
}

void cosArrayInsert(const CosObj& array, int index, const CosObj& value)
{
    checkIndex(index);
    QPDFObjectHandle handle = detail::arrayOf(array);
    detail::checkSameDocument(handle, value.handle());
    detail::translateErrors(errors::CosBadObject, [&] {
        // At or past the end, padding to `index` items and then appending places the value exactly
        // at `index`: index 5 of a 3-item array leaves nulls at 3 and 4.
        if (index >= handle.getArrayNItems()) {
            padTo(handle, index);
            handle.appendItem(value.handle());
        } else {
            handle.insertItem(index, value.handle());
        }
    });
    detail::touchOwner(array.handle());
}

void cosArrayRemove(const CosObj& array, int index)
{
    checkIndex(index);
    QPDFObjectHandle handle = detail::arrayOf(array);
    // Unlike put and insert, removal never pads: an index past the end raises CosRange.
    if (index >= handle.getArrayNItems())
        raise(errors::CosRange, "array index past the end");
    detail::translateErrors(errors::CosBadObject, [&] { handle.eraseItem(index); });
    detail::touchOwner(array.handle());
}

} // namespace host
