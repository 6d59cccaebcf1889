#include "Preferences/Ui/PreferencesResources.h"

#include <QtGlobal>

// The macro must not stand inside a namespace.
void RegisterPreferencesResources()
{
    static const bool registered = [] {
        Q_INIT_RESOURCE(Preferences);
        Q_INIT_RESOURCE(Global);
        return true;
    }();
    (void)registered;
}
