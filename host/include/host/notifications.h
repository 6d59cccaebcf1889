// Notifications: procedures registered for an event, each with its owner
// (the registering extension) and client data, called after the event has
// happened, in the order registered. A procedure may unregister itself or
// others while it runs; one registered during a delivery waits for the
// next event. Anything a procedure throws becomes an error alert.
//
// Each kind of notification is a type naming the procedure's signature:
//     registerNotification<notify::AVDocDidOpen>(proc, owner, clientData);
#pragma once

#include <cstdint>
#include <functional>

#include "host/core.h"
#include "host/view_alerts.h"
#include "host/view_types.h"

namespace host {

class CosObj;
class PDDoc;
class PDPage;

namespace notify {

struct AVDocDidOpen {
    static constexpr int id = 1;
    using Proc = void (*)(AVDoc* doc, ErrorCode error, void* clientData);
};
struct AVDocWillClose {
    static constexpr int id = 2;
    using Proc = void (*)(AVDoc* doc, void* clientData);
};
struct AVDocDidClose {
    static constexpr int id = 3;
    using Proc = void (*)(AVDoc* doc, void* clientData);
};
struct AVDocDidActivate {
    static constexpr int id = 4;
    using Proc = void (*)(AVDoc* doc, void* clientData);
};
struct AVDocDidDeactivate {
    static constexpr int id = 5;
    using Proc = void (*)(AVDoc* doc, void* clientData);
};
// The front document changed; the new one may be null.
struct AVAppFrontDocDidChange {
    static constexpr int id = 6;
    using Proc = void (*)(AVDoc* doc, void* clientData);
};
// Bits of `how`.
constexpr int16_t PageViewScrolled = 0x1;
constexpr int16_t PageViewPageChanged = 0x2;
constexpr int16_t PageViewZoomChanged = 0x4;
struct AVPageViewDidChange {
    static constexpr int id = 7;
    using Proc = void (*)(AVPageView* view, int16_t how, void* clientData);
};

// A document with a viewer window was saved as a file.
struct PDDocDidSave {
    static constexpr int id = 8;
    using Proc = void (*)(PDDoc doc, ErrorCode error, void* clientData);
};
// The content of a page of a document with a viewer window changed.
struct PDPageContentsDidChange {
    static constexpr int id = 9;
    using Proc = void (*)(PDPage page, void* clientData);
};
// An annotation (its dictionary) changed: `key` names the entry changed,
// NullAtom when it is not one entry.
struct PDAnnotDidChange {
    static constexpr int id = 10;
    using Proc = void (*)(CosObj annot, ASAtom key, ErrorCode error, void* clientData);
};
// The outline of a document with a viewer window changed: an item was
// added, removed, moved, opened or closed, or its title, colour, style or
// action changed. Sent once per change; a pane reads the outline again
// when the change is over.
struct PDDocOutlineDidChange {
    static constexpr int id = 11;
    using Proc = void (*)(PDDoc doc, void* clientData);
};
// Pages of a document with a viewer window were added, removed or moved
// (inserted pages may bring bookmarks along).
struct PDDocPagesDidChange {
    static constexpr int id = 12;
    using Proc = void (*)(PDDoc doc, void* clientData);
};

} // namespace notify

namespace detail {
using AnyProc = void (*)();
void addNotification(int kind, AnyProc proc, ASAtom owner, void* clientData);
void removeNotification(int kind, AnyProc proc, ASAtom owner, void* clientData);
void forEachNotification(int kind, const std::function<void(AnyProc, void*)>& visit);
} // namespace detail

template <typename Kind>
void registerNotification(typename Kind::Proc proc, ASAtom owner, void* clientData)
{
    if (proc)
        detail::addNotification(Kind::id, reinterpret_cast<detail::AnyProc>(proc), owner, clientData);
}

// Removes the registration with the same procedure, owner and client data.
template <typename Kind>
void unregisterNotification(typename Kind::Proc proc, ASAtom owner, void* clientData)
{
    detail::removeNotification(Kind::id, reinterpret_cast<detail::AnyProc>(proc), owner, clientData);
}

// Removes every registration an owner made (its plug-in is going away).
void unregisterNotificationsOf(ASAtom owner);
size_t notificationCount();

template <typename Kind, typename... Args>
void sendNotification(Args... args)
{
    detail::forEachNotification(Kind::id, [&](detail::AnyProc proc, void* clientData) {
        auto typed = reinterpret_cast<typename Kind::Proc>(proc);
        callPlugin([&] { typed(args..., clientData); });
    });
}

} // namespace host
