#include "Imposition/Ui/ImpositionResources.h"

#include <QtGlobal>

// The macro must not stand inside a namespace.
void RegisterImpositionResources()
{
    static const bool registered = [] {
        Q_INIT_RESOURCE(Imposition);
        Q_INIT_RESOURCE(Global);
        return true;
    }();
    (void)registered;
}
