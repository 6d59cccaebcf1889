/*
 * Rewrites the JavaScript of form field actions so that alert calls go through a logError
 * function, which keeps each message in a hidden text note on the first page. RewriteScript does
 * the text work on one script. ReplaceAlertsWithLogError applies it to the format, validate,
 * keystroke and calculate actions of named fields. PrepareActionDicts gives each kid of a parent
 * field its own copy of the parent's action dictionary. AddScriptFunctions defines logError in the
 * document's JavaScript name tree only when some action already calls it, so it belongs after the
 * rewriting, and GetFormErrors reads the note's text back.
 */
#include "FieldScripts.h"

#include <array>
#include <cstring>
#include <vector>

#include "host/annotations.h"
#include "host/core.h"
#include "host/cos.h"
#include "host/forms.h"
#include "host/name_trees.h"
#include "host/text.h"

namespace {

// These script prefixes count as standard calls for the validate trigger; RewriteScript matches
// them only at the start of a script.
constexpr std::array<const char*, 1> kAdobeValidateActions = {"AFRange_Validate"};
// The same list for keystroke scripts; format and calculate scripts have no such list.
constexpr std::array<const char*, 7> kAdobeKeystrokeActions = {
    "AFNumber_Keystroke", "AFPercent_Keystroke", "AFDate_Keystroke",     "AFDate_KeystrokeEx",
    "AFTime_Keystroke",   "AFSpecial_Keystroke", "AFSpecial_KeystrokeEx"};
// kLogErrorStr replaces this with the arguments kept: app.alert("Bad", 1) becomes logError(this,
// "Bad", 1).
constexpr const char* kAppAlertStr = "app.alert(";
constexpr const char* kLogErrorStr = "logError(this, ";
// This is written over a standard call's first two characters when such calls are not kept.
constexpr const char* kMarker = "TOLVEK";
// This is appended to a validate script: when validation fails, it empties the value and sets
// event.rc back to true.
constexpr const char* kValidationWrapper = "\nif (event.rc == false)\n{\nevent.value = \"\";\nevent.rc = true;\n}\n";
// This must match the name the logError script gives the note, since GetFormErrors finds the note
// by its NM entry.
constexpr const char* kErrorNoteName = "TOLVEK:Errors";
// Any occurrence counts, including the calls RewriteScript inserted.
constexpr const char* kLogErrorCall = "logError(";
// The key of the document-level script that defines logError.
constexpr const char* kFunctionsScriptName = "TOLVEK:logError";
// logError as the rewritten field scripts call it: the field's `this`,
// then the arguments of the alert call it replaced. It keeps the message in
// the error note on the first page and shows the alert as the field's
// script meant to.
constexpr const char* kLogErrorFunction = R"(function logError(doc)
{
    var args = Array.prototype.slice.call(arguments, 1);
    var message = args.length > 0 ? args[0] : "";
    if (message !== null && typeof message == "object" && message.cMsg !== undefined)
        message = message.cMsg;
    try {
        var note = doc.getAnnot(0, "TOLVEK:Errors");
        if (note)
            note.contents = note.contents + "\n" + message;
        else
            doc.addAnnot({type: "Text", page: 0, name: "TOLVEK:Errors", contents: "" + message, hidden: true});
    } catch (e) {
    }
    return app.alert.apply(app, args);
}
)";

// A script as 8-bit text up to its first zero byte.
std::optional<std::string> ReadScript(const host::CosObj& js)
{
    // Only string and stream objects hold a script; any other type gives no value.
    std::string bytes;
    if (host::cosType(js) == host::CosType::String)
        bytes = host::cosStringValue(js);
    else if (host::cosType(js) == host::CosType::Stream)
        bytes = host::cosStreamData(js, host::CosStreamMode::Decoded);
    else
        return std::nullopt;
    // Everything from the first zero byte on is dropped, so "a\0b" reads as "a".
    const size_t zero = bytes.find('\0');
    if (zero != std::string::npos)
        bytes.resize(zero);
    return bytes;
}

