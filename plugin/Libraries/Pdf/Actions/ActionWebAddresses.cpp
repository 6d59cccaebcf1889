#include "Libraries/Pdf/Actions/ActionWebAddresses.h"

#include <algorithm>
#include <cctype>
#include <string_view>

#include "Libraries/Corvale/Utilities/WebAddressChecks.h"
#include "Libraries/Pdf/Actions/ReferencedFiles.h"
#include "host/files.h"

namespace actionresolver {

namespace {

bool StartsWith(std::string_view text, std::string_view prefix) { return text.substr(0, prefix.size()) == prefix; }

// Web addresses told by their prefix, in any case; http:// (and www.) asked
// without query and fragment, other schemes good; anything else is a file
// beside the document.
bool HttpAnswers(std::string address, const host::PDDoc& doc, int timeoutMs)
{
    std::string lower = address;
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    const bool web = StartsWith(lower, "http://") || StartsWith(lower, "https://") || StartsWith(lower, "ftp://")
                     || StartsWith(lower, "www.") || StartsWith(lower, "mailto:");
    if (!web)
        return webcheck::RelativeFileExists(DocumentFolder(doc), address);
    // The prefixes are matched in any case; the address itself is asked for
    // as written, since paths on a server are case-sensitive.
    if (StartsWith(lower, "www."))
        address = "http://" + address;
    else if (!StartsWith(lower, "http://"))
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
