/*
 * Writes a Cos object into a report by recursion. ReportThisCosObj resets the shared start time
 * and warning flags, then Dump prints the object and calls itself one level deeper for each
 * dictionary entry and array element. Every call first checks the 600-tick (10 s) budget and the
 * depth limit; when either trips it returns false, and each caller up the chain stops at once.
 * Dictionaries that DictShouldNotBeEnumerated names are described in one line instead of listed.
 */
#include "Libraries/Reports/HLXCosDump.h"

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "Libraries/Reports/HLXAcroStuff.h"
#include "host/core.h"
#include "host/view_alerts.h"

namespace {

// Shared by every Dump call of one report; ReportThisCosObj sets it and clears both flags, so each
// warning shows at most once per report.
uint32_t sStartTicks = 0;
bool sTimeOutWarningHasBeenDisplayed = false;
bool sTooDeepWarningHasBeenDisplayed = false;

constexpr uint32_t kTimeLimitTicks = 600;
constexpr size_t kStringLimit = 999;

void Say(HLXReportStruct* report, const std::string& text, bool bold) { ReportString(text.c_str(), report, bold); }

std::string NameText(const host::CosObj& name) { return host::atomToString(host::cosNameValue(name)); }

bool IsDict(const host::CosObj& obj) { return !obj.isNull() && host::cosType(obj) == host::CosType::Dictionary; }

bool Dump(const host::CosObj& obj, HLXReportStruct* report, bool bold, long depth, bool inlineFlag)
{
    // The time check comes before the depth check, so a report that runs out of time ends without
    // the "Too deep" line.
    if (HLXTickCount() > sStartTicks + kTimeLimitTicks) {
        if (!sTimeOutWarningHasBeenDisplayed)
            host::alertNote("ReportThisCosObj took too long. It is probably caught in an endless loop and has been "
                            "terminated.  Report may be inaccurate.");
        sTimeOutWarningHasBeenDisplayed = true;
        return false;
    }
    // With the limit at 8, a call at depth 9 writes "Too deep" and ends the report.
    if (depth > kCosDumpDepthLimit) {
        if (!sTooDeepWarningHasBeenDisplayed)
            host::alertNote("ReportThisCosObj went too deep.");
        Say(report, "Too deep\r", true);
        sTooDeepWarningHasBeenDisplayed = true;
        return false;
    }
    if (depth < 0)
        depth = 0;
    // An inline object follows text already on its line, so it gets neither indentation nor its
    // own line break.
    if (!inlineFlag)
        for (long i = 0; i < depth; ++i)
            Say(report, "    ", bold);
    const host::CosType type = obj.isNull() ? host::CosType::Null : host::cosType(obj);
    switch (type) {
    case host::CosType::Null:
        Say(report, "CosNull", bold);
        break;
    case host::CosType::Integer:
        ReportInt32(host::cosIntegerValue(obj), report, bold);
        break;
    case host::CosType::Fixed: {
        char text[60];
        std::snprintf(text, sizeof text, "%.4f", host::cosRealValue(obj));
        Say(report, text, bold);
        break;
    }
    case host::CosType::Boolean:
        Say(report, host::cosBooleanValue(obj) ? "true" : "false", bold);
        break;
    case host::CosType::Name:
        Say(report, "/" + NameText(obj), bold);
        break;
    case host::CosType::String: {
        std::string bytes = host::cosStringValue(obj);
        // Cut to 999 bytes; NUL and carriage return become spaces so the string stays on its line.
        if (bytes.size() > kStringLimit)
            bytes.resize(kStringLimit);
        for (char& c : bytes)
            if (c == '\0' || c == '\r')
                c = ' ';
        Say(report, "(" + bytes + ")", bold);
        break;
    }
    case host::CosType::Dictionary: {
        Say(report, "CosDict:", bold);
        if (DictShouldNotBeEnumerated(obj, report)) {
            const host::CosObj typeName = host::cosDictGet(obj, "Type");
            if (!typeName.isNull() && host::cosType(typeName) == host::CosType::Name) {
                std::string text = "/Type=\"" + NameText(typeName) + "\" not enumerated";
                if (NameText(typeName) == "Page") {
                    int index = -1;
                    try {
                        // A failed lookup leaves -1. The index is printed followed by a literal
                        // "+1": index 2 shows as "#=2+1".
                        index = host::pageNumberOfDict(host::pdDocOf(host::cosDocOf(obj)), obj);
                    } catch (const std::exception&) {
                    }
                    text += " #=" + std::to_string(index) + "+1";
                }
                Say(report, text, bold);
            }
            break;
        }
        Say(report, "\r", bold);
        std::vector<std::pair<host::CosObj, host::CosObj>> entries;
        // Entries are gathered first and written after the walk; the callback stops the walk once
        // 100 are held.
        host::cosEnumerate(obj, [&](const host::CosObj& key, const host::CosObj& value) {
            entries.emplace_back(key, value);
            return static_cast<int>(entries.size()) < kCosDumpEntryLimit;
        });
        for (const auto& [key, value] : entries) {
            for (long i = 0; i < depth + 1; ++i)
                Say(report, "    ", bold);
            // Each entry gets its own indentation one level deeper, then its key and value inline
            // on one line.
            bool goOn = Dump(key, report, bold, depth + 1, true);
            Say(report, " -> ", bold);
            if (goOn) {
                // A /Parent value is not followed; the line shows " not enumerated " in its place.
                if (host::cosType(key) == host::CosType::Name && NameText(key) == "Parent")
                    Say(report, " not enumerated ", bold);
                else
                    goOn = Dump(value, report, bold, depth + 1, true);
            }
            Say(report, "\r", bold);
            // A false from the key or the value ends this dictionary after its line break, and the
            // false passes upward.
            if (!goOn)
                return false;
        }
        break;
    }
    case host::CosType::Array: {
        const int length = host::cosArrayLength(obj);
        Say(report, "CosArray [len = " + std::to_string(length) + "]:\r", bold);
        // Elements are not inline: each gets its own indentation and line break one level deeper.
        for (int i = 0; i < length; ++i)
            if (!Dump(host::cosArrayGet(obj, i), report, bold, depth + 1, false))
                return false;
        break;
    }
    case host::CosType::Stream:
        Say(report, "CosStream, details not shown", bold);
        break;
    default:
        Say(report, "Unknown CosObj type", bold);
        break;
    }
    if (!inlineFlag)
        Say(report, "\r", bold);
    return true;
}

} // namespace

bool DictShouldNotBeEnumerated(const host::CosObj& obj, HLXReportStruct* report)
{
    if (!IsDict(obj))
        return false;
    const host::CosObj type = host::cosDictGet(obj, "Type");
    // A dictionary with a Type name is judged by that name alone, so the bead test below applies
    // only to dictionaries without one.
    if (!type.isNull() && host::cosType(type) == host::CosType::Name) {
        const std::string name = NameText(type);
        return name == "Page" || name == "Pages" || name == "Font";
    }
    if (host::cosDictKnown(obj, "N") && host::cosDictKnown(obj, "V")) {
        // The note is written only when a report is given; Dump then writes nothing more for the
        // bead.
        if (report)
            Say(report, "Dict is an article bead, which will not be enumerated.\r", true);
        return true;
    }
    return false;
}

bool ReportThisCosObj(const host::CosObj& obj, HLXReportStruct* report, bool bold, long depth, bool inlineFlag)
{
    sTimeOutWarningHasBeenDisplayed = false;
    sTooDeepWarningHasBeenDisplayed = false;
    sStartTicks = HLXTickCount();
    return Dump(obj, report, bold, depth, inlineFlag);
}
