#include "UOrvindaleUtilsHelp.h"

#include <QString>

#include "Libraries/Corvale/Acrobat/HostVersion.h"
#include "UOrvindaleUtilsFolders.h"
#include "host/files.h"
#include "host/viewer_open.h"

namespace {

const QString kUserGuide = QStringLiteral("/Tolvek/PDF Orvindale/TolvekPDFOrvindaleUserGuide.pdf");

} // namespace

void UOrvindaleUtils::OpenHelpExec(void*)
{
    // The guide is not installed by the plug-in; when it is missing, the
    // viewer's open call says so in its own alert.
    const QString path = GetAppDataFolder() + kUserGuide;
    ORV_REQUIRE_HOST(host::Area::View, 6, 0, "gAcroViewVersion >=0x00060000");
    host::viewerOpenDocument(host::pathFromText(path.toStdString(), host::PathSpecType::CString));
}
