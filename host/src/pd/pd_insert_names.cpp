// Named destinations that come with inserted pages, each under a name of
// its own in the target: a name taken there is renamed, and the links and
// bookmarks of this insertion follow the new name.
#include <map>

#include <qpdf/QPDFNameTreeObjectHelper.hh>

#include "pd/insert_parts.h"

namespace host::detail {
namespace {

// The /Names /Dests tree of `qpdf`. With `create` false, a missing level gives null and the
// document is left untouched. With `create` true, each missing level is added.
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
void rename(QPDFObjectHandle holder, const char* key, const DestinationRenames& renames)
{
    // `strings` holds name-tree names as UTF-8 text; `names` holds /Dests keys with their leading
    // slash, for example "/Intro" to "/Intro_2".
    const auto& strings = renames.strings;
    const auto& names = renames.names;
    QPDFObjectHandle value = holder.getKey(key);
    // A string is looked up by its UTF-8 value and written back as a Unicode string. Any other
    // value, such as an explicit destination array, is left as it is.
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

// The name `name` takes where `taken` tells the names.
std::string freeName(const std::string& name, const std::function<bool(const std::string&)>& taken)
{
    if (!taken(name))
        return name;
    // With "Intro" and "Intro_2" taken, this tries "Intro_2" and then "Intro_3", which it returns.
    // The loop ends only when `taken` answers false.
    for (long n = 2;; ++n) {
        const std::string candidate = name + "_" + std::to_string(n);
        if (!taken(candidate))
            return candidate;
    }
}

} // namespace

// Tree entries go first, then catalog /Dests. `put` is called for each entry before the next name
// is checked, so names given earlier count as taken. For example, source tree names "a" and "a_2"
// with the target holding "a" give "a" to "a_2" and "a_2" to "a_2_2".
DestinationRenames takeNamedDestinations(
    QPDF& source, const std::function<bool(const std::string&)>& taken,
    const std::function<void(bool inTree, const std::string& name, QPDFObjectHandle value)>& put)
{
    DestinationRenames renames;
    QPDFObjectHandle sourceTree = nameTreeOf(source, false);
    if (sourceTree.isDictionary()) {
        QPDFNameTreeObjectHelper tree(sourceTree, source);
        for (auto& [name, value] : tree) {
            const std::string given = freeName(name, taken);
            if (given != name)
                renames.strings[name] = given;
            put(true, given, value);
        }
    }
    QPDFObjectHandle sourceDests = source.getRoot().getKey("/Dests");
    if (sourceDests.isDictionary()) {
        for (auto& [key, value] : sourceDests.getDictAsMap()) {
            if (value.isNull())
                continue;
            // The slash is stripped so that /Dests keys and tree names are checked as one set of
            // names.
            const std::string name = key.substr(1);
            const std::string given = freeName(name, taken);
            if (given != name)
                renames.names[key] = "/" + given;
            put(false, "/" + given, value);
        }
    }
    return renames;
}

void insertNamedDestinations(InsertContext& context)
{
    QPDFObjectHandle sourceTree = nameTreeOf(context.source, false);
    QPDFObjectHandle sourceDests = context.source.getRoot().getKey("/Dests");
    if (!sourceTree.isDictionary() && !sourceDests.isDictionary())
        return;
    // The target's tree is made even when the source has only catalog /Dests.
    QPDFNameTreeObjectHelper target(nameTreeOf(context.target, true), context.target);
    QPDFObjectHandle catalog = context.target.getRoot();
    QPDFObjectHandle targetDests = catalog.getKey("/Dests");
    // The target gets /Dests when the source has them, made as the first
    // of them comes in.
    const auto ensureTargetDests = [&] {
        if (!targetDests.isDictionary()) {
            targetDests = context.target.makeIndirectObject(QPDFObjectHandle::newDictionary());
            catalog.replaceKey("/Dests", targetDests);
        }
    };
    const DestinationRenames renames = takeNamedDestinations(
        context.source,
        [&](const std::string& name) {
            // A name counts as taken in either the target's tree or its /Dests, so a source tree
            // name "x" and a source /Dests key "/x" never end up with the same name.
            return target.hasName(name) || (targetDests.isDictionary() && targetDests.hasKey("/" + name));
        },
        [&](bool inTree, const std::string& name, QPDFObjectHandle value) {
            if (inTree) {
                target.insert(name, context.copier.copy(value));
                return;
            }
            ensureTargetDests();
            targetDests.replaceKey(name, context.copier.copy(value));
        });
    // The target gets /Dests even if every source entry was null and nothing was put.
    if (sourceDests.isDictionary())
        ensureTargetDests();
    // This runs before the early return, so the copies made here are finished whether or not
    // anything was renamed.
    context.copier.finish();
    if (renames.empty())
        return;
    // An action shared by several copies is renamed once.
    ObjGenSet done;
    for (QPDFObjectHandle copy : context.navigationCopies) {
        rename(copy, "/Dest", renames);
        QPDFObjectHandle action = copy.getKey("/A");
        if (action.isIndirect() && !done.insert(action.getObjGen()).second)
            continue;
        // Only /GoTo actions are renamed here; a /D in other action types, such as /GoToR, names a
        // destination in another document.
        if (action.isDictionary() && hasName(action, "/S", "/GoTo"))
            rename(action, "/D", renames);
    }
}

} // namespace host::detail
