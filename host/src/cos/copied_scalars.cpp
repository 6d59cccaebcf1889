/*
 * Hands out one shared qpdf object per integer, real, name or boolean value, kept in one table per
 * kind. copyOf picks the table by the source's type. real and fixedReal both use the table of
 * reals. fixedReal also remembers each object by its fixed value, so a repeated value is found
 * without its text being made again.
 */
#include "cos/copied_scalars.h"

#include "cos/cos_helpers.h"

namespace host::detail {
namespace {

// Values beyond this many of one kind are copied one object each: a
// document of distinct numbers gains nothing from a table of them.
constexpr size_t MaxValuesOfAKind = size_t(1) << 16;

template <typename Key, typename Make>
QPDFObjectHandle shared(std::unordered_map<Key, QPDFObjectHandle>& values, const Key& key, Make&& make)
{
    if (auto hit = values.find(key); hit != values.end())
        return hit->second;
    // The limit is checked before inserting, so a table holds at most 65,536 values; values
    // already kept are still found once it is full, but a new one gets an uninitialized handle.
    if (values.size() >= MaxValuesOfAKind)
        return {};
    return values.emplace(key, make()).first->second;
}

} // namespace

QPDFObjectHandle CopiedScalars::copyOf(QPDFObjectHandle source)
{
    switch (source.getTypeCode()) {
    case ::ot_integer: {
        const long long value = source.getIntValue();
        return shared(m_integers, value, [&] { return QPDFObjectHandle::newInteger(value); });
    }
    case ::ot_real: {
        const std::string text = source.getRealValue();
        return shared(m_reals, text, [&] { return QPDFObjectHandle::newReal(text); });
    }
    case ::ot_name: {
        const std::string name = source.getName();
        return shared(m_names, name, [&] { return QPDFObjectHandle::newName(name); });
    }
    case ::ot_boolean: {
        // Booleans need no table: each of the two slots is filled on first use and then reused.
        QPDFObjectHandle& slot = source.getBoolValue() ? m_true : m_false;
        if (!slot.isInitialized())
            slot = QPDFObjectHandle::newBool(source.getBoolValue());
        return slot;
    }
    default:
        return {};
    }
}

QPDFObjectHandle CopiedScalars::real(const std::string& text)
{
    QPDFObjectHandle value = shared(m_reals, text, [&] { return QPDFObjectHandle::newReal(text); });
    // Unlike copyOf, a full table of reals still gives the caller a real, a new one that is not
    // kept.
    return value.isInitialized() ? value : QPDFObjectHandle::newReal(text);
}

QPDFObjectHandle CopiedScalars::fixedReal(ASFixed value)
{
    if (auto hit = m_fixedReals.find(value); hit != m_fixedReals.end())
        return hit->second;
    if (m_fixedReals.size() >= MaxValuesOfAKind)
        return {};
    const std::string text = fixedText(value);
    // A fixed value whose text is already in m_reals shares that object; the object is remembered
    // by its fixed value only when it was kept, so a full m_reals leaves m_fixedReals unchanged
    // and the call returns an uninitialized handle.
    QPDFObjectHandle kept = shared(m_reals, text, [&] { return QPDFObjectHandle::newReal(text); });
    if (kept.isInitialized())
        m_fixedReals.emplace(value, kept);
    return kept;
}

} // namespace host::detail