// A direct copy of a direct object: containers are copied, references to
// indirect objects stay references to the same objects.
host::CosObj DirectCopy(const host::CosObj& value, const host::CosDoc& cos)
{
    // Indirect objects are shared, not copied, at any depth of the copy.
    if (host::cosIsIndirect(value))
        return value;
    switch (host::cosType(value)) {
    case host::CosType::Dictionary: {
        // Dictionaries and arrays are rebuilt entry by entry, so nested direct containers become
        // new objects too.
        host::CosObj copy = host::cosNewDict(cos, false);
        host::cosEnumerate(value, [&](const host::CosObj& key, const host::CosObj& entry) {
            host::cosDictPut(copy, host::cosNameValue(key), DirectCopy(entry, cos));
            return true;
        });
        return copy;
    }
    case host::CosType::Array: {
        host::CosObj copy = host::cosNewArray(cos, false);
        for (int i = 0; i < host::cosArrayLength(value); ++i)
            host::cosArrayInsert(copy, i, DirectCopy(host::cosArrayGet(value, i), cos));
        return copy;
    }
    default:
        // Other direct values are copied into the target document as they are.
        return host::cosCopyObject(value, cos);
    }
}

void RewriteAction(const host::CosObj& action, FieldScripts::Trigger trigger, bool keep)
{
    // Actions that are not dictionaries, or that have no JS entry, stay untouched.
    if (host::cosType(action) != host::CosType::Dictionary)
        return;
    const host::CosObj js = host::cosDictGet(action, "JS");
    if (js.isNull())
        return;
    const std::optional<std::string> script = ReadScript(js);
    // A JS entry of any other type stops the whole pass with a PluginError.
    if (!script)
        throw host::PluginError(-1, "a field script that is neither text nor a stream");
    // The script is written back, as a new string object, only when RewriteScript answered text.
    if (const std::optional<std::string> rewritten = FieldScripts::RewriteScript(*script, trigger, keep))
        host::cosDictPut(action, "JS", host::cosNewString(host::cosDocOf(action), false, *rewritten));
}

} // namespace

