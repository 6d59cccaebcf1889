// Records registered under a type name, one per type: registering a type
// again replaces its record. A list keeps every record where it is while
// others register or unregister, so a record found stays valid until its
// own type goes.
#pragma once

#include <list>
#include <utility>

#include "host/core.h"

namespace host {

template <typename Record>
class TypedRegistry {
public:
    void put(ASAtom type, Record record)
    {
        for (auto& known : m_entries)
            if (known.type == type) {
                known.record = std::move(record);
                return;
            }
        m_entries.push_back({type, std::move(record)});
    }

    // The record of `type`; null for NullAtom or a type not registered.
    const Record* find(ASAtom type) const
    {
        if (type == NullAtom)
            return nullptr;
        for (const auto& known : m_entries)
            if (known.type == type)
                return &known.record;
        return nullptr;
    }

    // Removes every entry for which `matches(type, record)` holds.
    template <typename Matches>
    void removeIf(Matches&& matches)
    {
        m_entries.remove_if([&](const Entry& entry) { return matches(entry.type, entry.record); });
    }

    // Calls `visit(type, record)` in the order of registration.
    template <typename Visit>
    void forEach(Visit&& visit) const
    {
        for (const auto& entry : m_entries)
            visit(entry.type, entry.record);
    }

    bool empty() const { return m_entries.empty(); }
    void clear() { m_entries.clear(); }

private:
    struct Entry {
        ASAtom type;
        Record record;
    };
    std::list<Entry> m_entries;
};

} // namespace host
