/*
 * Wraps host Cos calls in small tests and builders. Each Cos function first states the host
 * versions it relies on, then asks the object's type before reading it, and several turn a host
 * error into false or the null object rather than let it escape. The date helpers format the
 * current time with the system locale, and the tick count scales the steady clock to sixtieths of
 * a second.
 */
#include "Libraries/Reports/HLXAcroStuff.h"

#include <QDateTime>
#include <QLocale>
#include <chrono>
#include <cstring>
#include <string>

#include "Libraries/Corvale/Acrobat/HostVersion.h"
#include "host/text.h"

namespace {

// The date and the time are each formatted into a text of this size.
constexpr size_t kDateTextSize = 200;

// Called at the start of each Cos function here; it names the Cos and Core host areas, both at
// version 2.0, that the calls below use.
void RequireCosHost()
{
    ORV_REQUIRE_HOST(host::Area::Cos, 2, 0, "gCosVersion >=CosHFT_VERSION_2");
    ORV_REQUIRE_HOST(host::Area::Core, 2, 0, "gCoreVersion >=CoreHFT_VERSION_2");
}

// Keeps at most kDateTextSize - 1 bytes, that is 199, so each part fits a 200-byte text with its
// terminator.
std::string DateTimeText(const QString& text) { return host::utf8Prefix(text.toStdString(), kDateTextSize - 1); }

// The system's time format, with or without its seconds.
QString TimeFormat(bool withSeconds)
{
    QString format = QLocale().timeFormat(QLocale::ShortFormat);
    // Seconds are recognised by the "ss" field: with seconds asked, "h:mm AP" becomes "h:mm:ss
    // AP"; without them, "HH:mm:ss" becomes "HH:mm".
    const bool hasSeconds = format.contains(QLatin1String("ss"));
    if (withSeconds && !hasSeconds)
        format.replace(QLatin1String("mm"), QLatin1String("mm:ss"));
    else if (!withSeconds && hasSeconds)
        format.remove(QLatin1String(":ss"));
    return format;
}

} // namespace

bool CosObjIsNull(const host::CosObj& obj)
{
    RequireCosHost();
    return host::cosType(obj) == host::CosType::Null;
}

bool CosObjIsThisType(const host::CosObj& obj, int32_t type)
{
    RequireCosHost();
    try {
        // Compares the numeric value of the host's type enumeration, so `type` must use the host's
        // numbering.
        return static_cast<int32_t>(host::cosType(obj)) == type;
    } catch (const host::HostError&) {
        return false;
    }
}

bool CosObjIsPageDict(const host::CosObj& obj)
{
    RequireCosHost();
    // The type is checked first so that the Type entry is read only from a dictionary.
    if (host::cosType(obj) != host::CosType::Dictionary)
        return false;
    const host::CosObj type = host::cosDictGet(obj, "Type");
    return CosNameEqualCharStr(type, "Page") || CosNameEqualCharStr(type, "Pages");
}

bool CosNameEqualCharStr(const host::CosObj& obj, const char* text)
{
    RequireCosHost();
    if (host::cosType(obj) != host::CosType::Name)
        return false;
    return std::strcmp(host::atomToString(host::cosNameValue(obj)), text) == 0;
}

bool HLXProgMonIsGood(const host::ASProgressMonitorRec* monitor)
{
    // A null pointer answers false before any field is read.
    return monitor && monitor->beginOperation && monitor->endOperation && monitor->setDuration
           && monitor->setCurrValue && monitor->getDuration && monitor->getCurrValue;
}

bool AddKeyAndNameToCosDict(const char* key, const char* name, const host::CosObj& dict, bool indirect,
                            const host::CosDoc& doc)
{
    RequireCosHost();
    const host::CosObj value = host::cosNewName(doc, indirect, host::atomFromString(name));
    host::cosDictPut(dict, host::atomFromString(key), value);
    return true;
}

host::CosObj MakeRectArray(const host::CosDoc& doc, const host::ASFixedRect* rect)
{
    RequireCosHost();
    try {
        const host::CosObj array = host::cosNewArray(doc, false, 4);
        // The PDF rectangle order: lower-left x and y, then upper-right x and y.
        const host::ASFixed corners[] = {rect->left, rect->bottom, rect->right, rect->top};
        for (int index = 0; index < 4; ++index)
            host::cosArrayPut(array, index, host::cosNewFixed(doc, false, corners[index]));
        if (host::cosType(array) == host::CosType::Array)
            return array;
    } catch (const host::HostError&) {
    }
    return host::cosNewNull();
}

bool PutRectIntoDict(const host::ASFixedRect* rect, const host::CosObj& dict)
{
    RequireCosHost();
    try {
        if (host::cosType(dict) != host::CosType::Dictionary)
            return false;
        // The array is made in the dictionary's own document, so both belong to the same one.
        const host::CosObj array = MakeRectArray(host::cosDocOf(dict), rect);
        if (host::cosType(array) != host::CosType::Array)
            return false;
        host::cosDictPut(dict, "Rect", array);
        return true;
    } catch (const host::HostError&) {
        return false;
    }
}

void HLXGetCurrentDateAsString(char* buffer, bool withDate, bool withTime, bool withSeconds)
{
    const QDateTime now = QDateTime::currentDateTime();
    const std::string date = DateTimeText(QLocale().toString(now.date(), QLocale::ShortFormat));
    const std::string time = DateTimeText(QLocale().toString(now.time(), TimeFormat(withSeconds)));
    std::string text;
    if (withDate)
        text += date;
    if (withDate && withTime)
        text += ' ';
    if (withTime)
        text += time;
    // Copies the terminator too; with neither date nor time asked, the buffer gets an empty
    // string.
    std::memcpy(buffer, text.c_str(), text.size() + 1);
}

uint32_t HLXTickCount()
{
    const auto sinceStart = std::chrono::steady_clock::now().time_since_epoch();
    // Milliseconds times 60 over 1000: 1500 ms gives 90 ticks.
    return static_cast<uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(sinceStart).count() * 60 / 1000);
}
