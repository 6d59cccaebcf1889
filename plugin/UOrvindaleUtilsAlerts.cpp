// Alerts, the stamp-abort flag and the commands of the host's own menus.
#include "Libraries/Corvale/Acrobat/HostVersion.h"
#include "UOrvindaleUtils.h"
#include "host/files.h"
#include "host/view_alerts.h"
#include "host/view_documents.h"
#include "host/viewer_open.h"

bool UOrvindaleUtils::mStampAborted = false;

namespace {

const QString kUserGuide = QStringLiteral("/Tolvek/PDF Orvindale/TolvekPDFOrvindaleUserGuide.pdf");

int ShowAlert(const QString& title, const QString& message, std::vector<std::string> buttons)
{
    ORV_REQUIRE_HOST(host::Area::View, 2, 0, "gAcroViewVersion >=0x00020000");
    host::AlertRequest request;
    request.parent = host::activeDoc();
    request.title = title.toStdString();
    request.message = message.toStdString();
    request.icon = host::AlertIconNote;
    request.beep = true;
    request.buttons = std::move(buttons);
    ORV_REQUIRE_HOST(host::Area::View, 5, 0, "gAcroViewVersion >=0x00050000");
    return host::alert(std::move(request));
}

} // namespace

void UOrvindaleUtils::AlertNoteWithTitle(const QString& title, const QString& message)
{
    // No button named: the host shows its own single button.
    ShowAlert(title, message, {});
}

bool UOrvindaleUtils::AlertConfirmWithTitle(const QString& title, const QString& message)
{
    return ShowAlert(title, message, {"Yes", "No"}) == 1;
}

void UOrvindaleUtils::OpenHelpExec(void*)
{
    // The guide is not installed by the plug-in; when it is missing, the
    // viewer's open call says so in its own alert.
    const QString path = GetAppDataFolder() + kUserGuide;
    ORV_REQUIRE_HOST(host::Area::View, 6, 0, "gAcroViewVersion >=0x00060000");
    host::viewerOpenDocument(host::pathFromText(path.toStdString(), host::PathSpecType::CString));
}

void UOrvindaleUtils::SetStampAborted(bool aborted) { mStampAborted = aborted; }

bool UOrvindaleUtils::CheckStampAbort() { return mStampAborted; }
