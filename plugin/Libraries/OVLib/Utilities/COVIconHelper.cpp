#include "COVIconHelper.h"

#include <QResource>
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
    // Read from the resource itself: a file object over it costs many times
    // more, once per item and button at start-up.
    const QResource resource(QStringLiteral(":/icons/") + QString::fromUtf8(name) + QStringLiteral(".png"));
    if (!resource.isValid())
        return nullptr;
    const QByteArray bytes = resource.uncompressedData();
    if (bytes.isEmpty())
        return nullptr;
    ORV_REQUIRE_HOST(host::Area::View, 6, 0, "AVAppNewIconBundle6");
    auto stream = host::memoryReadStream(std::string_view(bytes.constData(), static_cast<size_t>(bytes.size())));
    const host::AVIconData record{stream.get(), 0};
    return host::iconBundleNew(host::IconDataPNG, &record, 1);
}
