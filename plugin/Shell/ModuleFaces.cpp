#include "ModuleFaces.h"

#include "Dataleaf/DataleafModule.h"
#include "Imposition/ImpositionModule.h"
#include "Preferences/PreferencesModule.h"
#include "Radidezive/RadideziveModule.h"
#include "SM/SMModule.h"
#include "Stamper/StamperModule.h"
#include "TOC/TOCModule.h"
#include "Vezavi/VezaviModule.h"

namespace {

constexpr const ModuleFace* kFaces[] = {
    &kSMModule,  &kStamperModule,    &kRadideziveModule, &kVezaviModule,
    &kTOCModule, &kImpositionModule, &kDataleafModule,   &kPreferencesModule,
};

} // namespace

std::span<const ModuleFace* const> ModuleFaces() { return kFaces; }
