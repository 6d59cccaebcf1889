/*
 * Reads and writes a document's base URL directly in the catalog's "URI" dictionary, and rewrites
 * the web-link and submit-form actions of annotations through CLinkStuff::AppendURLToURLAction.
 * The document walk goes page by page with progress, and a cancel stops it before the next page
 * while keeping the pages already rewritten. Each page stores an action back into its annotation
 * only when the append reports a change.
 */
#include "Vezavi/Engine/Properties/CSetBaseUrl.h"

#include <cstring>

#include "Libraries/Corvale/Acrobat/UCheckForAbort.h"
#include "Libraries/Corvale/Acrobat/UProgressMonitor.h"
#include "Libraries/Pdf/Pdf/CPDFAction.h"
#include "Libraries/Pdf/Pdf/CPDFAnnot.h"
#include "Vezavi/Engine/Shared/CLinkStuff.h"
#include "host/annotations.h"
#include "host/cos.h"

namespace {

constexpr short kWatchCursor = 4;

bool IsDict(const host::CosObj& obj) { return !obj.isNull() && host::cosType(obj) == host::CosType::Dictionary; }

} // namespace

bool CSetBaseUrl::GetBaseURL(const host::PDDoc& doc, std::string& url)
{
    url.clear();
    const host::CosObj catalog = host::documentCatalog(doc);
    if (!IsDict(catalog))
        return false;
    const host::CosObj uri = host::cosDictGet(catalog, "URI");
    if (!IsDict(uri))
        return false;
    const host::CosObj base = host::cosDictGet(uri, "Base");
    if (base.isNull() || host::cosType(base) != host::CosType::String)
        return false;
    const std::string bytes = host::cosStringValue(base);
    // The stored bytes are cut at the first NUL, so "abc\0def" gives "abc"; without a NUL the
    // whole string is kept.
    url = bytes.substr(0, bytes.find('\0'));
    return true;
}

bool CSetBaseUrl::SetBaseURL(const host::PDDoc& doc, const char* url)
{
    const host::CosObj catalog = host::documentCatalog(doc);
    // With no catalog dictionary nothing is written, yet the answer is still true.
    if (!IsDict(catalog))
        return true;
    host::CosObj uri = host::cosDictGet(catalog, "URI");
    // A missing or non-dictionary "URI" entry is replaced by a new dictionary before anything is
    // removed or stored.
    if (!IsDict(uri)) {
        uri = host::cosNewDict(host::cosDocOf(doc), false);
        host::cosDictPut(catalog, "URI", uri);
    }
    if (!url || !*url) {
        host::cosDictRemove(uri, "Base");
        return true;
    }
    host::cosDictPut(uri, "Base", host::cosNewString(host::cosDocOf(doc), true, std::string_view(url, std::strlen(url))));
    return true;
}

bool CSetBaseUrl::AppendURLToWebLinksOnPage(const host::PDDoc& doc, const host::PDPage& page, const char* base)
{
    for (int i = 0; i < host::annotCount(page); ++i) {
        CPDFAnnot annot(host::annotAt(page, i));
        if (!annot.IsValidAnnot())
            continue;
        CPDFAction action(annot.GetAction());
        if (!action.IsPDActionValid())
            continue;
        const host::ASAtom subtype = action.GetSubtype();
        // Only URI and SubmitForm actions are passed on; actions of every other kind stay
        // unchanged.
        if (subtype != host::atomFromString("URI") && subtype != host::atomFromString("SubmitForm"))
            continue;
        if (CLinkStuff::AppendURLToURLAction(doc, &action, base))
            annot.SetAction(action);
    }
    return true;
}

bool CSetBaseUrl::AppendURLToWebLinksInDoc(const host::PDDoc& doc, const char* base)
{
    const int count = host::pageCount(doc);
    UProgressMonitor::StartProcess(kWatchCursor, count);
    for (int i = 0; i < count; ++i) {
        if (UCheckForAbort::CheckForAbort())
            break;
        UProgressMonitor::UpdateProgress(i);
        const host::PDPage page = host::acquirePage(doc, i);
        AppendURLToWebLinksOnPage(doc, page, base);
    }
    UProgressMonitor::EndProcess();
    // True even after a cancel.
    return true;
}

const run::KeyTable& BaseUrlKeys()
{
    using run::Key;
    // The base URL text has no default, and both switches default to false.
    static const run::KeyTable table{Key::String(kPILBaseURL), Key::Boolean(kPILBaseURLDoc, false),
                                     Key::Boolean(kPILBaseURLAppend, false)};
    return table;
}
