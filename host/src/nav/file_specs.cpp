// File specifications: made from paths, read as device-independent paths.
#include "host/actions.h"
#include "host/text.h"

#include "nav/nav_util.h"

namespace host {
namespace {

bool isAscii(std::string_view text)
{
    for (unsigned char c : text) {
        if (c >= 0x80)
            return false;
    }
    return true;
}

// The entry holding the path, in the order readers prefer it.
QPDFObjectHandle pathEntry(QPDFObjectHandle spec, bool& isText)
{
    isText = false;
    if (spec.isString())
        return spec;
    if (!spec.isDictionary())
        return QPDFObjectHandle::newNull();
    QPDFObjectHandle unicode = spec.getKey("/UF");
    if (unicode.isString()) {
        isText = true;
        return unicode;
    }
    for (const char* key : {"/F", "/Unix", "/DOS"}) {
        QPDFObjectHandle value = spec.getKey(key);
        if (value.isString())
            return value;
    }
    return QPDFObjectHandle::newNull();
}

} // namespace

PDFileSpec fileSpecFromPath(const PDDoc& doc, const ASPathName& path, const ASPathName& base)
{
    if (path.isNull())
        raise(errors::BadParameter, "no path for the file specification");
    QPDF& qpdf = detail::qpdfOf(doc);
    const std::string text = base.isNull() ? path.path() : relativePath(base, path);
    QPDFObjectHandle dict = QPDFObjectHandle::newDictionary();
    dict.replaceKey("/Type", detail::nameObject("Filespec"));
    dict.replaceKey("/F", QPDFObjectHandle::newString(text));
    if (!isAscii(text))
        dict.replaceKey("/UF", QPDFObjectHandle::newString(utf8ToPdfText(text)));
    return PDFileSpec(CosObj(detail::owned(dict, qpdf)));
}

PDFileSpec fileSpecFromCosObj(const CosObj& obj)
{
    QPDFObjectHandle handle = obj.handle();
    if (handle.isString() || handle.isDictionary())
        return PDFileSpec(obj);
    return PDFileSpec();
}

bool fileSpecIsValid(const PDFileSpec& spec)
{
    bool isText = false;
    return !pathEntry(spec.cosObj().handle(), isText).isNull();
}

std::string fileSpecPathText(const PDFileSpec& spec)
{
    bool isText = false;
    QPDFObjectHandle entry = pathEntry(spec.cosObj().handle(), isText);
    if (entry.isNull())
        return std::string();
    const std::string bytes = entry.getStringValue();
    // /F holds bytes; on this host they are UTF-8 paths. Text that is not
    // UTF-8 was written elsewhere as PDF text.
    if (isText || utf8Sanitized(bytes) != bytes)
        return pdfTextToUtf8(bytes);
    return bytes;
}

} // namespace host
