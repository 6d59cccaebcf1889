/*
 * Reads page dictionaries through the host Cos calls. `fixedRect` builds rectangles for calls that
 * take fixed-point bounds. `contentTexts` gathers the page's decoded content streams.
 * `contentsAndResourceNames` adds the names in each resource category, giving a page state that
 * can be compared before and after an edit.
 */
#include "PageContents.h"

namespace testsupport {

host::ASFixedRect fixedRect(double left, double bottom, double right, double top)
{
    // ASFixedRect takes left, top, right, bottom, so the arguments are reordered: fixedRect(0, 0,
    // 612, 792) gives {0, 792, 612, 0}.
    return host::ASFixedRect{host::fixedFromDouble(left), host::fixedFromDouble(top), host::fixedFromDouble(right),
                             host::fixedFromDouble(bottom)};
}

std::vector<std::string> contentTexts(const host::CosObj& pageDict)
{
    std::vector<std::string> texts;
    const host::CosObj contents = host::cosDictGet(pageDict, "Contents");
    // /Contents may be one stream or an array of streams; with no /Contents, or any other type,
    // the result is empty.
    if (host::cosType(contents) == host::CosType::Stream)
        texts.push_back(host::cosStreamData(contents, host::CosStreamMode::Decoded));
    else if (host::cosType(contents) == host::CosType::Array)
        for (int i = 0; i < host::cosArrayLength(contents); ++i)
            texts.push_back(host::cosStreamData(host::cosArrayGet(contents, i), host::CosStreamMode::Decoded));
    return texts;
}

std::vector<std::string> contentsAndResourceNames(const host::CosObj& pageDict)
{
    // Stream texts come first, then one "Category/Name" entry per resource, such as "Font/F1".
    std::vector<std::string> state = contentTexts(pageDict);
    const host::CosObj resources = host::cosDictGet(pageDict, "Resources");
    host::cosEnumerate(resources, [&state](const host::CosObj& category, const host::CosObj& entries) {
        // Categories that are not dictionaries, such as a /ProcSet array, add nothing.
        if (host::cosType(entries) == host::CosType::Dictionary)
            host::cosEnumerate(entries, [&](const host::CosObj& name, const host::CosObj&) {
                state.push_back(std::string(host::atomToString(host::cosNameValue(category))) + "/" +
                                host::atomToString(host::cosNameValue(name)));
                return true;
            });
        return true;
    });
    return state;
}

} // namespace testsupport
