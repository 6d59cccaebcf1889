/*
 * Finds the host's action handler for a kind by its atom. HostCanEdit asks that handler whether it
 * can edit in a document. EditWithHostHandler drives the handler's fill and edit procedures in a
 * fixed order.
 */
#include "Libraries/Corvale/Acrobat/HostActionEditing.h"

#include "host/action_handlers.h"

namespace hostaction {

bool HostCanEdit(std::string_view type, const host::PDDoc& doc)
{
    return host::actionHandlerCanEdit(host::actionHandlerByType(host::atomFromString(type)), doc);
}

bool EditWithHostHandler(host::ASAtom type, host::PDAction& action, host::AVDoc* view)
{
    const host::AVActionHandlerProcs procs = host::actionHandlerProcs(host::actionHandlerByType(type));
    if (!procs)
        return false;
    // Launch actions skip the handler's defaults and are edited as they stand; every other kind is
    // filled first.
    if (procs->fillActionDict && std::string_view(host::atomToString(type)) != "Launch")
        procs->fillActionDict(nullptr, action.cosObj(), view);
    // The extended editor is tried only when the record has the extended size, so a shorter
    // record's field is not read.
    if (procs->size == host::ActionHandlerProcsExtendedSize && procs->doPropertiesEx)
        return procs->doPropertiesEx(nullptr, view, &action, true);
    if (procs->doProperties)
        return procs->doProperties(nullptr, action, view);
    return false;
}

} // namespace hostaction
