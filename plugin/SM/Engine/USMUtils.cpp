/*
 * Implements the split's small helpers. Every Cos call sits in a try block, so a host error ends
 * the helper quietly instead of reaching the caller.
 */
#include "SM/Engine/USMUtils.h"

#include <QString>
#include <cstring>

void USMUtils::strcpylimited(char* destination, const char* source, int limit)
{
    if (limit <= 0) {
        destination[0] = '\0';
        return;
    }
    int i = 0;
    // When source is shorter than limit, the terminator is copied too and the loop stops there.
    // Otherwise exactly limit bytes are copied and the terminator is written at
    // destination[limit].
    for (; i < limit; ++i) {
        destination[i] = source[i];
        if (source[i] == '\0')
            return;
    }
    destination[limit] = '\0';
}

void USMUtils::CopySubDictToDict(const char* key, const host::CosObj& source, const host::CosObj& destination)
{
    try {
        const host::CosDoc target = host::cosDocOf(destination);
        const host::CosObj value = host::cosDictGet(source, key);
        // The copy is made for the destination's CosDoc, so what is put belongs to the
        // destination's document.
        host::cosDictPut(destination, key, host::cosCopyObject(value, target));
    } catch (const host::HostError&) {
        // The destination keeps what it had.
    }
}

void USMUtils::CopyDictContentsIntoDict(const host::CosObj& source, const host::CosObj& destination)
{
    try {
        const host::CosDoc target = host::cosDocOf(destination);
        host::cosEnumerate(source, [&](const host::CosObj& key, const host::CosObj& value) {
            // An entry with a non-name key is skipped and the enumeration goes on; returning false
            // after a failed put stops it.
            if (!CosObjIsThisType(key, host::CosType::Name))
                return true;
            try {
                host::cosDictPut(destination, host::cosNameValue(key), host::cosCopyObject(value, target));
            } catch (const host::HostError&) {
                return false;
            }
            return true;
        });
    } catch (const host::HostError&) {
    }
}

bool USMUtils::CosObjIsThisType(const host::CosObj& object, host::CosType type)
{
    try {
        return host::cosType(object) == type;
    } catch (const host::HostError&) {
        return false;
    }
}

bool USMUtils::CosNameEqualCharStr(const host::CosObj& object, const char* text)
{
    if (!CosObjIsThisType(object, host::CosType::Name))
        return false;
    return std::strcmp(host::atomToString(host::cosNameValue(object)), text) == 0;
}

int USMUtils::FilterIllegalCharactersFromThisFileName(std::string& text, bool fullStop, bool separator)
{
    const int length = static_cast<int>(text.size());
    for (int i = 0; i < length; ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        const bool illegal = std::strchr("*?\"<>\t|", c) != nullptr || c < 32 || (fullStop && c == '.') ||
                             (separator && (c == ':' || c == '\\' || c == '/'));
        // strchr also finds the terminator when c is 0, and 0 is below 32, so an embedded zero
        // byte is excluded here and kept.
        if (illegal && c != '\0')
            text[i] = '_';
    }
    return length;
}

bool USMUtils::TrimDotPDFExtensionFromString(std::string& text, std::string* extension)
{
    if (extension)
        extension->clear();
    if (text.size() < 4)
        return false;
    const std::string tail = text.substr(text.size() - 4);
    // Only the last four bytes count. "Report.PdF" becomes "Report" with extension ".PdF"; "pdf"
    // alone is too short, and "Report.pdfx" fails the dot test.
    if (tail[0] != '.' || QString::fromLatin1(tail.data() + 1, 3).toUpper() != "PDF")
        return false;
    if (extension)
        *extension = tail;
    text.resize(text.size() - 4);
    return true;
}

const char* USMUtils::stristr(const char* text, const char* pattern)
{
    const QByteArray haystack = QString::fromUtf8(text).toUpper().toUtf8();
    const QByteArray needle = QString::fromUtf8(pattern).toUpper().toUtf8();
    const qsizetype at = haystack.indexOf(needle);
    if (at < 0)
        return nullptr;
    // The match is found in upper-cased copies, whose byte length can differ from text's, so the
    // offset is clamped to stay within text.
    return text + std::min<qsizetype>(at, static_cast<qsizetype>(std::strlen(text)));
}

bool USMUtils::IsPDFFile(const host::ASPathName& path)
{
    if (path.isNull())
        return false;
    const std::string name = path.fileName();
    // A match anywhere in the name counts, so "a.pdf.txt" is taken as a PDF file.
    return !name.empty() && stristr(name.c_str(), ".pdf") != nullptr;
}
