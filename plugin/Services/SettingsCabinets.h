// Named settings cabinets in the settings folder ("OVBookmark_<name>.ini"),
// loaded and saved as the cabinet files of CabinetFiles.h are.
#pragma once

#include "Platform/TFileSpecifier.h"
#include "host/cabinet.h"

// Appends the settings folder and "/OVBookmark_<name>.ini" to the text in
// file; leaves file as it was when the result would not fit.
void GetRegFileName(TFileSpecifier& file, const char* name);
// The named settings cabinet, saved and loaded under the busy cursor; a
// file that is no settings file of the user's (SettingsFiles.h: a link, a
// pipe, another user's) is neither read nor written, with a note.
bool SaveAsCabToReg(host::ASCabinet cab, const char* name);
bool LoadAsCabFromReg(host::ASCabinet cab, const char* name);
