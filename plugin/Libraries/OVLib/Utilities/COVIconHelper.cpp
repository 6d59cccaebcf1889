#include "COVIconHelper.h"

#include <QFile>
#include <QString>

#include "Libraries/Corvale/Acrobat/HostVersion.h"
#include "host/files.h"
#include "host/view_icons.h"

// The pictures are compiled into the plug-in; in the static library the
// linker keeps them only when something asks for them by name. (The macro
// must not stand inside a namespace.)
static void RegisterIconResources()
{
    static const bool registered = [] {
        Q_INIT_RESOURCE(icons);
        return true;
    }();
    (void)registered;
}

host::AVIcon* COVIconHelper::CreateFromPNG(const char* name)
{
    if (!name || !*name)
        return nullptr;
    RegisterIconResources();
    QFile file(QStringLiteral(":/icons/") + QString::fromUtf8(name) + QStringLiteral(".png"));
    if (!file.open(QIODevice::ReadOnly))
        return nullptr;
    const QByteArray bytes = file.readAll();
    if (bytes.isEmpty())
        return nullptr;
    ORV_REQUIRE_HOST(host::Area::View, 6, 0, "AVAppNewIconBundle6");
    auto stream = host::memoryReadStream(std::string_view(bytes.constData(), static_cast<size_t>(bytes.size())));
    const host::AVIconData record{stream.get(), 0};
    return host::iconBundleNew(host::IconDataPNG, &record, 1);
}
