#include "UOrvindaleUtilsAlerts.h"

#include <stdexcept>

#include "UnattendedRun.h"
#include "Libraries/Corvale/Acrobat/HostVersion.h"
#include "host/view_alerts.h"
#include "host/view_documents.h"

namespace {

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

void UOrvindaleUtils::EndWithNothingDone(const QString& title, const QString& message)
{
    // The host turns what escapes from a menu item into its failure, in
    // these words.
    if (unattendedrun::Active())
        throw std::runtime_error(message.toStdString());
    AlertNoteWithTitle(title, message);
}
