#include "SM/Ui/MergeResources.h"

#include <QtGlobal>

// The macro must not stand inside a namespace.
void RegisterMergeResources()
{
    static const bool registered = [] {
        Q_INIT_RESOURCE(Merge);
        Q_INIT_RESOURCE(Global);
        return true;
    }();
    (void)registered;
}
