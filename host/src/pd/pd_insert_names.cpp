// Named destinations that come with inserted pages, each under a name of
// its own in the target: a name taken there is renamed, and the links and
// bookmarks of this insertion follow the new name.
#include <map>

#include <qpdf/QPDFNameTreeObjectHelper.hh>

#include "pd/insert_parts.h"

namespace host::detail {
namespace {

QPDFObjectHandle nameTreeOf(QPDF& qpdf, bool create)
{
    QPDFObjectHandle catalog = qpdf.getRoot();
    QPDFObjectHandle names = catalog.getKey("/Names");
    if (!names.isDictionary()) {
        if (!create)
            return QPDFObjectHandle::newNull();
        names = QPDFObjectHandle::newDictionary();
        catalog.replaceKey("/Names", names);
    }
    if (!names.getKey("/Dests").isDictionary()) {
        if (!create)
            return QPDFObjectHandle::newNull();
        names.replaceKey("/Dests", QPDFNameTreeObjectHelper::newEmpty(qpdf).getObjectHandle());
    }
    return names.getKey("/Dests");
}

// Gives the name at `key` of `holder` its new name, when it has one.
void rename(QPDFObjectHandle holder, const char* key, const std::map<std::string, std::string>& strings,
            const std::map<std::string, std::string>& names)
{
    QPDFObjectHandle value = holder.getKey(key);
    if (value.isString()) {
        const auto found = strings.find(value.getUTF8Value());
        if (found != strings.end())
            holder.replaceKey(key, QPDFObjectHandle::newUnicodeString(found->second));
    } else if (value.isName()) {
        const auto found = names.find(value.getName());
        if (found != names.end())
            holder.replaceKey(key, QPDFObjectHandle::newName(found->second));
    }
}

} // namespace

std::string destinationNameIn(const std::string& name, const std::function<bool(const std::string&)>& taken)
{
    if (!taken(name))
        return name;
    for (long n = 2;; ++n) {
        const std::string candidate = name + "_" + std::to_string(n);
        if (!taken(candidate))
            return candidate;
    }
}

void insertNamedDestinations(InsertContext& context)
{
    // Names of the tree are strings; names of the catalog's /Dests are
    // PDF names ("/x"). Each map takes a source name to its new one.
    std::map<std::string, std::string> renamedStrings;
    std::map<std::string, std::string> renamedNames;

    QPDFObjectHandle sourceTree = nameTreeOf(context.source, false);
    QPDFObjectHandle sourceDests = context.source.getRoot().getKey("/Dests");
    if (!sourceTree.isDictionary() && !sourceDests.isDictionary())
        return;
    QPDFNameTreeObjectHelper target(nameTreeOf(context.target, true), context.target);
    QPDFObjectHandle catalog = context.target.getRoot();
    QPDFObjectHandle targetDests = catalog.getKey("/Dests");
    const auto taken = [&](const std::string& name) {
        return target.hasName(name) || (targetDests.isDictionary() && targetDests.hasKey("/" + name));
    };

    if (sourceTree.isDictionary()) {
        QPDFNameTreeObjectHelper source(sourceTree, context.source);
        for (auto& [name, value] : source) {
            const std::string given = destinationNameIn(name, taken);
            if (given != name)
                renamedStrings[name] = given;
            target.insert(given, context.copier.copy(value));
        }
    }
    if (sourceDests.isDictionary()) {
        if (!targetDests.isDictionary()) {
            targetDests = context.target.makeIndirectObject(QPDFObjectHandle::newDictionary());
            catalog.replaceKey("/Dests", targetDests);
        }
        for (auto& [key, value] : sourceDests.getDictAsMap()) {
            if (value.isNull())
                continue;
            const std::string name = key.substr(1);
            const std::string given = destinationNameIn(name, taken);
            if (given != name)
                renamedNames[key] = "/" + given;
            targetDests.replaceKey("/" + given, context.copier.copy(value));
        }
    }
    context.copier.finish();
    if (renamedStrings.empty() && renamedNames.empty())
        return;
    // An action shared by several copies is renamed once.
    ObjGenSet done;
    for (QPDFObjectHandle copy : context.navigationCopies) {
        rename(copy, "/Dest", renamedStrings, renamedNames);
        QPDFObjectHandle action = copy.getKey("/A");
        if (action.isIndirect() && !done.insert(action.getObjGen()).second)
            continue;
        if (action.isDictionary() && hasName(action, "/S", "/GoTo"))
            rename(action, "/D", renamedStrings, renamedNames);
    }
}

} // namespace host::detail
