// A list of registered procedures that may change while it is being called:
// a procedure may unregister itself or others, or register new ones, from
// inside its call.
#pragma once

#include <memory>
#include <utility>
#include <vector>

namespace host {

template <typename Entry>
class CallbackList {
public:
    void add(Entry entry) { m_slots.push_back(std::make_shared<Slot>(Slot{std::move(entry), true})); }

    // Removes the first entry that matches; answers whether there was one.
    template <typename Matches>
    bool removeFirst(Matches&& matches)
    {
        for (auto it = m_slots.begin(); it != m_slots.end(); ++it)
            if (matches((*it)->entry)) {
                (*it)->alive = false;
                m_slots.erase(it);
                return true;
            }
        return false;
    }

    template <typename Matches>
    void removeAll(Matches&& matches)
    {
        while (removeFirst(matches)) {
        }
    }

    // Calls `visit` for every entry registered when the walk starts and not
    // removed before its turn. Entries added during the walk wait for the
    // next one.
    template <typename Visit>
    void forEach(Visit&& visit) const
    {
        const auto snapshot = m_slots;
        for (const auto& slot : snapshot)
            if (slot->alive)
                visit(slot->entry);
    }

    template <typename Matches>
    const Entry* find(Matches&& matches) const
    {
        for (const auto& slot : m_slots)
            if (matches(slot->entry))
                return &slot->entry;
        return nullptr;
    }

    size_t size() const { return m_slots.size(); }
    void clear()
    {
        for (auto& slot : m_slots)
            slot->alive = false;
        m_slots.clear();
    }

private:
    struct Slot {
        Entry entry;
        bool alive;
    };
    std::vector<std::shared_ptr<Slot>> m_slots;
};

} // namespace host
