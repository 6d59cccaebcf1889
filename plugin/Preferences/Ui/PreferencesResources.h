// The pictures of the preferences, About and update windows, registered
// once before the first of them is made.
#pragma once

void RegisterPreferencesResources();
