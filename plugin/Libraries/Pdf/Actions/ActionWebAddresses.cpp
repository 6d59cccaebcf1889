#include "Libraries/Pdf/Actions/ActionWebAddresses.h"

#include <algorithm>
#include <cctype>

#include "Libraries/Corvale/Utilities/WebAddressChecks.h"
#include "Libraries/Pdf/Actions/ReferencedFiles.h"
#include "host/files.h"

namespace actionresolver {

namespace {

// Web addresses told by their prefix, in any case; http:// (and www.) asked
// without query and fragment, other schemes good; anything else is a file
// beside the document.
bool HttpAnswers(std::string address, const host::PDDoc& doc, int timeoutMs)
{
    std::string lower = address;
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    const bool web = lower.starts_with("http://") || lower.starts_with("https://") || lower.starts_with("ftp://")
                     || lower.starts_with("www.") || lower.starts_with("mailto:");
    if (!web)
        return webcheck::RelativeFileExists(DocumentFolder(doc), address);
    // The prefixes are matched in any case; the address itself is asked for
    // as written, since paths on a server are case-sensitive.
    if (lower.starts_with("www."))
        address = "http://" + address;
    else if (!lower.starts_with("http://"))
        return true;
    address = address.substr(0, address.find('#'));
    address = address.substr(0, address.find('?'));
    return webcheck::CheckURLFile(address, timeoutMs);
}

} // namespace

bool WebAddressAnswers(const std::string& address, const host::PDDoc& doc, const ActionPolicy& policy)
{
    switch (policy.web) {
    case ActionPolicy::Web::Unchecked:
        return true;
    case ActionPolicy::Web::AsWritten:
        if (webcheck::URLPathIsRelative(address))
            return webcheck::RelativeFileExists(DocumentFolder(doc), address);
        return webcheck::CheckURLFile(address, policy.webTimeoutMs);
    case ActionPolicy::Web::HttpOnly:
        return HttpAnswers(address, doc, policy.webTimeoutMs);
    case ActionPolicy::Web::RequestAddress:
        if (webcheck::URLPathIsRelative(address)) {
            const host::ASPathName own = host::documentPath(doc);
            return webcheck::RelativeFileExists(own.isNull() ? std::string(".") : own.folder().path(), address);
        }
        return webcheck::CheckURLFile(webcheck::WebRequestAddress(address), policy.webTimeoutMs);
    }
    return true;
}

} // namespace actionresolver
