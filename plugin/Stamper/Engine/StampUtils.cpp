/*
 * Takes the file name from a path and writes explicit destination arrays into go-to link actions.
 * The first overload checks the fit index, builds [page /Name coords...] from CPDFAction's
 * fit-type table and the rectangle, then swaps it in as "D". The second overload runs the first,
 * then sets "F" for a remote target.
 */
#include "Stamper/Engine/StampUtils.h"

#include "Libraries/Pdf/Pdf/CPDFAction.h"

namespace USUtils {

QString GetNameFromPath(const QString& path)
{
    // "a/b/c.pdf" gives "c.pdf"; "c.pdf" and "a/" give an empty name.
    const qsizetype slash = path.lastIndexOf('/');
    return slash < 0 ? QString() : path.mid(slash + 1);
}

void GoToPageOK(const host::PDDoc& doc, const host::CosObj& action, long page, long fitIndex, double zoom,
                const host::ASFixedRect& rect)
{
    // Checked before smFitTypes is indexed, so the action is left untouched.
    if (fitIndex < 0 || fitIndex >= CPDFAction::kFitTypeCount)
        return;
    try {
        const host::CosDoc cosDoc = host::cosDocOf(doc);
        // An all-zero rectangle counts as unstated, and every coordinate is written as null.
        const bool none = rect.left == 0 && rect.top == 0 && rect.right == 0 && rect.bottom == 0;
        auto coord = [&](host::ASFixed value) {
            return none ? host::cosNewNull() : host::cosNewFixed(cosDoc, false, value);
        };
        const host::CosObj dest = host::cosNewArray(cosDoc, true);
        int at = 0;
        auto add = [&](const host::CosObj& value) { host::cosArrayInsert(dest, at++, value); };
        add(host::cosNewInteger(cosDoc, false, static_cast<int32_t>(page)));
        add(host::cosNewName(cosDoc, false, host::atomFromString(CPDFAction::smFitTypes[fitIndex])));
        switch (fitIndex) {
        // A null zoom keeps the viewer's current zoom.
        case 0:
            add(coord(rect.left));
            add(coord(rect.top));
            add(host::cosNewNull());
            break;
        case 1:
            add(coord(rect.left));
            add(coord(rect.top));
            // The percentage becomes a factor: 150 gives 1.5.
            add(host::cosNewFixed(cosDoc, false, host::fixedFromDouble(zoom / 100.0)));
            break;
        case 2:
        case 7:
            add(coord(rect.top));
            break;
        case 3:
        case 8:
            add(coord(rect.left));
            break;
        case 6:
            add(coord(rect.left));
            add(coord(rect.bottom));
            add(coord(rect.right));
            add(coord(rect.top));
            break;
        // Fit and FitB (indices 4 and 5) take no coordinates.
        default:
            break;
        }
        // The whole array is built first, so a host error thrown while building leaves the old "D"
        // in place.
        if (host::cosDictKnown(action, "D"))
            host::cosDictRemove(action, "D");
        host::cosDictPut(action, "D", dest);
    } catch (const host::HostError&) {
    }
}

void GoToPageOK(const host::PDDoc& doc, const host::CosObj& action, long page, long fitIndex, double zoom,
                const host::ASFixedRect& rect, const host::CosObj& fileSpec)
{
    GoToPageOK(doc, action, page, fitIndex, zoom, rect);
    // Host errors here are not caught. "F" is replaced even when the fit index left "D" unchanged.
    host::cosDictRemove(action, "F");
    host::cosDictPut(action, "F", fileSpec);
}

} // namespace USUtils
