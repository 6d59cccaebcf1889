/*
 * Holds notification registrations, each a kind, procedure, owner and client data, in one static
 * callback list. addNotification appends an entry, and removeNotification drops the first entry
 * that matches all four fields. forEachNotification hands each entry of the given kind to a
 * visitor, and unregisterNotificationsOf drops every entry of one owner.
 */
#include "host/notifications.h"

#include "callback_list.h"
#include "registries.h"

namespace host {
namespace {

struct Registration {
    int kind;
    detail::AnyProc proc;
    ASAtom owner;
    void* clientData;
};

CallbackList<Registration>& registrations()
{
    static auto* list = new CallbackList<Registration>;
    return *list;
}

} // namespace

namespace detail {

void addNotification(int kind, AnyProc proc, ASAtom owner, void* clientData)
{
    registrations().add({kind, proc, owner, clientData});
}

void removeNotification(int kind, AnyProc proc, ASAtom owner, void* clientData)
{
    // Only the first exact match is removed, so a registration added twice needs two removals.
    registrations().removeFirst([&](const Registration& r) {
        return r.kind == kind && r.proc == proc && r.owner == owner && r.clientData == clientData;
    });
}

void forEachNotification(int kind, const std::function<void(AnyProc, void*)>& visit)
{
    registrations().forEach([&](const Registration& r) {
        if (r.kind == kind)
            visit(r.proc, r.clientData);
    });
}

} // namespace detail

void unregisterNotificationsOf(ASAtom owner)
{
    registrations().removeAll([&](const Registration& r) { return r.owner == owner; });
}

size_t notificationCount() { return registrations().size(); }

void forgetNotifications() { registrations().clear(); }

} // namespace host