namespace FieldScripts {

std::optional<std::string> RewriteScript(const std::string& script, Trigger trigger, bool keepStandardCalls)
{
    // Format and calculate triggers leave the table empty, so only the alert replacement applies
    // to them.
    const char* const* table = nullptr;
    size_t count = 0;
    if (trigger == Trigger::Validate) {
        table = kAdobeValidateActions.data();
        count = kAdobeValidateActions.size();
    } else if (trigger == Trigger::Keystroke) {
        table = kAdobeKeystrokeActions.data();
        count = kAdobeKeystrokeActions.size();
    }
    for (size_t i = 0; i < count; ++i) {
        // This is a prefix match at position 0 only: "AFNumber_Keystroke(2)" matches, but "
        // AFNumber_Keystroke(2)" does not.
        if (script.compare(0, std::strlen(table[i]), table[i]) != 0)
            continue;
        // Unless kept, the first two characters give way to kMarker, so the script no longer
        // starts with the standard name. A match always answers text, even text unchanged when
        // calls are kept on a keystroke script.
        std::string text = keepStandardCalls ? script : kMarker + script.substr(2);
        if (trigger == Trigger::Validate)
            text += kValidationWrapper;
        return text;
    }
    // Only the first alert call is replaced; a script with none gives no value, which means there
    // is nothing to write.
    const size_t alert = script.find(kAppAlertStr);
    if (alert == std::string::npos)
        return std::nullopt;
    return script.substr(0, alert) + kLogErrorStr + script.substr(alert + std::strlen(kAppAlertStr));
}

void PrepareActionDicts(const host::PDDoc& doc)
{
    // The flags are read before any edit so the needs-save state can be restored below.
    const uint32_t flags = host::documentFlags(doc);
    const host::CosDoc cos = host::cosDocOf(doc);
    for (const host::PDField& field : host::formFields(doc, true)) {
        const host::CosObj kids = host::cosDictGet(field.cosObj(), "Kids");
        const host::CosObj actions = host::cosDictGet(field.cosObj(), "AA");
        // Only parent fields that have both a Kids array and their own action dictionary are
        // handled.
        if (host::cosType(kids) != host::CosType::Array || host::cosType(actions) != host::CosType::Dictionary)
            continue;
        for (int i = 0; i < host::cosArrayLength(kids); ++i) {
            const host::CosObj kid = host::cosArrayGet(kids, i);
            if (host::cosType(kid) != host::CosType::Dictionary)
                continue;
            // Each kid its own direct copy; indirect entries stay shared.
            host::CosObj copy = host::cosNewDict(cos, false);
            host::cosEnumerate(actions, [&](const host::CosObj& key, const host::CosObj& value) {
                host::cosDictPut(copy, host::cosNameValue(key), DirectCopy(value, cos));
                return true;
            });
            // This replaces any action dictionary the kid had before.
            host::cosDictPut(kid, "AA", copy);
        }
    }
    // When the document did not need saving before, the flag is cleared, so these edits alone do
    // not mark it changed.
    if ((flags & host::docflags::NeedsSave) == 0)
        host::clearDocumentFlags(doc, host::docflags::NeedsSave);
}

void ReplaceAlertsWithLogError(const host::PDDoc& doc, const QStringList& names, bool keepStandardCalls)
{
    // These are the action keys of the field's AA dictionary, each with the trigger it is
    // rewritten as.
    static const std::pair<const char*, Trigger> kTriggers[] = {
        {"F", Trigger::Format}, {"V", Trigger::Validate}, {"K", Trigger::Keystroke}, {"C", Trigger::Calculate}};
    for (const QString& name : names) {
        const host::PDField field = host::fieldByName(doc, name.toStdString());
        // Names with no field, and fields without an action dictionary, are skipped; only the
        // field's own dictionary is rewritten, not its widgets'.
        if (field.isNull())
            continue;
        const host::CosObj actions = host::cosDictGet(field.cosObj(), "AA");
        if (host::cosType(actions) != host::CosType::Dictionary)
            continue;
        for (const auto& [key, trigger] : kTriggers)
            if (host::cosDictKnown(actions, key))
                RewriteAction(host::cosDictGet(actions, key), trigger, keepStandardCalls);
    }
}

bool CallsLogError(const host::PDDoc& doc)
{
    std::vector<host::CosObj> holders;
    // Both fields and, for terminal fields, their widgets can carry actions, so both are searched.
    for (const host::PDField& field : host::formFields(doc, true)) {
        holders.push_back(field.cosObj());
        if (host::fieldIsTerminal(field))
            for (const host::PDAnnot& widget : host::fieldWidgets(field))
                holders.push_back(widget.cosObj());
    }
    for (const host::CosObj& holder : holders) {
        const host::CosObj actions = host::cosDictGet(holder, "AA");
        if (host::cosType(actions) != host::CosType::Dictionary)
            continue;
        bool calls = false;
        host::cosEnumerate(actions, [&](const host::CosObj&, const host::CosObj& action) {
            if (host::cosType(action) == host::CosType::Dictionary) {
                const host::CosObj js = host::cosDictGet(action, "JS");
                const std::optional<std::string> script = js.isNull() ? std::nullopt : ReadScript(js);
                calls = script && script->find(kLogErrorCall) != std::string::npos;
            }
            // Enumeration stops at the first action whose script calls logError.
            return !calls;
        });
        if (calls)
            return true;
    }
    return false;
}

void AddScriptFunctions(const host::PDDoc& doc)
{
    // Without a caller the document gets no function, so this must run after the scripts are
    // rewritten.
    if (!CallsLogError(doc))
        return;
    const host::CosDoc cos = host::cosDocOf(doc);
    host::CosObj action = host::cosNewDict(cos, true);
    host::cosDictPut(action, "S", host::cosNewName(cos, false, host::atomFromString("JavaScript")));
    host::cosDictPut(action, "JS", host::cosNewString(cos, false, kLogErrorFunction));
    // The function is stored under kFunctionsScriptName in the document's JavaScript name tree.
    host::nameTreePut(host::documentNameTree(doc, host::atomFromString("JavaScript")), kFunctionsScriptName, action);
}

std::string GetFormErrors(const host::PDDoc& doc, const std::string& current)
{
    // current is answered as it is when no note is found or the page cannot be read.
    std::string text = current;
    try {
        host::PDPage page = host::acquirePage(doc, 0);
        const host::CosObj annots = host::cosDictGet(page.dict(), "Annots");
        // A missing or non-array Annots entry ends the loop at once.
        for (int i = 0; host::cosType(annots) == host::CosType::Array && i < host::cosArrayLength(annots); ++i) {
            const host::CosObj annot = host::cosArrayGet(annots, i);
            const host::CosObj subtype = host::cosDictGet(annot, "Subtype");
            if (host::cosType(subtype) != host::CosType::Name || host::cosNameValue(subtype) != host::atomFromString("Text"))
                continue;
            const host::CosObj nm = host::cosDictGet(annot, "NM");
            // Only a Text annotation named kErrorNoteName counts; when several match, the last
            // one's contents win.
            if (host::cosType(nm) == host::CosType::String && host::cosStringValue(nm) == kErrorNoteName)
                text = host::cosStringValue(host::cosDictGet(annot, "Contents"));
        }
        host::releasePage(page);
    } catch (const std::exception&) {
        // No page, or a damaged one: the text stays.
    }
    return text;
}

} // namespace FieldScripts
