/*
 * Builds, on first use, the tables of cabinet keys and the kinds they are read as for page-number
 * and keyword link runs; the keyword table extends the page table.
 */
#include "Vezavi/Engine/Creation/LinkCreationKeys.h"
#include "Vezavi/Engine/Creation/LinkCreationRun.h"

namespace linkcreation {

const run::KeyTable& PageLinkKeys()
{
    using run::Key;
    // Integer keys: -1 leaves the property as it is.
    static const run::KeyTable table{
        Key::Integer(kPILSizeHeight, -1),    Key::Integer(kPILSizeWidth, -1),   Key::Integer(kPILStyleHigh, -1),
        Key::Integer(kPILStyleType, -1),     Key::Integer(kPILStyleWidth, -1),  Key::Integer(kPILStyleStyle, -1),
        Key::Integer(kPILStyleColorSpace),   Key::Integer("kPILStyleColorValue#"), Key::Integer(kLineColorC),
        Key::Boolean(kPILLock),              Key::Boolean(kPILVisibleOnly),     Key::Integer(kPILLinkZoomType),
        Key::Integer(kPILPLinkZoom),
    };
    return table;
}

const run::KeyTable& KeywordLinkKeys()
{
    using run::Key;
    // Built from PageLinkKeys() on the first call, so both tables list the shared keys alike;
    // kKWActionType defaults to -1 like the page integer keys.
    static const run::KeyTable table = PageLinkKeys().With({
        Key::String(kPILStrFind),
        Key::Boolean(kPILMatchAll),
        Key::Integer(kFontColorC),
        Key::Integer(kKWActionType, -1),
        Key::Integer(kKWActionPageNum),
        Key::String(kKWActionNamedDest),
        Key::String(kKWDocPathName),
        Key::String(kKWActionURLPath),
    });
    return table;
}

} // namespace linkcreation
